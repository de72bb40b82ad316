/*
 * Serves shader script passes with script objects named by instance ID. CreateScriptObject makes a
 * hidden scriptable object from a class name and returns its ID. SetDrawnObjects stores the
 * material and renderer in the first two object fields of the object's managed instance, and
 * CallMethod runs a named method and reports its boolean result. Each call after creation looks
 * the ID up again; when it no longer names a script component, the call does nothing or answers
 * its failure value.
 */
#include "Runtime/Mono/MonoShaderScripts.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// Hide flags of the script objects: never stored, not shown, kept over
// scene loads.
const int kScriptObjectHideFlags = 13;

// Null for an unknown ID or for an object that is not a script component.
MonoBehaviour* ScriptObject(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kMonoBehaviour) ? static_cast<MonoBehaviour*>(object) : nullptr;
}

// The first two object fields declared below the ScriptableObject base, from
// the class nearest that base down to the script's own class.
int FindDrawnObjectFields(MonoClass* klass, MonoClassField* out[2])
{
	const MonoManager* manager = GetMonoManagerPtr();
	MonoClass* base = manager != nullptr ? manager->GetCommonClasses().scriptableObject : nullptr;
	std::vector<MonoClass*> chain;
	// With no manager the base is null, and the walk runs up to the root class.
	for (MonoClass* c = klass; c != nullptr && c != base; c = mono_class_get_parent(c))
		chain.push_back(c);
	int found = 0;
	// Walked from the base-most class down, so with A : ScriptableObject { Material m; } and B : A
	// { Renderer r; Object o; } the fields found are A.m, then B.r.
	for (auto it = chain.rbegin(); it != chain.rend() && found < 2; ++it)
	{
		void* iterator = nullptr;
		while (MonoClassField* field = mono_class_get_fields(*it, &iterator))
		{
			if ((mono_field_get_flags(field) & 0x10) != 0) // static
				continue;
			const int type = mono_type_get_type(mono_field_get_type(field));
			// Only fields typed as a class or as System.Object count; value types, strings and
			// arrays are skipped.
			if (type != MONO_TYPE_CLASS && type != MONO_TYPE_OBJECT)
				continue;
			out[found++] = field;
			if (found == 2)
				break;
		}
	}
	return found;
}
}

int MonoShaderScripts::CreateScriptObject(const std::string& className)
{
	MonoBehaviour* behaviour = CreateScriptableObject(className);
	// 0 tells the caller no object was made.
	if (behaviour == nullptr)
		return 0;
	behaviour->SetHideFlags(kScriptObjectHideFlags);
	return behaviour->GetInstanceID();
}

bool MonoShaderScripts::HasInstance(int instanceID)
{
	MonoBehaviour* behaviour = ScriptObject(instanceID);
	return behaviour != nullptr && behaviour->GetInstance() != nullptr;
}

void MonoShaderScripts::SetDrawnObjects(int instanceID, Object* material, Object* renderer)
{
	MonoBehaviour* behaviour = ScriptObject(instanceID);
	MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
	if (instance == nullptr)
		return;
	MonoClassField* fields[2] = {};
	// With only one field found, just the material is stored; the renderer always goes to the
	// second field.
	const int count = FindDrawnObjectFields(mono_object_get_class(instance), fields);
	MonoObject* values[2] = {ObjectToMonoObjectImpl(material), ObjectToMonoObjectImpl(renderer)};
	for (int i = 0; i < count; ++i)
		mono_field_set_value(instance, fields[i], values[i]);
}

int MonoShaderScripts::CallMethod(int instanceID, const char* method)
{
	MonoBehaviour* behaviour = ScriptObject(instanceID);
	MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
	MonoMethod* found = instance != nullptr ? behaviour->FindMethod(method) : nullptr;
	// -1 means no object, no instance or no method of that name. Otherwise the method's result is
	// converted to a bool and reported as 1 or 0.
	if (found == nullptr)
		return -1;
	return MonoObjectToBool(CallMethodChecked(behaviour->GetClass(), instance, found, nullptr, behaviour)) ? 1 : 0;
}

void MonoShaderScripts::DestroyScriptObject(int instanceID)
{
	if (MonoBehaviour* behaviour = ScriptObject(instanceID))
		DestroyObject(behaviour);
}

MonoShaderScripts& GetMonoShaderScripts()
{
	static MonoShaderScripts scripts;
	return scripts;
}
