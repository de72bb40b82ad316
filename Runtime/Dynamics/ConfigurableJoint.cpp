/*
 * Maps the joint's stored settings onto the physics kit's six-degree joint and keeps a live kit
 * joint in step with them. Create builds a descriptor, starting from the live joint's saved state
 * when it is simulating. SetupD6Desc fills in the settings, and Create then either reloads the
 * existing kit joint or makes a new one in the joint scene. Most setting changes refill a
 * simulating joint in place, the world-space flag tears the joint down and rebuilds it, frame
 * changes go through UpdateFrames, and drive targets are written straight to the kit joint.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"

#include <utility>

#include "External/PhysicsKit/NxScene.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

namespace
{
	// This is a plain cast with no range check, so the stored int must already be a valid kit
	// motion value, or the kit gets a value outside its enumeration.
	NxD6JointMotion Motion(int motion) { return static_cast<NxD6JointMotion>(motion); }

}

void ConfigurableJoint::Reset()
{
	Super::Reset();
	m_XMotion = m_YMotion = m_ZMotion = NX_D6JOINT_MOTION_FREE;
	m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = NX_D6JOINT_MOTION_FREE;
	m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
	m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
	m_ProjectionMode = 0;
	// The projection angle is kept in degrees here, and SetupD6Desc converts it for the kit.
	m_ProjectionDistance = 0.1f;
	m_ProjectionAngle = 5.0f;
	m_RotationDriveMode = 0;
	m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
	m_TargetRotation = Quaternionf::identity();
	m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
	m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
	m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
	// Without a transform, the three outputs are left exactly as the caller passed them.
	Transform* t = GetOwnTransform();
	if (!t)
		return;
	Vector3f a = m_Axis;
	// A near-zero axis (squared length under epsilon) is replaced by the X axis, so the frame can
	// still be built.
	if (SqrMagnitude(a) < Vector3f::epsilon)
		a = Vector3f(1.0f, 0.0f, 0.0f);
	anchor = t->TransformPoint(m_Anchor);
	// In world space the stored axes are already world directions; otherwise the transform turns
	// both, while the anchor is always treated as a local point.
	if (m_ConfiguredInWorldSpace)
	{
		axis = a;
		normal = m_SecondaryAxis;
	}
	else
	{
		axis = t->TransformDirection(a);
		normal = t->TransformDirection(m_SecondaryAxis);
	}
	OrthoNormalize(&axis, &normal);
}

void ConfigurableJoint::SetupD6Desc(NxD6JointDesc& desc) const
{
	desc.xMotion = Motion(m_XMotion);
	desc.yMotion = Motion(m_YMotion);
	desc.zMotion = Motion(m_ZMotion);
	desc.swing1Motion = Motion(m_AngularYMotion);
	desc.swing2Motion = Motion(m_AngularZMotion);
	desc.twistMotion = Motion(m_AngularXMotion);
	desc.linearLimit.value = m_LinearLimit.limit;
	desc.linearLimit.restitution = m_LinearLimit.bouncyness;
	desc.linearLimit.spring = m_LinearLimit.spring;
	desc.linearLimit.damping = m_LinearLimit.damper;
	desc.swing1Limit = ConvertSoftLimit(m_AngularYLimit);
	desc.swing2Limit = ConvertSoftLimit(m_AngularZLimit);
	desc.twistLimit.low = ConvertSoftLimit(m_LowAngularXLimit);
	desc.twistLimit.high = ConvertSoftLimit(m_HighAngularXLimit);
	// The twist limits are ordered after conversion: a low of 30 and a high of -20 become low -20
	// and high 30, so the kit gets its low value below its high one.
	if (desc.twistLimit.low.value > desc.twistLimit.high.value)
		std::swap(desc.twistLimit.low, desc.twistLimit.high);
	desc.xDrive = ConvertDrive(m_XDrive);
	desc.yDrive = ConvertDrive(m_YDrive);
	desc.zDrive = ConvertDrive(m_ZDrive);
	desc.twistDrive = ConvertDrive(m_AngularXDrive);
	desc.swingDrive = ConvertDrive(m_AngularYZDrive);
	desc.slerpDrive = ConvertDrive(m_SlerpDrive);
	desc.projectionMode = static_cast<NxJointProjectionMode>(m_ProjectionMode);
	desc.projectionDistance = m_ProjectionDistance;
	desc.projectionAngle = DegreesToKit(m_ProjectionAngle);
	// This assignment replaces any flags saved from a live joint in Create; a nonzero mode sets
	// the slerp drive flag, and 0 sets no flags.
	desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0;
	desc.driveAngularVelocity = m_TargetAngularVelocity;
	desc.driveOrientation = m_TargetRotation;
	desc.driveLinearVelocity = m_TargetVelocity;
	desc.drivePosition = m_TargetPosition;
}

void ConfigurableJoint::Create()
{
	NxD6JointDesc desc;
	// A simulating joint's descriptor is saved first so its current frames and actors are kept;
	// SetupD6Desc then overwrites only the fields it covers.
	if (m_NxJoint && m_NxJoint->getState() == NX_JS_SIMULATING)
		if (NxD6Joint* kit = Kit())
			kit->saveToDesc(desc);
	SetupD6Desc(desc);
	FinalizeCreateImpl(desc, m_ConfiguredInWorldSpace);
	// Frames kept from the kit are already in its actor order.
	if (m_ConfiguredInWorldSpace && !m_NxJoint)
		SwapSides(desc, 3);
	NxScene* scene = GetJointScene();
	// Without a scene nothing is created, and an existing joint is not reloaded.
	if (!scene)
		return;
	// An invalid descriptor releases any live joint instead of leaving it with its earlier
	// settings.
	if (!desc.isValid())
	{
		ReleaseNxJoint();
		return;
	}
	if (NxD6Joint* kit = Kit())
	{
		kit->loadFromDesc(desc);
		// If the joint is broken after loading, it is released and a fresh one is created from the
		// same descriptor.
		if (kit->getState() == NX_JS_BROKEN)
		{
			ReleaseNxJoint();
			m_NxJoint = scene->createJoint(desc);
		}
	}
	else
		m_NxJoint = scene->createJoint(desc);
}

void ConfigurableJoint::ApplyKeepConfigurationSpace()
{
	SetDirty();
	// Only a simulating joint is updated in place; otherwise the new settings reach the kit at the
	// next Create. SetupD6Desc writes no frames, so the joint's configuration space is kept.
	if (m_NxJoint && m_NxJoint->getState() == NX_JS_SIMULATING)
		UpdateKitJoint<NxD6JointDesc>([this](NxD6JointDesc& d) { SetupD6Desc(d); });
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
	m_ConfiguredInWorldSpace = worldSpace;
	ApplyRebuildConfigurationSpace();
}

void ConfigurableJoint::ApplyRebuildConfigurationSpace()
{
	SetDirty();
	// A full rebuild is needed because Create swaps the actors for world space only when it builds
	// a new joint; the joint is recreated only while the component is active.
	ReleaseNxJoint();
	if (IsActive())
		Create();
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
	m_TargetPosition = position;
	// Drive targets go straight to the kit joint whether or not it is simulating, and they do not
	// call SetDirty.
	if (NxD6Joint* kit = Kit())
		kit->setDrivePosition(m_TargetPosition);
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
	m_TargetRotation = rotation;
	if (NxD6Joint* kit = Kit())
		kit->setDriveOrientation(m_TargetRotation);
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
	m_TargetVelocity = velocity;
	if (NxD6Joint* kit = Kit())
		kit->setDriveLinearVelocity(m_TargetVelocity);
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
	m_TargetAngularVelocity = velocity;
	if (NxD6Joint* kit = Kit())
		kit->setDriveAngularVelocity(m_TargetAngularVelocity);
}

void ConfigurableJoint::UpdateAxes(int flags)
{
	SetDirty();
	// The flags come from the setters (1 for either axis, 2 for the anchor); the empty lambda adds
	// no settings beyond the frames.
	UpdateFrames<NxD6JointDesc>(flags, [](NxD6JointDesc&) {}, m_ConfiguredInWorldSpace);
}

void ConfigurableJoint::SetAxis(const Vector3f& axis)
{
	m_Axis = axis;
	UpdateAxes(1);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
	m_SecondaryAxis = axis;
	UpdateAxes(1);
}

void ConfigurableJoint::SetAnchor(const Vector3f& anchor)
{
	m_Anchor = anchor;
	UpdateAxes(2);
}

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

} // namespace Vorlan
