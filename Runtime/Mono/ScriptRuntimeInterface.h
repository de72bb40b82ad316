#pragma once
// What the player reaches of the managed runtime: start, the full
// collection after a scene load, and shutdown. The script host installs its
// implementation; until then there is no managed runtime: starting it
// succeeds and the other calls do nothing.
#include <string>

#include "Runtime/Utilities/Service.h"

class ScriptRuntimeInterface
{
public:
	virtual ~ScriptRuntimeInterface() {}

	// Starts the runtime and registers every internal call; false when it cannot start.
	virtual bool InitializeMonoFromMain(const std::string&, const std::string&, int, const char**) { return true; }

	// A full collection of the managed heap: mono_gc_collect(mono_gc_max_generation()).
	virtual void CollectGarbage() {}

	// Shuts the runtime down at quit.
	virtual void CleanupMono() {}
};
