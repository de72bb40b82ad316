#pragma once
// Joint: the base of the components that tie their game object's rigid body
// to a connected body, or to the world when there is none. A joint keeps
// its anchor and axis in its game object's local space (scale included) and,
// while it is active, one kit joint in the physics scene whose user data is
// the component. Angles are kept in degrees and handed to the kit in
// radians; a break force or torque of +infinity reaches the kit as the
// largest finite float.
//
// Every setter stores its value; a live kit joint is updated in place, or
// rebuilt when the kit cannot change it in place. A kit joint that the kit
// refused (a body joined to itself, non-finite frames or limits) is null:
// the joint then has no physical effect until its next successful Create.
#include "External/PhysicsKit/NxJoint.h"
#include "External/PhysicsKit/NxScene.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"
#include <limits>

class Rigidbody;
class Transform;

namespace Vorlan
{

// A spring toward a target (for the hinge: an angle in degrees).
struct JointSpring
{
	float spring = 0.0f;
	float damper = 0.0f;
	float targetPosition = 0.0f;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(spring, "spring", 0x800);
		transfer.Transfer(damper, "damper", 0x800);
		transfer.Transfer(targetPosition, "targetPosition", 0x800);
	}
	static const char* GetTypeString() { return "JointSpring"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// A soft limit: degrees for angles, distance units for the configurable
// joint's linear limit.
struct SoftJointLimit
{
	float limit = 0.0f;
	float bouncyness = 0.0f;
	float spring = 0.0f;
	float damper = 0.0f;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(limit, "limit", 0x800);
		transfer.Transfer(bouncyness, "bouncyness", 0x800);
		transfer.Transfer(spring, "spring", 0x800);
		transfer.Transfer(damper, "damper", 0x800);
	}
	static const char* GetTypeString() { return "SoftJointLimit"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// A drive: mode bits 1 position, 2 velocity (0 none).
struct JointDrive
{
	SInt32 mode = 0;
	float positionSpring = 0.0f;
	float positionDamper = 0.0f;
	float maximumForce = 0.0f;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(mode, "mode", 0x800);
		transfer.Transfer(positionSpring, "positionSpring", 0x800);
		transfer.Transfer(positionDamper, "positionDamper", 0x800);
		transfer.Transfer(maximumForce, "maximumForce", 0x800);
	}
	static const char* GetTypeString() { return "JointDrive"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// Degrees to the kit's radians and back, in single precision with π = 3.1415927.
float DegreesToKit(float degrees);
float KitToDegrees(float radians);
// +infinity as the largest finite float; other values unchanged.
float KitBreakLimit(float limit);
NxJointLimitSoftDesc ConvertSoftLimit(const SoftJointLimit& limit);
NxD6JointDrive ConvertDrive(const JointDrive& drive);
NxSpringDesc ConvertSpring(const JointSpring& spring);

// The world point p in the transform's rotated frame without scale: the
// local frame of the kit actor of a body on that transform.
void GlobalToLocalUnscaledSpace(Transform& transform, Vector3f& p);

class Joint : public Component
{
	REGISTER_DERIVED_CLASS(Joint, Component)
	DECLARE_OBJECT_SERIALIZE(Joint)

	explicit Joint(ObjectCreationMode mode) : Component(mode) {}
	~Joint() override;

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void Reset() override;
	void Activate() override;
	void Deactivate(DeactivateOperation operation) override;

	virtual void SetAxis(const Vector3f& axis) = 0;
	virtual void SetAnchor(const Vector3f& anchor) = 0;
	// World anchor, unit axis and unit normal orthogonal to it.
	virtual void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
	// Builds or refreshes the kit joint.
	virtual void Create() = 0;

	PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
	void SetConnectedBody(PPtr<Rigidbody> body);
	const Vector3f& GetAnchor() const { return m_Anchor; }
	const Vector3f& GetAxis() const { return m_Axis; }
	float GetBreakForce() const { return m_BreakForce; }
	float GetBreakTorque() const { return m_BreakTorque; }
	void SetBreakForce(float force);
	void SetBreakTorque(float torque);

	NxJoint* GetNxJoint() const { return m_NxJoint; }
	// The kit broke the joint and releases it itself.
	void ForgetBrokenNxJoint() { m_NxJoint = nullptr; }

protected:
	// Bit 1 the axes (axis and normal), bit 2 the anchors, of both sides.
	void SetupAxes(NxJointDesc& desc, int flags) const;
	void FinalizeCreateImpl(NxJointDesc& desc, bool swapActors);
	void ReleaseNxJoint();

	// The creation protocol: the kit joint's settings while it simulates,
	// the type's own fields (fill), the actors and frames, then refresh in
	// place or create.
	template<class Desc, class Fill>
	void CreateWithDesc(Desc& desc, Fill fill);
	// The axis and anchor setters' shape: save, recompute the frames of
	// `flags` (and let `adjust` change the descriptor), apply.
	template<class Desc, class Adjust>
	void UpdateFrames(int flags, Adjust adjust, bool swapSides = false);
	// Side 0's and side 1's entries of the frames of `flags` exchanged.
	static void SwapSides(NxJointDesc& desc, int flags);
	// Save, change, apply: for the setters the kit takes through its descriptor.
	template<class Desc, class Change>
	void UpdateKitJoint(Change change);

	// The own body's transform, and the connected body when it is active (else null).
	Transform* GetOwnTransform() const;
	Rigidbody* GetActiveConnectedBody() const;

	NxJoint* m_NxJoint = nullptr;
	Vector3f m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
	Vector3f m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
	float m_BreakForce = std::numeric_limits<float>::infinity();
	float m_BreakTorque = std::numeric_limits<float>::infinity();
	PPtr<Rigidbody> m_ConnectedBody;
};

// The typed kit joint of a descriptor type.
inline NxRevoluteJoint* KitJointOf(NxJoint* joint, const NxRevoluteJointDesc*) { return joint ? joint->isRevoluteJoint() : nullptr; }
inline NxD6Joint* KitJointOf(NxJoint* joint, const NxD6JointDesc*) { return joint ? joint->isD6Joint() : nullptr; }
inline NxDistanceJoint* KitJointOf(NxJoint* joint, const NxDistanceJointDesc*) { return joint ? joint->isDistanceJoint() : nullptr; }

NxScene* GetJointScene();

template<class Desc, class Fill>
void Joint::CreateWithDesc(Desc& desc, Fill fill)
{
	if (m_NxJoint && m_NxJoint->getState() == NX_JS_SIMULATING)
		if (auto* kit = KitJointOf(m_NxJoint, &desc))
			kit->saveToDesc(desc);
	fill(desc);
	FinalizeCreateImpl(desc, false);
	NxScene* scene = GetJointScene();
	if (!scene)
		return;
	if (!desc.isValid())
	{
		// Never a constraint of a body with itself or with non-finite values.
		ReleaseNxJoint();
		return;
	}
	if (auto* kit = KitJointOf(m_NxJoint, &desc))
		kit->loadFromDesc(desc);
	else
		m_NxJoint = scene->createJoint(desc);
}

template<class Desc, class Adjust>
void Joint::UpdateFrames(int flags, Adjust adjust, bool swapSides)
{
	if (!IsActive())
		return;
	Desc desc;
	auto* kit = KitJointOf(m_NxJoint, &desc);
	if (!kit)
		return;
	kit->saveToDesc(desc);
	adjust(desc);
	SetupAxes(desc, flags);
	if (swapSides)
		SwapSides(desc, flags);
	kit->loadFromDesc(desc);
}

template<class Desc, class Change>
void Joint::UpdateKitJoint(Change change)
{
	Desc desc;
	auto* kit = KitJointOf(m_NxJoint, &desc);
	if (!kit)
		return;
	kit->saveToDesc(desc);
	change(desc);
	kit->loadFromDesc(desc);
}

// The head every joint writes: the component, the connected body; each
// class then writes the anchor and axis it stores (TransferJointFrame).
template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
}

template<class TransferFunction>
void TransferJointFrame(TransferFunction& transfer, Vector3f* anchor, Vector3f* axis)
{
	if (anchor)
		transfer.Transfer(*anchor, "m_Anchor", 0x800);
	if (axis)
		transfer.Transfer(*axis, "m_Axis", 0x800);
}

// The tail every joint writes after its own fields.
template<class TransferFunction>
void TransferJointBreakLimits(TransferFunction& transfer, float& force, float& torque)
{
	transfer.Transfer(force, "m_BreakForce");
	transfer.Transfer(torque, "m_BreakTorque");
}

} // namespace Vorlan
