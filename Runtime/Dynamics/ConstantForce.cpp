/*
 * Applies four stored force and torque vectors to the game object's rigid body on each fixed
 * update, and registers with the fixed behaviour manager to receive those calls.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

void ConstantForce::Reset()
{
	Super::Reset();
	m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	// The static cast relies on the component with the rigid body class ID being a Rigidbody.
	Rigidbody* body = go ? static_cast<Rigidbody*>(go->QueryComponentImplementation(ClassID::kRigidbody)) : nullptr;
	// A script may have removed the body the component requires.
	if (!body)
		return;
	body->AddForce(m_Force, NX_FORCE);
	body->AddRelativeForce(m_RelativeForce, NX_FORCE);
	body->AddTorque(m_Torque, NX_FORCE);
	body->AddRelativeTorque(m_RelativeTorque, NX_FORCE);
}

void ConstantForce::AddToManager()
{
	// With no manager, the component is not registered.
	if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
		manager->AddBehaviour(this);
}

void ConstantForce::RemoveFromManager()
{
	if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
		manager->RemoveBehaviour(this);
}

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)
