#pragma once
// ConstantForce: pushes its game object's rigid body with the same forces
// and torques at every fixed step, before the physics step, while it is
// enabled on an active game object (a member of the fixed behaviour manager).
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector3.h"

class ConstantForce : public Behaviour
{
	REGISTER_DERIVED_CLASS(ConstantForce, Behaviour)
	DECLARE_OBJECT_SERIALIZE(ConstantForce)

	explicit ConstantForce(ObjectCreationMode mode) : Behaviour(mode) {}

	void Reset() override;
	// Force, relative force, torque, relative torque, each in force mode;
	// nothing when the game object has no rigid body (or a kinematic one).
	void FixedUpdate() override;
	void AddToManager() override;
	void RemoveFromManager() override;

	Vector3f m_Force;
	Vector3f m_RelativeForce;
	Vector3f m_Torque;
	Vector3f m_RelativeTorque;
};

template<class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Force, "m_Force");
	transfer.Transfer(m_RelativeForce, "m_RelativeForce");
	transfer.Transfer(m_Torque, "m_Torque");
	transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}
