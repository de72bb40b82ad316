/*
 * Computes a game object's bounding box, with one order of preference shared by the local and
 * world versions. A renderer that CountedRenderer accepts comes first, then the mesh filter's mesh
 * box, then a zero box with false. Every question about renderers and meshes goes through the
 * GameObjectBoundsInterface service, so with its default answers no renderer is visible and no
 * mesh is found.
 */
#include "Runtime/Graphics/GameObjectBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The game object's renderer when it has one that counts.
Vorlan::Component* CountedRenderer(Vorlan::GameObject& go)
{
	Vorlan::Component* renderer = go.QueryComponentImplementation(ClassID::kRenderer);
	// The renderer only counts when HasAABB holds, so an inactive object or an invisible renderer
	// falls through to the mesh box.
	return renderer != nullptr && HasAABB(*renderer) ? renderer : nullptr;
}

bool MeshLocalAABB(Vorlan::GameObject& go, AABB& out)
{
	Vorlan::Component* filter = go.QueryComponentImplementation(ClassID::kMeshFilter);
	// The service both decides whether a mesh exists and fills out; out is only read when it
	// returns true.
	return filter != nullptr && Service<GameObjectBoundsInterface>::Get().GetMeshFilterLocalAABB(*filter, out);
}

bool NoBounds(AABB* out)
{
	*out = AABB(Vector3f::zero, Vector3f::zero);
	return false;
}
}

bool HasAABB(Vorlan::Component& renderer)
{
	const Vorlan::GameObject* go = renderer.GetGameObjectPtr();
	return go != nullptr && go->IsActive() && Service<GameObjectBoundsInterface>::Get().IsRendererVisible(renderer);
}

bool CalculateLocalAABB(Vorlan::GameObject& go, AABB* out)
{
	if (Vorlan::Component* renderer = CountedRenderer(go))
	{
		Service<GameObjectBoundsInterface>::Get().GetRendererLocalAABB(*renderer, *out);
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
	if (Vorlan::Component* renderer = CountedRenderer(go))
	{
		Service<GameObjectBoundsInterface>::Get().GetRendererWorldAABB(*renderer, *out);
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
		// The transform type goes along with the matrix so that TransformAABB can treat scaled
		// matrices accordingly.
		TransformAABB(mesh, matrix, type, *out);
		return true;
	}
	return NoBounds(out);
}

AABB CalculateWorldAABB(Vorlan::GameObject& go)
{
	AABB box;
	// The bool result is dropped; when there are no bounds, the returned box is the zero box that
	// NoBounds wrote.
	CalculateWorldAABB(go, &box);
	return box;
}
