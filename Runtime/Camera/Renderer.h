#pragma once
// Renderer: the common base of every drawable component. It holds the
// material list and the lighting flags and keeps its renderer filed in the
// scene's spatial index while it is enabled, visible and active.
//
// Changes reach the index at once when they can; a renderer that must be
// filed, or whose re-filing was refused because a cull was walking the
// index, waits on one global update list that UpdateAllRenderers works off
// once a frame before the cameras cull (and after a scene load). A renderer
// on the list keeps what still has to be done (bounds, layer) until it is
// done.
//
// Concrete renderers provide Render and GetLocalAABB; the defaults here draw
// nothing and report an empty box at the object's origin.
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LinkedList.h"

class Renderer : public Vorlan::Component, public BaseRenderer
{
	REGISTER_DERIVED_CLASS(Renderer, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Renderer)

	// One null material slot; enabled and visible; not listed.
	explicit Renderer(ObjectCreationMode mode);
	// Leaves the update list and, when still filed (destroyed without being
	// deactivated), the scene, without any callback.
	~Renderer() override;

	// The transform-changed and layer-changed handlers.
	static void InitializeClass();
	static void CleanupClass() {}

	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void SupportedMessagesDidChange(int newMask) override;
	void Activate() override;
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// BaseRenderer.
	void Render(int materialIndex) override { (void)materialIndex; }
	void GetLocalAABB(AABB& out) override { out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)); }
	void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) override;
	void GetObjectToWorldMatrix(Matrix4x4f& out) const override;
	void GetWorldAABB(AABB& out) override;
	void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) override;
	void RendererBecameVisible() override;
	void RendererBecameInvisible() override;
	UInt32 GetLayerMask() const override { return 1U << GetLayer(); }
	int GetLayer() const override;
	int GetRendererType() const override { return 0; }
	int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
	PPtr<Vorlan::Material> GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
	// Brings the renderer's node up to date; overrides call this one.
	virtual void UpdateRenderer();

	bool GetEnabled() const { return m_Enabled; }
	void SetEnabled(bool enabled);
	bool GetVisible() const { return m_Visible; }
	// Applies the rule: in the scene exactly when enabled, visible and active.
	void SetVisible(bool visible);
	void SetMaterial(PPtr<Vorlan::Material> material, int index);
	void SetMaterialCount(int count);
	void SetMaterialArray(const std::vector<PPtr<Vorlan::Material>>& materials);
	const std::vector<PPtr<Vorlan::Material>>& GetMaterialArray() const { return m_Materials; }
	// The lighting flags and the lightmap placement (scale x, y; offset z,
	// w): each setter stores the value and marks the renderer changed.
	bool GetCastShadows() const { return m_CastShadows; }
	void SetCastShadows(bool castShadows);
	bool GetReceiveShadows() const { return m_ReceiveShadows; }
	void SetReceiveShadows(bool receiveShadows);
	void SetLightmapTilingOffset(const Vector4f& tilingOffset);

	// The world box may have changed (moved, new geometry).
	void BoundsChanged();
	void TransformChanged();
	void LayerChanged();
	// Puts the renderer on the update list (at the front) or takes it off.
	void UpdateManagerState(bool listed);
	bool IsListed() const { return m_UpdateListNode.IsInList(); }
	bool IsBoundsDirty() const { return m_BoundsDirty; }
	bool IsLayerDirty() const { return m_LayerDirty; }

	// Runs UpdateRenderer on every listed renderer.
	static void UpdateAllRenderers();

private:
	bool ShouldBeInScene() const { return m_Enabled && m_Visible && IsActive(); }
	void CheckRenderToTexture(const PPtr<Vorlan::Material>& material);

	ListNode<Renderer*> m_UpdateListNode {this};
	std::vector<PPtr<Vorlan::Material>> m_Materials;
	bool m_BoundsDirty;
	bool m_LayerDirty;
	bool m_Enabled;
	bool m_Visible;
};

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Enabled, "m_Enabled", kProtocolFieldFlag);
	transfer.Transfer(m_CastShadows, "m_CastShadows");
	transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
	transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kProtocolFieldFlag);
	if ((transfer.GetFlags() & kAnimationBindingTypeTree) == 0)
		transfer.Transfer(m_Materials, "m_Materials", kKeepReferenceWhenCopying);
	transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kProtocolFieldFlag);
}
