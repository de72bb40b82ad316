#pragma once
// The bounding box of a game object: its renderer's box when it has a counted
// renderer, else its mesh filter's mesh box, else nothing.
//
// Renderers and meshes belong to higher subsystems; what the bounds need of
// them comes through Service<GameObjectBoundsInterface>, which those
// subsystems install. Until then there is no visible renderer and no mesh.
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/Service.h"

namespace Vorlan
{
class Component;
class GameObject;
}

class GameObjectBoundsInterface
{
public:
	virtual ~GameObjectBoundsInterface() {}
	// The renderer's visible flag.
	virtual bool IsRendererVisible(Vorlan::Component& renderer) { (void)renderer; return false; }
	// The renderer's box in its local space and in world space.
	virtual void GetRendererLocalAABB(Vorlan::Component& renderer, AABB& out) { (void)renderer, (void)out; }
	virtual void GetRendererWorldAABB(Vorlan::Component& renderer, AABB& out) { (void)renderer, (void)out; }
	// The local box ("m_LocalAABB") of the mesh filter's shared mesh, loading
	// it if needed; false when the filter has no mesh.
	virtual bool GetMeshFilterLocalAABB(Vorlan::Component& meshFilter, AABB& out) { (void)meshFilter, (void)out; return false; }
};

// True when the renderer's game object resolves, is active, and the renderer
// is visible.
bool HasAABB(Vorlan::Component& renderer);
// The box in the game object's local space; false and a zero box when the
// game object has neither a counted renderer nor a mesh.
bool CalculateLocalAABB(Vorlan::GameObject& go, AABB* out);
// The same in world space: the renderer's world box, or the mesh box
// transformed by the game object's transform.
bool CalculateWorldAABB(Vorlan::GameObject& go, AABB* out);
AABB CalculateWorldAABB(Vorlan::GameObject& go);
