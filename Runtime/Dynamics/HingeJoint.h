#pragma once
// HingeJoint: the two bodies turn about one axis through the anchor, like a
// door on its hinge; optional angle limits with bounce, a spring toward a
// target angle and a motor toward a target angular velocity, each with its
// own switch. Angles in degrees, the kit's revolute joint in radians.
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{

// A motor toward targetVelocity (degrees per second) with at most `force`;
// freeSpin nonzero lets the joint turn faster than the target.
struct JointMotor
{
	float targetVelocity = 0.0f;
	float force = 0.0f;
	SInt32 freeSpin = 0;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
		transfer.Transfer(force, "force");
		transfer.Transfer(freeSpin, "freeSpin", 0x100);
	}
	static const char* GetTypeString() { return "JointMotor"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// The angle limits in degrees with their bounce and hardness. The memory
// order is the kit's limit pair (low then high, each value, restitution,
// hardness); the hardness values are not stored.
struct JointLimits
{
	float min = 0.0f;
	float minBounce = 0.0f;
	float minHardness = 0.0f;
	float max = 0.0f;
	float maxBounce = 0.0f;
	float maxHardness = 0.0f;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(min, "min", 0x800);
		transfer.Transfer(max, "max", 0x800);
		transfer.Transfer(minBounce, "minBounce", 0x800);
		transfer.Transfer(maxBounce, "maxBounce", 0x800);
	}
	static const char* GetTypeString() { return "JointLimits"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// The limits as the kit's pair: angles in radians, low and high exchanged
// whole when high is below low.
NxJointLimitPairDesc ToNovodex(const JointLimits& limits);
NxMotorDesc ConvertMotor(const JointMotor& motor);

class HingeJoint : public Joint
{
	REGISTER_DERIVED_CLASS(HingeJoint, Joint)
	DECLARE_OBJECT_SERIALIZE(HingeJoint)

	explicit HingeJoint(ObjectCreationMode mode) : Joint(mode) {}

	void SetAxis(const Vector3f& axis) override;
	void SetAnchor(const Vector3f& anchor) override;
	void Create() override;

	const JointLimits& GetLimits() const { return m_Limits; }
	const JointSpring& GetSpring() const { return m_Spring; }
	const JointMotor& GetMotor() const { return m_Motor; }
	bool GetUseLimits() const { return m_UseLimits; }
	bool GetUseMotor() const { return m_UseMotor; }
	bool GetUseSpring() const { return m_UseSpring; }
	void SetLimits(const JointLimits& limits);
	void SetSpring(const JointSpring& spring);
	void SetMotor(const JointMotor& motor);
	void SetUseLimits(bool use);
	void SetUseMotor(bool use);
	void SetUseSpring(bool use);
	// Degrees and degrees per second; 0 without a kit joint.
	float GetAngle() const;
	float GetVelocity() const;

private:
	void SetFlag(NxU32 bit, bool on);
	NxRevoluteJoint* Kit() const { return m_NxJoint ? m_NxJoint->isRevoluteJoint() : nullptr; }

	JointLimits m_Limits;
	JointSpring m_Spring;
	JointMotor m_Motor;
	bool m_UseLimits = false;
	bool m_UseMotor = false;
	bool m_UseSpring = false;
};

template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	TransferJointFrame(transfer, &m_Anchor, &m_Axis);
	transfer.Transfer(m_UseSpring, "m_UseSpring");
	transfer.Align();
	transfer.Transfer(m_Spring, "m_Spring");
	transfer.Transfer(m_UseMotor, "m_UseMotor");
	transfer.Align();
	transfer.Transfer(m_Motor, "m_Motor");
	transfer.Transfer(m_UseLimits, "m_UseLimits");
	transfer.Align();
	transfer.Transfer(m_Limits, "m_Limits");
	TransferJointBreakLimits(transfer, m_BreakForce, m_BreakTorque);
}

} // namespace Vorlan
