#pragma once
// The embedded managed runtime's life in the process: Debian's Mono with its
// JIT and its moving collector (SGen), started once at the player's first
// start-up step and shut down at quit. Mono cannot start again after it was
// shut down, so a process runs it at most once.
//
// Start-up registers every internal call through
// Service<InternalCallRegistrationInterface>.
//
// Main thread only (the thread that starts the runtime).
#include <string>

#include <mono/metadata/appdomain.h>

#include "Runtime/Utilities/Service.h"

// The registration of the engine's internal calls. Their tables reach the
// bindings of every subsystem, which lie above the script host, so the player
// installs the registration (RegisterAllClasses); the runtime calls it once,
// when it starts. Until something is installed no engine call is registered.
class InternalCallRegistrationInterface
{
public:
	virtual ~InternalCallRegistrationInterface() {}
	// Hands every internal call of the engine to the runtime, area by area in
	// a fixed order.
	virtual void RegisterInternalCalls() {}
};

// Starts the runtime and registers every internal call; true also when it
// already runs. monoPath and dataPath are the folders searched for assemblies
// that other assemblies reference (the shell passes the data folder for
// both); the runtime's own class library is the system's. argc and argv are
// not used. False when no root domain could be made, or when the runtime
// was shut down before.
//
// The suspend mode of the runtime's threads is preemptive unless the
// environment's MONO_THREADS_SUSPEND says otherwise: every transition
// between native and managed code costs a fraction of the default mode's.
bool InitializeMonoFromMain(const std::string& monoPath, const std::string& dataPath, int argc, const char** argv);
// Shuts the runtime down at quit; runs the release calls its finalizers
// queued. Nothing when it does not run.
void CleanupMono();
bool IsMonoRunning();

// Installs the runtime's seams (the script registration does, once): the
// engine objects' cached wrappers (GC handles, ManagedWrapperInterface), the
// script host, the managed behaviour passes and the shader scripts. They
// answer while the runtime runs and as their interfaces' defaults before it
// starts and after it shut down (the passes first, then the host and the
// shader scripts, the wrappers last).
void InstallMonoRuntimeServices();

// A full collection of the managed heap; nothing when the runtime does not
// run. Objects that only a GC handle references may move.
void CollectMonoGarbage();

// The data folder given at start-up + "/VorlanEngine.dll", and the name of
// the root domain ("VorlanDomainLoad.exe" in the runtime's folder).
const std::string& GetVorlanEngineDLLPath();
const std::string& GetMonoDomainLoadDLLPath();
// The folders handed to the runtime as its assembly search path: [0] the
// runtime's folder, [1] the data folder; null before start-up and after
// shutdown.
const char* GetAssemblySearchPath(int index);
// The domain recorded by the internal call
// "VorlanEngine.VorlanDomainLoad::RegisterDomainAndLoadAssemblies"; null
// until it was called.
MonoDomain* GetCreatedDomain();
