/*
 * Maps the hinge's degree-based limits, spring and motor onto the kit's revolute joint. Create
 * fills the whole descriptor from the stored fields. The other setters store the value, mark the
 * object dirty and, when a kit joint exists, change only that part of it, so values set before the
 * joint exists reach the kit at the next Create.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <utility>

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace Vorlan
{

NxJointLimitPairDesc ToNovodex(const JointLimits& limits)
{
	NxJointLimitPairDesc pair;
	pair.low.value = DegreesToKit(limits.min);
	pair.low.restitution = limits.minBounce;
	pair.low.hardness = limits.minHardness;
	pair.high.value = DegreesToKit(limits.max);
	pair.high.restitution = limits.maxBounce;
	pair.high.hardness = limits.maxHardness;
	// For example, min 30 and max -10 give low -10 and high 30 (in radians), each keeping its own
	// bounce and hardness.
	if (pair.high.value < pair.low.value)
		std::swap(pair.low, pair.high);
	return pair;
}

NxMotorDesc ConvertMotor(const JointMotor& motor)
{
	NxMotorDesc desc;
	desc.velTarget = DegreesToKit(motor.targetVelocity);
	desc.maxForce = motor.force;
	// Any nonzero freeSpin turns the flag on.
	desc.freeSpin = motor.freeSpin != 0;
	return desc;
}

void HingeJoint::Create()
{
	NxRevoluteJointDesc desc;
	CreateWithDesc(desc, [this](NxRevoluteJointDesc& d) {
		d.motor = ConvertMotor(m_Motor);
		d.limit = ToNovodex(m_Limits);
		d.spring = ConvertSpring(m_Spring);
		// The flags are rebuilt from the three switches, replacing any flags saved from a live
		// joint.
		d.flags = (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0) | (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0) | (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0);
	});
}

void HingeJoint::SetAxis(const Vector3f& axis)
{
	m_Axis = axis;
	SetDirty();
	UpdateFrames<NxRevoluteJointDesc>(1, [](NxRevoluteJointDesc&) {});
}

void HingeJoint::SetAnchor(const Vector3f& anchor)
{
	m_Anchor = anchor;
	SetDirty();
	UpdateFrames<NxRevoluteJointDesc>(2, [](NxRevoluteJointDesc&) {});
}

void HingeJoint::SetFlag(NxU32 bit, bool on)
{
	SetDirty();
	// Only the one bit changes, and the other flags stay as the kit has them. Without a kit joint,
	// only the stored switch changes.
	if (NxRevoluteJoint* kit = Kit())
		kit->setFlags(on ? (kit->getFlags() | bit) : (kit->getFlags() & ~bit));
}

void HingeJoint::SetUseLimits(bool use)
{
	m_UseLimits = use;
	SetFlag(NX_RJF_LIMIT_ENABLED, use);
}

void HingeJoint::SetUseMotor(bool use)
{
	m_UseMotor = use;
	SetFlag(NX_RJF_MOTOR_ENABLED, use);
}

void HingeJoint::SetUseSpring(bool use)
{
	m_UseSpring = use;
	SetFlag(NX_RJF_SPRING_ENABLED, use);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
	m_Limits = limits;
	SetDirty();
	if (NxRevoluteJoint* kit = Kit())
		kit->setLimits(ToNovodex(m_Limits));
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
	m_Spring = spring;
	SetDirty();
	if (NxRevoluteJoint* kit = Kit())
		kit->setSpring(ConvertSpring(m_Spring));
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
	m_Motor = motor;
	SetDirty();
	if (NxRevoluteJoint* kit = Kit())
		kit->setMotor(ConvertMotor(m_Motor));
}

float HingeJoint::GetAngle() const
{
	NxRevoluteJoint* kit = Kit();
	return kit ? KitToDegrees(kit->getAngle()) : 0.0f;
}

float HingeJoint::GetVelocity() const
{
	NxRevoluteJoint* kit = Kit();
	return kit ? KitToDegrees(kit->getVelocity()) : 0.0f;
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

} // namespace Vorlan
