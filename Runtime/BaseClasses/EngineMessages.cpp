/*
 * Defines every message identifier that EngineMessages.h declares, as namespace-scope globals
 * built before main runs. Each one pairs a message name with its options: kSendToScripts when
 * scripts also receive it, kNoOptions for engine-only traffic, and kUseNotificationManager for the
 * one routed through notifications. When the message carries an argument, it also pairs the typeid
 * name of that argument's type.
 */
#include "Runtime/BaseClasses/EngineMessages.h"

#include <typeinfo>

// Parameter types are named by their type-info names, spelled like the class
// registry's type IDs; pointer types need only the declaration.
class Collision;
class Collider;
namespace Vorlan
{
	class Component;
	class GameObject;
}

namespace
{
// Short aliases keep the table below readable; both are copies of the MessageIdentifier option
// constants.
const MessageIdentifier::Options kScripts = MessageIdentifier::kSendToScripts;
const MessageIdentifier::Options kNone = MessageIdentifier::kNoOptions;
}

MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", kNone);

MessageIdentifier kPlayerPause("OnApplicationPause", kScripts, typeid(bool).name());
MessageIdentifier kPlayerQuit("OnApplicationQuit", kScripts);
MessageIdentifier kLevelWasLoaded("OnLevelWasLoaded", kScripts, typeid(int).name());

namespace Vorlan
{
	MessageIdentifier kDidAddComponent("OnDidAddComponent", kNone, typeid(Vorlan::Component*).name());
	MessageIdentifier kWillRemoveComponent("OnDidRemoveComponent", kNone, typeid(Vorlan::Component*).name());
	MessageIdentifier kLayerChanged("OnLayersChanged", kNone);
	// The only identifier given kUseNotificationManager; ~Component sends it through the
	// NotificationSender service, not through a game object's SendMessageAny.
	MessageIdentifier kDestroyedComponentNotification("OnDestroyedComponent", MessageIdentifier::kUseNotificationManager);
}

MessageIdentifier kTransformChanged("OnTransformChanged", kNone, typeid(int).name());

namespace Vorlan
{
	MessageIdentifier kBecameInvisible("OnBecameInvisible", kScripts);
	MessageIdentifier kBecameVisible("OnBecameVisible", kScripts);
	MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kScripts);
}

MessageIdentifier kPostRender("OnPostRender", kScripts);
MessageIdentifier kPreCull("OnPreCull", kScripts);
MessageIdentifier kPreRender("OnPreRender", kScripts);

MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kScripts, typeid(Collision*).name());
MessageIdentifier kOnCollisionExit("OnCollisionExit", kScripts, typeid(Collision*).name());
MessageIdentifier kOnCollisionStay("OnCollisionStay", kScripts, typeid(Collision*).name());
// A global distinct from Vorlan::kOnWillRenderObject above, with the same name and options;
// unqualified use inside namespace Vorlan finds that one first.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kScripts);

// Same names, options and Collision* parameter type as the three kOnCollision globals above, so
// each pair describes one message.
MessageIdentifier kEnterContact("OnCollisionEnter", kScripts, typeid(Collision*).name());
MessageIdentifier kExitContact("OnCollisionExit", kScripts, typeid(Collision*).name());
MessageIdentifier kStayContact("OnCollisionStay", kScripts, typeid(Collision*).name());
MessageIdentifier kEnterTrigger("OnTriggerEnter", kScripts, typeid(Collider*).name());
MessageIdentifier kExitTrigger("OnTriggerExit", kScripts, typeid(Collider*).name());
MessageIdentifier kStayTrigger("OnTriggerStay", kScripts, typeid(Collider*).name());
MessageIdentifier kJointBreak("OnJointBreak", kScripts, typeid(float).name());

// These take kMonoObjectPtrType as the parameter type instead of a typeid name.
MessageIdentifier kControllerColliderHit("OnControllerColliderHit", kScripts, kMonoObjectPtrType);
MessageIdentifier kControllerControllerHit("OnControllerControllerHit", kScripts, kMonoObjectPtrType);

MessageIdentifier kDidModifyMesh("OnDidModifyMesh", kNone);
MessageIdentifier kDidModifyBounds("OnDidModifyMeshBounds", kNone);
MessageIdentifier kDidDeleteMesh("OnDidModifyMeshDelete", kNone);
MessageIdentifier kDidModifyValidity("OnDidModifyMeshValidity", kNone);

MessageIdentifier kParticleCollisionEvent("OnParticleCollision", kScripts, typeid(Vorlan::GameObject*).name());
