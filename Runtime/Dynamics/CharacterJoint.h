#pragma once
// CharacterJoint: a ball-and-socket joint for limbs. The bodies stay
// together at the anchor, may twist about the axis between a lower and an
// upper limit and swing away from it within two swing limits; a slerp drive
// can pull the joint toward a target rotation and angular velocity. The
// kit's six-degree joint with the linear motions locked and the angular ones
// limited.
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{

class CharacterJoint : public Joint
{
	REGISTER_DERIVED_CLASS(CharacterJoint, Joint)
	DECLARE_OBJECT_SERIALIZE(CharacterJoint)

	explicit CharacterJoint(ObjectCreationMode mode) : Joint(mode) {}

	void Reset() override;
	void CheckConsistency() override;
	void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
	void SetAxis(const Vector3f& axis) override;
	void SetAnchor(const Vector3f& anchor) override;
	void Create() override;
	virtual void SetSwingAxis(const Vector3f& axis);

	const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
	const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
	const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
	const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
	const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
	const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
	const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
	const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
	const Quaternionf& GetJointFrameRotation() const { return m_JointFrameRotation; }

	void SetLowTwistLimit(const SoftJointLimit& limit);
	void SetHighTwistLimit(const SoftJointLimit& limit);
	void SetSwing1Limit(const SoftJointLimit& limit);
	void SetSwing2Limit(const SoftJointLimit& limit);
	void SetRotationDrive(const JointDrive& drive);
	void SetTargetAngularVelocity(const Vector3f& velocity);
	// Only with a kit joint: stored normalized and applied as the drive orientation.
	void SetTargetRotation(const Quaternionf& rotation);

private:
	void FillTwist(NxD6JointDesc& desc) const;
	void FillDrives(NxD6JointDesc& desc) const;
	void UpdateTargetRotation();
	// Save, angular motions limited, change, apply.
	template<class Change>
	void UpdateLimited(Change change);
	NxD6Joint* Kit() const { return m_NxJoint ? m_NxJoint->isD6Joint() : nullptr; }

	Quaternionf m_TargetRotation = Quaternionf::identity();
	// Zero until set: the kit receives them from the first Create.
	Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
	// Written whenever the frames are computed.
	mutable Quaternionf m_JointFrameRotation = Quaternionf::identity();
	Vector3f m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
	JointDrive m_RotationDrive;
	SoftJointLimit m_LowTwistLimit;
	SoftJointLimit m_HighTwistLimit;
	SoftJointLimit m_Swing1Limit;
	SoftJointLimit m_Swing2Limit;
};

template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	TransferJointFrame(transfer, &m_Anchor, &m_Axis);
	transfer.Transfer(m_SwingAxis, "m_SwingAxis");
	transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
	transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
	transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
	transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
	TransferJointBreakLimits(transfer, m_BreakForce, m_BreakTorque);
}

} // namespace Vorlan
