/*
 * Implements the common pass of the behaviour managers. Each concrete manager's Update forwards to
 * CommonUpdate. CommonUpdate applies the deferred join and leave requests, offers the pass to the
 * installed BehaviourPassInterface, and otherwise walks the set itself. Removals and the manager's
 * destruction are also reported to that interface. Free functions fetch each manager from its
 * manager-context slot.
 */
#include "Runtime/BaseClasses/BehaviourManager.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

BaseBehaviourManager::~BaseBehaviourManager()
{
	Service<BehaviourPassInterface>::Get().ManagerDestroyed(*this);
}

void BaseBehaviourManager::RemoveBehaviour(const PPtr<Behaviour>& behaviour)
{
	m_Behaviours.remove_delayed(behaviour);
	// The runner hears of the removal straight away, while the set keeps the entry until the next
	// apply_delayed.
	Service<BehaviourPassInterface>::Get().BehaviourRemoved(*this, behaviour.GetInstanceID());
}

void BaseBehaviourManager::CommonUpdate()
{
	// This is read before apply_delayed consumes the pending requests. For example, one
	// AddBehaviour since the last pass gives changed = true.
	const bool changed = !m_Behaviours.get_pending().empty();
	m_Behaviours.apply_delayed();
	if (Service<BehaviourPassInterface>::Get().RunPass(*this, changed))
		return;
	// Requests made by the callees go to the pending list, so the set is not
	// changed while it is walked.
	for (BehaviourSet::const_iterator it = m_Behaviours.begin(); it != m_Behaviours.end(); ++it)
	{
		Behaviour* behaviour = *it;
		// Entries are PPtrs, so a destroyed behaviour resolves to null. A behaviour disabled or
		// deactivated earlier in this pass is no longer added to the manager. Both are skipped.
		if (behaviour != nullptr && behaviour->IsAddedToManager())
			CallBehaviour(*behaviour);
	}
}

void BehaviourManager::Update()
{
	CommonUpdate();
}

void FixedBehaviourManager::Update()
{
	CommonUpdate();
}

void LateBehaviourManager::Update()
{
	CommonUpdate();
}

void UpdateManager::Update()
{
	CommonUpdate();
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
