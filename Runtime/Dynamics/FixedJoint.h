#pragma once
// FixedJoint: glues its body to the connected body or to the world, the
// kit's six-degree joint with every motion locked. Anchor and axis are used
// for the frames but not stored.
#include "Runtime/Dynamics/Joint.h"

namespace Vorlan
{

class FixedJoint : public Joint
{
	REGISTER_DERIVED_CLASS(FixedJoint, Joint)
	DECLARE_OBJECT_SERIALIZE(FixedJoint)

	explicit FixedJoint(ObjectCreationMode mode) : Joint(mode) {}

	void SetAxis(const Vector3f& axis) override;
	void SetAnchor(const Vector3f& anchor) override;
	void Create() override;
};

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	TransferJointBreakLimits(transfer, m_BreakForce, m_BreakTorque);
}

} // namespace Vorlan
