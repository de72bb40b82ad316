#pragma once
// SkinnedMeshRenderer: draws a mesh deformed on the CPU by a list of bone
// transforms. It owns a vertex buffer of its own, into which skinning writes
// the deformed vertices in the buffer's interleaved layout, and an
// undeformed interleaved copy of the mesh's vertices in the same layout as
// the skinning's input.
//
// When it skins: once a frame (UpdateAllSkinnedMeshes) while it is on the
// active list (visible, set to update off screen, or bounds never computed
// on an enabled and active renderer), and again at draw time when the
// shader reads channels not skinned yet, the mesh changed or the renderer
// has just become visible. Channels requested once stay skinned: the set
// only grows.
//
// Bounds: the box of the skinned positions in the renderer's own unscaled
// local space (the bones' full matrices carry every scale), computed at the
// first skinning and, when updating off screen, at every one; culling uses
// it as it is.
//
// It can hold back an Animation component (class 111) while none of its
// renderers is visible (through Service<AnimationInterface>).
#include <vector>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Deformation/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LinkedList.h"

class Transform;
class VBO;

// The Animation component a skinned renderer holds back, stored as
// "PPtr<Animation>"; the animation subsystem lies above the renderers, so it
// is known here as a behaviour.
typedef PPtrByClassID<Behaviour, ClassID::kAnimation> AnimationPPtr;

class SkinnedMeshRenderer : public Renderer
{
	REGISTER_DERIVED_CLASS(SkinnedMeshRenderer, Renderer)
	DECLARE_OBJECT_SERIALIZE(SkinnedMeshRenderer)

	// No mesh, bones or bind poses; normals skinned; bounds not yet
	// computed; a new vertex buffer from the graphics device.
	explicit SkinnedMeshRenderer(ObjectCreationMode mode);
	// Deletes the vertex buffer, leaves the active list and the mesh's users.
	~SkinnedMeshRenderer() override;

	// The message handlers and the old stored names ("m_LodMesh",
	// "m_Animation").
	static void InitializeClass();
	static void CleanupClass() {}

	// Quality automatic, not updated off screen.
	void Reset() override;
	// Takes over a legacy MeshRenderer's materials (detaching it by a
	// delayed call), hands the animation its culling, resolves the mesh,
	// joins or leaves the active list.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void Activate() override;
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// BaseRenderer.
	void Render(int subsetIndex) override;
	// Skin first when the bounds were never computed.
	void GetLocalAABB(AABB& out) override;
	void GetWorldAABB(AABB& out) override;
	// The default record, except that the bounds are the skinned box as it
	// is (the scale is inside the skinned vertices).
	void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) override;

	// Bones per vertex: 0 (the current quality level's "blendWeights"), 1, 2
	// or 4.
	int GetQuality() const { return m_Quality; }
	void SetQuality(int quality);
	Mesh* GetMesh() const { return m_Mesh; }
	void SetMesh(Mesh* mesh);
	const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
	void SetBones(const std::vector<PPtr<Transform>>& bones) { m_Bones = bones; }
	// The bind poses used when the mesh has none of its own.
	const std::vector<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
	void SetBindPoses(const std::vector<Matrix4x4f>& poses) { m_BindPose = poses; }
	bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
	void SetUpdateWhenOffscreen(bool update);
	bool GetSkinNormals() const { return m_SkinNormals; }
	void SetSkinNormals(bool skin);
	AnimationPPtr GetDisableAnimationWhenOffscreen() const { return m_DisableAnimationWhenOffscreen; }
	void SetDisableAnimationWhenOffscreen(AnimationPPtr animation);

	// Re-resolves the mesh; on a change, marks it changed and moves the
	// renderer to the new mesh's users.
	void UpdateCachedMesh();
	// Joins the active list (at the end) or leaves it, by the rule: updated
	// off screen, or visible, or bounds still to compute while enabled and
	// active.
	void UpdateManagerState(bool active);
	bool IsOnActiveList() const { return m_ActiveNode.IsInList(); }

	// "OnBecameVisible" and "OnBecameInvisible".
	void BecameVisible();
	void BecameInvisible();
	// The mesh messages.
	void DidModifyMesh() { m_MeshChanged = true; m_BonesValidated = false; }
	void DidDeleteMesh() { m_CachedMesh = nullptr; }

	// Prepares records[index] for skinning the channels requested (a
	// channel mask) together with every channel skinned before; false when
	// there is nothing to skin. The record borrows this renderer's arrays
	// and its mapped vertex buffer until UpdateSkinAfterParallel.
	bool UpdateSkinBeforeParallel(unsigned requested, SkinMeshInfo* records, int index);
	// Finishes the record prepared for this renderer: unmaps the buffer and
	// reports new bounds.
	void UpdateSkinAfterParallel(SkinMeshInfo* records);
	// Prepares, deforms and finishes one record.
	void UpdateSkinImmediate(unsigned channels);
	// Skins every renderer of the active list once, in list order.
	static void UpdateAllSkinnedMeshes();

	// What tests look at.
	const AABB& GetSkinnedBounds() const { return m_AABB; }
	bool GetNeedsBounds() const { return m_NeedsBounds; }
	unsigned GetChannelsInUse() const { return m_ChannelsInUse; }
	VBO* GetVBO() const { return m_VBO; }

private:
	// A legacy MeshRenderer beside this renderer: its materials are taken
	// over and it is detached after loading.
	void HandleOldSkinnedFilter();
	Transform* GetTransform() const;
	// The resolved animation to hold back, or null.
	Vorlan::Component* GetCulledAnimation() const;

	PPtr<Mesh> m_Mesh;
	Mesh* m_CachedMesh;
	std::vector<Matrix4x4f> m_BindPose;
	std::vector<PPtr<Transform>> m_Bones;
	AABB m_AABB;
	AnimationPPtr m_DisableAnimationWhenOffscreen;
	SInt32 m_Quality;
	bool m_UpdateWhenOffscreen;
	bool m_SkinNormals;
	bool m_NeedsBounds;
	bool m_Visible;
	VBO* m_VBO;
	// The undeformed interleaved vertices; m_SourceVertices.size() is the
	// allocated size, which grows and never shrinks.
	std::vector<UInt8> m_SourceVertices;
	SInt32 m_SourceStride;
	UInt32 m_ChannelsInUse;
	UInt32 m_ChannelsMissing;
	bool m_MeshChanged;
	bool m_BecameVisible;
	// The bone indices of the mesh's skin were checked against the bone
	// count and the bones per vertex last used (m_ValidBones tells the
	// result); a mesh change asks again.
	bool m_BonesValidated;
	bool m_ValidBones;
	SInt32 m_ValidatedBoneCount;
	SInt32 m_ValidatedBonesPerVertex;
	SInt32 m_SkinInfoIndex;
	// Working memory kept between skinnings, so that skinning every frame
	// allocates nothing: the bones' matrices and, while no channel is drawn
	// yet, the deformed positions.
	std::vector<Matrix4x4f> m_BoneMatrices;
	std::vector<Vector3f> m_BoundsPositions;
	ListNode<Object*> m_MeshNode {this};
	ListNode<SkinnedMeshRenderer*> m_ActiveNode {this};
};

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Quality, "m_Quality", 2048);
	transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
	transfer.Transfer(m_SkinNormals, "m_SkinNormals", 2048);
	transfer.Align();
	transfer.Transfer(m_DisableAnimationWhenOffscreen, "m_DisableAnimationWhenOffscreen");
	transfer.Transfer(m_Mesh, "m_Mesh");
	transfer.Transfer(m_Bones, "m_Bones", 1);
	transfer.Transfer(m_BindPose, "m_BindPose", 1);
}
