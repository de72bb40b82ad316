/*
 * Deforms a mesh by its bones into a dynamic vertex buffer and keeps the local box of the deformed
 * vertices, for a renderer component. UpdateManagerState keeps a renderer in a shared list while
 * it updates offscreen, is visible, or still needs bounds, and UpdateAllSkinnedMeshes skins each
 * listed renderer. A skinning runs UpdateSkinBeforeParallel, which fills a SkinMeshInfo record and
 * may map the buffer, then DeformSkinnedMesh, then UpdateSkinAfterParallel, which unmaps the
 * buffer and reports the bounds. The flags m_MeshChanged, m_NeedsBounds and m_BecameVisible decide
 * when the buffer is refilled and skinned again.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Filters/Deformation/DeformSkinnedMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The renderers to skin every frame.
List& ActiveSkinnedMeshes()
{
	// A function-local static, so the list exists on first use; its nodes are the renderers'
	// m_ActiveNode members.
	static List renderers;
	return renderers;
}

SkinnedMeshRenderer& Receiver(void* receiver)
{
	// The handlers are registered only for the skinned mesh renderer class ID, so the receiver is
	// cast to that type.
	return *static_cast<SkinnedMeshRenderer*>(receiver);
}

void BecameVisibleHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).BecameVisible();
}

void BecameInvisibleHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).BecameInvisible();
}

void DidDeleteMeshHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).DidDeleteMesh();
}

void DidModifyMeshHandler(void* receiver, int, MessageData&)
{
	Receiver(receiver).DidModifyMesh();
}

// The delayed detaching of a legacy MeshRenderer that stood beside a
// skinned renderer: taken off its game object and never saved again.
void RemoveDeprecatedMeshRenderer(Object* object, void*)
{
	Vorlan::Component& component = *static_cast<Vorlan::Component*>(object);
	// The game object may already be gone; the component is then only flagged and marked dirty.
	if (Vorlan::GameObject* go = component.GetGameObjectPtr())
		go->RemoveComponent(&component);
	component.SetHideFlags(13);
	component.SetDirty();
}

// Bones per vertex of the automatic quality: the current quality level's;
// four without quality settings.
int QualityBlendWeights()
{
	const QualitySettings* settings = GetQualitySettings();
	return settings != nullptr ? settings->GetCurrent().blendWeights : 4;
}

// The box used whenever there is nothing to skin.
const AABB kZeroBox(Vector3f::zero, Vector3f::zero);
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

SkinnedMeshRenderer::SkinnedMeshRenderer(ObjectCreationMode mode)
	: Renderer(mode)
	, m_CachedMesh(nullptr)
	, m_AABB(kZeroBox)
	, m_Quality(0)
	, m_UpdateWhenOffscreen(false)
	, m_SkinNormals(true)
	, m_NeedsBounds(true)
	, m_Visible(false)
	, m_VBO(GetGfxDevice().CreateVBO())
	, m_SourceStride(0)
	, m_ChannelsInUse(0)
	, m_ChannelsMissing(0)
	, m_MeshChanged(false)
	, m_BecameVisible(false)
	, m_BonesValidated(false)
	, m_ValidBones(false)
	, m_ValidatedBoneCount(0)
	, m_ValidatedBonesPerVertex(0)
	, m_SkinInfoIndex(-1)
{
	if (m_VBO != nullptr)
		m_VBO->SetDynamicHint(1);
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
	// Both list nodes are unlinked so that neither the active list nor the mesh's user list keeps
	// a node of a destroyed renderer.
	GetGfxDevice().DeleteVBO(m_VBO);
	m_VBO = nullptr;
	m_ActiveNode.RemoveFromList();
	m_MeshNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kSkinnedMeshRenderer, Vorlan::kBecameVisible, &BecameVisibleHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kSkinnedMeshRenderer, Vorlan::kBecameInvisible, &BecameInvisibleHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kSkinnedMeshRenderer, kDidDeleteMesh, &DidDeleteMeshHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kSkinnedMeshRenderer, kDidModifyMesh, &DidModifyMeshHandler, nullptr);
	// Data saved under the old field names is read into the current fields.
	SafeBinaryRead::RegisterAllowNameConversion("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
	SafeBinaryRead::RegisterAllowNameConversion("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
}

void SkinnedMeshRenderer::Reset()
{
	Super::Reset();
	m_Quality = 0;
	m_UpdateWhenOffscreen = false;
}

Transform* SkinnedMeshRenderer::GetTransform() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	return go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

Vorlan::Component* SkinnedMeshRenderer::GetCulledAnimation() const
{
	Behaviour* animation = m_DisableAnimationWhenOffscreen;
	return animation;
}

// Loading and activation

void SkinnedMeshRenderer::HandleOldSkinnedFilter()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	if (go == nullptr)
		return;
	Renderer* legacy = static_cast<Renderer*>(go->QueryComponentImplementation(ClassID::kMeshRenderer));
	if (legacy == nullptr)
		return;
	// Removal is delayed to the pass after input, so the legacy renderer still exists when its
	// materials are taken over on the next line.
	CallDelayed(&RemoveDeprecatedMeshRenderer, PPtr<Object>(legacy), -1.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kPassAfterInput);
	SetMaterialArray(legacy->GetMaterialArray());
}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
	// Runs before the base class's awake, so the materials taken from a legacy renderer are
	// already in place.
	HandleOldSkinnedFilter();
	Renderer::AwakeFromLoad(mode);
	// Animation visibility culling is turned on only when the renderer does not update offscreen.
	if (!m_UpdateWhenOffscreen)
	{
		if (Vorlan::Component* animation = GetCulledAnimation())
			Service<AnimationInterface>::Get().SetUseVisibilityCulling(*animation);
	}
	// The mesh is cached first because UpdateCachedMesh may set m_NeedsBounds, which
	// UpdateManagerState reads.
	UpdateCachedMesh();
	UpdateManagerState(IsActive());
}

void SkinnedMeshRenderer::Activate()
{
	Renderer::Activate();
	UpdateManagerState(true);
}

void SkinnedMeshRenderer::Deactivate(Vorlan::DeactivateOperation operation)
{
	Renderer::Deactivate(operation);
	UpdateManagerState(false);
}

void SkinnedMeshRenderer::UpdateManagerState(bool active)
{
	// A renderer is listed while it always updates, while it is visible, or while it needs bounds
	// and is enabled and active. For example, an invisible renderer with known bounds is taken off
	// the list.
	const bool listed = m_UpdateWhenOffscreen || m_Visible || (m_NeedsBounds && GetEnabled() && active);
	// Returning when nothing changes keeps a node from being pushed twice.
	if (listed == m_ActiveNode.IsInList())
		return;
	if (listed)
		ActiveSkinnedMeshes().push_back(m_ActiveNode);
	else
		m_ActiveNode.RemoveFromList();
}

// Settings

void SkinnedMeshRenderer::SetQuality(int quality)
{
	m_Quality = quality;
	SetDirty();
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
	m_Mesh = mesh;
	UpdateCachedMesh();
	SetDirty();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
	m_UpdateWhenOffscreen = update;
	UpdateManagerState(IsActive());
	SetDirty();
}

void SkinnedMeshRenderer::SetSkinNormals(bool skin)
{
	m_SkinNormals = skin;
	SetDirty();
}

void SkinnedMeshRenderer::SetDisableAnimationWhenOffscreen(AnimationPPtr animation)
{
	m_DisableAnimationWhenOffscreen = animation;
	SetDirty();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
	Mesh* mesh = m_Mesh;
	// Setting the same mesh again forces neither a refill nor a revalidation.
	if (mesh == m_CachedMesh)
		return;
	m_CachedMesh = mesh;
	m_MeshChanged = true;
	m_BonesValidated = false;
	m_MeshNode.RemoveFromList();
	if (mesh != nullptr)
	{
		// Links m_MeshNode into the mesh's users; with a null mesh, the bounds flag and the list
		// are left as they were.
		mesh->AddObjectUser(m_MeshNode);
		// The box of the skinned vertices was the old mesh's: compute it
		// again at the next skinning.
		m_NeedsBounds = true;
		UpdateManagerState(IsActive());
	}
}

// Visibility

void SkinnedMeshRenderer::BecameVisible()
{
	m_Visible = true;
	// With offscreen updates, visibility touches neither the animation nor the list.
	if (m_UpdateWhenOffscreen)
		return;
	UpdateManagerState(IsActive());
	if (Vorlan::Component* animation = GetCulledAnimation())
		Service<AnimationInterface>::Get().SetVisible(*animation, true);
	// Makes the next Render skin again before it draws.
	m_BecameVisible = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
	m_Visible = false;
	if (m_UpdateWhenOffscreen)
		return;
	if (Vorlan::Component* animation = GetCulledAnimation())
		Service<AnimationInterface>::Get().SetVisible(*animation, false);
	UpdateManagerState(IsActive());
}

// Skinning

bool SkinnedMeshRenderer::UpdateSkinBeforeParallel(unsigned requested, SkinMeshInfo* records, int index)
{
	// Reset first, so a false return leaves nothing for UpdateSkinAfterParallel to finish.
	m_SkinInfoIndex = -1;
	m_BecameVisible = false;
	Mesh* mesh = m_CachedMesh;
	if (mesh == nullptr || mesh->GetBoneWeights().empty())
	{
		m_AABB = kZeroBox;
		return false;
	}

	// The source and the buffer always start each vertex with its
	// position, which skinning reads and writes at byte 0.
	unsigned wanted = requested | m_ChannelsInUse;
	if (wanted != 0)
		wanted |= kShaderChannelMaskVertex;
	bool refilled = false;
	// The source copy is rebuilt when the mesh changed, when the wanted channels differ from those
	// in use, or when the device lost the buffer.
	if (wanted != 0 && (m_MeshChanged || wanted != m_ChannelsInUse || m_VBO->IsVertexBufferLost()))
	{
		m_MeshChanged = false;
		m_ChannelsInUse = wanted;
		unsigned missing = 0;
		mesh->CopyToVBO(wanted, missing, *m_VBO);
		m_ChannelsMissing = missing;
		VertexBufferData data;
		unsigned ignored = 0;
		mesh->GetVertexBufferData(data, wanted, ignored);
		const size_t size = CalculateVertexBufferSize(data);
		if (size > m_SourceVertices.size())
		{
			// Swapping with an empty vector frees the old storage first, so resize does not copy
			// stale bytes; the storage only ever grows.
			std::vector<UInt8>().swap(m_SourceVertices);
			m_SourceVertices.resize(size);
		}
		m_SourceStride = size != 0 ? CopyVertexDataIntoStridedBuffer(data, m_SourceVertices.data()) : 0;
		refilled = true;
	}

	// The bones' matrices; a bone that resolves to nothing stands still.
	const size_t boneCount = m_Bones.size();
	m_BoneMatrices.resize(boneCount);
	bool anyBone = false;
	for (size_t i = 0; i < boneCount; ++i)
	{
		if (Transform* bone = m_Bones[i])
		{
			m_BoneMatrices[i] = bone->GetLocalToWorldMatrix();
			anyBone = true;
		}
		else
			m_BoneMatrices[i].SetIdentity();
	}
	// With no resolved bone, nothing is skinned and m_AABB keeps its old value.
	if (!anyBone)
		return false;

	SkinMeshInfo& info = records[index];
	info = SkinMeshInfo();
	// A quality of zero means the automatic count from the quality settings.
	info.bonesPerVertex = m_Quality != 0 ? m_Quality : QualityBlendWeights();
	Transform* transform = GetTransform();
	if (transform != nullptr)
		info.worldToLocal = transform->GetWorldToLocalMatrixNoScale();
	else
		info.worldToLocal.SetIdentity();
	info.boneMatrices = m_BoneMatrices.data();

	const std::vector<Matrix4x4f>& meshPoses = mesh->GetBindposes();
	// The mesh's bind poses are used first, and the renderer's own m_BindPose only when the mesh
	// has none.
	const std::vector<Matrix4x4f>& poses = meshPoses.empty() ? m_BindPose : meshPoses;
	// A mismatch is reported on every call and skins nothing.
	if (poses.size() != boneCount)
	{
		ErrorStringObject("Number of bind poses doesn't match number of bones in skinned mesh.", this);
		return false;
	}
	info.bindPoses = poses.data();
	// The influence layout handed to skinning depends on the bones per vertex.
	info.influences = mesh->GetSkinInfluence(info.bonesPerVertex);
	info.boneCount = static_cast<SInt32>(boneCount);
	info.vertexCount = mesh->GetVertexCount();

	// Skinning reads a pose matrix per bone index: every index must lie
	// below the bone count. Checked once per mesh, bone count and bones per
	// vertex; a failed check skins nothing.
	if (!m_BonesValidated || m_ValidatedBoneCount != info.boneCount || m_ValidatedBonesPerVertex != info.bonesPerVertex)
	{
		m_ValidBones = ValidateSkinBoneIndices(info, this);
		m_BonesValidated = true;
		m_ValidatedBoneCount = info.boneCount;
		m_ValidatedBonesPerVertex = info.bonesPerVertex;
	}
	if (!m_ValidBones)
		return false;

	// What the buffer holds of the channels in use: the device's buffer
	// keeps no tangents, and a buffer without vertex memory (a mesh without
	// triangles is never uploaded, an interleaving that failed) takes no
	// output. Without a buffer to write into only the positions are
	// deformed, into working memory, for the bounds.
	UInt32 skinned = m_ChannelsInUse & ~m_ChannelsMissing;
	VertexBufferData mapped;
	if (skinned != 0)
	{
		if (!m_VBO->MapVertexBuffer(&mapped))
			return false;
		UInt32 present = 0;
		int stride = 0;
		// The stride is the sum of the sizes of the channels the mapped buffer holds; for example,
		// position 12, normal 12 and uv 8 give 32.
		for (int c = 0; c < kShaderChannelCount; ++c)
		{
			if (mapped.channel[c] != nullptr)
			{
				present |= 1u << c;
				stride += kChannelVertexSize[c];
			}
		}
		skinned &= present;
		// Output goes into the buffer only if it holds the position, holds no channel skinning
		// leaves out, has as many vertices as the mesh, and has the stride just summed.
		const bool usable = (skinned & kShaderChannelMaskVertex) != 0 && skinned == present && m_SourceStride > 0 &&
			mapped.vertexCount == info.vertexCount && (mapped.channelStrides[kShaderChannelVertex] == 0 || mapped.channelStrides[kShaderChannelVertex] == stride);
		if (!usable)
		{
			m_VBO->UnmapVertexBuffer();
			skinned = 0;
		}
		else
			info.outStride = stride;
	}
	// Tells UpdateSkinAfterParallel whether the buffer must be unmapped.
	info.outputMapped = skinned != 0;

	if (skinned == 0)
	{
		// With no buffer to write and no bounds wanted, there is nothing to do.
		if (!m_NeedsBounds && !m_UpdateWhenOffscreen)
			return false;
		m_BoundsPositions.resize(static_cast<size_t>(info.vertexCount));
		// Positions-only skinning reads the mesh's packed 12-byte positions into working memory.
		info.inVertices = mesh->GetVertices().data();
		info.inStride = 12;
		info.outStride = 12;
		info.outVertices = m_BoundsPositions.data();
		info.skinNormals = false;
		info.skinTangents = false;
		info.copyOffset = 0;
		info.copySize = 0;
	}
	else
	{
		info.inVertices = m_SourceVertices.data();
		info.inStride = m_SourceStride;
		info.outVertices = mapped.channel[kShaderChannelVertex];
		int normalOffset = 0;
		int tangentOffset = 0;
		int total = 0;
		// Offsets are running sums over the skinned channels in channel order, each taken before
		// that channel's own size is added.
		for (int c = 0; c < kShaderChannelCount; ++c)
		{
			if (c == kShaderChannelNormal)
				normalOffset = total;
			if (c == kShaderChannelTangent)
				tangentOffset = total;
			if ((skinned & (1u << c)) != 0)
				total += kChannelVertexSize[c];
		}
		info.normalOffset = normalOffset;
		info.tangentOffset = tangentOffset;
		// The copy run starts after the position and spans the rest of the vertex; a deformed
		// normal is cut off its front, and a deformed tangent's 16 bytes off its end.
		info.copyOffset = normalOffset;
		info.copySize = total - normalOffset;
		// Normals and tangents are skinned only when the mesh has tangent space and either normal
		// skinning is on or the buffer was refilled in this call.
		const bool normalCondition = (refilled || m_SkinNormals) && !mesh->GetTangentSpace().empty();
		if (normalCondition)
		{
			info.skinNormals = (skinned & kShaderChannelMaskNormal) != 0;
			if (info.skinNormals)
			{
				info.copyOffset += 12;
				info.copySize -= 12;
			}
			info.skinTangents = (skinned & kShaderChannelMaskTangent) != 0;
			if (info.skinTangents)
				info.copySize -= 16;
		}
	}

	if (m_NeedsBounds || m_UpdateWhenOffscreen)
	{
		// Bounds are computed in this pass; clearing the flag and rechecking the list may drop the
		// renderer from it.
		info.bounds = &m_AABB;
		m_NeedsBounds = false;
		UpdateManagerState(IsActive());
	}
	// Recorded so that UpdateSkinAfterParallel finds this renderer's record.
	m_SkinInfoIndex = index;
	return true;
}

void SkinnedMeshRenderer::UpdateSkinAfterParallel(SkinMeshInfo* records)
{
	if (m_SkinInfoIndex == -1)
		return;
	const SkinMeshInfo& info = records[m_SkinInfoIndex];
	// Cleared before use, so a second call for the same pass does nothing.
	m_SkinInfoIndex = -1;
	if (info.outputMapped)
		m_VBO->UnmapVertexBuffer();
	if (info.bounds != nullptr)
		BoundsChanged();
}

void SkinnedMeshRenderer::UpdateSkinImmediate(unsigned channels)
{
	// A single record at index 0 carries one renderer through the three steps in order.
	SkinMeshInfo info;
	if (!UpdateSkinBeforeParallel(channels, &info, 0))
		return;
	DeformSkinnedMesh(info);
	UpdateSkinAfterParallel(&info);
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
	List& list = ActiveSkinnedMeshes();
	List::iterator it = list.begin();
	while (it != list.end())
	{
		SkinnedMeshRenderer* renderer = static_cast<ListNode<SkinnedMeshRenderer*>&>(*it).GetData();
		// The iterator advances before the update, because the update may take this node off the
		// list.
		++it;
		renderer->UpdateSkinImmediate(renderer->m_ChannelsInUse);
	}
}

// Drawing and bounds

void SkinnedMeshRenderer::Render(int subsetIndex)
{
	if (m_CachedMesh == nullptr)
		return;
	ShaderInterface& shaders = Service<ShaderInterface>::Get();
	Shader* shader = shaders.GetCurrentShader();
	if (shader == nullptr)
		return;
	const unsigned channels = shaders.GetSourceChannelsMask(*shader, shaders.GetCurrentSubshaderIndex());
	// Skins again when the shader needs a channel the buffer lacks, when the renderer just became
	// visible, or when the mesh changed.
	if ((channels & ~m_ChannelsInUse) != 0 || m_BecameVisible || m_MeshChanged)
		UpdateSkinImmediate(channels);
	// A buffer not refilled since the mesh changed may point at index data
	// the mesh has freed: draw nothing until it is refilled.
	if (m_CachedMesh == nullptr || m_MeshChanged)
		return;
	DrawUtil::DrawVBOMeshRaw(*m_VBO, *m_CachedMesh, *shader, subsetIndex, 0);
}

void SkinnedMeshRenderer::GetLocalAABB(AABB& out)
{
	// Channel mask 0 skins only what is already in use, or only positions into working memory, to
	// produce the box.
	if (m_NeedsBounds)
		UpdateSkinImmediate(0);
	out = m_AABB;
}

void SkinnedMeshRenderer::GetWorldAABB(AABB& out)
{
	Vector3f position(0.0F, 0.0F, 0.0F);
	Quaternionf rotation = Quaternionf::identity();
	if (Transform* transform = GetTransform())
		transform->GetPositionAndRotation(position, rotation);
	if (m_NeedsBounds)
		UpdateSkinImmediate(0);
	// Only rotation and position are applied, matching the scale-free worldToLocal that skinning
	// uses.
	TransformAABB(m_AABB, rotation, position, out);
}

void SkinnedMeshRenderer::FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags)
{
	// The base class gets the flags without bounds-dirty, and the local box is filled here
	// instead.
	Renderer::FillSceneInfo(node, slot, flags & ~kSceneSlotBoundsDirty);
	if ((flags & kSceneSlotBoundsDirty) != 0)
		GetLocalAABB(slot->bounds);
}
