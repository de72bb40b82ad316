#pragma once
// The free functions that build and take apart game objects: adding a
// component by class or by name (with the components it requires and, for
// scripts, the checks on the script), removing a component unless others
// depend on it, creating a game object from a list of class names, finding
// active game objects by tag, sending a message to every active game object,
// cloning an object with everything it owns, and the five primitive shapes.
//
// AddComponent and RemoveComponent never log: they put their message into
// *error and return null / false. Their callers log.
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Service.h"

class MonoScript;
typedef struct _MonoClass MonoClass;

// The namespace of the managed engine classes.
extern const char* const kVorlanEngine;

// Adds a component named by an engine class name (with or without the
// "VorlanEngine." prefix) or by a script's class name. error may be null.
Vorlan::Component* AddComponent(Vorlan::GameObject& go, const char* className, std::string* error);
// Adds a component of a class; for script components (class 114) script
// names the script. The components it requires are added first and stay
// even when the addition fails later. error may be null.
Vorlan::Component* AddComponent(Vorlan::GameObject& go, int classID, MonoScript* script, std::string* error);
// Takes the component off its game object unless another component depends
// on it; *error is emptied on success. The component is not destroyed (the
// caller does that on success). A component without game object: true.
bool RemoveComponent(Vorlan::Component& component, std::string* error);

// The script's name followed by " (Script)" for a script component with a
// script; the class name otherwise.
std::string GetComponentOrScriptName(Vorlan::Component& component);
// True when the managed class of the component (its script class for a
// script component) is klass or derives from it.
bool IsComponentSubclassOfMonoClass(Vorlan::Component& component, MonoClass* klass);
// The first component derived from classID; for class 114, the first script
// component whose managed instance is of the script's class or a subclass.
Vorlan::Component* GetComponentWithScript(Vorlan::GameObject& go, int classID, MonoScript* script);
// Reset, then AwakeFromLoad(0), then marks the object dirty.
void ResetObject(Object& object);

// A new active game object with the given name and the components named by
// the class names after it, a list ended by a null pointer (the first one is
// required). Components that cannot be added are logged as errors.
Vorlan::GameObject* CreateGameObject(const std::string& name, const char* className, ...);

// The first active game object with the tag, in the active tagged list's
// order; null when none. Tag 0 ("Untagged") is never found.
Vorlan::GameObject* FindGameObjectWithTag(unsigned long tag);
// Every such game object; out is emptied first.
void FindGameObjectsWithTag(unsigned long tag, std::vector<Vorlan::GameObject*>& out);

// Sends the message to every game object that is active when it is reached.
// Handlers may create and destroy game objects: each one is looked up again
// by instance ID before it is reached, so a destroyed one is skipped.
void SendMessageToEveryone(MessageIdentifier message, MessageData data);

// Cloning. The clone map takes source instance ID -> clone instance ID; every
// step walks it in ascending source ID.
// Clones the islands of the objects (an object and everything it owns:
// a game object's components, a component's game object, a transform's
// children): copies the data, points the references inside the islands at
// the clones (references outside stay; a parent outside becomes null) and
// marks cloned game objects inactive without deactivating anything. Each
// non-null entry of objects is replaced by its clone.
void CloneObjectImpl(std::vector<Object*>& objects, std::map<long, long>& cloneMap);
// Activates every cloned game object, then wakes every clone (hide flags 0,
// AwakeFromLoad(0), dirty).
void AwakeAndActivateClonedObjects(const std::map<long, long>& cloneMap);
// A woken clone named after the source plus "(Clone)"; null when nothing was
// cloned.
Object* CloneObject(Object& source);
// The same, with the clone's transform placed at the world position and
// rotation before the clones are woken.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Clones and places without waking.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, std::map<long, long>& cloneMap);

// Primitive types of CreatePrimitive.
enum PrimitiveType
{
	kPrimitiveSphere = 0,
	kPrimitiveCapsule = 1,
	kPrimitiveCylinder = 2,
	kPrimitiveCube = 3,
	kPrimitivePlane = 4,
};
// A game object with a mesh filter, a collider and a mesh renderer (and the
// transform they require), given the built-in mesh and material of the
// primitive through Service<PrimitiveResourceInterface>; null for an unknown
// type.
Vorlan::GameObject* CreatePrimitive(int type);
