/*
 * Holds the logic shared by every joint type: unit and break-limit conversions, the component life
 * cycle that creates or releases the kit joint, and the frame setup. A subclass's Create goes
 * through CreateWithDesc, which calls FinalizeCreateImpl to attach the actors. For a new kit
 * joint, FinalizeCreateImpl then calls SetupAxes, which places the anchors and axes in each body's
 * unscaled local frame.
 */
#include "Runtime/Dynamics/Joint.h"

#include <cmath>
#include <utility>

#include "External/PhysicsKit/NxScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

namespace
{
	const float kPi = 3.1415927f;
}

// For example, 90 degrees becomes 90 / 360 * 2 * kPi, about 1.5708 radians.
float DegreesToKit(float degrees) { return degrees / 360.0f * 2.0f * kPi; }
float KitToDegrees(float radians) { return radians * 0.5f / kPi * 360.0f; }

float KitBreakLimit(float limit)
{
	return limit == std::numeric_limits<float>::infinity() ? NX_MAX_REAL : limit;
}

NxJointLimitSoftDesc ConvertSoftLimit(const SoftJointLimit& limit)
{
	NxJointLimitSoftDesc desc;
	desc.value = DegreesToKit(limit.limit);
	desc.restitution = limit.bouncyness;
	desc.spring = limit.spring;
	desc.damping = limit.damper;
	return desc;
}

NxD6JointDrive ConvertDrive(const JointDrive& drive)
{
	NxD6JointDrive desc;
	// The mode bits go to the kit's drive type unchanged.
	desc.driveType = static_cast<NxU32>(drive.mode);
	desc.spring = drive.positionSpring;
	desc.damping = drive.positionDamper;
	desc.forceLimit = drive.maximumForce;
	return desc;
}

NxSpringDesc ConvertSpring(const JointSpring& spring)
{
	NxSpringDesc desc;
	desc.spring = spring.spring;
	desc.damper = spring.damper;
	desc.targetValue = DegreesToKit(spring.targetPosition);
	return desc;
}

void GlobalToLocalUnscaledSpace(Transform& transform, Vector3f& p)
{
	// Removes the transform's position and then its rotation, leaving the point as seen from the
	// body's own origin.
	p = transform.InverseTransformDirection(p - transform.GetPosition());
}

NxScene* GetJointScene()
{
	return GetDynamicsScene();
}

Joint::~Joint()
{
	ReleaseNxJoint();
}

void Joint::ReleaseNxJoint()
{
	if (!m_NxJoint)
		return;
	// Without the scene (the kit is shut down) the joint went with it.
	if (NxScene* scene = GetJointScene())
		scene->releaseJoint(*m_NxJoint);
	// The pointer is cleared even without a scene, so a later Create builds a fresh joint.
	m_NxJoint = nullptr;
}

void Joint::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// An inactive joint keeps no kit joint after loading.
	if (IsActive())
		Create();
	else
		ReleaseNxJoint();
}

void Joint::Reset()
{
	Super::Reset();
	AABB bounds;
	// The anchor sits on top of the local bounds: a center y of 0.5 with an extent y of 0.5 gives
	// (0, 1, 0). Without bounds, the anchor is the origin.
	if (GetGameObjectPtr() && CalculateLocalAABB(*GetGameObject(), &bounds))
		m_Anchor = Vector3f(0.0f, bounds.m_Center.y + bounds.m_Extent.y, 0.0f);
	else
		m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
	m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Activate()
{
	Super::Activate();
	Create();
}

void Joint::Deactivate(DeactivateOperation operation)
{
	Super::Deactivate(operation);
	ReleaseNxJoint();
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
	if (body.GetInstanceID() != m_ConnectedBody.GetInstanceID())
	{
		m_ConnectedBody = body;
		SetDirty();
	}
	// Create runs even when the body is unchanged, so setting the same body again still rebuilds
	// or refreshes the kit joint.
	if (IsActive())
		Create();
}

void Joint::SetBreakForce(float force)
{
	m_BreakForce = force;
	SetDirty();
	if (m_NxJoint)
		m_NxJoint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
	m_BreakTorque = torque;
	SetDirty();
	if (m_NxJoint)
		m_NxJoint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

Transform* Joint::GetOwnTransform() const
{
	GameObject* go = GetGameObjectPtr();
	return go ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

Rigidbody* Joint::GetActiveConnectedBody() const
{
	Rigidbody* body = m_ConnectedBody;
	// An inactive connected body counts as none, so the joint then ties to the world.
	return body && body->IsActive() ? body : nullptr;
}

void Joint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
	Transform* t = GetOwnTransform();
	if (!t)
		return;
	Vector3f a = m_Axis;
	// A near-zero axis falls back to local x.
	if (SqrMagnitude(a) < Vector3f::epsilon)
		a = Vector3f(1.0f, 0.0f, 0.0f);
	anchor = t->TransformPoint(m_Anchor);
	axis = t->TransformDirection(a);
	// The normal is perpendicular to the axis and to the line from the anchor to the object's
	// position. OrthoNormalize then makes both vectors unit length and orthogonal.
	normal = Cross(t->GetPosition() - anchor, axis);
	OrthoNormalize(&axis, &normal);
}

void Joint::SetupAxes(NxJointDesc& desc, int flags) const
{
	Transform* t0 = GetOwnTransform();
	if (!t0)
		return;
	Vector3f anchor, axis(1.0f, 0.0f, 0.0f), normal(0.0f, 1.0f, 0.0f);
	CalculateGlobalHingeSpace(anchor, axis, normal);
	Rigidbody* connected = GetActiveConnectedBody();
	Transform* t1 = connected ? static_cast<Transform*>(connected->GetGameObject()->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	if (flags & 2)
	{
		desc.localAnchor[0] = anchor;
		GlobalToLocalUnscaledSpace(*t0, desc.localAnchor[0]);
		desc.localAnchor[1] = anchor;
		// With no active connected body, side 1's anchor and axes stay in world space.
		if (t1)
			GlobalToLocalUnscaledSpace(*t1, desc.localAnchor[1]);
	}
	if (flags & 1)
	{
		desc.localNormal[0] = t0->InverseTransformDirection(normal);
		desc.localAxis[0] = t0->InverseTransformDirection(axis);
		desc.localAxis[1] = t1 ? t1->InverseTransformDirection(axis) : axis;
		desc.localNormal[1] = t1 ? t1->InverseTransformDirection(normal) : normal;
	}
}

void Joint::SwapSides(NxJointDesc& desc, int flags)
{
	if (flags & 1)
	{
		std::swap(desc.localAxis[0], desc.localAxis[1]);
		std::swap(desc.localNormal[0], desc.localNormal[1]);
	}
	if (flags & 2)
		std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}

void Joint::FinalizeCreateImpl(NxJointDesc& desc, bool swapActors)
{
	desc.maxForce = KitBreakLimit(m_BreakForce);
	desc.maxTorque = KitBreakLimit(m_BreakTorque);
	desc.userData = this;
	bool changed = false;
	const int own = swapActors ? 1 : 0;
	const int other = 1 - own;

	NxActor* ownActor = nullptr;
	GameObject* go = GetGameObjectPtr();
	if (Rigidbody* body = go ? static_cast<Rigidbody*>(go->QueryComponentImplementation(ClassID::kRigidbody)) : nullptr)
	{
		// Creating the body first and fetching its pose ensures its actor exists and matches the
		// transform that SetupAxes reads.
		body->Create(true);
		body->FetchPoseFromTransform();
		ownActor = body->GetActor();
	}
	changed |= desc.actor[own] != ownActor;
	desc.actor[own] = ownActor;

	NxActor* otherActor = nullptr;
	if (Rigidbody* connected = GetActiveConnectedBody())
	{
		connected->Create(true);
		connected->FetchPoseFromTransform();
		otherActor = connected->GetActor();
	}
	changed |= desc.actor[other] != otherActor;
	desc.actor[other] = otherActor;

	// A change of either actor drops the old joint, so CreateWithDesc creates a new one instead of
	// loading into it.
	if (changed)
		ReleaseNxJoint();
	// Only a new kit joint gets computed frames; a refreshed one keeps the frames saved from it.
	if (!m_NxJoint)
		SetupAxes(desc, 3);
}

IMPLEMENT_OBJECT_SERIALIZE(Joint)

} // namespace Vorlan
