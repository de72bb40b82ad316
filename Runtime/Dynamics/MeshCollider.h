#pragma once
// MeshCollider: collides against a mesh's collision triangles, or against
// the convex hull of its points. The world scale is cooked into the kit
// mesh, so every scale change builds the shape again: a collider without
// scale uses the kit mesh its Mesh keeps and shares (never released here);
// a scaled one cooks a private kit mesh of its own, released with its shape.
// While it has a kit mesh the collider is linked into the mesh's users, so
// that a mesh being destroyed takes the shape away first
// ("OnDidModifyMeshDelete"). Edits of the mesh do not reach an existing
// shape.
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Utilities/LinkedList.h"

class Mesh;

class MeshCollider : public Collider
{
	REGISTER_DERIVED_CLASS(MeshCollider, Collider)
	DECLARE_OBJECT_SERIALIZE(MeshCollider)

	explicit MeshCollider(ObjectCreationMode mode) : Collider(mode) {}
	~MeshCollider() override;

	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override { Super::AwakeFromLoad(mode); }
	// Builds the shape: no shape, silently, without a mesh, without
	// collision triangles or when cooking fails.
	void Create() override;
	void Cleanup() override;
	void ScaleChanged() override { Create(); }

	PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
	// Stores the mesh and, while active, builds the shape (also for the same mesh).
	void SetSharedMesh(PPtr<Mesh> mesh);
	bool GetConvex() const { return m_Convex; }
	// A change builds the shape again as the other kind while active, also
	// when the last kind gave none (a flat hull).
	void SetConvex(bool convex);
	bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
	void SetSmoothSphereCollisions(bool smooth);
	// Whether the shape uses the mesh's shared kit mesh.
	bool UsesSharedPhysicsMesh() const { return m_SharedPhysicsMesh; }

private:
	// Releases the private kit mesh (none while it is shared).
	void ReleasePrivateMesh();

	bool m_SmoothSphereCollisions = false;
	bool m_Convex = false;
	bool m_SharedPhysicsMesh = false;
	PPtr<Mesh> m_Mesh;
	ListNode<Object*> m_MeshNode { this };
	// The kit mesh cooked for this collider under scale. Kept here rather
	// than read back from the shape, because a rigid body that destroys its
	// actor takes the shape without telling the collider's Cleanup.
	CookedPhysicsMesh m_PrivateMesh;
};

// Version 2: the two flags follow the base's one-byte "m_IsTrigger", then
// padding to 4 bytes, then the mesh.
template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
	transfer.Transfer(m_Convex, "m_Convex");
	transfer.Align();
	transfer.Transfer(m_Mesh, "m_Mesh");
}
