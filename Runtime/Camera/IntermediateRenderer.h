#pragma once
// IntermediateRenderer: draws one submesh of a mesh with one material at a
// fixed matrix for the current frame only, without a game object (the
// scripts' mesh drawing calls). It carries its own scene node and slot,
// prepared at construction, so culling and drawing it allocate nothing and
// it never enters the spatial tree: the scene tests it after its tree walk.
//
// Every one is allocated from one pool ("IntermediateRenderer") and owned by
// a list: the scene's (drawn by every camera of the frame, emptied at the
// end of the frame) or a camera's (drawn by that camera only, emptied when
// it has rendered, and at the end of the frame when it did not render).
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class Camera;

class IntermediateRenderer : public BaseRenderer, public MeshIntermediateUser
{
public:
	IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Vorlan::Material> material, int layer, bool castShadows, bool receiveShadows,
		int subMeshIndex);
	~IntermediateRenderer() override;

	// From the pool.
	static void* operator new(size_t size);
	static void operator delete(void* block);

	// Applies the property block (when it has one) to the material.
	void BeforeRender(int materialIndex) override;
	void Render(int materialIndex) override;
	void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) override;
	void GetObjectToWorldMatrix(Matrix4x4f& out) const override { out = m_Slot.objectToWorld; }
	void GetWorldAABB(AABB& out) override;
	// The mesh's bounds; the empty box once the mesh is gone.
	void GetLocalAABB(AABB& out) override;
	void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) override;
	UInt32 GetLayerMask() const override { return 1U << m_Layer; }
	int GetLayer() const override { return m_Layer; }
	int GetRendererType() const override { return 1; }
	int GetMaterialCount() const override { return 1; }
	PPtr<Vorlan::Material> GetMaterial(int index) const override
	{
		(void)index;
		return m_Material;
	}

	void OnMeshDeleted() override { m_Mesh = nullptr; }
	void OnMeshBoundsChanged() override {}

	// Keeps a private copy of the block's records, applied to the material
	// before each draw: changes the block's owner makes later do not reach
	// this draw.
	void SetPropertyBlock(const MaterialPropertyBlock& block)
	{
		m_Properties = block;
		m_HasProperties = true;
	}

	RendererNode& GetNode() { return m_Node; }
	Mesh* GetMesh() const { return m_Mesh; }

private:
	RendererNode m_Node;
	SceneSlot m_Slot;
	PPtr<Vorlan::Material> m_Material;
	Mesh* m_Mesh;
	int m_Layer;
	int m_SubMeshIndex;
	MaterialPropertyBlock m_Properties;
	bool m_HasProperties = false;
};

// Hands the renderer to the camera's own list, or to the scene's when camera
// is null (or there is no scene: then it is deleted at once).
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera);
// Deletes every entry from index from on (null entries skipped), then
// shrinks the list to from entries.
void ClearIntermediateRendererList(std::vector<IntermediateRenderer*>& list, size_t from);
