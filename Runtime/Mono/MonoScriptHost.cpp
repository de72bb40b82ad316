/*
 * Passes the game-object utilities' script questions on to the managed runtime. Lookups by class
 * name, class or class ID go to the script manager and answer null or false while no manager
 * exists. Class questions go straight to the runtime's metadata calls. Component questions first
 * check that the component is a script component, and answer null or do nothing for any other
 * kind. One host object is kept for the whole process.
 */
#include "Runtime/Mono/MonoScriptHost.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// The class flag of an abstract class.
const uint32_t kAbstractClassFlag = 0x80;

// The script component behind a component of class 114; null for another.
MonoBehaviour* AsScriptComponent(Vorlan::Component& component)
{
	return component.IsDerivedFrom(ClassID::kMonoBehaviour) ? static_cast<MonoBehaviour*>(&component) : nullptr;
}
}

MonoScriptHost& GetMonoScriptHost()
{
	// Built on the first call and returned by reference on every later one, so every caller shares
	// the one host.
	static MonoScriptHost host;
	return host;
}

MonoScript* MonoScriptHost::FindRuntimeScript(const std::string& className)
{
	MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr ? manager->FindRuntimeScript(className) : nullptr;
}

MonoScript* MonoScriptHost::FindRuntimeScript(MonoClass* klass)
{
	MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr ? manager->FindRuntimeScript(klass) : nullptr;
}

MonoClass* MonoScriptHost::ClassIDToMonoClass(int classID)
{
	MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr ? manager->ClassIDToMonoClass(classID) : nullptr;
}

bool MonoScriptHost::HasCompileErrors()
{
	MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr && manager->m_HasCompileErrors;
}

int MonoScriptHost::GetScriptType(MonoScript& script)
{
	return script.GetScriptType();
}

bool MonoScriptHost::IsEditorScript(MonoScript& script)
{
	return script.IsEditorScript();
}

MonoClass* MonoScriptHost::GetScriptClass(MonoScript& script)
{
	return script.GetClass();
}

bool MonoScriptHost::IsAbstractClass(MonoClass* klass)
{
	return (mono_class_get_flags(klass) & kAbstractClassFlag) != 0;
}

bool MonoScriptHost::IsSubclassOf(MonoClass* klass, MonoClass* parent)
{
	// A class is not its own subclass here: IsSubclassOf(A, A) is false, though the runtime call
	// alone counts a class as its own subclass. The last argument lets an implemented interface
	// count as a parent.
	return klass != parent && mono_class_is_subclass_of(klass, parent, true);
}

std::string MonoScriptHost::GetClassName(MonoClass* klass)
{
	return mono_class_get_name(klass);
}

std::string MonoScriptHost::GetClassNamespace(MonoClass* klass)
{
	return mono_class_get_namespace(klass);
}

std::vector<MonoClass*> MonoScriptHost::GetRequiredComponents(MonoClass* klass)
{
	std::vector<MonoClass*> required;
	MonoManager* manager = GetMonoManagerPtr();
	MonoMethod* method = manager != nullptr ? manager->GetCommonClasses().getRequiredComponents : nullptr;
	// No manager, no managed lookup method or a null class all give an empty list.
	if (method == nullptr || klass == nullptr)
		return required;
	// The managed method takes a System.Type, so the class is wrapped as its reflection type
	// object in the current domain.
	void* arguments[] = {mono_type_get_object(mono_domain_get(), mono_class_get_type(klass))};
	MonoArray* types = reinterpret_cast<MonoArray*>(CallStaticMonoMethod(method, arguments));
	// Each returned Type is turned back into its class, keeping the managed order.
	for (int i = 0; i < mono_array_length_safe(types); ++i)
		required.push_back(mono_reflection_type_get_class(mono_array_get(types, MonoObject*, i)));
	return required;
}

MonoScript* MonoScriptHost::GetScript(Vorlan::Component& behaviour)
{
	MonoBehaviour* script = AsScriptComponent(behaviour);
	return script != nullptr ? script->GetScript() : nullptr;
}

MonoClass* MonoScriptHost::GetClass(Vorlan::Component& behaviour)
{
	MonoScript* script = GetScript(behaviour);
	return script != nullptr ? script->GetClass() : nullptr;
}

MonoClass* MonoScriptHost::GetInstanceClass(Vorlan::Component& behaviour)
{
	MonoBehaviour* script = AsScriptComponent(behaviour);
	// Read from the managed object itself, not from the script; null when the component has no
	// instance.
	MonoObject* instance = script != nullptr ? script->GetInstance() : nullptr;
	return instance != nullptr ? mono_object_get_class(instance) : nullptr;
}

void MonoScriptHost::SetScript(Vorlan::Component& behaviour, MonoScript* script)
{
	if (MonoBehaviour* component = AsScriptComponent(behaviour))
		component->SetScript(PPtr<MonoScript>(script));
}

void MonoScriptHost::SetupAwake(Vorlan::Component& behaviour)
{
	if (MonoBehaviour* component = AsScriptComponent(behaviour))
		component->SetupAwake();
}
