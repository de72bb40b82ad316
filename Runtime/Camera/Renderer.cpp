/*
 * Base drawable component that keeps its RendererNode filed in the scene's spatial index while it
 * is enabled, visible and active. InitializeClass registers transform and layer messages that
 * reach TransformChanged and LayerChanged. These apply a change to the scene at once when the
 * renderer is filed, and otherwise record it in m_BoundsDirty or m_LayerDirty. Work that cannot be
 * done yet puts the renderer on a static intrusive list; UpdateAllRenderers drains that list,
 * calling UpdateRenderer on each entry to file, refile or remove its node. The material list
 * drives render-to-texture requests and the visibility notices sent to the material service.
 */
#include "Runtime/Camera/Renderer.h"

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"

namespace
{
List& GetRenderersToUpdate()
{
	// A function-local static, so the list exists before any renderer is listed; every Renderer's
	// m_UpdateListNode links into this single list.
	static List renderers;
	return renderers;
}

void TransformChangedHandler(void* receiver, int, MessageData&)
{
	// The receiver is the Renderer the message was sent to; the message data is unused.
	static_cast<Renderer*>(receiver)->TransformChanged();
}

void LayerChangedHandler(void* receiver, int, MessageData&)
{
	static_cast<Renderer*>(receiver)->LayerChanged();
}

Transform* TransformOf(const Vorlan::Component& component)
{
	// Null when the component has no game object or that object has no Transform; callers then
	// fall back to identity matrices or the local box.
	Vorlan::GameObject* go = component.GetGameObjectPtr();
	return go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

RendererMaterialInterface& Materials()
{
	return Service<RendererMaterialInterface>::Get();
}
}

Renderer::Renderer(ObjectCreationMode mode)
	: Vorlan::Component(mode)
	, m_BoundsDirty(false)
	, m_LayerDirty(false)
	, m_Enabled(true)
	, m_Visible(true)
{
	// Starts with one null material slot.
	m_Materials.resize(1);
	SetDirty();
}

Renderer::~Renderer()
{
	// Normally the renderer was deactivated (and so left the scene) first;
	// one destroyed without that must not leave its node filed.
	RemoveFromSceneSilently();
	// Unlinks from the update list so that UpdateAllRenderers never reaches a destroyed renderer.
	m_UpdateListNode.RemoveFromList();
}

void Renderer::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kRenderer, kTransformChanged, &TransformChangedHandler, nullptr);
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kRenderer, Vorlan::kLayerChanged, &LayerChangedHandler, nullptr);
}

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Visibility is reapplied only when bit 0 of the load mode is clear.
	if ((mode & 1) == 0)
		SetVisible(m_Visible);
	for (const PPtr<Vorlan::Material>& material : m_Materials)
		CheckRenderToTexture(material);
	// Listing an active renderer lets the next update pass file it into the scene.
	UpdateManagerState(IsActive());
}

void Renderer::SupportedMessagesDidChange(int newMask)
{
	// The culling slot is touched only while the renderer is filed and held in a slot;
	// FillSceneInfo sets the same flag when the slot is filled.
	if (m_SceneNode != nullptr && m_SceneNode->slot != nullptr)
		m_SceneNode->slot->wantsWillRenderObject = (newMask & Vorlan::kSupportsOnWillRenderObject) != 0 ? 1 : 0;
}

void Renderer::Activate()
{
	UpdateManagerState(true);
}

void Renderer::Deactivate(Vorlan::DeactivateOperation operation)
{
	(void)operation;
	// Leaves the scene before leaving the list, so neither a stale node nor a pending update
	// remains.
	RemoveFromScene();
	UpdateManagerState(false);
}

int Renderer::GetLayer() const
{
	const Vorlan::GameObject* go = GetGameObjectPtr();
	return go != nullptr ? go->GetLayer() : 0;
}

void Renderer::GetObjectToWorldMatrix(Matrix4x4f& out) const
{
	const Transform* transform = TransformOf(*this);
	if (transform == nullptr)
	{
		out.SetIdentity();
		return;
	}
	// Uses the scale-free matrix; scale is applied to the bounds instead, as in FillSceneInfo.
	out = transform->GetLocalToWorldMatrixNoScale();
}

void Renderer::GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject)
{
	const Transform* transform = TransformOf(*this);
	if (transform == nullptr)
	{
		objectToWorld.SetIdentity();
		worldToObject.SetIdentity();
		return;
	}
	objectToWorld = transform->GetLocalToWorldMatrixNoScale();
	worldToObject = transform->GetWorldToLocalMatrixNoScale();
}

void Renderer::GetWorldAABB(AABB& out)
{
	AABB local;
	GetLocalAABB(local);
	const Transform* transform = TransformOf(*this);
	if (transform == nullptr)
	{
		out = local;
		return;
	}
	Matrix4x4f matrix;
	// The full matrix, scale included, maps the local box into world space; its transform type is
	// passed along with it.
	const TransformType type = transform->CalculateTransformMatrix(matrix);
	TransformAABB(local, matrix, type, out);
}

void Renderer::FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags)
{
	m_SceneNode = node;
	Vorlan::GameObject* go = GetGameObjectPtr();
	// Recomputed on every fill from the game object's supported messages; without a game object it
	// is 0.
	slot->wantsWillRenderObject = go != nullptr && (go->GetSupportedMessages() & Vorlan::kSupportsOnWillRenderObject) != 0 ? 1 : 0;
	Transform* transform = TransformOf(*this);
	if ((flags & kSceneSlotMatrixDirty) != 0)
	{
		if (transform != nullptr)
		{
			slot->objectToWorld = transform->GetLocalToWorldMatrixNoScale();
			Matrix4x4f full;
			// Only the mirror bit of the transform type is kept.
			slot->transformType = static_cast<UInt16>(transform->CalculateTransformMatrix(full) & kMirrorTransform);
		}
		else
		{
			slot->objectToWorld.SetIdentity();
			slot->transformType = 0;
		}
	}
	if ((flags & kSceneSlotBoundsDirty) != 0)
	{
		AABB local;
		GetLocalAABB(local);
		if (transform != nullptr)
		{
			Matrix4x4f scale;
			// The slot's matrix carries no scale, so the local box is scaled here instead. A
			// transform with no scale component leaves the box as it is.
			const TransformType type = CalculateScaleOnlyTransform(*transform, scale);
			if ((type & kScaleTransformMask) != 0)
				TransformAABB(local, scale, type, local);
		}
		slot->bounds = local;
	}
}

void Renderer::RendererBecameVisible()
{
	// Materials are notified before BecameVisible is sent; the invisible path sends its message
	// first and notifies the materials afterwards.
	RendererMaterialInterface& materials = Materials();
	for (const PPtr<Vorlan::Material>& reference : m_Materials)
	{
		if (Vorlan::Material* material = reference)
			materials.BecameVisible(*material);
	}
	MessageData data;
	SendMessageAny(Vorlan::kBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
	MessageData data;
	SendMessageAny(Vorlan::kBecameInvisible, data);
	RendererMaterialInterface& materials = Materials();
	for (const PPtr<Vorlan::Material>& reference : m_Materials)
	{
		if (Vorlan::Material* material = reference)
			materials.BecameInvisible(*material);
	}
}

void Renderer::SetEnabled(bool enabled)
{
	m_Enabled = enabled;
	SetDirty();
	SetVisible(m_Visible);
}

void Renderer::SetVisible(bool visible)
{
	m_Visible = visible;
	const bool wanted = ShouldBeInScene();
	// Nothing happens when the wanted state already matches whether a node exists.
	if (wanted == (m_SceneNode != nullptr))
		return;
	if (wanted)
		UpdateManagerState(true);
	else
	{
		RemoveFromScene();
		UpdateManagerState(false);
	}
}

void Renderer::CheckRenderToTexture(const PPtr<Vorlan::Material>& reference)
{
	Vorlan::Material* material = reference;
	// Any material that needs render-to-texture switches the global image-filter flag on; nothing
	// in this file switches it off.
	if (material != nullptr && Materials().GetRequiresRenderToTexture(*material))
		ImageFilters::SetRender2TextureRequired(true);
}

void Renderer::SetMaterial(PPtr<Vorlan::Material> material, int index)
{
	// The index must lie within the current slot count; an out-of-range index asserts and changes
	// nothing.
	AssertOrReturn(index >= 0 && index < GetMaterialCount());
	m_Materials[static_cast<size_t>(index)] = material;
	CheckRenderToTexture(material);
	SetDirty();
}

void Renderer::SetMaterialCount(int count)
{
	AssertOrReturn(count >= 0);
	if (count == GetMaterialCount())
		return;
	m_Materials.resize(static_cast<size_t>(count));
	// Releases spare capacity after a resize; new slots hold null materials.
	m_Materials.shrink_to_fit();
	SetDirty();
}

void Renderer::SetMaterialArray(const std::vector<PPtr<Vorlan::Material>>& materials)
{
	// Replaces the whole list, then checks each new material for render-to-texture.
	m_Materials = materials;
	for (const PPtr<Vorlan::Material>& material : m_Materials)
		CheckRenderToTexture(material);
}

void Renderer::SetCastShadows(bool castShadows)
{
	m_CastShadows = castShadows;
	SetDirty();
}

void Renderer::SetReceiveShadows(bool receiveShadows)
{
	m_ReceiveShadows = receiveShadows;
	SetDirty();
}

void Renderer::SetLightmapTilingOffset(const Vector4f& tilingOffset)
{
	m_LightmapTilingOffset = tilingOffset;
	SetDirty();
}

void Renderer::BoundsChanged()
{
	if (m_SceneNode == nullptr)
	{
		// Without a node, only the flag is set; UpdateRenderer clears it when it creates the node.
		m_BoundsDirty = true;
		return;
	}
	Vorlan::Scene* scene = Vorlan::GetScene();
	// The scene may refuse the change. A refused change keeps the flag set and lists the renderer
	// for the next pass.
	if (scene != nullptr && scene->BoundingVolumeChanged(m_SceneNode))
	{
		m_BoundsDirty = false;
		return;
	}
	m_BoundsDirty = true;
	if (!IsListed())
		GetRenderersToUpdate().push_back(m_UpdateListNode);
}

void Renderer::TransformChanged()
{
	// A renderer that should not be in the scene only records that its bounds changed.
	if (m_Enabled && m_Visible && IsActive())
		BoundsChanged();
	else
		m_BoundsDirty = true;
}

void Renderer::LayerChanged()
{
	Vorlan::Scene* scene = Vorlan::GetScene();
	if (m_Enabled && m_Visible && IsActive() && m_SceneNode != nullptr && scene != nullptr)
	{
		scene->LayerChanged(m_SceneNode);
		m_LayerDirty = false;
	}
	else
		m_LayerDirty = true;
}

void Renderer::UpdateManagerState(bool listed)
{
	// Listing an already listed renderer, or delisting an unlisted one, does nothing.
	if (listed == IsListed())
		return;
	if (listed)
		List::insert(*GetRenderersToUpdate().begin(), m_UpdateListNode);
	else
		m_UpdateListNode.RemoveFromList();
}

void Renderer::UpdateRenderer()
{
	// A renderer that is no longer wanted leaves the scene and drops its pending changes, since
	// its next filing starts fresh.
	if (!ShouldBeInScene())
	{
		RemoveFromScene();
		m_BoundsDirty = false;
		m_LayerDirty = false;
		return;
	}
	Vorlan::Scene* scene = Vorlan::GetScene();
	if (scene == nullptr)
	{
		// Nothing to file into yet: stay listed.
		UpdateManagerState(true);
		return;
	}
	if (m_SceneNode == nullptr)
	{
		// A newly filed node takes its bounds and layer at insertion, so both dirty flags clear.
		m_SceneNode = scene->AddIntoSpatialIndex(this);
		m_BoundsDirty = false;
		m_LayerDirty = false;
		return;
	}
	if (m_BoundsDirty && !scene->BoundingVolumeChanged(m_SceneNode))
	{
		// Refused while a cull walks the cells: the node still sits in its
		// old cell, so the change stays to be done at the next pass.
		UpdateManagerState(true);
	}
	else
		m_BoundsDirty = false;
	// The layer change is applied whether or not the bounds change was refused.
	if (m_LayerDirty)
		scene->LayerChanged(m_SceneNode);
	m_LayerDirty = false;
}

void Renderer::UpdateAllRenderers()
{
	// The pass works off a list of its own: an update may run scripts that
	// destroy other listed renderers (they unlink themselves from it), and a
	// renderer listed again during the pass goes onto the global list and
	// waits for the next pass.
	List pass;
	List& list = GetRenderersToUpdate();
	// Each push_back relinks the front node of the global list into pass, so the loop ends once
	// the global list is empty.
	while (!list.empty())
		pass.push_back(*list.begin());
	while (!pass.empty())
	{
		ListNode_& node = *pass.begin();
		// Unlinked before the update, so that a renderer relisting itself lands on the global list
		// rather than back in this pass.
		node.RemoveFromList();
		static_cast<ListNode<Renderer*>&>(node).GetData()->UpdateRenderer();
	}
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)
