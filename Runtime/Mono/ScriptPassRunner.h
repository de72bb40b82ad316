#pragma once
// Runs the passes of the update, fixed-update and late-update behaviour
// managers from managed code. For each manager it keeps, in the manager's
// set order, one managed entry per behaviour: a delegate that calls the
// script's "Update" (or "FixedUpdate", "LateUpdate") and a state. A pass is
// one call into VorlanEngine.ScriptPass.Run, which calls every running
// script in a managed loop (a few nanoseconds each) and comes back only for
// the entries the engine runs itself: native behaviours, scripts whose
// "Start" has not run yet, and a script whose call threw (its exception is
// logged against it and the loop goes on with the next entry).
//
// The managers' rules hold: the entries are rebuilt when the set changed
// (requests are applied at the start of a pass, so a behaviour that starts
// running is first called in the next pass); a behaviour that leaves the
// manager, is destroyed or loses its instance during a pass is skipped at
// once; entries are resolved by instance ID whenever the engine runs one.
// A manager without any script entry walks its set itself.
//
// Main thread only. Installed as the BehaviourPassInterface while the
// managed runtime runs. Managed objects are held by GC handles only.
#include <map>
#include <unordered_map>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BehaviourManager.h"

class MonoBehaviour;

class ScriptPassRunner : public BehaviourPassInterface
{
public:
	ScriptPassRunner() = default;
	ScriptPassRunner(const ScriptPassRunner&) = delete;
	ScriptPassRunner& operator=(const ScriptPassRunner&) = delete;
	// The GC handles are left to the runtime (CleanupMono frees them first
	// with Clear; a process that ends without it ends the runtime too).
	~ScriptPassRunner() override = default;

	bool RunPass(BaseBehaviourManager& manager, bool changed) override;
	void BehaviourRemoved(BaseBehaviourManager& manager, int instanceID) override;
	void ManagerDestroyed(BaseBehaviourManager& manager) override;

	// The behaviour's "Start" ran: from now on its running entries are
	// called from managed code.
	void BehaviourStarted(MonoBehaviour& behaviour);
	// The behaviour's instance was released (or is being replaced): its
	// entries are skipped and the passes holding it are rebuilt.
	void BehaviourInstanceChanged(int instanceID);

	// A managed delegate calling the parameterless method on instance; null
	// when the method returns a value or the engine assembly lacks the pass
	// class.
	MonoObject* CreateCall(MonoObject* instance, MonoMethod* method);

	// Frees every pass (before the runtime shuts down).
	void Clear();

	// The number of entries of the manager's pass and how many of them are
	// called from managed code (for tests); 0 and 0 without a pass.
	int GetEntryCount(const BaseBehaviourManager& manager) const;
	int GetManagedEntryCount(const BaseBehaviourManager& manager) const;

private:
	struct Pass
	{
		int slot = 0;                   // the script method slot the manager calls
		std::vector<int> instanceIDs;   // per entry, in set order
		std::vector<bool> callable;     // per entry: a managed delegate exists
		std::unordered_map<int, int> indexOf;
		UInt32 handle = 0;              // the managed ScriptPass
		int managedEntries = 0;
		bool dirty = true;              // rebuild before the next pass
		int generation = 0;             // counts rebuilds
	};
	// The managed pass class and its members in the engine image; false
	// when they are missing.
	bool FindManagedMembers();
	void Rebuild(BaseBehaviourManager& manager, Pass& pass);
	void Run(BaseBehaviourManager& manager, Pass& pass);
	void SetState(Pass& pass, int index, UInt8 state);
	void FreePass(Pass& pass);

	std::map<const BaseBehaviourManager*, Pass> m_Passes;

	MonoImage* m_Image = nullptr;
	MonoClass* m_PassClass = nullptr;
	MonoClass* m_CallClass = nullptr;
	MonoClassField* m_CallsField = nullptr;
	MonoClassField* m_StatesField = nullptr;
	MonoClassField* m_ThrownField = nullptr;
	MonoMethod* m_CreateCall = nullptr;
	typedef int (*RunThunk)(MonoObject* pass, int start, MonoException** exception);
	RunThunk m_Run = nullptr;
};

// The runner the script host installs.
ScriptPassRunner& GetScriptPassRunner();
