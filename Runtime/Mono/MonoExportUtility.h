#pragma once
// The native services behind the script API's messaging, delayed invokes,
// destruction, object creation, component lookup and object searches. The
// internal-call bindings reach them; animation events deliver through
// SendMonoMessage and scripted shader passes create their script objects
// through CreateScriptableObject. Engine objects go to managed code as their
// wrappers (a script component as its managed instance).
//
// Conventions: message delivery, component lookup and invoke queries never
// log or raise for a missing receiver, component or invoke. Script code
// called from here may add, remove, disable and destroy anything: the walks
// read the live lists again at every step and stop at a game object or
// transform that is gone.
//
// Main thread only. Functions that raise (InvokeDelayed) are called from
// internal calls only.
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/PPtr.h"

class MonoBehaviour;
namespace Vorlan
{
class GameObject;
}

// The object searches of FindObjectsOfType.
enum FindMode
{
	kFindAssets = 0,       // scene objects and assets (not hide flag 4)
	kFindActiveSceneObjects = 1, // active scene objects only (not hide flag 4)
	kFindAnything = 2,     // every loaded object of the type
};

// Messaging: true when at least one script method received the message.
// The game object's script components, also disabled ones; nothing when the
// game object is inactive.
bool SendMonoMessage(Vorlan::GameObject& go, const char* name, MonoObject* argument);
// The options (the managed send-message options) have no effect.
bool SendMonoMessage(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options);
// The game object, then each ancestor.
bool SendMonoMessageUpwards(Vorlan::GameObject& go, const char* name, MonoObject* argument);
bool SendMonoMessageUpwards(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options);
// The game object, then its descendants depth first, each node before its
// children.
bool BroadcastMonoMessage(Vorlan::GameObject& go, const char* name, MonoObject* argument);
bool BroadcastMonoMessage(Vorlan::GameObject& go, MonoString* name, MonoObject* argument, int options);

// Delayed invokes: the named parameterless method of the script, after time
// seconds, then every repeatRate seconds (0: once), in the delayed-call
// passes after a fixed step or after the scripts' updates, while the
// component still has its instance. A repeat rate that is neither 0 nor
// above 0.00001 raises VorlanEngine.VorlanException.
void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float time, float repeatRate);
bool IsInvoking(MonoBehaviour& behaviour, MonoString* methodName);
bool IsInvoking(MonoBehaviour& behaviour);
void CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName);
void CancelInvoke(MonoBehaviour& behaviour);
// The invoke record's callback, name match and clean-up (the user data is
// the method name, a heap copy the clean-up frees).
void ForwardInvokeDelayed(Object* object, void* userData);
bool ShouldCancelInvoke(void* a, void* b);
void ForwardInvokeDelayedCleanup(void* userData);

// Destruction.
// Never inside the call, also for delay 0: when the delayed calls after a
// fixed step or after the scripts' updates next run due calls.
void DestroyObjectMono(PPtr<Object> object, float delay);
// At once; refused (logged) while physics sends its trigger and contact
// messages, and ignored for an object that is already being destroyed. The
// flag has no effect.
void DestroyObjectMonoImmediate(PPtr<Object> object, bool allowDestroyingAssets);
// Removes the component from its game object unless another requires it
// (logged), then destroys it.
void DelayedDestroyComponentCallback(Object* component, void* userData);

// Creation.
// A game object with a Transform, named "New Game Object" for a null name.
Vorlan::GameObject* MonoCreateGameObject(MonoString* name);
// The new component's wrapper (an engine class name or a script class
// name); null, with the reason logged, when it cannot be added.
MonoObject* MonoAddComponent(Vorlan::GameObject& go, MonoString* className);
// A script component of no game object for a script of the scriptable
// object kind; null, with the error logged, otherwise.
MonoBehaviour* CreateScriptableObject(const std::string& className);
MonoObject* CreateScriptableObject(MonoString* className);
// The engine object behind a scriptable object that managed code
// constructed; nothing when the object is bound already.
void CreateEngineScriptableObject(MonoObject* instance);

// Lookup.
// The first component of an engine component class of that name (a script
// is never returned then), else the first script component of the script
// class of that name or a derived one; null when none.
MonoObject* MonoGetComponentImplementation(Vorlan::GameObject& go, const std::string& name);
// The same for a System.Type; the flag has no effect.
MonoObject* MonoGetComponentImplementation(Vorlan::GameObject& go, void* type, bool flag);
// Every matching component, in component order, as a VorlanEngine.Component
// array; null for a null type.
MonoArray* MonoGetComponentsImplementation(Vorlan::GameObject& go, void* type);
// The loaded objects of the type's engine class (and, for a script class,
// of that script class or a derived one), in the engine's object search
// order, as an array of the type; null, logged, for a type that is not an
// engine object type.
MonoArray* FindObjectsOfType(void* type, FindMode mode);
bool IsActiveSceneObject(Object& object);
// VorlanEngine.Object's equality: a null wrapper and one whose object is
// gone are both null.
bool CompareBaseObjects(MonoObject* a, MonoObject* b);
// The wrapper of the built-in resource of the type's class and that name,
// when it is of the type; null otherwise.
MonoObject* GetMonoBuiltinResource(MonoObject* type, MonoString* name, int hideFlags);
