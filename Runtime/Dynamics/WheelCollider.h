#pragma once
// WheelCollider: a vehicle wheel. A kit wheel shape (ray suspension and
// slip-curve tire) on the nearest rigid body's actor, or on a static actor
// of its own. It never stores nor reads the base's material and trigger
// fields, always uses the frictionless material (index 2), and every change
// to a live wheel wakes its actor. Motor torque, brake torque and steer
// angle live only in the kit shape: a recreated wheel starts without them.
#include "External/PhysicsKit/NxWheelShape.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{
// The tire force over slip, one to one with the kit's tire function.
struct WheelFrictionCurve
{
	float extremumSlip = 1.0f;
	float extremumValue = 0.02f;
	float asymptoteSlip = 2.0f;
	float asymptoteValue = 0.01f;
	float stiffnessFactor = 1000000.0f;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
		transfer.Transfer(extremumValue, "extremumValue", 0x800);
		transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
		transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
		transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
	}
	static const char* GetTypeString() { return "WheelFrictionCurve"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};
}

// The ground contact handed to scripts.
struct WheelHit
{
	Vector3f point;
	Vector3f normal;
	Vector3f forwardDir;
	Vector3f sidewaysDir;
	float force = 0.0f;
	float forwardSlip = 0.0f;
	float sidewaysSlip = 0.0f;
	Collider* collider = nullptr;
};

class WheelCollider : public Collider
{
	REGISTER_DERIVED_CLASS(WheelCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(WheelCollider)

	explicit WheelCollider(ObjectCreationMode mode) : Collider(mode) {}

	static void InitializeClass();
	static void CleanupClass() {}

	static constexpr float kMinMass = 0.00001f;

	void Reset() override;
	void Create() override;
	void ScaleChanged() override;
	bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& parent, Matrix4x4f& out) override;
	void FetchPoseFromTransform() override;
	// The collider's handling, then a wake-up of a live wheel's actor.
	void TransformChanged(int mask);

	const Vector3f& GetCenter() const { return m_Center; }
	void SetCenter(const Vector3f& center);
	float GetRadius() const { return m_Radius; }
	void SetRadius(float radius);
	float GetSuspensionDistance() const { return m_SuspensionDistance; }
	void SetSuspensionDistance(float distance);
	const Vorlan::JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
	void SetSuspensionSpring(const Vorlan::JointSpring& spring);
	float GetMass() const { return m_Mass; }
	void SetMass(float mass);
	const Vorlan::WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
	void SetForwardFriction(const Vorlan::WheelFrictionCurve& curve);
	const Vorlan::WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
	void SetSidewaysFriction(const Vorlan::WheelFrictionCurve& curve);

	void SetMotorTorque(float torque);
	float GetMotorTorque() const;
	void SetBrakeTorque(float torque);
	float GetBrakeTorque() const;
	// Degrees for the caller, radians in the kit.
	void SetSteerAngle(float degrees);
	float GetSteerAngle() const;
	float GetRpm() const;
	bool IsGrounded() const;
	// False, and the hit untouched, without a shape or a contact.
	bool GetGroundHit(WheelHit& hit) const;

	// |radius × s.y| and |suspension distance × s.y|, at least kMinSize.
	float GetGlobalRadius() const;
	float GetGlobalSuspensionDistance() const;

private:
	NxWheelShape* Wheel() const { return static_cast<NxWheelShape*>(m_Shape); }
	void WakeUp();

	Vector3f m_Center;
	Vorlan::JointSpring m_SuspensionSpring;
	Vorlan::WheelFrictionCurve m_ForwardFriction;
	Vorlan::WheelFrictionCurve m_SidewaysFriction;
	float m_Radius = 0.0f;
	float m_SuspensionDistance = 0.0f;
	float m_Mass = 0.0f;
};

// No version; the base's "m_Material" and "m_IsTrigger" are neither written nor read.
template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
	Vorlan::Component::Transfer(transfer);
	transfer.Transfer(m_Center, "m_Center");
	transfer.Transfer(m_Radius, "m_Radius", 0x800);
	transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
	transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
	transfer.Transfer(m_Mass, "m_Mass", 0x800);
	transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
	transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
}
