#pragma once
// SpringJoint: keeps the distance between the two bodies' anchor points
// within a minimum and a maximum and pulls with a spring (the kit's
// distance joint). The axis is used for the frames but not stored.
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{

class SpringJoint : public Joint
{
	REGISTER_DERIVED_CLASS(SpringJoint, Joint)
	DECLARE_OBJECT_SERIALIZE(SpringJoint)

	explicit SpringJoint(ObjectCreationMode mode) : Joint(mode) {}

	void Reset() override;
	void SetAxis(const Vector3f& axis) override;
	void SetAnchor(const Vector3f& anchor) override;
	void Create() override;

	float GetSpring() const { return m_Spring; }
	float GetDamper() const { return m_Damper; }
	float GetMinDistance() const { return m_MinDistance; }
	float GetMaxDistance() const { return m_MaxDistance; }
	void SetSpring(float spring);
	void SetDamper(float damper);
	void SetMinDistance(float distance);
	void SetMaxDistance(float distance);

private:
	// Both distances, the smaller as the minimum.
	void FillDistances(NxDistanceJointDesc& desc) const;

	// Zero until Reset or loading gives them their values, so that a joint
	// used before either hands the kit defined values.
	float m_MinDistance = 0.0f;
	float m_MaxDistance = 0.0f;
	float m_Spring = 0.0f;
	float m_Damper = 0.0f;
};

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	TransferJointFrame(transfer, &m_Anchor, nullptr);
	transfer.Transfer(m_Spring, "m_Spring", 0x800);
	transfer.Transfer(m_Damper, "m_Damper", 0x800);
	transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
	transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
	TransferJointBreakLimits(transfer, m_BreakForce, m_BreakTorque);
}

} // namespace Vorlan
