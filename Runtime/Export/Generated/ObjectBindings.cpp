// The native side of the internal calls of VorlanEngine.Object,
// VorlanEngine.GameObject, VorlanEngine.ScriptableObject and
// VorlanEngine.LayerMask.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The networking component has no engine class in this player: no game
// object ever holds one.
const int kNetworkViewClassID = 148;

// The object a wrapper names, by instance ID taken straight from it: ID 0
// for a null wrapper.
PPtr<Object> WrapperReference(MonoObject* wrapper)
{
	// The reference is built from the instance ID alone, so no object is looked up or loaded here;
	// the destroy calls below decide what a missing object means.
	return PPtr<Object>::FromInstanceID(WrapperInstanceIDOrZero(wrapper));
}

// Resolves the game object first, and a null game object gives null without any query; otherwise
// the class ID picks the component class, and the single component the query returns is wrapped
// for script.
MonoObject* FirstComponentOf(Reference<Vorlan::GameObject> self, int classID)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	return gameObject != nullptr ? ObjectToMonoObjectImpl(gameObject->QueryComponentImplementation(classID)) : nullptr;
}
}

// Object

MonoBoolean Object_CUSTOM_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
	// Equality of two Object wrappers is decided entirely by CompareBaseObjects; neither side is
	// resolved here.
	return CompareBaseObjects(lhs, rhs);
}

MonoObject* Object_CUSTOM_Internal_CloneSingle(Reference<Object> data)
{
	Object* source = data.GetReference();
	// The clone is made only from a resolved source; a null source gives a null result.
	return source != nullptr ? ObjectToMonoObjectImpl(CloneObject(*source)) : nullptr;
}

MonoObject* Object_CUSTOM_Internal_InstantiateSingle(Reference<Object> data, const Vector3f& pos, const Quaternionf& rot)
{
	Object* source = data.GetReference();
	// Same path as the clone, except that InstantiateObject also gets the position and rotation
	// the script passed.
	return source != nullptr ? ObjectToMonoObjectImpl(InstantiateObject(*source, pos, rot)) : nullptr;
}

// Destruction does not resolve the wrapper: a null wrapper or an object
// that is gone is nothing to destroy, not an error.
void Object_CUSTOM_Destroy(MonoObject* obj, float t)
{
	// The delay t reaches DestroyObjectMono unchanged.
	DestroyObjectMono(WrapperReference(obj), t);
}

void Object_CUSTOM_DestroyObject(MonoObject* obj, float t)
{
	// Same path as Destroy, with the same delay handling.
	DestroyObjectMono(WrapperReference(obj), t);
}

void Object_CUSTOM_DestroyImmediate(MonoObject* obj, MonoBoolean allowDestroyingAssets)
{
	// The managed boolean is compared with zero, so any non-zero value allows destroying assets.
	DestroyObjectMonoImmediate(WrapperReference(obj), allowDestroyingAssets != 0);
}

MonoArray* Object_CUSTOM_FindObjectsOfType(MonoObject* type)
{
	// This call and FindSceneObjectsOfType both search with kFindActiveSceneObjects, so they
	// return the same set.
	return FindObjectsOfType(type, kFindActiveSceneObjects);
}

MonoArray* Object_CUSTOM_FindSceneObjectsOfType(MonoObject* type)
{
	return FindObjectsOfType(type, kFindActiveSceneObjects);
}

MonoArray* Object_CUSTOM_FindObjectsOfTypeIncludingAssets(MonoObject* type)
{
	// Searches assets rather than scene objects, while FindObjectsOfTypeAll searches with
	// kFindAnything.
	return FindObjectsOfType(type, kFindAssets);
}

MonoArray* Object_CUSTOM_FindObjectsOfTypeAll(MonoObject* type)
{
	return FindObjectsOfType(type, kFindAnything);
}

MonoString* Object_Get_Custom_PropName(Reference<Object> self)
{
	Object* object = self.GetReference();
	// A null object gives a null string, not an empty one.
	return object != nullptr ? MonoStringNew(object->GetName()) : nullptr;
}

void Object_Set_Custom_PropName(Reference<Object> self, MonoString* value)
{
	// The new name is converted only when the object resolves, so for a null object the string is
	// never read.
	if (Object* object = self.GetReference())
		object->SetName(MonoStringToCpp(value));
}

int Object_GetHideFlags(Reference<Object> self)
{
	Object* object = self.GetReference();
	// A null object reads as hide flags 0.
	return object != nullptr ? object->GetHideFlags() : 0;
}

void Object_SetHideFlags(Reference<Object> self, int value)
{
	if (Object* object = self.GetReference())
		object->SetHideFlags(value);
}

// GameObject

void GameObject_CUSTOM_Internal_CreateGameObject(MonoObject* mono, MonoString* name)
{
	// The script's new GameObject wrapper is bound to the engine game object created from the
	// given name.
	SetWrappedPtr(mono, MonoCreateGameObject(name));
}

MonoObject* GameObject_CUSTOM_CreatePrimitive(int type)
{
	// The primitive type number reaches CreatePrimitive without any check here.
	return ObjectToMonoObjectImpl(CreatePrimitive(type));
}

MonoObject* GameObject_CUSTOM_GetComponent(Reference<Vorlan::GameObject> self, MonoObject* type)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	return gameObject != nullptr ? MonoGetComponentImplementation(*gameObject, type, false) : nullptr;
}

MonoObject* GameObject_CUSTOM_GetComponentByName(Reference<Vorlan::GameObject> self, MonoString* type)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	// The type name is converted to a C++ string and matched by name instead of by managed type.
	return gameObject != nullptr ? MonoGetComponentImplementation(*gameObject, MonoStringToCpp(type)) : nullptr;
}

MonoArray* GameObject_CUSTOM_GetComponents(Reference<Vorlan::GameObject> self, MonoObject* type)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	// A null game object gives a null array, not an empty one.
	return gameObject != nullptr ? MonoGetComponentsImplementation(*gameObject, type) : nullptr;
}

// Each shortcut property maps to one component class ID; NetworkView uses the local class ID 148
// instead of a ClassID constant.
MonoObject* GameObject_Get_Custom_PropTransform(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kTransform); }
MonoObject* GameObject_Get_Custom_PropRigidbody(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kRigidbody); }
MonoObject* GameObject_Get_Custom_PropCamera(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kCamera); }
MonoObject* GameObject_Get_Custom_PropLight(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kLight); }
MonoObject* GameObject_Get_Custom_PropAnimation(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kAnimation); }
MonoObject* GameObject_Get_Custom_PropConstantForce(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kConstantForce); }
MonoObject* GameObject_Get_Custom_PropRenderer(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kRenderer); }
MonoObject* GameObject_Get_Custom_PropAudio(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kAudioSource); }
MonoObject* GameObject_Get_Custom_PropGuiText(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kGUIText); }
MonoObject* GameObject_Get_Custom_PropNetworkView(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, kNetworkViewClassID); }
MonoObject* GameObject_Get_Custom_PropGuiElement(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kGUIElement); }
MonoObject* GameObject_Get_Custom_PropGuiTexture(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kGUITexture); }
MonoObject* GameObject_Get_Custom_PropCollider(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kCollider); }
MonoObject* GameObject_Get_Custom_PropHingeJoint(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kHingeJoint); }
MonoObject* GameObject_Get_Custom_PropParticleEmitter(Reference<Vorlan::GameObject> self) { return FirstComponentOf(self, ClassID::kParticleEmitter); }

MonoObject* GameObject_CUSTOM_AddComponent(Reference<Vorlan::GameObject> self, MonoString* className)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	// The component is added by class name, and a null game object gives null.
	return gameObject != nullptr ? MonoAddComponent(*gameObject, className) : nullptr;
}

// The options of the three messages have no effect.
void GameObject_CUSTOM_SendMessage(Reference<Vorlan::GameObject> self, MonoString* methodName, MonoObject* value, int options)
{
	// A message is sent only to a resolved game object; the options reach the send function
	// unchanged.
	if (Vorlan::GameObject* gameObject = self.GetReference())
		SendMonoMessage(*gameObject, methodName, value, options);
}

void GameObject_CUSTOM_SendMessageUpwards(Reference<Vorlan::GameObject> self, MonoString* methodName, MonoObject* value, int options)
{
	if (Vorlan::GameObject* gameObject = self.GetReference())
		SendMonoMessageUpwards(*gameObject, methodName, value, options);
}

void GameObject_CUSTOM_BroadcastMessage(Reference<Vorlan::GameObject> self, MonoString* methodName, MonoObject* parameter, int options)
{
	if (Vorlan::GameObject* gameObject = self.GetReference())
		BroadcastMonoMessage(*gameObject, methodName, parameter, options);
}

MonoBoolean GameObject_Get_Custom_PropActive(Reference<Vorlan::GameObject> self)
{
	// A prefab's own flag: what its copies will be.
	Vorlan::GameObject* gameObject = self.GetReference();
	// A null game object reads as inactive.
	return gameObject != nullptr && gameObject->IsActiveFlagSet();
}

void GameObject_Set_Custom_PropActive(Reference<Vorlan::GameObject> self, MonoBoolean value)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	if (gameObject == nullptr)
		return;
	// Any non-zero managed value activates; zero deactivates with the normal deactivation mode.
	if (value != 0)
		gameObject->Activate();
	else
		gameObject->Deactivate(Vorlan::kNormalDeactivate);
}

MonoBoolean GameObject_GetIsStatic(Reference<Vorlan::GameObject> self)
{
	// The static flag is not stored: the getter always answers false and the setter drops the
	// value, though both still resolve the game object.
	self.GetReference();
	return false;
}

void GameObject_SetIsStatic(Reference<Vorlan::GameObject> self, MonoBoolean value)
{
	(void)value;
	self.GetReference();
}

int GameObject_GetLayer(Reference<Vorlan::GameObject> self)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	// A null game object reads as layer 0.
	return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

void GameObject_SetLayer(Reference<Vorlan::GameObject> self, int value)
{
	// The layer is forwarded as given, with no range check here.
	if (Vorlan::GameObject* gameObject = self.GetReference())
		gameObject->SetLayer(value);
}

MonoString* GameObject_Get_Custom_PropTag(Reference<Vorlan::GameObject> self)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	if (gameObject == nullptr)
		return nullptr;
	// The tag number is looked up as a name; an empty name means no tag is defined for that
	// number, which raises a script exception instead of returning an empty string.
	const std::string& name = TagToString(static_cast<unsigned long>(gameObject->GetTag()));
	if (name.empty())
	{
		RaiseMonoException("GameObject has undefined tag!");
		return nullptr;
	}
	return MonoStringNew(name);
}

void GameObject_Set_Custom_PropTag(Reference<Vorlan::GameObject> self, MonoString* value)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	if (gameObject == nullptr)
		return;
	// A result of -1 means the string gave no tag number; the game object then keeps its current
	// tag.
	const int tag = ExtractTagThrowing(value);
	if (tag != -1)
		gameObject->SetTag(static_cast<unsigned long>(tag));
}

MonoBoolean GameObject_CUSTOM_CompareTag(Reference<Vorlan::GameObject> self, MonoString* tag)
{
	// The tag is checked before the game object: an undefined tag raises
	// whatever the game object's own tag is.
	const int tagNumber = ExtractTagThrowing(tag);
	if (tagNumber == -1)
		return false;
	Vorlan::GameObject* gameObject = self.GetReference();
	// Tag numbers are compared, not names, and a null game object compares as false.
	return gameObject != nullptr && gameObject->GetTag() == tagNumber;
}

MonoObject* GameObject_CUSTOM_Find(MonoString* name)
{
	// The name is treated as a path searched among active transforms, and the game object of the
	// matching transform is returned.
	Transform* transform = FindActiveTransformWithPath(MonoStringToCpp(name).c_str());
	return transform != nullptr ? ObjectToMonoObjectImpl(transform->GetGameObjectPtr()) : nullptr;
}

MonoObject* GameObject_CUSTOM_FindGameObjectWithTag(MonoString* tag)
{
	const int tagNumber = ExtractTagThrowing(tag);
	if (tagNumber == -1)
		return nullptr;
	// Only one game object is returned, whichever FindGameObjectWithTag picks.
	return ObjectToMonoObjectImpl(FindGameObjectWithTag(static_cast<unsigned long>(tagNumber)));
}

MonoArray* GameObject_CUSTOM_FindGameObjectsWithTag(MonoString* tag)
{
	const int tagNumber = ExtractTagThrowing(tag);
	// An unknown tag gives a null array rather than an empty one.
	if (tagNumber == -1)
		return nullptr;
	// Kept between calls so that a search allocates only when it finds more
	// game objects than any search before; emptied by the search itself.
	static std::vector<Vorlan::GameObject*> found;
	FindGameObjectsWithTag(static_cast<unsigned long>(tagNumber), found);
	// The managed array is built before the vector is cleared, so the found objects are copied out
	// first; because the vector is static, calls must not overlap.
	MonoArray* result = ContainerToMonoObjectArray(found, ClassID::kGameObject);
	found.clear();
	return result;
}

void GameObject_CUSTOM_PlayAnimation(Reference<Vorlan::GameObject> self, MonoObject* animation)
{
	(void)self, (void)animation;
	// Both old animation calls ignore their arguments and only log one error, whose exact text the
	// tests check.
	ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_CUSTOM_StopAnimation(Reference<Vorlan::GameObject> self)
{
	(void)self;
	ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// ScriptableObject

// The managed constructor of a scriptable object that script code made: its
// engine object is made here, unless the engine made the managed object.
void ScriptableObject_CUSTOM_ScriptableObject(MonoObject* self)
{
	// The managed object is handed over unchanged; the helper decides whether an engine object is
	// made.
	CreateEngineScriptableObject(self);
}

MonoObject* ScriptableObject_CUSTOM_CreateInstance(MonoString* className)
{
	// The class name is passed still as a managed string, and CreateScriptableObject converts it.
	return CreateScriptableObject(className);
}

void ScriptableObject_SetDirty(Reference<MonoBehaviour> self)
{
	// The behaviour is marked dirty only if it resolves.
	if (MonoBehaviour* behaviour = self.GetReference())
		behaviour->SetDirty();
}

// LayerMask

MonoString* LayerMask_CUSTOM_LayerToName(int layer)
{
	// The int layer is cast to unsigned long, so a negative layer such as -1 becomes the largest
	// unsigned long value before the name lookup.
	return MonoStringNew(LayerToString(static_cast<unsigned long>(layer)));
}

int LayerMask_CUSTOM_NameToLayer(MonoString* layerName)
{
	// The lookup result is returned as given, with nothing mapped here.
	return StringToLayer(MonoStringToCpp(layerName));
}
