#pragma once
// The native fixtures the C# tests call (Managed/Tests/Framework/Native.cs):
// internal calls of the class VorlanTests.Native that make and destroy
// engine objects, hand out their wrappers, raise exceptions from inside a
// binding, hand calls from finalizers to the main thread, run player frames,
// register test scripts, reach the script API services (messages, invokes,
// destruction, components, searches), count coroutine records, make
// downloads from a loopback server, set raw tag numbers and capture the
// console. Tests that need another native fixture add its internal call here
// and its extern declaration to Native.cs.

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/TimeSinceStartup.h"

#include <string>

// Registers every fixture; after the runtime started, before a test runs.
void RegisterScriptTestFixtures();
// The script assembly whose tests run, which RegisterScript gives its
// script assets (by default "VorlanTests.dll").
void SetScriptTestAssembly(const std::string& assembly);
// Stops what the fixtures started (the loopback server); before the engine
// is cleaned up.
void ShutdownScriptTestFixtures();
// The host's clock (installed before start-up): RunFrames advances it by
// 1/60 s per frame.
ManualStartupClock& GetScriptTestClock();
// Player frames as Native.RunFrames runs them: the clock 1/60 s on, the
// input, the player loop, the frame's sound.
void RunScriptTestFrames(int count);

// The engine object of a wrapper when it is of class T; null otherwise.
template<class T>
T* EngineObject(MonoObject* wrapper)
{
	Object* object = InstanceIDToObject(WrapperInstanceIDOrZero(wrapper));
	return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}
