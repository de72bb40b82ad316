#pragma once
// The bounding box of a game object: its renderer's box when it has a counted
// renderer, else its mesh filter's mesh box, else nothing.
//
// Renderers and meshes belong to later subsystems; what the bounds need of
// them comes through GameObjectBoundsHooks, which those subsystems install.
// An unset hook answers "no renderer" or "no mesh".
#include "Runtime/Geometry/AABB.h"

class Renderer;
namespace Vorlan
{
class Component;
class GameObject;
}

struct GameObjectBoundsHooks
{
	// The renderer's visible flag.
	bool (*isRendererVisible)(Renderer& renderer) = nullptr;
	// The renderer's box in its local space and in world space.
	void (*getRendererLocalAABB)(Renderer& renderer, AABB& out) = nullptr;
	void (*getRendererWorldAABB)(Renderer& renderer, AABB& out) = nullptr;
	// The local box ("m_LocalAABB") of the mesh filter's shared mesh, loading
	// it if needed; false when the filter has no mesh.
	bool (*getMeshFilterLocalAABB)(Vorlan::Component& meshFilter, AABB& out) = nullptr;
};

// Replaces the installed hooks (a default-constructed set removes them).
void SetGameObjectBoundsHooks(const GameObjectBoundsHooks& hooks);

// True when the renderer's game object resolves, is active, and the renderer
// is visible.
bool HasAABB(Renderer& renderer);
// The box in the game object's local space; false and a zero box when the
// game object has neither a counted renderer nor a mesh.
bool CalculateLocalAABB(Vorlan::GameObject& go, AABB* out);
// The same in world space: the renderer's world box, or the mesh box
// transformed by the game object's transform.
bool CalculateWorldAABB(Vorlan::GameObject& go, AABB* out);
AABB CalculateWorldAABB(Vorlan::GameObject& go);
