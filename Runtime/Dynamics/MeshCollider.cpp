/*
 * Builds and tears down a MeshCollider's kit shape. Create always starts from Cleanup. When the
 * transform has no scale bits it picks the Mesh's shared kit mesh; otherwise it cooks a private
 * one under the scale. It then links the collider into the mesh's users and hands a convex or
 * triangle description to FinalizeCreate, unlinking and releasing again if no shape results.
 * Cleanup unlinks, lets the base release the shape, then releases the private mesh. The setters
 * store a value and rebuild only while active.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
	// The kDidDeleteMesh message reaches linked colliders, so their shape and any private mesh go
	// before the mesh does.
	void DidDeleteMeshHandler(void* receiver, int, MessageData&)
	{
		static_cast<MeshCollider*>(receiver)->Cleanup();
	}
}

void MeshCollider::InitializeClass()
{
	RegisterColliderTransformHandler(ClassID::kMeshCollider);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kMeshCollider, kDidDeleteMesh, &DidDeleteMeshHandler, nullptr);
}

MeshCollider::~MeshCollider()
{
	// The base destructor would release the shape but not the private mesh.
	MeshCollider::Cleanup();
}

void MeshCollider::Reset()
{
	Super::Reset();
	m_SmoothSphereCollisions = false;
	m_Convex = false;
	Vorlan::GameObject* go = GetGameObjectPtr();
	MeshFilter* filter = go ? static_cast<MeshFilter*>(go->QueryComponentImplementation(ClassID::kMeshFilter)) : nullptr;
	// Keeps a mesh already chosen: only a collider with no mesh (instance ID 0) takes the filter's
	// shared mesh.
	if (!filter || m_Mesh.GetInstanceID() != 0)
		return;
	const PPtr<Mesh> mesh = filter->GetSharedMesh();
	if (mesh.GetInstanceID() != m_Mesh.GetInstanceID())
	{
		m_Mesh = mesh;
		if (IsActive())
			Create();
	}
}

void MeshCollider::Create()
{
	// Also without a shape: a private mesh may outlive a shape its rigid
	// body's actor took away.
	Cleanup();
	Mesh* mesh = m_Mesh;
	// Two indices or fewer make no triangle, so no shape is built.
	if (!mesh || mesh->GetCollisionTriangles().size() <= 2 || mesh->GetCollisionVertexCount() == 0)
		return;
	Transform* transform = GetTransformPtr();
	if (!transform)
		return;

	Matrix4x4f scale;
	const TransformType type = CalculateScaleOnlyTransform(*transform, scale);
	NxTriangleMesh* triangleMesh = nullptr;
	NxConvexMesh* convexMesh = nullptr;
	if ((type & kScaleTransformMask) == 0)
	{
		m_SharedPhysicsMesh = true;
		if (m_Convex)
			convexMesh = mesh->GetSharedNxConvexMesh();
		else
			triangleMesh = mesh->GetSharedNxMesh();
	}
	else
	{
		m_SharedPhysicsMesh = false;
		m_PrivateMesh = CreateTriangleMesh(mesh, m_Convex, scale, type);
		triangleMesh = m_PrivateMesh.triangleMesh;
		convexMesh = m_PrivateMesh.convexMesh;
	}
	if (!triangleMesh && !convexMesh)
		return;
	// Linked only once a kit mesh exists, so a mesh that gave none never messages this collider.
	mesh->AddObjectUser(m_MeshNode);

	const NxU32 meshFlags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0;
	if (m_Convex)
	{
		NxConvexShapeDesc desc;
		desc.meshData = convexMesh;
		desc.meshFlags = meshFlags;
		FinalizeCreate(desc, false);
	}
	else
	{
		NxTriangleMeshShapeDesc desc;
		desc.meshData = triangleMesh;
		desc.meshFlags = meshFlags;
		desc.meshPagingMode = NX_MESH_PAGING_MANUAL;
		FinalizeCreate(desc, false);
	}
	// No shape came of it (no scene, a refused actor or pose): nothing may
	// stay behind that only a shape would release.
	if (!m_Shape)
	{
		m_MeshNode.RemoveFromList();
		ReleasePrivateMesh();
	}
}

void MeshCollider::Cleanup()
{
	m_MeshNode.RemoveFromList();
	Super::Cleanup();
	// This runs after the base Cleanup, so the shape using the private mesh is gone before that
	// mesh is released.
	ReleasePrivateMesh();
}

void MeshCollider::ReleasePrivateMesh()
{
	if (m_PrivateMesh.IsNull())
		return;
	ReleasePhysicsMesh(m_PrivateMesh);
	m_PrivateMesh = CookedPhysicsMesh();
}

// Unlike the flag setters, this rebuilds even when the mesh is unchanged.
void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
	SetDirty();
	m_Mesh = mesh;
	if (IsActive())
		Create();
}

void MeshCollider::SetConvex(bool convex)
{
	if (convex == m_Convex)
		return;
	m_Convex = convex;
	if (IsActive())
		Create();
	SetDirty();
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
	if (smooth == m_SmoothSphereCollisions)
		return;
	m_SmoothSphereCollisions = smooth;
	if (IsActive())
		Create();
	SetDirty();
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)
