#include "Runtime/BaseClasses/BehaviourManager.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

void BaseBehaviourManager::CommonUpdate(void (Behaviour::*method)())
{
	m_Behaviours.apply_delayed();
	// Requests made by the callees go to the pending list, so the set is not
	// changed while it is walked.
	for (BehaviourSet::const_iterator it = m_Behaviours.begin(); it != m_Behaviours.end(); ++it)
	{
		Behaviour* behaviour = *it;
		if (behaviour != nullptr && behaviour->IsAddedToManager())
			(behaviour->*method)();
	}
}

void BehaviourManager::Update()
{
	CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
	CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
	CommonUpdate(&Behaviour::LateUpdate);
}

void UpdateManager::Update()
{
	CommonUpdate(&Behaviour::Update);
}

BehaviourManager* GetBehaviourManager()
{
	return static_cast<BehaviourManager*>(GetManagerFromContext(ManagerContext::kBehaviourManager));
}

FixedBehaviourManager* GetFixedBehaviourManager()
{
	return static_cast<FixedBehaviourManager*>(GetManagerFromContext(ManagerContext::kFixedBehaviourManager));
}

LateBehaviourManager* GetLateBehaviourManager()
{
	return static_cast<LateBehaviourManager*>(GetManagerFromContext(ManagerContext::kLateBehaviourManager));
}

UpdateManager* GetUpdateManager()
{
	return static_cast<UpdateManager*>(GetManagerFromContext(ManagerContext::kUpdateManager));
}

IMPLEMENT_OBJECT_SERIALIZE(BaseBehaviourManager)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourManager)
IMPLEMENT_OBJECT_SERIALIZE(FixedBehaviourManager)
IMPLEMENT_OBJECT_SERIALIZE(LateBehaviourManager)
IMPLEMENT_OBJECT_SERIALIZE(UpdateManager)
