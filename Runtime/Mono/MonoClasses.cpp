/*
 * Registers the script host's classes from the class table and installs, as the
 * BuiltinScriptInterface service, a maker that builds each built-in script's asset as a
 * MonoScript.
 */
#include "Runtime/Mono/MonoClasses.h"

#include "Runtime/Misc/BuiltinScriptInterface.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
// The built-in resource manager's script assets.
class BuiltinScripts : public BuiltinScriptInterface
{
public:
	TextAsset* CreateBuiltinScript(const char* className, const char* assemblyIdentifier, bool isEditorScript) override
	{
		MonoScript* script = new MonoScript(kCreateObjectDefault);
		script->Reset();
		// Given empty text and 0, so only the class name, the assembly and the editor flag
		// identify the script.
		script->Init("", 0, className, assemblyIdentifier, isEditorScript);
		return script;
	}
};

// Static storage keeps the address handed to Install valid for the program's whole run.
BuiltinScripts gBuiltinScripts;
}

void RegisterMonoClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Mono, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<BuiltinScriptInterface>::Install(&gBuiltinScripts);
	InstallMonoRuntimeServices();
}
