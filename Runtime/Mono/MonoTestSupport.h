#pragma once
// Test helper: the managed runtime, started once per test program on the C#
// tests' data folder (the engine assembly and the test assembly
// "VorlanTests.dll" with its fixtures, Managed/Tests/Fixtures), and a fixture
// whose script host manager has loaded both, installed in the manager
// context for the test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/LogCapture.h"

inline const char* ScriptTestDataFolder()
{
	return VORLAN_SCRIPT_TEST_DATA;
}

inline void StartMonoForTests()
{
	static bool started = false;
	if (started)
		return;
	InitializeObjectModelForTests();
	// A crash prints the runtime's report, without starting a debugger.
	setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
	ASSERT_TRUE(InitializeMonoFromMain(ScriptTestDataFolder(), ScriptTestDataFolder(), 0, nullptr));
	started = true;
}

class ScriptHostTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		StartMonoForTests();
		// Script assembly names are relative to the data folder.
		File::SetCurrentDirectory(ScriptTestDataFolder());
		m_Manager = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
		GetManagerContext().m_Managers[ManagerContext::kMonoManager] = m_Manager;
		m_Manager->SetAssemblyName(2, "VorlanTests.dll", "VorlanTests.dll");
		m_Manager->AwakeFromLoad(kDidLoadFromDisk);
		ASSERT_NE(nullptr, m_Manager->GetScriptImage(2));
	}

	void TearDown() override
	{
		// The manager's destructor empties its context slot.
		DestroyObject(m_Manager);
	}

	// A class of the test assembly's namespace "VorlanTests".
	MonoClass* TestClass(const char* name) const { return mono_class_from_name(m_Manager->GetScriptImage(2), "VorlanTests", name); }
	MonoClass* EngineClass(const char* name) const { return mono_class_from_name(m_Manager->GetScriptImage(0), "VorlanEngine", name); }
	// A new object of the class with its constructor run.
	MonoObject* NewObject(MonoClass* klass) const
	{
		MonoObject* object = mono_object_new(mono_domain_get(), klass);
		mono_runtime_object_init(object);
		return object;
	}
	template<class T>
	MonoObject* Box(MonoClass* klass, T value) const
	{
		return mono_value_box(mono_domain_get(), klass, &value);
	}

	MonoManager* m_Manager = nullptr;
};
