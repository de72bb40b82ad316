#pragma once
// The script host's answers to the game-object utilities
// (ScriptHostInterface): scripts by class name or class through the script
// host's manager, script kinds and classes, and the script component's
// script, class and instance. Installed while the managed runtime runs.
#include "Runtime/Mono/ScriptHostInterface.h"

class MonoScriptHost : public ScriptHostInterface
{
public:
	MonoScript* FindRuntimeScript(const std::string& className) override;
	MonoScript* FindRuntimeScript(MonoClass* klass) override;
	MonoClass* ClassIDToMonoClass(int classID) override;
	bool HasCompileErrors() override;

	int GetScriptType(MonoScript& script) override;
	bool IsEditorScript(MonoScript& script) override;
	MonoClass* GetScriptClass(MonoScript& script) override;

	bool IsAbstractClass(MonoClass* klass) override;
	bool IsSubclassOf(MonoClass* klass, MonoClass* parent) override;
	std::string GetClassName(MonoClass* klass) override;
	std::string GetClassNamespace(MonoClass* klass) override;
	std::vector<MonoClass*> GetRequiredComponents(MonoClass* klass) override;

	MonoScript* GetScript(Vorlan::Component& behaviour) override;
	MonoClass* GetClass(Vorlan::Component& behaviour) override;
	MonoClass* GetInstanceClass(Vorlan::Component& behaviour) override;
	void SetScript(Vorlan::Component& behaviour, MonoScript* script) override;
	void SetupAwake(Vorlan::Component& behaviour) override;
};

// The host the script host installs.
MonoScriptHost& GetMonoScriptHost();
