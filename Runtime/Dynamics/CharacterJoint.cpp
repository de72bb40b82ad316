/*
 * Builds and updates the physics kit's six-degree joint for a limb-style joint from the
 * component's stored twist limits, swing limits, rotation drive and frame. Create fills one full
 * descriptor through CreateWithDesc and then aims the drive at the transform's current rotation.
 * Each limit or drive setter stores the value, marks the object dirty and patches the live joint
 * through UpdateLimited, which reapplies limited angular motions before its change. Frame setters
 * go through UpdateFrames instead. CalculateGlobalHingeSpace caches m_JointFrameRotation, which
 * UpdateTargetRotation needs to express a target rotation in the joint's frame, so the frames must
 * be computed before a target rotation is applied.
 */
#include "Runtime/Dynamics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

namespace
{
	// Every descriptor this file builds or patches goes through here, so swing1, swing2 and twist
	// stay limited rather than free or locked whatever the descriptor held before.
	void LimitAngularMotions(NxD6JointDesc& desc)
	{
		desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
	}
}

// Default drive is spring 50, damper 5, force 20, and the twist range is -20 to 70 with swing1 at
// 40. Swing2 keeps the plain SoftJointLimit default, with no value set here.
void CharacterJoint::Reset()
{
	Super::Reset();
	m_RotationDrive.positionSpring = 50.0f;
	m_RotationDrive.positionDamper = 5.0f;
	m_RotationDrive.maximumForce = 20.0f;
	m_LowTwistLimit = SoftJointLimit();
	m_LowTwistLimit.limit = -20.0f;
	m_HighTwistLimit = SoftJointLimit();
	m_HighTwistLimit.limit = 70.0f;
	m_Swing1Limit = SoftJointLimit();
	m_Swing1Limit.limit = 40.0f;
	m_Swing2Limit = SoftJointLimit();
}

// Twist limits may lie anywhere in [-180, 180] and swing limits only in [0, 180]. For example, a
// swing of -10 becomes 0 and a twist of 200 becomes 180. Low above high is allowed here because
// FillTwist orders the pair.
void CharacterJoint::CheckConsistency()
{
	Super::CheckConsistency();
	m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
	m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
	m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
	m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

// When no transform is found, the outputs and the cached frame rotation are left untouched.
void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
	Transform* t = GetOwnTransform();
	if (!t)
		return;
	Vector3f a = m_Axis;
	// A near-zero axis falls back to local X, so the basis below never starts from a degenerate
	// direction.
	if (SqrMagnitude(a) < Vector3f::epsilon)
		a = Vector3f(1.0f, 0.0f, 0.0f);
	anchor = t->TransformPoint(m_Anchor);
	axis = t->TransformDirection(a);
	normal = t->TransformDirection(m_SwingAxis);
	// The normal is made perpendicular to the axis, which keeps the three basis vectors
	// orthonormal for SetOrthoNormalBasisInverse.
	OrthoNormalize(&axis, &normal);
	const Vector3f third = Cross(axis, normal);
	Matrix3x3f basis;
	basis.SetOrthoNormalBasisInverse(axis, normal, third);
	Quaternionf q;
	MatrixToQuaternion(basis, q);
	// Combines the joint basis with the inverse of the transform's rotation. The result is cached
	// through the mutable member even though the method is const, and UpdateTargetRotation reads
	// it.
	m_JointFrameRotation = q * Conjugate(t->GetRotation());
}

// The comparison uses the converted values, and a swap moves each whole limit together with its
// spring settings, so the kit always receives low ≤ high.
void CharacterJoint::FillTwist(NxD6JointDesc& desc) const
{
	desc.twistLimit.low = ConvertSoftLimit(m_LowTwistLimit);
	desc.twistLimit.high = ConvertSoftLimit(m_HighTwistLimit);
	if (desc.twistLimit.low.value > desc.twistLimit.high.value)
		std::swap(desc.twistLimit.low, desc.twistLimit.high);
}

// A single converted drive is copied into the slerp, twist and swing drives, so all three share
// spring, damper and force.
void CharacterJoint::FillDrives(NxD6JointDesc& desc) const
{
	// The rotation drive's mode is kept for scripts; the kit's drives get type 0.
	NxD6JointDrive drive = ConvertDrive(m_RotationDrive);
	drive.driveType = 0;
	desc.slerpDrive = desc.twistDrive = desc.swingDrive = drive;
}

void CharacterJoint::Create()
{
	NxD6JointDesc desc;
	CreateWithDesc(desc, [this](NxD6JointDesc& d) {
		// The three linear motions are locked, so the bodies stay joined at the anchor. Only
		// rotation is left, and it is limited by the call below.
		d.xMotion = d.yMotion = d.zMotion = NX_D6JOINT_MOTION_LOCKED;
		FillTwist(d);
		d.swing1Limit = ConvertSoftLimit(m_Swing1Limit);
		d.swing2Limit = ConvertSoftLimit(m_Swing2Limit);
		d.driveAngularVelocity = m_TargetAngularVelocity;
		LimitAngularMotions(d);
		// The flags are assigned rather than OR-ed, so this slerp-drive flag is the only one set.
		d.flags = NX_D6JOINT_SLERP_DRIVE;
		FillDrives(d);
	});
	// Runs after creation because SetTargetRotation does nothing without a kit joint. The drive
	// then starts aimed at the transform's present rotation.
	if (Transform* t = GetOwnTransform())
		SetTargetRotation(t->GetRotation());
}

// The callback edits the saved descriptor after the angular motions are limited, so a change
// cannot leave an axis free.
template<class Change>
void CharacterJoint::UpdateLimited(Change change)
{
	UpdateKitJoint<NxD6JointDesc>([&](NxD6JointDesc& d) {
		LimitAngularMotions(d);
		change(d);
	});
}

// Stores the limit, marks the object dirty and rebuilds the whole twist pair, so the low and high
// limits are reordered against the current high limit.
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
	m_LowTwistLimit = limit;
	SetDirty();
	UpdateLimited([this](NxD6JointDesc& d) { FillTwist(d); });
}

// Same path as the low limit. A high limit set below the low one arrives swapped.
void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
	m_HighTwistLimit = limit;
	SetDirty();
	UpdateLimited([this](NxD6JointDesc& d) { FillTwist(d); });
}

// Only swing1 is rewritten. The rest of the saved descriptor passes through unchanged.
void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
	m_Swing1Limit = limit;
	SetDirty();
	UpdateLimited([this](NxD6JointDesc& d) { d.swing1Limit = ConvertSoftLimit(m_Swing1Limit); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
	m_Swing2Limit = limit;
	SetDirty();
	UpdateLimited([this](NxD6JointDesc& d) { d.swing2Limit = ConvertSoftLimit(m_Swing2Limit); });
}

// The new drive replaces all three kit drives through FillDrives.
void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
	m_RotationDrive = drive;
	SetDirty();
	UpdateLimited([this](NxD6JointDesc& d) { FillDrives(d); });
}

// The velocity is sent directly, without rebuilding the descriptor. Without a kit joint it is only
// stored, and Create passes it on later.
void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
	m_TargetAngularVelocity = velocity;
	SetDirty();
	if (NxD6Joint* kit = Kit())
		kit->setDriveAngularVelocity(m_TargetAngularVelocity);
}

// Without a kit joint the call only marks the object dirty, and m_TargetRotation keeps its earlier
// value. NormalizeSafe runs only when a joint exists.
void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
	SetDirty();
	if (!Kit())
		return;
	m_TargetRotation = NormalizeSafe(rotation);
	UpdateTargetRotation();
}

// Conjugates the inverse target by the cached frame rotation, which turns it into the joint frame.
// For unit c, an identity target gives identity orientation, since c·1·c⁻¹ = 1.
void CharacterJoint::UpdateTargetRotation()
{
	if (NxD6Joint* kit = Kit())
	{
		const Quaternionf& c = m_JointFrameRotation;
		kit->setDriveOrientation(c * Conjugate(m_TargetRotation) * Conjugate(c));
	}
}

// A new swing axis changes the normal used by CalculateGlobalHingeSpace, so the frames are
// recomputed with the angular motions kept limited.
void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
	m_SwingAxis = axis;
	SetDirty();
	UpdateFrames<NxD6JointDesc>(1, LimitAngularMotions);
}

void CharacterJoint::SetAxis(const Vector3f& axis)
{
	m_Axis = axis;
	SetDirty();
	UpdateFrames<NxD6JointDesc>(1, LimitAngularMotions);
}

// The anchor change also goes through UpdateFrames, with the same motion limiting but with 2 as
// the first argument.
void CharacterJoint::SetAnchor(const Vector3f& anchor)
{
	m_Anchor = anchor;
	SetDirty();
	UpdateFrames<NxD6JointDesc>(2, LimitAngularMotions);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

} // namespace Vorlan
