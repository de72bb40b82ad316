#include "Runtime/BaseClasses/Behaviour.h"

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	UpdateEnabledState(IsActive());
}

void Behaviour::Activate()
{
	UpdateEnabledState(true);
}

void Behaviour::Deactivate(Vorlan::DeactivateOperation)
{
	UpdateEnabledState(false);
}

void Behaviour::SetEnabled(bool enabled)
{
	// Compared with the stored byte: a loaded 2 is replaced by 1.
	const UInt8 byte = enabled ? 1 : 0;
	if (m_Enabled.value == byte)
		return;
	m_Enabled.value = byte;
	UpdateEnabledState(IsActive());
	SetDirty();
}

void Behaviour::UpdateEnabledState(bool active)
{
	const bool running = active && GetEnabled();
	if (running == m_AddedToManager)
		return;
	// Stored before the hook runs, so a hook that changes the state again
	// sees the new value and the hooks keep alternating.
	m_AddedToManager = running;
	if (running)
		AddToManager();
	else
		RemoveFromManager();
}

void Behaviour::AddToManager()
{
	if (BehaviourManager* manager = GetBehaviourManager())
		manager->AddBehaviour(this);
}

void Behaviour::RemoveFromManager()
{
	if (BehaviourManager* manager = GetBehaviourManager())
		manager->RemoveBehaviour(this);
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
