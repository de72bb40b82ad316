#pragma once
// What the player reaches of the physics integration: the per-step and
// per-frame updates of the physics manager and the character controllers,
// and the scene rebuild after the world was destroyed; the ray test that
// lens flares are hidden by; and the cooking of a mesh's collision triangles
// into the kit meshes the mesh keeps for its colliders. The physics subsystem
// installs its implementation; until then every call does nothing (and
// cooks nothing).
#include "Runtime/Utilities/Service.h"

class Ray;
class Mesh;
class MemoryStream;
class NxTriangleMesh;
class NxConvexMesh;

class PhysicsInterface
{
public:
	virtual ~PhysicsInterface() {}

	// Puts interpolated rigid bodies back at their last simulated pose; before the first fixed step of a frame.
	virtual void ResetInterpolatedTransformPosition() {}

	// PhysicsManager::FixedUpdate: one simulation step of the fixed time step, with its trigger and contact messages.
	virtual void FixedUpdate() {}

	// PhysicsManager::DynamicUpdate: rigid-body interpolation, once per frame after the fixed steps.
	virtual void DynamicUpdate() {}

	// PhysicsManager::RecreateScene: rebuilds the physics scene after the world was destroyed, keeping every physic material's settings.
	virtual void RecreateScene() {}

	// CharacterController::UpdateControllers: once per frame after the animations.
	virtual void UpdateControllers() {}

	// PhysicsManager::RaycastTest: whether a collider on the layers of the
	// mask lies on the ray (unit direction) within distance; false without
	// physics.
	virtual bool RaycastTest(const Ray& ray, float distance, int layerMask)
	{
		(void)ray, (void)distance, (void)layerMask;
		return false;
	}

	// False when the physics kit could not be created ("Couldn't load
	// physics" was logged); the player does not start then.
	virtual bool IsAvailable() { return true; }

	// Mesh cooking without scale, for the kit meshes a mesh shares among
	// its colliders. Each answers null when nothing could be cooked or made;
	// the mesh owns what it gets and hands it back to be released.
	virtual NxTriangleMesh* CreateSharedTriangleMesh(Mesh& mesh) { (void)mesh; return nullptr; }
	virtual NxConvexMesh* CreateSharedConvexMesh(Mesh& mesh) { (void)mesh; return nullptr; }
	// Pre-cooking: a new stream holding the cooked mesh (kept even when the
	// cook failed), then the kit mesh made from it. DeleteCookedStream frees
	// the stream.
	virtual MemoryStream* CookMeshStream(Mesh& mesh, bool convex) { (void)mesh, (void)convex; return nullptr; }
	virtual NxTriangleMesh* CreateTriangleMeshFromStream(MemoryStream& stream) { (void)stream; return nullptr; }
	virtual NxConvexMesh* CreateConvexMeshFromStream(MemoryStream& stream) { (void)stream; return nullptr; }
	virtual void DeleteCookedStream(MemoryStream* stream) { (void)stream; }
	virtual void ReleaseTriangleMesh(NxTriangleMesh* mesh) { (void)mesh; }
	virtual void ReleaseConvexMesh(NxConvexMesh* mesh) { (void)mesh; }
};
