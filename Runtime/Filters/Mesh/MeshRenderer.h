#pragma once
// MeshRenderer: draws its game object's mesh, one submesh per material. The
// mesh filter hands it the mesh; it stores no mesh of its own.
//
// The render loop places every renderer with its transform's world rotation
// and position only. A renderer whose transform carries any world scale
// draws a private copy of its mesh with that scale baked into the vertices
// (hide flags 13, owned and destroyed by the renderer), rebuilt at the first
// draw after the mesh reference, the mesh's data or the scale changed, and
// dropped at the first draw after the scale went back to one.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LinkedList.h"

class MeshRenderer : public Renderer
{
	REGISTER_DERIVED_CLASS(MeshRenderer, Renderer)
	DECLARE_OBJECT_SERIALIZE(MeshRenderer)

	// No mesh, no scaled copy; the copy is due to be checked.
	explicit MeshRenderer(ObjectCreationMode mode);
	// Destroys the scaled copy and leaves the mesh's users.
	~MeshRenderer() override;

	// The transform-changed handler and the three mesh messages.
	static void InitializeClass();

	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
	void SetSharedMesh(PPtr<Mesh> mesh);
	// Re-resolves the reference; on a change, moves the renderer to the new
	// mesh's users and marks the scaled copy to be checked.
	void UpdateCachedMesh();

	// Draws submesh subsetIndex (the last one when there are fewer) with the
	// pass applied last; nothing without a mesh.
	void Render(int subsetIndex) override;
	// The mesh's own box; a zero box without a mesh.
	void GetLocalAABB(AABB& out) override;

	// The mesh messages and the scale bit of a transform change.
	void DidModifyMesh() { m_ScaledMeshDirty = true; }
	void DidDeleteMesh() { m_CachedMesh = nullptr; }
	void ScaleChanged() { m_ScaledMeshDirty = true; }

	Mesh* GetCachedMesh() const { return m_CachedMesh; }
	// The private scaled copy, or null while the transform has no scale
	// (or no draw has happened since it gained one, or something else
	// destroyed it: the next draw makes a new one).
	Mesh* GetScaledMesh() const;

private:
	// The mesh to draw now, the scaled copy brought up to date first.
	Mesh* MeshToDraw();

	ListNode<Object*> m_MeshNode {this};
	Mesh* m_CachedMesh;
	PPtr<Mesh> m_Mesh;
	// The scaled copy by instance ID: it is hidden but not out of reach, and
	// a script that destroys it leaves no dangling pointer here. 0 while
	// there is none.
	int m_ScaledMeshID;
	bool m_ScaledMeshDirty;
};

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
