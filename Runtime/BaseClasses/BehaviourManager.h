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
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/delayed_set.h"

class BaseBehaviourManager : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(BaseBehaviourManager, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(BaseBehaviourManager)

	typedef delayed_set<PPtr<Behaviour>, std::set<PPtr<Behaviour>>> BehaviourSet;
	typedef void (Behaviour::*PassMethod)();

	// method: what a pass calls on each behaviour.
	BaseBehaviourManager(ObjectCreationMode mode, PassMethod method) : LevelGameManager(mode), m_PassMethod(method) {}
	// Tells the installed pass runner (BehaviourPassInterface) to forget it.
	~BaseBehaviourManager() override;

	// One pass.
	void Update() override = 0;

	// Requests that take effect at the start of the next pass. A removal
	// also takes the behaviour out of a pass that is running.
	void AddBehaviour(const PPtr<Behaviour>& behaviour) { m_Behaviours.add_delayed(behaviour); }
	void RemoveBehaviour(const PPtr<Behaviour>& behaviour);

	const BehaviourSet& GetBehaviours() const { return m_Behaviours; }

	// Calls the manager's per-pass method on one behaviour, whatever its
	// state (for a pass runner, which checks the behaviour first).
	void CallBehaviour(Behaviour& behaviour) const { (behaviour.*m_PassMethod)(); }

protected:
	// Applies the pending requests, then calls the pass method on every entry
	// that resolves to a running behaviour: through the installed pass
	// runner when it takes the pass, else here.
	void CommonUpdate();

private:
	BehaviourSet m_Behaviours;
	PassMethod m_PassMethod;
};

// Runs the passes of behaviour managers another way, with the managers'
// rules (set order, requests applied at the start of a pass, a behaviour
// that stops running skipped at once). The script host installs one
// (Service<BehaviourPassInterface>) that calls its script behaviours'
// methods from managed code with one transition per pass while the managed
// runtime runs. The default takes no pass: each manager walks its set itself.
class BehaviourPassInterface
{
public:
	virtual ~BehaviourPassInterface() {}
	// One pass over manager's set, whose pending requests were just applied
	// (changed: some were pending, so the set may differ from the last
	// pass). True when it ran the pass; false leaves it to the manager.
	virtual bool RunPass(BaseBehaviourManager& manager, bool changed) { (void)manager, (void)changed; return false; }
	// The behaviour left the manager; a pass that runs must not call it
	// again.
	virtual void BehaviourRemoved(BaseBehaviourManager& manager, int instanceID) { (void)manager, (void)instanceID; }
	// The manager is being destroyed.
	virtual void ManagerDestroyed(BaseBehaviourManager& manager) { (void)manager; }
};

// Calls Update once per frame. Slot 18.
class BehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(BehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(BehaviourManager)
	explicit BehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode, &Behaviour::Update) {}
	void Update() override;
};

// Calls FixedUpdate once per fixed time step. Slot 19.
class FixedBehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(FixedBehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(FixedBehaviourManager)
	explicit FixedBehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode, &Behaviour::FixedUpdate) {}
	void Update() override;
};

// Calls LateUpdate once per frame. Slot 20.
class LateBehaviourManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(LateBehaviourManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(LateBehaviourManager)
	explicit LateBehaviourManager(ObjectCreationMode mode) : BaseBehaviourManager(mode, &Behaviour::LateUpdate) {}
	void Update() override;
};

// Calls Update once per frame, after the skinned meshes. Slot 21.
class UpdateManager : public BaseBehaviourManager
{
	REGISTER_DERIVED_CLASS(UpdateManager, BaseBehaviourManager)
	DECLARE_OBJECT_SERIALIZE(UpdateManager)
	explicit UpdateManager(ObjectCreationMode mode) : BaseBehaviourManager(mode, &Behaviour::Update) {}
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
