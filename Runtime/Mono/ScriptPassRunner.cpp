/*
 * Runs each update-style manager's pass through the managed VorlanEngine.ScriptPass.Run loop. Each
 * manager gets a Pass that mirrors its behaviour set as instance IDs and per-entry flags, plus a
 * managed ScriptPass holding matching delegate and state arrays. RunPass resolves the managed
 * members, rebuilds the Pass when needed and walks it with Run. Run hands control to managed code,
 * which returns the index of each entry the engine must handle, then resumes after it. The
 * notification methods change only the states array, so changes made during a pass act at once,
 * and Run checks the generation to catch rebuilds or removals caused by script code.
 */
#include "Runtime/Mono/ScriptPassRunner.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The entry states of VorlanEngine.ScriptPass.
const UInt8 kCall = 0;
// A kSkip entry is passed over for the rest of the pass; a kEngine entry makes Run return its
// index so the engine calls it; a kCall entry's delegate is called in the managed loop.
const UInt8 kSkip = 1;
const UInt8 kEngine = 2;

// The script method a manager's pass calls; -1 for a manager whose passes
// never call scripts.
int SlotOfManager(int classID)
{
	switch (classID)
	{
		case ClassID::kBehaviourManager: return kSlotUpdate;
		case ClassID::kFixedBehaviourManager: return kSlotFixedUpdate;
		case ClassID::kLateBehaviourManager: return kSlotLateUpdate;
		// A -1 slot makes RunPass return false, so the manager walks its set itself.
		default: return -1;
	}
}
}

ScriptPassRunner& GetScriptPassRunner()
{
	static ScriptPassRunner runner;
	return runner;
}

bool ScriptPassRunner::FindManagedMembers()
{
	MonoManager* manager = GetMonoManagerPtr();
	// No image when there is no manager or the runtime is not running, which makes every pass fall
	// back to the manager's own walk.
	MonoImage* image = manager != nullptr && IsMonoRunning() ? manager->GetScriptImage(0) : nullptr;
	if (image == nullptr)
		return false;
	// The same image was resolved before, so the earlier outcome stands; a failed lookup is not
	// retried until the image changes.
	if (image == m_Image)
		return m_Run != nullptr;
	m_Image = image;
	// Cleared before the lookups, so a partial failure leaves m_Run null and later calls return
	// false.
	m_Run = nullptr;
	m_PassClass = mono_class_from_name(image, kEngineNameSpace, "ScriptPass");
	m_CallClass = mono_class_from_name(mono_get_corlib(), "System", "Action");
	if (m_PassClass == nullptr || m_CallClass == nullptr)
		return false;
	m_CallsField = mono_class_get_field_from_name(m_PassClass, "m_Calls");
	m_StatesField = mono_class_get_field_from_name(m_PassClass, "m_States");
	m_ThrownField = mono_class_get_field_from_name(m_PassClass, "m_Thrown");
	m_CreateCall = mono_class_get_method_from_name(m_PassClass, "CreateCall", 2);
	MonoMethod* run = mono_class_get_method_from_name(m_PassClass, "Run", 1);
	if (m_CallsField == nullptr || m_StatesField == nullptr || m_ThrownField == nullptr || m_CreateCall == nullptr || run == nullptr)
		return false;
	// The unmanaged thunk lets Run be called as a plain function pointer; a managed exception
	// comes back through its last parameter instead of unwinding through C++.
	m_Run = reinterpret_cast<RunThunk>(mono_method_get_unmanaged_thunk(run));
	return m_Run != nullptr;
}

bool ScriptPassRunner::RunPass(BaseBehaviourManager& manager, bool changed)
{
	const int slot = SlotOfManager(manager.GetClassID());
	if (slot < 0 || !FindManagedMembers())
		return false;
	// The first lookup creates a Pass with dirty set, so a manager's first pass always rebuilds.
	Pass& pass = m_Passes[&manager];
	pass.slot = slot;
	if (changed || pass.dirty)
		Rebuild(manager, pass);
	// Without scripts to call from managed code the manager's own walk is
	// the cheaper one.
	if (pass.managedEntries == 0)
		return false;
	Run(manager, pass);
	return true;
}

void ScriptPassRunner::Rebuild(BaseBehaviourManager& manager, Pass& pass)
{
	// Run compares this counter to detect a rebuild made by script code during its walk.
	++pass.generation;
	pass.dirty = false;
	pass.instanceIDs.clear();
	pass.callable.clear();
	pass.indexOf.clear();
	pass.managedEntries = 0;

	// The delegates are made (and kept by their behaviours) before the
	// arrays exist, so making them cannot move the arrays.
	const BaseBehaviourManager::BehaviourSet& behaviours = manager.GetBehaviours();
	for (const PPtr<Behaviour>& entry : behaviours)
	{
		const int instanceID = entry.GetInstanceID();
		Object* object = Object::IDToPointer(instanceID);
		bool callable = false;
		// Only a MonoBehaviour with a delegate for the slot is callable; native behaviours and
		// scripts lacking the method stay with the engine.
		if (object != nullptr && object->IsDerivedFrom(ClassID::kMonoBehaviour))
			callable = static_cast<MonoBehaviour*>(object)->GetUpdateCall(pass.slot) != nullptr;
		pass.indexOf[instanceID] = static_cast<int>(pass.instanceIDs.size());
		pass.instanceIDs.push_back(instanceID);
		pass.callable.push_back(callable);
		if (callable)
			++pass.managedEntries;
	}

	MonoDomain* domain = mono_domain_get();
	const uintptr_t count = pass.instanceIDs.size();
	MonoArray* calls = mono_array_new(domain, m_CallClass, count);
	MonoArray* states = mono_array_new(domain, mono_get_byte_class(), count);
	// Example: entries {N2, S2 not yet started, N1, S1 started} give states {2, 2, 2, 0} and
	// managedEntries 2.
	for (uintptr_t index = 0; index < count; ++index)
	{
		UInt8 state = kEngine;
		if (pass.callable[index])
		{
			MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(Object::IDToPointer(pass.instanceIDs[index]));
			mono_array_setref(calls, index, behaviour.GetUpdateCall(pass.slot));
			// A script whose "Start" has not run is run by the engine, which
			// starts it first.
			if (!behaviour.IsAddedToManager())
				state = kSkip;
			else
				state = behaviour.GetDidStart() ? kCall : kEngine;
		}
		mono_array_set(states, UInt8, index, state);
	}

	// The existing ScriptPass is reused while its handle has a target; a new one is held by a
	// non-pinned handle.
	MonoObject* passObject = pass.handle != 0 ? mono_gchandle_get_target(pass.handle) : nullptr;
	if (passObject == nullptr)
	{
		passObject = mono_object_new(domain, m_PassClass);
		pass.handle = mono_gchandle_new(passObject, false);
	}
	// The new arrays replace the old ones, which the collector may then reclaim.
	mono_field_set_value(passObject, m_CallsField, calls);
	mono_field_set_value(passObject, m_StatesField, states);
}

void ScriptPassRunner::Run(BaseBehaviourManager& manager, Pass& pass)
{
	const BaseBehaviourManager* key = &manager;
	// Copied because script code may rebuild or erase the Pass, and erasing from the map would
	// leave the reference dangling.
	const int generation = pass.generation;
	const int count = static_cast<int>(pass.instanceIDs.size());
	const UInt32 handle = pass.handle;
	int start = 0;
	while (start < count)
	{
		// Read again each round because the collector may move the object while script code runs.
		MonoObject* passObject = mono_gchandle_get_target(handle);
		MonoException* failure = nullptr;
		// Example: with states {kCall, kEngine, kCall}, a stop at 1 gives the engine entry 1, and
		// the loop resumes with start 2.
		const int stop = m_Run(passObject, start, &failure);
		// A failure of Run itself, not of a script, is logged without an object and ends the pass.
		if (failure != nullptr)
		{
			LogException(failure, nullptr, std::string());
			return;
		}
		if (stop >= count || stop < start)
			return;
		// Script code ran: the pass must still be the one being walked.
		std::map<const BaseBehaviourManager*, Pass>::iterator found = m_Passes.find(key);
		if (found == m_Passes.end() || found->second.generation != generation)
			return;
		const int instanceID = found->second.instanceIDs[static_cast<size_t>(stop)];

		passObject = mono_gchandle_get_target(handle);
		MonoObject* thrown = nullptr;
		// A set m_Thrown means this stop was a script's exception; it is cleared so the next stop
		// is not mistaken for one.
		mono_field_get_value(passObject, m_ThrownField, &thrown);
		if (thrown != nullptr)
		{
			mono_field_set_value(passObject, m_ThrownField, nullptr);
			LogException(reinterpret_cast<MonoException*>(thrown), Object::IDToPointer(instanceID), std::string());
		}
		else
		{
			// An entry the engine runs: a native behaviour, a script that
			// has not started, or one whose method needs the engine's call.
			Behaviour* behaviour = PPtr<Behaviour>::FromInstanceID(instanceID);
			// Checked at call time, so a behaviour removed earlier in this pass is not called.
			if (behaviour != nullptr && behaviour->IsAddedToManager())
				manager.CallBehaviour(*behaviour);
			// CallBehaviour may run "Start" or an update that rebuilds or removes the Pass, so it
			// is looked up again.
			found = m_Passes.find(key);
			if (found == m_Passes.end() || found->second.generation != generation)
				return;
		}
		start = stop + 1;
	}
}

void ScriptPassRunner::SetState(Pass& pass, int index, UInt8 state)
{
	if (pass.handle == 0 || !IsMonoRunning())
		return;
	MonoObject* passObject = mono_gchandle_get_target(pass.handle);
	MonoArray* states = nullptr;
	if (passObject != nullptr)
		mono_field_get_value(passObject, m_StatesField, &states);
	// The index is bounded by the managed array's length, so an index from a replaced array is
	// ignored.
	if (states != nullptr && index >= 0 && static_cast<uintptr_t>(index) < mono_array_length(states))
		mono_array_set(states, UInt8, index, state);
}

void ScriptPassRunner::BehaviourRemoved(BaseBehaviourManager& manager, int instanceID)
{
	std::map<const BaseBehaviourManager*, Pass>::iterator found = m_Passes.find(&manager);
	if (found == m_Passes.end())
		return;
	std::unordered_map<int, int>::const_iterator index = found->second.indexOf.find(instanceID);
	// Only the state changes; positions stay valid for a pass in progress, and the set change is
	// reported to the next RunPass.
	if (index != found->second.indexOf.end())
		SetState(found->second, index->second, kSkip);
}

void ScriptPassRunner::BehaviourStarted(MonoBehaviour& behaviour)
{
	if (!behaviour.IsAddedToManager())
		return;
	const int instanceID = behaviour.GetInstanceID();
	for (std::map<const BaseBehaviourManager*, Pass>::value_type& entry : m_Passes)
	{
		Pass& pass = entry.second;
		std::unordered_map<int, int>::const_iterator index = pass.indexOf.find(instanceID);
		// A non-callable entry has no delegate and must stay kEngine.
		if (index == pass.indexOf.end() || !pass.callable[static_cast<size_t>(index->second)] || pass.handle == 0)
			continue;
		// Only an entry waiting for its start: a skipped one stays skipped
		// for the rest of the pass.
		MonoObject* passObject = mono_gchandle_get_target(pass.handle);
		MonoArray* states = nullptr;
		mono_field_get_value(passObject, m_StatesField, &states);
		if (states != nullptr && mono_array_get(states, UInt8, index->second) == kEngine)
			mono_array_set(states, UInt8, index->second, kCall);
	}
}

void ScriptPassRunner::BehaviourInstanceChanged(int instanceID)
{
	for (std::map<const BaseBehaviourManager*, Pass>::value_type& entry : m_Passes)
	{
		Pass& pass = entry.second;
		std::unordered_map<int, int>::const_iterator index = pass.indexOf.find(instanceID);
		if (index == pass.indexOf.end())
			continue;
		SetState(pass, index->second, kSkip);
		// The entry's delegate belongs to the old instance, so the next RunPass rebuilds even when
		// the set is unchanged.
		pass.dirty = true;
	}
}

void ScriptPassRunner::ManagerDestroyed(BaseBehaviourManager& manager)
{
	std::map<const BaseBehaviourManager*, Pass>::iterator found = m_Passes.find(&manager);
	if (found == m_Passes.end())
		return;
	// A Run in progress for this manager no longer finds the key and stops.
	FreePass(found->second);
	m_Passes.erase(found);
}

MonoObject* ScriptPassRunner::CreateCall(MonoObject* instance, MonoMethod* method)
{
	if (instance == nullptr || method == nullptr || !FindManagedMembers())
		return nullptr;
	MonoMethodSignature* signature = mono_method_signature(method);
	// Only a parameterless void method fits System.Action; any other gets no delegate.
	if (mono_signature_get_param_count(signature) != 0 || mono_type_get_type(mono_signature_get_return_type(signature)) != MONO_TYPE_VOID)
		return nullptr;
	MonoReflectionMethod* info = mono_method_get_object(mono_domain_get(), method, nullptr);
	void* arguments[] = {instance, info};
	MonoObject* exception = nullptr;
	// The managed CreateCall is static, so it is invoked with no target, given the instance and
	// the method's reflection object.
	MonoObject* call = mono_runtime_invoke(m_CreateCall, nullptr, arguments, &exception);
	return exception == nullptr ? call : nullptr;
}

void ScriptPassRunner::FreePass(Pass& pass)
{
	// After the runtime stops, the handle is only forgotten.
	if (pass.handle != 0 && IsMonoRunning())
		mono_gchandle_free(pass.handle);
	pass.handle = 0;
}

void ScriptPassRunner::Clear()
{
	for (std::map<const BaseBehaviourManager*, Pass>::value_type& entry : m_Passes)
		FreePass(entry.second);
	m_Passes.clear();
	// Forces FindManagedMembers to resolve everything again on the next run.
	m_Image = nullptr;
	m_Run = nullptr;
}

int ScriptPassRunner::GetEntryCount(const BaseBehaviourManager& manager) const
{
	std::map<const BaseBehaviourManager*, Pass>::const_iterator found = m_Passes.find(&manager);
	return found != m_Passes.end() ? static_cast<int>(found->second.instanceIDs.size()) : 0;
}

int ScriptPassRunner::GetManagedEntryCount(const BaseBehaviourManager& manager) const
{
	std::map<const BaseBehaviourManager*, Pass>::const_iterator found = m_Passes.find(&manager);
	return found != m_Passes.end() ? found->second.managedEntries : 0;
}
