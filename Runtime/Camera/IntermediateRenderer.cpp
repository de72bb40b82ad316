/*
 * Pool-allocated one-frame renderers. The constructor joins the mesh's intermediate users and
 * fills the embedded node and slot with matrix, layer and world bounds, and the destructor leaves
 * the mesh's user list again. AddIntermediateRenderer passes ownership to a camera's list or the
 * scene's, and deletes the renderer when neither exists. ClearIntermediateRendererList deletes the
 * tail of such a list.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/CameraRenderData.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
MemoryPool& GetPool()
{
	// Built on first use, so the pool exists before the first renderer and its blocks are sized
	// for this class.
	static MemoryPool pool(sizeof(IntermediateRenderer), 256, "IntermediateRenderer");
	return pool;
}
}

void* IntermediateRenderer::operator new(size_t size)
{
	return GetPool().Allocate(size);
}

void IntermediateRenderer::operator delete(void* block)
{
	GetPool().Deallocate(block);
}

// The layer keeps only its low five bits, so 33 becomes 1, and GetLayerMask's shift stays below
// 32.
IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Vorlan::Material> material, int layer, bool castShadows,
	bool receiveShadows, int subMeshIndex)
	: m_Material(material)
	, m_Mesh(mesh)
	, m_Layer(layer & 31)
	, m_SubMeshIndex(subMeshIndex)
{
	m_CastShadows = castShadows;
	m_ReceiveShadows = receiveShadows;
	m_Slot.node = &m_Node;
	if (mesh != nullptr)
		mesh->AddIntermediateUser(*this);
	m_Slot.objectToWorld = matrix;
	m_Slot.transformType = 0;
	AABB local;
	GetLocalAABB(local);
	// The box follows the whole matrix, scale included, although the slot's
	// transform type says no scale.
	TransformAABB(local, matrix, kNonUniformScaleTransform, m_Node.worldBounds);
	m_Node.layer = m_Layer;
	m_Node.slot = &m_Slot;
	m_Node.renderer = this;
	// Runs with the bounds-dirty flag, so slot.bounds gets the mesh's local box and m_SceneNode
	// points at the embedded node.
	FillSceneInfo(&m_Node, &m_Slot, kSceneSlotBoundsDirty);
	renderqueue::g_CurrentSlot = nullptr;
}

IntermediateRenderer::~IntermediateRenderer()
{
	m_SceneNode = nullptr;
	// Unhooks from the mesh, so a later deletion of the mesh does not call back into this freed
	// object.
	m_MeshUserNode.RemoveFromList();
}

void IntermediateRenderer::BeforeRender(int materialIndex)
{
	(void)materialIndex;
	if (!m_HasProperties)
		return;
	if (Vorlan::Material* material = m_Material)
		m_Properties.ApplyToMaterial(material);
}

void IntermediateRenderer::Render(int materialIndex)
{
	(void)materialIndex;
	if (m_Mesh != nullptr)
		DrawUtil::DrawMeshRaw(*m_Mesh, m_SubMeshIndex);
}

void IntermediateRenderer::GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject)
{
	objectToWorld = m_Slot.objectToWorld;
	// A singular matrix, such as one with a zero scale, has no inverse, so identity is used
	// instead.
	if (!InvertMatrix4x4_General3D(objectToWorld.GetPtr(), worldToObject.GetPtr()))
		worldToObject.SetIdentity();
}

void IntermediateRenderer::GetWorldAABB(AABB& out)
{
	AABB local;
	GetLocalAABB(local);
	TransformAABB(local, m_Slot.objectToWorld, static_cast<TransformType>(m_Slot.transformType), out);
}

void IntermediateRenderer::GetLocalAABB(AABB& out)
{
	if (m_Mesh != nullptr)
		out = m_Mesh->GetBounds();
	else
		out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void IntermediateRenderer::FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags)
{
	m_SceneNode = node;
	slot->wantsWillRenderObject = 0;
	if ((flags & kSceneSlotBoundsDirty) != 0)
		GetLocalAABB(slot->bounds);
}

void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera)
{
	if (camera != nullptr)
	{
		GetCameraRenderData(*camera).intermediateRenderers.push_back(renderer);
		return;
	}
	if (Vorlan::Scene* scene = Vorlan::GetScene())
		scene->GetIntermediateRenderers().push_back(renderer);
	else
		delete renderer;
}

void ClearIntermediateRendererList(std::vector<IntermediateRenderer*>& list, size_t from)
{
	// Entries before from stay in the list and stay owned by it; with from equal to the size,
	// nothing is deleted.
	for (size_t i = from; i < list.size(); i++)
		delete list[i];
	list.resize(from);
}
