/*
 * Computes a game object's bounds by trying its counted renderer through the installed hooks
 * first, then its mesh filter's mesh box, and otherwise reporting no bounds. One file-scope hook
 * set, replaced by SetGameObjectBoundsHooks, is read at the time of each query. An unset hook
 * makes its source be skipped. The world query transforms a mesh box by the matrix from the game
 * object's transform.
 */
#include "Runtime/Geometry/GameObjectBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Placeholders.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Held by value, so the caller's struct need not outlive the install call.
GameObjectBoundsHooks gHooks;

// The game object's renderer when it has one that counts.
Renderer* CountedRenderer(Vorlan::GameObject& go)
{
	Vorlan::Component* component = go.QueryComponentImplementation(ClassID::kRenderer);
	if (component == nullptr)
		return nullptr;
	Renderer& renderer = static_cast<Renderer&>(*component);
	// A renderer that fails HasAABB is ignored, and the mesh filter is tried in its place.
	return HasAABB(renderer) ? &renderer : nullptr;
}

bool MeshLocalAABB(Vorlan::GameObject& go, AABB& out)
{
	if (gHooks.getMeshFilterLocalAABB == nullptr)
		return false;
	Vorlan::Component* filter = go.QueryComponentImplementation(ClassID::kMeshFilter);
	// Both a mesh filter and a true answer from the hook are needed; a filter with no mesh falls
	// through to no bounds.
	return filter != nullptr && gHooks.getMeshFilterLocalAABB(*filter, out);
}

// Writes a zero box, so a caller that ignores the false result still reads defined values.
bool NoBounds(AABB* out)
{
	*out = AABB(Vector3f::zero, Vector3f::zero);
	return false;
}
}

void SetGameObjectBoundsHooks(const GameObjectBoundsHooks& hooks)
{
	gHooks = hooks;
}

bool HasAABB(Renderer& renderer)
{
	const Vorlan::GameObject* go = renderer.GetGameObjectPtr();
	return go != nullptr && go->IsActive() && gHooks.isRendererVisible != nullptr && gHooks.isRendererVisible(renderer);
}

bool CalculateLocalAABB(Vorlan::GameObject& go, AABB* out)
{
	Renderer* renderer = CountedRenderer(go);
	// A counted renderer whose box hook is unset falls through to the mesh path instead of
	// failing.
	if (renderer != nullptr && gHooks.getRendererLocalAABB != nullptr)
	{
		gHooks.getRendererLocalAABB(*renderer, *out);
		return true;
	}
	AABB mesh;
	if (MeshLocalAABB(go, mesh))
	{
		*out = mesh;
		return true;
	}
	return NoBounds(out);
}

bool CalculateWorldAABB(Vorlan::GameObject& go, AABB* out)
{
	Renderer* renderer = CountedRenderer(go);
	if (renderer != nullptr && gHooks.getRendererWorldAABB != nullptr)
	{
		gHooks.getRendererWorldAABB(*renderer, *out);
		return true;
	}
	AABB mesh;
	if (MeshLocalAABB(go, mesh))
	{
		// A game object without transform keeps the mesh box as it is.
		Matrix4x4f matrix;
		TransformType type = kNoScaleTransform;
		Transform* transform = static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
		if (transform != nullptr)
			type = transform->CalculateTransformMatrix(matrix);
		TransformAABB(mesh, matrix, type, *out);
		return true;
	}
	return NoBounds(out);
}

AABB CalculateWorldAABB(Vorlan::GameObject& go)
{
	AABB box;
	// The flag is dropped; a game object without bounds yields the zero box from NoBounds.
	CalculateWorldAABB(go, &box);
	return box;
}
