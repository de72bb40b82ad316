#pragma once
// The engine's message identifiers, grouped by the module that owns them.
// Where two modules declare one message, both globals get its number.
#include "Runtime/BaseClasses/MessageIdentifier.h"

// Colliders.
extern MessageIdentifier kForceRecreateCollider;

// Player: pause (bool), quit, level loaded (int, the level index).
extern MessageIdentifier kPlayerPause;
extern MessageIdentifier kPlayerQuit;
extern MessageIdentifier kLevelWasLoaded;

// Game objects: a component added or removed (Vorlan::Component*), the layer
// changed, and the notification a destroyed component sends.
namespace Vorlan
{
	extern MessageIdentifier kDidAddComponent;
	extern MessageIdentifier kWillRemoveComponent;
	extern MessageIdentifier kLayerChanged;
	extern MessageIdentifier kDestroyedComponentNotification;
}

// Transform: the change mask (int: 1 position, 2 rotation, 8 scale).
extern MessageIdentifier kTransformChanged;

// Culling.
namespace Vorlan
{
	extern MessageIdentifier kBecameInvisible;
	extern MessageIdentifier kBecameVisible;
	extern MessageIdentifier kOnWillRenderObject;
}

// Camera.
extern MessageIdentifier kPostRender;
extern MessageIdentifier kPreCull;
extern MessageIdentifier kPreRender;

// Script behaviour: collisions (Collision*) and rendering, as scripts see them.
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnWillRenderObject;

// Physics manager: contacts (Collision*), triggers (Collider*), joint breaks
// (float, the break force).
extern MessageIdentifier kEnterContact;
extern MessageIdentifier kExitContact;
extern MessageIdentifier kStayContact;
extern MessageIdentifier kEnterTrigger;
extern MessageIdentifier kExitTrigger;
extern MessageIdentifier kStayTrigger;
extern MessageIdentifier kJointBreak;

// Character controller: hits, with a managed object argument.
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kControllerControllerHit;

// Mesh: the users of a mesh are told when it changes.
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kDidModifyBounds;
extern MessageIdentifier kDidDeleteMesh;
extern MessageIdentifier kDidModifyValidity;

// Particles: a particle hit a game object (Vorlan::GameObject*).
extern MessageIdentifier kParticleCollisionEvent;
