/*
 * Keeps the installed script runtime implementation; until one is set, or after it is set to null,
 * callers get a default instance whose calls do nothing.
 */
#include "Runtime/Mono/ScriptRuntimeInterface.h"

namespace
{
ScriptRuntimeInterface gEmptyScriptRuntimeInterface;
ScriptRuntimeInterface* gInstalledScriptRuntimeInterface = nullptr;
}

ScriptRuntimeInterface& GetScriptRuntimeInterface()
{
	return gInstalledScriptRuntimeInterface != nullptr ? *gInstalledScriptRuntimeInterface : gEmptyScriptRuntimeInterface;
}

void SetScriptRuntimeInterface(ScriptRuntimeInterface* implementation)
{
	gInstalledScriptRuntimeInterface = implementation;
}
