#pragma once
// Test helper: a script-host fixture (Mono running, the test assembly
// loaded) with the behaviour managers and the delayed-call manager of a
// scene installed, script assets for classes of the test assembly, and
// game objects carrying script components. Everything a test makes through
// it is destroyed afterwards.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/MonoUtility.h"

class ScriptComponentTest : public ScriptHostTest
{
protected:
	void SetUp() override
	{
		ScriptHostTest::SetUp();
		InstallManager(ManagerContext::kBehaviourManager, ClassID::kBehaviourManager);
		InstallManager(ManagerContext::kFixedBehaviourManager, ClassID::kFixedBehaviourManager);
		InstallManager(ManagerContext::kLateBehaviourManager, ClassID::kLateBehaviourManager);
		InstallManager(ManagerContext::kDelayedCallManager, ClassID::kDelayedCallManager);
	}

	void TearDown() override
	{
		for (std::vector<int>::reverse_iterator it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		for (const Installed& installed : m_Installed)
		{
			DestroyObject(Object::IDToPointer(installed.instanceID));
			GetManagerContext().m_Managers[installed.slot] = installed.previous;
		}
		m_Installed.clear();
		ScriptHostTest::TearDown();
	}

	Object* InstallManager(int slot, int classID)
	{
		Object* manager = Object::Produce(classID);
		m_Installed.push_back(Installed{slot, GetManagerContext().m_Managers[slot], manager->GetInstanceID()});
		GetManagerContext().m_Managers[slot] = manager;
		return manager;
	}

	// A script asset resolved against a class of the test assembly's
	// namespace; listed by the manager so that lookups by name find it.
	MonoScript& Script(const char* className)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->Init("", 0, className, "VorlanTests.dll", false);
		script->SetName(className);
		m_Owned.insert(m_Owned.begin(), script->GetInstanceID());
		m_Manager->m_Scripts.insert(PPtr<MonoScript>(script));
		script->Rebuild(TestClass(className), nullptr, *m_Manager);
		return *script;
	}

	Vorlan::GameObject& MakeGameObject(const std::string& name)
	{
		return ProduceTestGameObject(name, true, m_Owned);
	}

	// A script component of the script, added the engine's way.
	MonoBehaviour& AddScript(Vorlan::GameObject& go, MonoScript& script)
	{
		std::string error;
		Vorlan::Component* component = AddComponent(go, ClassID::kMonoBehaviour, &script, &error);
		EXPECT_NE(nullptr, component) << error;
		return *static_cast<MonoBehaviour*>(component);
	}

	// A class of the test assembly, of its namespace or the global one.
	MonoClass* AnyTestClass(const char* className) const
	{
		MonoClass* klass = TestClass(className);
		return klass != nullptr ? klass : mono_class_from_name(m_Manager->GetScriptImage(2), "", className);
	}

	// A static object field of a class of the test assembly.
	MonoObject* StaticField(const char* className, const char* fieldName)
	{
		MonoClass* klass = AnyTestClass(className);
		MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
		MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
		mono_runtime_class_init(vtable);
		MonoObject* value = nullptr;
		mono_field_static_get_value(vtable, field, &value);
		return value;
	}

	// A static string list (List<string>) of a class of the test assembly,
	// joined with ", ".
	std::string StaticList(const char* className, const char* fieldName)
	{
		MonoObject* list = StaticField(className, fieldName);
		MonoMethod* toArray = mono_class_get_method_from_name(mono_object_get_class(list), "ToArray", 0);
		MonoArray* items = reinterpret_cast<MonoArray*>(mono_runtime_invoke(toArray, list, nullptr, nullptr));
		std::string joined;
		for (uintptr_t i = 0; i < mono_array_length(items); ++i)
			joined += (i != 0 ? ", " : "") + MonoStringToCpp(mono_array_get(items, MonoString*, i));
		return joined;
	}

	void ClearStaticList(const char* className, const char* fieldName)
	{
		MonoObject* list = StaticField(className, fieldName);
		MonoMethod* clear = mono_class_get_method_from_name(mono_object_get_class(list), "Clear", 0);
		mono_runtime_invoke(clear, list, nullptr, nullptr);
	}

	void SetStringField(MonoObject* object, const char* fieldName, const std::string& value)
	{
		MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), fieldName);
		mono_field_set_value(object, field, MonoStringNew(value));
	}

	struct Installed
	{
		int slot;
		Object* previous;
		int instanceID;
	};
	std::vector<Installed> m_Installed;
	// Destroyed last first.
	std::vector<int> m_Owned;
};
