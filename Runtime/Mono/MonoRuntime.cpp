#include "Runtime/Mono/MonoRuntime.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptHost.h"
#include "Runtime/Mono/MonoShaderScripts.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptPassRunner.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

// Exported by the runtime library but not declared in its headers.
extern "C" uint32_t mono_parse_default_optimizations(const char* optimizations);
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);

namespace
{
enum RuntimeState
{
	kNotStarted,
	kRunning,
	kShutDown,
};
RuntimeState gState = kNotStarted;
MonoDomain* gRootDomain = nullptr;

// Which of the runtime's seams answer: all while it runs; at shutdown they
// stop in this order, each before what it holds goes (the managed passes
// hold GC handles; the script host and the shader scripts use the runtime;
// finalizers run by the runtime's cleanup still free wrapper handles).
enum ServingLevel
{
	kServingNothing,
	kServingWrappers,
	kServingWrappersAndHost,
	kServingAll,
};
ServingLevel gServing = kServingNothing;

// Heap copies: [0] the runtime's folder, [1] the data folder; null-terminated.
char* gAssemblyPaths[3] = {};
std::string gVorlanEngineDLL;
std::string gMonoDomainLoadDLL;
MonoDomain* gCreatedDomain = nullptr;

void FreeAssemblyPaths()
{
	for (char*& path : gAssemblyPaths)
	{
		free(path);
		path = nullptr;
	}
}

void RegisterDomainAndLoadAssemblies()
{
	gCreatedDomain = mono_domain_get();
}

// The engine objects' cached wrappers, each held by one strong, unpinned
// GC handle: the collector may move a wrapper, and the handle follows it.
class MonoWrapperHandles : public ManagedWrapperInterface
{
public:
	UInt32 CreateHandle(MonoObject* wrapper) override { return mono_gchandle_new(wrapper, 0); }
	MonoObject* GetHandleTarget(UInt32 handle) override { return handle != 0 ? mono_gchandle_get_target(handle) : nullptr; }
	void FreeHandle(UInt32 handle) override
	{
		if (handle != 0)
			mono_gchandle_free(handle);
	}
	void ClearNativePointer(UInt32 handle) override
	{
		MonoObject* wrapper = GetHandleTarget(handle);
		if (wrapper != nullptr)
			SetWrapperNativePointer(wrapper, nullptr);
	}
};
MonoWrapperHandles gWrapperHandles;

ManagedWrapperInterface* ServedWrapperHandles()
{
	return gServing >= kServingWrappers ? &gWrapperHandles : nullptr;
}
ScriptHostInterface* ServedScriptHost()
{
	return gServing >= kServingWrappersAndHost ? &GetMonoScriptHost() : nullptr;
}
ShaderScriptInterface* ServedShaderScripts()
{
	return gServing >= kServingWrappersAndHost ? &GetMonoShaderScripts() : nullptr;
}
BehaviourPassInterface* ServedScriptPasses()
{
	return gServing >= kServingAll ? &GetScriptPassRunner() : nullptr;
}
}

void InstallMonoRuntimeServices()
{
	Service<ManagedWrapperInterface>::InstallSource(&ServedWrapperHandles);
	Service<ScriptHostInterface>::InstallSource(&ServedScriptHost);
	Service<ShaderScriptInterface>::InstallSource(&ServedShaderScripts);
	Service<BehaviourPassInterface>::InstallSource(&ServedScriptPasses);
}

bool InitializeMonoFromMain(const std::string& monoPath, const std::string& dataPath, int argc, const char** argv)
{
	(void)argc;
	(void)argv;
	if (gState == kRunning)
		return true;
	if (gState == kShutDown)
		return false;
	RecordMainThread();

	// The runtime's class library is the system's (found by the runtime's
	// default folders); both given folders are searched for the assemblies
	// that the loaded ones reference.
	FreeAssemblyPaths();
	gAssemblyPaths[0] = strdup(monoPath.c_str());
	gAssemblyPaths[1] = strdup(dataPath.c_str());
	const std::string searchPath = monoPath + ":" + dataPath;
	mono_set_assemblies_path(searchPath.c_str());

	gVorlanEngineDLL = AppendPathName(dataPath, "VorlanEngine.dll");
	gMonoDomainLoadDLL = AppendPathName(monoPath, "VorlanDomainLoad.exe");

	// Must precede the runtime's start: thread suspension in preemptive mode
	// (unless the environment asks for another), signals the runtime does
	// not own passed on to the handlers installed before it (a sanitizer's
	// among them), and source lines in managed stack traces.
	setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
	mono_set_signal_chaining(1);
	mono_debug_init(MONO_DEBUG_FORMAT_MONO);
	mono_config_parse(nullptr);
	mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
	gRootDomain = mono_jit_init(gMonoDomainLoadDLL.c_str());
	if (gRootDomain == nullptr)
	{
		FreeAssemblyPaths();
		return false;
	}
	gState = kRunning;
	gServing = kServingAll;

	mono_add_internal_call("VorlanEngine.VorlanDomainLoad::RegisterDomainAndLoadAssemblies", reinterpret_cast<const void*>(&RegisterDomainAndLoadAssemblies));
	Service<InternalCallRegistrationInterface>::Get().RegisterInternalCalls();
	return true;
}

void CleanupMono()
{
	if (gState != kRunning)
		return;
	// The managed passes hold GC handles: they go before the runtime.
	gServing = kServingWrappersAndHost;
	GetScriptPassRunner().Clear();
	gServing = kServingWrappers;
	// The player only ever has the root domain: there is no other to unload.
	mono_jit_cleanup(gRootDomain);
	gRootDomain = nullptr;
	gCreatedDomain = nullptr;
	gState = kShutDown;
	// Wrappers still cached by live objects are gone with the runtime.
	gServing = kServingNothing;
	RunQueuedMainThreadCalls();
	// Records that only a managed handle still held: no finalizer comes now.
	Coroutine::FreeRecordsKeptForManagedHandles();
	FreeAssemblyPaths();
}

bool IsMonoRunning()
{
	return gState == kRunning;
}

void CollectMonoGarbage()
{
	if (gState == kRunning)
		mono_gc_collect(mono_gc_max_generation());
}

const std::string& GetVorlanEngineDLLPath()
{
	return gVorlanEngineDLL;
}

const std::string& GetMonoDomainLoadDLLPath()
{
	return gMonoDomainLoadDLL;
}

const char* GetAssemblySearchPath(int index)
{
	return index == 0 || index == 1 ? gAssemblyPaths[index] : nullptr;
}

MonoDomain* GetCreatedDomain()
{
	return gCreatedDomain;
}
