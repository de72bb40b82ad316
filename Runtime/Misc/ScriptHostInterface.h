#pragma once
// What the game-object utilities ask of the script host: scripts by class
// name or class, the managed class of an engine class, the facts about a
// script and its class, and the script component's script, class and
// managed instance. The script host installs its implementation at start-up;
// while none is installed no script is known and no engine class has a
// managed class.
#include <string>
#include <vector>

namespace Vorlan
{
class Component;
}
class MonoScript;
typedef struct _MonoClass MonoClass;

class ScriptHostInterface
{
public:
	virtual ~ScriptHostInterface() {}

	// The script whose class has this name / is this class; null when none.
	virtual MonoScript* FindRuntimeScript(const std::string& className) = 0;
	virtual MonoScript* FindRuntimeScript(MonoClass* klass) = 0;
	// The managed class mapped to an engine class ID; null when none.
	virtual MonoClass* ClassIDToMonoClass(int classID) = 0;
	// The script host's stored "m_HasCompileErrors".
	virtual bool HasCompileErrors() = 0;

	// The script's type code: 0 a class derived from MonoBehaviour, 4 the
	// class name does not match the file name, -1 not yet compiled, others
	// other kinds of class.
	virtual int GetScriptType(MonoScript& script) = 0;
	virtual bool IsEditorScript(MonoScript& script) = 0;
	// The script's class; null when it has none.
	virtual MonoClass* GetScriptClass(MonoScript& script) = 0;

	// Managed classes (never null here).
	// Class flag 0x80.
	virtual bool IsAbstractClass(MonoClass* klass) = 0;
	// True when klass derives from parent or implements it; false for the
	// same class.
	virtual bool IsSubclassOf(MonoClass* klass, MonoClass* parent) = 0;
	virtual std::string GetClassName(MonoClass* klass) = 0;
	virtual std::string GetClassNamespace(MonoClass* klass) = 0;
	// The classes of the array that VorlanEngine.AttributeHelperEngine.
	// GetRequiredComponents returns for the class's type object, in order (a
	// null element stays null); empty when the call fails or returns null.
	virtual std::vector<MonoClass*> GetRequiredComponents(MonoClass* klass) = 0;

	// Script components (class 114).
	virtual MonoScript* GetScript(Vorlan::Component& behaviour) = 0;
	// Its script's class; null when it has none.
	virtual MonoClass* GetClass(Vorlan::Component& behaviour) = 0;
	// The class of its managed instance; null when it has no instance.
	virtual MonoClass* GetInstanceClass(Vorlan::Component& behaviour) = 0;
	// Assigns the script and makes a new managed instance.
	virtual void SetScript(Vorlan::Component& behaviour, MonoScript* script) = 0;
	// Calls the script's "Awake" once when the component is active.
	virtual void SetupAwake(Vorlan::Component& behaviour) = 0;
};

// The installed script host (null: none). The caller keeps it alive while it
// is installed.
ScriptHostInterface* GetScriptHostInterface();
void SetScriptHostInterface(ScriptHostInterface* host);
