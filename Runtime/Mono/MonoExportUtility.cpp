#include "Runtime/Mono/MonoExportUtility.h"

#include <stdlib.h>
#include <string.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Invokes and destructions run in the delayed-call pass after a fixed step
// or in the frame's passes after the scripts' updates, whichever comes
// first.
const int kInvokeMode = DelayedCallManager::kPassFixedStep | DelayedCallManager::kPassFrame;
// Hide flag bit of objects that the searches of scene objects leave out.
const int kSearchHiddenFlag = 4;
const int kScriptClassID = ClassID::kMonoBehaviour;

Transform* LiveTransform(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kTransform) ? static_cast<Transform*>(object) : nullptr;
}

Transform* TransformOf(Vorlan::GameObject& go)
{
	return static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
}

char* CopyName(MonoString* name)
{
	return strdup(MonoStringToCpp(name).c_str());
}

MonoManager* Manager()
{
	return GetMonoManagerPtr();
}

// A managed class given as a System.Type: null for null, and for a type
// that is not a class (a value type).
MonoClass* ClassOfType(void* type)
{
	MonoClass* klass = mono_reflection_type_get_class(static_cast<MonoObject*>(type));
	if (klass == nullptr || mono_class_is_valuetype(klass))
		return nullptr;
	return klass;
}

bool IsSameOrSubclass(MonoClass* klass, MonoClass* parent)
{
	return klass != nullptr && parent != nullptr && (klass == parent || mono_class_is_subclass_of(klass, parent, true));
}

// A class of the engine module that is not the script-component class or a
// class derived from it: its components are found by engine class.
bool IsEngineComponentType(MonoClass* klass)
{
	MonoManager* manager = Manager();
	if (manager == nullptr || mono_class_get_image(klass) != manager->GetScriptImage(0))
		return false;
	return !IsSameOrSubclass(klass, manager->GetCommonClasses().monoBehaviour);
}

// The managed instance of a script component whose instance's class is
// klass or derives from it; null otherwise.
MonoObject* ScriptInstanceOfClass(Vorlan::Component* component, MonoClass* klass)
{
	if (component == nullptr || !component->IsDerivedFrom(kScriptClassID))
		return nullptr;
	MonoObject* instance = static_cast<MonoBehaviour*>(component)->GetInstance();
	if (instance == nullptr || !IsSameOrSubclass(mono_object_get_class(instance), klass))
		return nullptr;
	return instance;
}

// A managed array of the class holding the wrappers of the objects, in
// order. The wrappers are made first (they are cached by their objects), so
// the array is filled without allocating.
MonoArray* WrapperArray(MonoClass* elementClass, const std::vector<Object*>& objects)
{
	for (Object* object : objects)
		ObjectToMonoObjectImpl(object);
	MonoArray* array = mono_array_new(mono_domain_get(), elementClass, objects.size());
	for (size_t i = 0; i < objects.size(); ++i)
		mono_array_setref(array, i, ObjectToMonoObjectImpl(objects[i]));
	return array;
}

// The instance IDs of the scripts a message walk called: a few kept on the
// stack, more on the heap (a walk allocates nothing for an ordinary game
// object).
class CalledScripts
{
public:
	bool Contains(int instanceID) const
	{
		for (int i = 0; i < m_InlineCount; ++i)
		{
			if (m_Inline[i] == instanceID)
				return true;
		}
		return std::find(m_More.begin(), m_More.end(), instanceID) != m_More.end();
	}
	void Add(int instanceID)
	{
		if (m_InlineCount < kInline)
			m_Inline[m_InlineCount++] = instanceID;
		else
			m_More.push_back(instanceID);
	}
	bool Empty() const { return m_InlineCount == 0; }

private:
	static const int kInline = 16;
	int m_Inline[kInline];
	int m_InlineCount = 0;
	std::vector<int> m_More;
};

// True while an object is being destroyed, also as a part of its game
// object: destroying it again from its own callbacks would delete it twice.
bool IsBeingDestroyed(Object& object)
{
	if (object.IsDerivedFrom(kScriptClassID) && static_cast<MonoBehaviour&>(object).IsDestroying())
		return true;
	if (object.IsDerivedFrom(ClassID::kGameObject))
		return static_cast<Vorlan::GameObject&>(object).IsDestroying();
	if (object.IsDerivedFrom(ClassID::kComponent))
	{
		Vorlan::GameObject* go = Vorlan::GameObjectInMemory(static_cast<Vorlan::Component&>(object).GetGameObjectInstanceID());
		return go != nullptr && go->IsDestroying();
	}
	return false;
}
}

// Messaging

bool SendMonoMessage(Vorlan::GameObject& go, const char* name, MonoObject* argument)
{
	if (!go.IsActive() || name == nullptr)
		return false;
	const int goID = go.GetInstanceID();
	// The list is read again at every step: receivers may add components
	// (they are reached too) or remove and destroy them, the receiver itself
	// included. A removal shifts the list under the walk, which then starts
	// over and passes the components that were called already: every
	// script present when the walk reaches it is called once, none skipped.
	CalledScripts called;
	int i = 0;
	while (i < go.GetComponentCount())
	{
		if (!Object::IsDerivedFromClassID(go.GetComponentClassIDAtIndex(i), kScriptClassID))
		{
			++i;
			continue;
		}
		MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(go.GetComponentAtIndex(i));
		MonoMethod* method = behaviour != nullptr && behaviour->HasInstance() ? behaviour->FindMethod(name) : nullptr;
		const int instanceID = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
		if (method == nullptr || called.Contains(instanceID))
		{
			++i;
			continue;
		}
		called.Add(instanceID);
		behaviour->InvokeMethodOrCoroutineChecked(method, argument);
		if (Vorlan::GameObjectInMemory(goID) != &go)
			break;
		if (i < go.GetComponentCount() && go.GetComponentAtIndex(i) != nullptr && go.GetComponentAtIndex(i)->GetInstanceID() == instanceID)
			++i;
		else
			i = 0;
	}
	return !called.Empty();
}

bool SendMonoMessage(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options)
{
	(void)options;
	const std::string text = MonoStringToCpp(name);
	return SendMonoMessage(go, text.c_str(), argument);
}

bool SendMonoMessageUpwards(Vorlan::GameObject& go, const char* name, MonoObject* argument)
{
	const int goID = go.GetInstanceID();
	bool received = SendMonoMessage(go, name, argument);
	Vorlan::GameObject* self = Vorlan::GameObjectInMemory(goID);
	Transform* transform = self != nullptr ? TransformOf(*self) : nullptr;
	if (transform == nullptr)
		return received;
	int transformID = transform->GetInstanceID();
	for (;;)
	{
		Transform* current = LiveTransform(transformID);
		Transform* parent = current != nullptr ? current->GetParent() : nullptr;
		if (parent == nullptr)
			break;
		transformID = parent->GetInstanceID();
		if (Vorlan::GameObject* parentGO = parent->GetGameObjectPtr())
			received = SendMonoMessage(*parentGO, name, argument) || received;
	}
	return received;
}

bool SendMonoMessageUpwards(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options)
{
	(void)options;
	const std::string text = MonoStringToCpp(name);
	return SendMonoMessageUpwards(go, text.c_str(), argument);
}

bool BroadcastMonoMessage(Vorlan::GameObject& go, const char* name, MonoObject* argument)
{
	const int goID = go.GetInstanceID();
	bool received = SendMonoMessage(go, name, argument);
	Vorlan::GameObject* self = Vorlan::GameObjectInMemory(goID);
	Transform* transform = self != nullptr ? TransformOf(*self) : nullptr;
	if (transform == nullptr)
		return received;
	const int transformID = transform->GetInstanceID();
	for (int i = 0;; ++i)
	{
		Transform* current = LiveTransform(transformID);
		if (current == nullptr || i >= current->GetChildrenCount())
			break;
		if (Vorlan::GameObject* child = current->GetChild(i).GetGameObjectPtr())
			received = BroadcastMonoMessage(*child, name, argument) || received;
	}
	return received;
}

bool BroadcastMonoMessage(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options)
{
	(void)options;
	const std::string text = MonoStringToCpp(name);
	return BroadcastMonoMessage(go, text.c_str(), argument);
}

// A script's delay as the delayed calls can order it: one that is not a
// number never comes due (like a coroutine's wait of no number of seconds);
// left as it is, it would stop every call queued behind it. Minus infinity
// is due at once, as 0 is: a repeating call's due time would never move on
// from it, so the call would run in every pass, and two such calls would
// take turns without end.
namespace
{
float ScriptDelay(float delay)
{
	if (std::isnan(delay))
		return std::numeric_limits<float>::infinity();
	if (delay == -std::numeric_limits<float>::infinity())
		return 0.0F;
	return delay;
}
}

// Delayed invokes

void ForwardInvokeDelayed(Object* object, void* userData)
{
	MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
	if (behaviour.HasInstance())
		behaviour.CallMethodIfAvailable(static_cast<const char*>(userData));
}

bool ShouldCancelInvoke(void* a, void* b)
{
	return strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
}

void ForwardInvokeDelayedCleanup(void* userData)
{
	free(userData);
}

void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float time, float repeatRate)
{
	if (!(repeatRate > 0.00001F || repeatRate == 0.0F))
	{
		RaiseMonoException("Invoke repeat rate has to be larger than 0.00001F)");
		return;
	}
	CallDelayed(&ForwardInvokeDelayed, PPtr<Object>(&behaviour), ScriptDelay(time), CopyName(methodName), repeatRate, &ForwardInvokeDelayedCleanup, kInvokeMode);
}

bool IsInvoking(MonoBehaviour& behaviour, MonoString* methodName)
{
	DelayedCallManager* delayed = GetDelayedCallManager();
	if (delayed == nullptr)
		return false;
	char* name = CopyName(methodName);
	const bool invoking = delayed->HasDelayedCall(PPtr<Object>(&behaviour), &ForwardInvokeDelayed, &ShouldCancelInvoke, name);
	free(name);
	return invoking;
}

bool IsInvoking(MonoBehaviour& behaviour)
{
	DelayedCallManager* delayed = GetDelayedCallManager();
	return delayed != nullptr && delayed->HasDelayedCall(PPtr<Object>(&behaviour), &ForwardInvokeDelayed, nullptr, nullptr);
}

void CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName)
{
	DelayedCallManager* delayed = GetDelayedCallManager();
	if (delayed == nullptr)
		return;
	char* name = CopyName(methodName);
	delayed->CancelCallDelayed(PPtr<Object>(&behaviour), &ForwardInvokeDelayed, &ShouldCancelInvoke, name);
	free(name);
}

void CancelInvoke(MonoBehaviour& behaviour)
{
	if (DelayedCallManager* delayed = GetDelayedCallManager())
		delayed->CancelCallDelayed(PPtr<Object>(&behaviour), &ForwardInvokeDelayed, nullptr, nullptr);
}

// Destruction

void DestroyObjectMono(PPtr<Object> object, float delay)
{
	Object* resolved = object;
	if (resolved == nullptr)
		return;
	delay = ScriptDelay(delay);
	if (resolved->IsDerivedFrom(ClassID::kComponent))
		CallDelayed(&DelayedDestroyComponentCallback, PPtr<Object>(resolved), delay, nullptr, 0.0F, nullptr, kInvokeMode);
	else
		DestroyObjectDelayed(resolved, delay);
}

void DelayedDestroyComponentCallback(Object* component, void*)
{
	const int instanceID = component->GetInstanceID();
	std::string reason;
	// The removal deactivates the component: its callbacks may destroy it.
	const bool removed = RemoveComponent(*static_cast<Vorlan::Component*>(component), &reason);
	Object* live = Object::IDToPointer(instanceID);
	if (removed && live == component)
		DestroyObject(component);
	if (!reason.empty())
		DebugStringToFile("Can't remove component.\n" + reason, 0, __FILE__, __LINE__, kLog, live);
}

void DestroyObjectMonoImmediate(PPtr<Object> object, bool allowDestroyingAssets)
{
	(void)allowDestroyingAssets;
	if (GetDisableImmediateDestruction())
	{
		ErrorStringObject("Destroying object immediately is not permitted during physics trigger and contact callbacks. You must use Destroy instead.", Object::IDToPointer(object.GetInstanceID()));
		return;
	}
	Object* resolved = object;
	if (resolved == nullptr || IsBeingDestroyed(*resolved))
		return;
	if (resolved->IsDerivedFrom(ClassID::kComponent))
		DelayedDestroyComponentCallback(resolved, nullptr);
	else
		DestroyObject(resolved);
}

// Creation

Vorlan::GameObject* MonoCreateGameObject(MonoString* name)
{
	const std::string text = name != nullptr ? MonoStringToCpp(name) : std::string("New Game Object");
	return CreateGameObject(text, "Transform", nullptr);
}

MonoObject* MonoAddComponent(Vorlan::GameObject& go, MonoString* className)
{
	const int goID = go.GetInstanceID();
	const std::string name = MonoStringToCpp(className);
	std::string error;
	Vorlan::Component* component = AddComponent(go, name.c_str(), &error);
	if (component != nullptr)
		return ObjectToMonoObjectImpl(component);
	if (!error.empty())
		DebugStringToFile(error, 0, __FILE__, __LINE__, kLog, Vorlan::GameObjectInMemory(goID));
	return nullptr;
}

MonoBehaviour* CreateScriptableObject(const std::string& className)
{
	MonoManager* manager = Manager();
	MonoScript* script = manager != nullptr ? manager->FindRuntimeScript(className) : nullptr;
	if (script == nullptr)
	{
		ErrorString(Format("Instance of %s couldn't be created because there is no script with that name.", className.c_str()));
		return nullptr;
	}
	if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
	{
		ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", className.c_str()));
		return nullptr;
	}
	if (script->GetClass() == nullptr)
	{
		ErrorString(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", className.c_str()));
		return nullptr;
	}
	MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(kScriptClassID));
	const int instanceID = behaviour->GetInstanceID();
	behaviour->SetScript(script);
	if (Object::IDToPointer(instanceID) != behaviour)
		return nullptr;
	ResetObject(*behaviour);
	return static_cast<MonoBehaviour*>(Object::IDToPointer(instanceID));
}

MonoObject* CreateScriptableObject(MonoString* className)
{
	MonoBehaviour* behaviour = CreateScriptableObject(MonoStringToCpp(className));
	return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

// The engine's built-in script asset of the class (a class of the engine's
// namespace listed among the built-in scripts), which the script host does
// not list; null when there is none.
static MonoScript* FindBuiltinScript(MonoClass* klass)
{
	if (std::strcmp(mono_class_get_namespace(klass), kEngineNameSpace) != 0)
		return nullptr;
	PersistentManager* persistent = GetPersistentManagerPtr();
	for (const BuiltinScriptRow& row : GetBuiltinScriptRows())
	{
		if (persistent == nullptr || std::strcmp(row.className, mono_class_get_name(klass)) != 0)
			continue;
		Object* object = Object::IDToPointer(persistent->GetInstanceIDFromPathAndFileID(kResourcePath, row.fileID));
		if (object != nullptr && object->IsDerivedFrom(ClassID::kMonoScript))
			return static_cast<MonoScript*>(object);
	}
	return nullptr;
}

void CreateEngineScriptableObject(MonoObject* instance)
{
	if (instance != nullptr && GetWrapperInstanceID(instance) != 0)
		return;
	MonoClass* klass = instance != nullptr ? mono_object_get_class(instance) : nullptr;
	if (klass == nullptr)
	{
		ErrorString("Instance couldn't be created because type was null.");
		return;
	}
	const char* name = mono_class_get_name(klass);
	MonoManager* manager = Manager();
	MonoScript* script = manager != nullptr ? manager->FindRuntimeScript(klass) : nullptr;
	if (script == nullptr)
		script = FindBuiltinScript(klass);
	if (script == nullptr)
	{
		ErrorString(Format("Instance of %s couldn't be created because there is no script with that name.", name));
		return;
	}
	const int type = script->GetScriptType();
	if (type != kScriptTypeScriptableObjectDerived && type != kScriptTypeEditorScriptableObjectDerived)
	{
		ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name));
		return;
	}
	if (script->GetClass() == nullptr)
	{
		ErrorString(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", name));
		return;
	}
	MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(kScriptClassID));
	const int instanceID = behaviour->GetInstanceID();
	behaviour->SetScript(script, instance);
	if (Object::IDToPointer(instanceID) == behaviour)
		ResetObject(*behaviour);
}

// Lookup

MonoObject* MonoGetComponentImplementation(Vorlan::GameObject& go, const std::string& name)
{
	const int classID = Object::StringToClassID(name);
	if (classID != -1 && Object::IsDerivedFromClassID(classID, ClassID::kComponent))
		return ObjectToMonoObjectImpl(go.QueryComponentImplementation(classID));

	MonoManager* manager = Manager();
	MonoScript* script = manager != nullptr ? manager->FindRuntimeScript(name) : nullptr;
	if (script == nullptr || script->GetClass() == nullptr)
		return nullptr;
	for (int i = 0; i < go.GetComponentCount(); ++i)
	{
		if (!Object::IsDerivedFromClassID(go.GetComponentClassIDAtIndex(i), kScriptClassID))
			continue;
		if (MonoObject* instance = ScriptInstanceOfClass(go.GetComponentAtIndex(i), script->GetClass()))
			return instance;
	}
	return nullptr;
}

MonoObject* MonoGetComponentImplementation(Vorlan::GameObject& go, void* type, bool flag)
{
	(void)flag;
	MonoClass* klass = ClassOfType(type);
	if (klass == nullptr)
		return nullptr;
	if (IsEngineComponentType(klass))
	{
		const int classID = Object::StringToClassID(mono_class_get_name(klass));
		if (classID == -1)
			return nullptr;
		return ObjectToMonoObjectImpl(go.QueryComponentImplementation(classID));
	}
	for (int i = 0; i < go.GetComponentCount(); ++i)
	{
		if (!Object::IsDerivedFromClassID(go.GetComponentClassIDAtIndex(i), kScriptClassID))
			continue;
		if (MonoObject* instance = ScriptInstanceOfClass(go.GetComponentAtIndex(i), klass))
			return instance;
	}
	return nullptr;
}

MonoArray* MonoGetComponentsImplementation(Vorlan::GameObject& go, void* type)
{
	MonoClass* klass = ClassOfType(type);
	MonoManager* manager = Manager();
	if (klass == nullptr || manager == nullptr)
		return nullptr;
	std::vector<Object*> found;
	if (IsEngineComponentType(klass))
	{
		const int classID = Object::StringToClassID(mono_class_get_name(klass));
		for (int i = 0; classID != -1 && i < go.GetComponentCount(); ++i)
		{
			if (!Object::IsDerivedFromClassID(go.GetComponentClassIDAtIndex(i), classID))
				continue;
			if (Vorlan::Component* component = go.GetComponentAtIndex(i))
				found.push_back(component);
		}
	}
	else
	{
		for (int i = 0; i < go.GetComponentCount(); ++i)
		{
			Vorlan::Component* component = go.GetComponentAtIndex(i);
			if (ScriptInstanceOfClass(component, klass) != nullptr)
				found.push_back(component);
		}
	}
	MonoClass* componentClass = manager->ClassIDToMonoClass(ClassID::kComponent);
	if (componentClass == nullptr)
		return nullptr;
	return WrapperArray(componentClass, found);
}

MonoArray* FindObjectsOfType(void* type, FindMode mode)
{
	MonoClass* klass = mono_reflection_type_get_class(static_cast<MonoObject*>(type));
	const int classID = klass != nullptr ? GetClassIDFromMonoClass(klass) : -1;
	if (classID == -1)
	{
		const std::string name = klass != nullptr ? mono_class_get_name(klass) : "";
		ErrorString("FindAllObjectsOfType: The type has to be derived from Object. Type is " + name + ".");
		return nullptr;
	}
	std::vector<int> instanceIDs;
	Object::FindAllDerivedObjects(classID, &instanceIDs);

	// Engine objects, not their wrappers, are collected: the collector moves
	// managed objects, and a native list is invisible to it.
	std::vector<Object*> kept;
	kept.reserve(instanceIDs.size());
	for (int instanceID : instanceIDs)
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object == nullptr)
			object = ReadObjectFromPersistentManager(instanceID);
		if (object == nullptr)
			continue;
		if ((object->GetHideFlags() & kSearchHiddenFlag) != 0 && mode != kFindAnything)
			continue;
		if (mode == kFindActiveSceneObjects && !IsActiveSceneObject(*object))
			continue;
		MonoObject* wrapper = ObjectToMonoObjectImpl(object);
		if (wrapper == nullptr)
			continue;
		// Only what the array of the class can hold: a script of another
		// class, or an engine object searched by a base class because the
		// asked class has no engine class of its own, is left out.
		if (!IsSameOrSubclass(mono_object_get_class(wrapper), klass))
			continue;
		kept.push_back(object);
	}
	return WrapperArray(klass, kept);
}

bool IsActiveSceneObject(Object& object)
{
	if (object.IsPersistent())
		return false;
	if (object.IsDerivedFrom(ClassID::kGameObject))
		return static_cast<Vorlan::GameObject&>(object).IsActive();
	if (!object.IsDerivedFrom(ClassID::kComponent))
		return true;
	if (object.IsDerivedFrom(kScriptClassID))
	{
		MonoScript* script = static_cast<MonoBehaviour&>(object).GetScript();
		if (script != nullptr && script->GetScriptType() == kScriptTypeScriptableObjectDerived)
			return true;
	}
	return static_cast<Vorlan::Component&>(object).IsActive();
}

bool CompareBaseObjects(MonoObject* a, MonoObject* b)
{
	const int idA = WrapperInstanceIDOrZero(a);
	const int idB = WrapperInstanceIDOrZero(b);
	const bool nullA = idA == 0 || !IsObjectAvailable(idA);
	const bool nullB = idB == 0 || !IsObjectAvailable(idB);
	if (nullA || nullB)
		return nullA == nullB;
	return idA == idB;
}

MonoObject* GetMonoBuiltinResource(MonoObject* type, MonoString* name, int hideFlags)
{
	MonoClass* klass = mono_reflection_type_get_class(type);
	const int classID = klass != nullptr ? GetClassIDFromMonoClass(klass) : -1;
	if (classID == -1)
		return nullptr;
	Object* resource = GetBuiltinResourceManager().GetResource(classID, MonoStringToCpp(name), hideFlags);
	MonoObject* wrapper = ObjectToMonoObjectImpl(resource);
	if (wrapper == nullptr || !IsSameOrSubclass(mono_object_get_class(wrapper), klass))
		return nullptr;
	return wrapper;
}
