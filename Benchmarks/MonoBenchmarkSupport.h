#pragma once
// Starts the object model and the managed runtime once for a benchmark, on
// the C# tests' data folder, with the test assembly loaded after the engine's
// and the game's; returns the script host's manager.
#include <cstdlib>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"

inline MonoManager* StartMonoForBenchmark()
{
	InitializeObjectModel();
	if (!InitializeMonoFromMain(VORLAN_SCRIPT_TEST_DATA, VORLAN_SCRIPT_TEST_DATA, 0, nullptr))
		abort();
	File::SetCurrentDirectory(VORLAN_SCRIPT_TEST_DATA);
	MonoManager* manager = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
	GetManagerContext().m_Managers[ManagerContext::kMonoManager] = manager;
	manager->SetAssemblyName(2, "VorlanTests.dll", "VorlanTests.dll");
	manager->AwakeFromLoad(kDidLoadFromDisk);
	return manager;
}
