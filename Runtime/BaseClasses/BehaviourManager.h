#pragma once
// The per-scene behaviour managers. Each holds a set of behaviours and, once
// per pass of the main loop, calls one method on each running behaviour of
// the set, in ascending instance ID (behaviours made at run time, the newest
// first, before those loaded from files).
//
// Joining and leaving are deferred: requests accumulate until the start of
// the manager's next pass, so behaviours may enable, disable, create and
// destroy one another freely while a pass runs. A behaviour that stops
// running during a pass is skipped for the rest of it; one that starts is
// first called in the next pass.
#include <set>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/delayed_set.h"

class BaseBehaviourManager : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(BaseBehaviourManager, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(BaseBehaviourManager)

	typedef delayed_set<PPtr<Behaviour>, std::set<PPtr<Behaviour>>> BehaviourSet;

	explicit BaseBehaviourManager(ObjectCreationMode mode) : LevelGameManager(mode) {}

	// One pass.
	virtual void Update() = 0;

	// Requests that take effect at the start of the next pass.
	void AddBehaviour(const PPtr<Behaviour>& behaviour) { m_Behaviours.add_delayed(behaviour); }
	void RemoveBehaviour(const PPtr<Behaviour>& behaviour) { m_Behaviours.remove_delayed(behaviour); }

	const BehaviourSet& GetBehaviours() const { return m_Behaviours; }

protected:
	// Applies the pending requests, then calls method on every entry that
	// resolves to a running behaviour.
	void CommonUpdate(void (Behaviour::*method)());

private:
	BehaviourSet m_Behaviours;
};

// Calls Update once per frame. Slot 18.
class BehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(BehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(BehaviourManager)
	explicit BehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode) {}
	void Update() override;
};

// Calls FixedUpdate once per fixed time step. Slot 19.
class FixedBehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(FixedBehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(FixedBehaviourManager)
	explicit FixedBehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode) {}
	void Update() override;
};

// Calls LateUpdate once per frame. Slot 20.
class LateBehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(LateBehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(LateBehaviourManager)
	explicit LateBehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode) {}
	void Update() override;
};

// Calls Update once per frame, after the skinned meshes. Slot 21.
class UpdateManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(UpdateManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(UpdateManager)
	explicit UpdateManager(ObjectCreationMode mode) : BaseBehaviourManager(mode) {}
	void Update() override;
};

// The managers store nothing of their own; each is described under its own
// class name.
template<class TransferFunction>
void BaseBehaviourManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

template<class TransferFunction>
void BehaviourManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

template<class TransferFunction>
void FixedBehaviourManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

template<class TransferFunction>
void LateBehaviourManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

template<class TransferFunction>
void UpdateManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The managers of the manager context; null while the slot is empty.
BehaviourManager* GetBehaviourManager();
FixedBehaviourManager* GetFixedBehaviourManager();
LateBehaviourManager* GetLateBehaviourManager();
UpdateManager* GetUpdateManager();
