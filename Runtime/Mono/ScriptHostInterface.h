#pragma once
// What the game-object utilities ask of the script host: scripts by class
// name or class, the managed class of an engine class, the facts about a
// script and its class, and the script component's script, class and
// managed instance. The script registration installs the script host's
// implementation (Service<ScriptHostInterface>), which answers while the
// managed runtime runs; before it starts and after it shut down no script is
// known, no script has a compiled class (its type reads as not yet compiled)
// and no engine class has a managed class.
#include <string>
#include <vector>

#include "Runtime/Utilities/Service.h"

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
	virtual MonoScript* FindRuntimeScript(const std::string& className) { (void)className; return nullptr; }
	virtual MonoScript* FindRuntimeScript(MonoClass* klass) { (void)klass; return nullptr; }
	// The managed class mapped to an engine class ID; null when none.
	virtual MonoClass* ClassIDToMonoClass(int classID) { (void)classID; return nullptr; }
	// The script host's stored "m_HasCompileErrors".
	virtual bool HasCompileErrors() { return false; }

	// The script's type code: 0 a class derived from MonoBehaviour, 4 the
	// class name does not match the file name, -1 not yet compiled, others
	// other kinds of class.
	virtual int GetScriptType(MonoScript& script) { (void)script; return -1; }
	virtual bool IsEditorScript(MonoScript& script) { (void)script; return false; }
	// The script's class; null when it has none.
	virtual MonoClass* GetScriptClass(MonoScript& script) { (void)script; return nullptr; }

	// Managed classes (never null here).
	// Class flag 0x80.
	virtual bool IsAbstractClass(MonoClass* klass) { (void)klass; return false; }
	// True when klass derives from parent or implements it; false for the
	// same class.
	virtual bool IsSubclassOf(MonoClass* klass, MonoClass* parent) { (void)klass, (void)parent; return false; }
	virtual std::string GetClassName(MonoClass* klass) { (void)klass; return std::string(); }
	virtual std::string GetClassNamespace(MonoClass* klass) { (void)klass; return std::string(); }
	// The classes of the array that VorlanEngine.AttributeHelperEngine.
	// GetRequiredComponents returns for the class's type object, in order (a
	// null element stays null); empty when the call fails or returns null.
	virtual std::vector<MonoClass*> GetRequiredComponents(MonoClass* klass) { (void)klass; return {}; }

	// Script components (class 114).
	virtual MonoScript* GetScript(Vorlan::Component& behaviour) { (void)behaviour; return nullptr; }
	// Its script's class; null when it has none.
	virtual MonoClass* GetClass(Vorlan::Component& behaviour) { (void)behaviour; return nullptr; }
	// The class of its managed instance; null when it has no instance.
	virtual MonoClass* GetInstanceClass(Vorlan::Component& behaviour) { (void)behaviour; return nullptr; }
	// Assigns the script and makes a new managed instance.
	virtual void SetScript(Vorlan::Component& behaviour, MonoScript* script) { (void)behaviour, (void)script; }
	// Calls the script's "Awake" once when the component is active.
	virtual void SetupAwake(Vorlan::Component& behaviour) { (void)behaviour; }
};
