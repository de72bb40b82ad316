/*
 * Keeps the spatial index that renderers are filed into and that cameras cull. A renderer's node
 * goes into the deepest cell whose bounds hold its world box, and is moved again when that box
 * changes. A cull walks the cells depth first, skipping cells outside the frustum and, when the
 * viewpoint has visibility data, cells not seen from it, then tests this frame's one-frame
 * renderers. Culls can nest inside callbacks, even across scenes, so removed nodes are kept on a
 * shared pending list and deleted only when the outermost walk ends. Stored tree data is checked
 * before any walk uses it.
 */
#include "Runtime/Camera/Scene.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Index of the far plane in the six-plane array (left, right, bottom, top, near, far).
const int kFarPlane = 5;

// Walks of any scene in progress, and the nodes removed meanwhile, deleted
// when the outermost walk ends (a node may be removed through a scene other
// than the one walking it, or through none).
int gWalkDepth = 0;
// One list shared by all scenes, because a node removed through one scene may still be linked
// where another scene is walking.
std::vector<RendererNode*>& PendingDelete()
{
	static std::vector<RendererNode*> pending;
	return pending;
}

RendererNode& NodeOf(ListNode_& element)
{
	return *static_cast<ListNode<RendererNode*>&>(element).GetData();
}

// Checks that the child links of nodes form one tree rooted at 0 inside the
// array: every child index lies after its parent's and every cell is reached
// at most once.
template<class Node>
bool IsValidTree(const std::vector<Node>& nodes)
{
	// Each index must be greater than its parent's, so there are no cycles, and a cell reached
	// twice means two parents. Example: {child 1}, {child 0} fails at cell 1, because 0 <= 1.
	std::vector<unsigned char> reached(nodes.size(), 0);
	for (size_t i = 0; i < nodes.size(); i++)
	{
		for (int c = 0; c < 2; c++)
		{
			const long child = nodes[i].m_Children[c];
			if (child == -1)
				continue;
			// Returns false as soon as a child index is out of order, out of range or already
			// reached.
			if (child <= static_cast<long>(i) || child >= static_cast<long>(nodes.size()) || reached[static_cast<size_t>(child)])
				return false;
			reached[static_cast<size_t>(child)] = 1;
		}
	}
	return true;
}
}

namespace Vorlan
{
Scene::Scene(ObjectCreationMode mode)
	: LevelGameManager(mode)
	, m_CullDepth(0)
{
	// A root cell always exists, so FindNode(box, 0) always has a cell to return.
	m_KDTree.resize(1);
}

Scene::~Scene()
{
	ClearIntermediateRenderers();
	// The nodes belong to their renderers, so they are only unlinked here, not deleted.
	UnlinkAllNodes();
}

void Scene::UnlinkAllNodes()
{
	for (KDTreeNode& cell : m_KDTree)
	{
		// Always takes the first element, because unlinking changes the list under any iterator.
		while (!cell.m_Renderers.empty())
			cell.m_Renderers.begin()->RemoveFromList();
	}
}

void Scene::DeletePendingNodes()
{
	std::vector<RendererNode*>& pending = PendingDelete();
	for (RendererNode* node : pending)
		delete node;
	pending.clear();
}

void Scene::ValidateTree()
{
	bool damaged = false;
	if (m_KDTree.empty() || !IsValidTree(m_KDTree))
	{
		UnlinkAllNodes();
		m_KDTree.assign(1, KDTreeNode());
		m_VisibilityKDTree.clear();
		m_VisibleData.clear();
		damaged = true;
	}
	bool visibilityValid = IsValidTree(m_VisibilityKDTree);
	for (size_t i = 0; visibilityValid && i < m_VisibilityKDTree.size(); i++)
	{
		const KDTreeVisibilityNode& cell = m_VisibilityKDTree[i];
		// Compared as size > dataSize - index so that index + size cannot overflow. Example: index
		// 3, size 2, four entries: 2 > 1, so the data is dropped.
		if (cell.m_VisibleDataIndex < 0 || cell.m_VisibleDataSize < 0 ||
			cell.m_VisibleDataSize > static_cast<long>(m_VisibleData.size()) - cell.m_VisibleDataIndex)
			visibilityValid = false;
	}
	for (size_t i = 0; visibilityValid && i < m_VisibleData.size(); i++)
	{
		// Every entry must name a spatial cell, because ExtractVisibility uses it as an index into
		// allowedCells.
		if (m_VisibleData[i] < 0 || m_VisibleData[i] >= static_cast<long>(m_KDTree.size()))
			visibilityValid = false;
	}
	if (!visibilityValid)
	{
		m_VisibilityKDTree.clear();
		m_VisibleData.clear();
		damaged = true;
	}
	if (damaged)
		ErrorStringObject("The scene's stored spatial tree is damaged; the damaged part is ignored", this);
}

void Scene::SetTree(const std::vector<KDTreeNode>& tree, const std::vector<KDTreeVisibilityNode>& visibility, const std::vector<long>& visibleData)
{
	// Unlinked before the arrays are replaced, because the new cells start with empty lists.
	UnlinkAllNodes();
	m_KDTree = tree;
	m_VisibilityKDTree = visibility;
	m_VisibleData = visibleData;
	ValidateTree();
}

int Scene::FindNode(const AABB& box, int start) const
{
	int cell = start;
	for (;;)
	{
		const KDTreeNode& node = m_KDTree[static_cast<size_t>(cell)];
		const long child0 = node.m_Children[0];
		const long child1 = node.m_Children[1];
		// Tests child 0 before child 1. In the tests, a box at x = -20 fits child 1 and is filed
		// there, while at x = 20 no child holds it and it stays in cell 0.
		if (child0 != -1 && IsContainedInAABB(box, m_KDTree[static_cast<size_t>(child0)].m_Bounds))
			cell = static_cast<int>(child0);
		else if (child1 != -1 && IsContainedInAABB(box, m_KDTree[static_cast<size_t>(child1)].m_Bounds))
			cell = static_cast<int>(child1);
		else
			return cell;
	}
}

RendererNode* Scene::AddIntoSpatialIndex(BaseRenderer* renderer)
{
	RendererNode* node = new RendererNode();
	renderer->GetWorldAABB(node->worldBounds);
	node->layer = renderer->GetLayer();
	node->renderer = renderer;
	m_KDTree[static_cast<size_t>(FindNode(node->worldBounds, 0))].m_Renderers.push_back(node->listNode);
	return node;
}

void Scene::RemoveFromSpatialIndex(RendererNode* node)
{
	// The slot keeps a flag saying the node left, so its holder does not reach for it again.
	if (node->slot != nullptr)
	{
		node->slot->node = nullptr;
		node->slot->flags |= kSceneSlotLeftScene;
		node->slot = nullptr;
	}
	if (gWalkDepth != 0)
	{
		// A walk may stand on this node or hold it as the next one: keep it
		// linked, skipped by its null renderer, until the walks end.
		node->renderer = nullptr;
		PendingDelete().push_back(node);
		return;
	}
	delete node;
}

bool Scene::BoundingVolumeChanged(RendererNode* node)
{
	node->renderer->GetWorldAABB(node->worldBounds);
	if (node->slot != nullptr)
		node->slot->flags |= kSceneSlotMatrixDirty | kSceneSlotBoundsDirty;
	// A cull may be walking the cell lists, so only the box is updated and the caller keeps the
	// change pending.
	if (m_CullDepth != 0)
		return false;
	m_KDTree[static_cast<size_t>(FindNode(node->worldBounds, 0))].m_Renderers.push_back(node->listNode);
	return true;
}

void Scene::LayerChanged(RendererNode* node)
{
	node->layer = node->renderer->GetLayer();
}

void Scene::TestNode(CullContext& context, RendererNode& node, bool intermediate)
{
	if (node.renderer == nullptr)
		return;
	// Masked to 0..31 so that the shift stays inside the 32-bit mask and the index stays inside
	// the per-layer far distances.
	const int layer = node.layer & 31;
	context.planes[kFarPlane].m_Distance = context.layerFarDistances[layer];
	if ((context.cullingMask & (1UL << layer)) == 0)
		return;
	unsigned long outMask = 0;
	// A mask of 63 tests all six planes.
	if (!IntersectAABBFrustum(node.worldBounds, context.planes, 63, &outMask))
		return;
	context.callback(context.userData, &node, context.planes, 0, intermediate);
}

void Scene::CullTree(CullContext& context)
{
	Plane* planes = context.planes;
	context.stack.clear();
	context.stack.push_back(0);
	while (!context.stack.empty())
	{
		const int index = context.stack.back();
		context.stack.pop_back();

		const float farDistance = planes[kFarPlane].m_Distance;
		// The successor is read after the callback returns; a node removed
		// by the callback stays linked until the cull ends.
		List& renderers = m_KDTree[static_cast<size_t>(index)].m_Renderers;
		for (List::iterator it = renderers.begin(); it != renderers.end(); ++it)
			TestNode(context, NodeOf(*it), false);
		// TestNode moved the far plane for each node's layer, so it is restored before the
		// children are tested.
		planes[kFarPlane].m_Distance = farDistance;

		// Child 0's subtree is walked before child 1's.
		const KDTreeNode& cell = m_KDTree[static_cast<size_t>(index)];
		// The stack is last in, first out, so child 1 is pushed first and child 0 is popped first.
		for (int c = 1; c >= 0; c--)
		{
			const long child = cell.m_Children[c];
			if (child == -1 || !context.allowedCells[static_cast<size_t>(child)])
				continue;
			unsigned long outMask = 0;
			if (IntersectAABBFrustum(m_KDTree[static_cast<size_t>(child)].m_Bounds, planes, 63, &outMask))
				context.stack.push_back(static_cast<int>(child));
		}
	}
}

bool Scene::ExtractVisibility(CullContext& context, const Vector3f& viewpoint)
{
	bool found = false;
	context.stack.clear();
	context.stack.push_back(0);
	while (!context.stack.empty())
	{
		const KDTreeVisibilityNode& cell = m_VisibilityKDTree[static_cast<size_t>(context.stack.back())];
		context.stack.pop_back();
		for (long i = 0; i < cell.m_VisibleDataSize; i++)
			context.allowedCells[static_cast<size_t>(m_VisibleData[static_cast<size_t>(cell.m_VisibleDataIndex + i)])] = 1;
		if (cell.m_VisibleDataSize != 0)
			found = true;
		for (int c = 1; c >= 0; c--)
		{
			const int child = cell.m_Children[c];
			// Only children whose region contains the viewpoint are followed; Cull has already
			// tested the root's region.
			if (child != -1 && m_VisibilityKDTree[static_cast<size_t>(child)].m_Bounds.IsInside(viewpoint))
				context.stack.push_back(child);
		}
	}
	return found;
}

void Scene::Cull(const Vector3f& viewpoint, CullCallback callback, void* userData, Plane* planes, unsigned long cullingMask, const float* layerFarDistances,
	const std::vector<IntermediateRenderer*>* extraRenderers, bool useVisibility)
{
	CullContext nested;
	// The outermost cull reuses the scene's scratch; a cull started from a callback gets its own,
	// so it cannot overwrite the stack or allowedCells of the walk still in progress.
	CullContext& context = m_CullDepth == 0 ? m_Context : nested;
	m_CullDepth++;
	gWalkDepth++;
	context.callback = callback;
	context.userData = userData;
	context.planes = planes;
	context.cullingMask = cullingMask;
	context.layerFarDistances = layerFarDistances;

	// Visibility data is used only when the viewpoint lies inside the root region; otherwise every
	// cell is allowed.
	const bool visibility = useVisibility && !m_VisibilityKDTree.empty() && m_VisibilityKDTree[0].m_Bounds.IsInside(viewpoint);
	context.allowedCells.assign(m_KDTree.size(), visibility ? 0 : 1);
	// If no region on the path lists any cell, all cells are allowed, so a gap in the data does
	// not hide the whole scene.
	if (visibility && !ExtractVisibility(context, viewpoint))
		context.allowedCells.assign(m_KDTree.size(), 1);

	CullTree(context);

	// Callbacks may append one-frame renderers: index, never iterators.
	for (size_t i = 0; i < m_IntermediateRenderers.size(); i++)
	{
		if (IntermediateRenderer* renderer = m_IntermediateRenderers[i])
			TestNode(context, renderer->GetNode(), true);
	}
	if (extraRenderers != nullptr)
	{
		for (size_t i = 0; i < extraRenderers->size(); i++)
		{
			if (IntermediateRenderer* renderer = (*extraRenderers)[i])
				TestNode(context, renderer->GetNode(), true);
		}
	}

	m_CullDepth--;
	gWalkDepth--;
	// Only the outermost walk of any scene frees removed nodes, since inner walks may still stand
	// on them.
	if (gWalkDepth == 0)
		DeletePendingNodes();
}

bool Scene::CheckForMaterialUsed(Vorlan::Material* material) const
{
	// A null material is matched as instance ID 0, which is also what an empty slot reads as.
	const int id = material != nullptr ? material->GetInstanceID() : 0;
	for (const KDTreeNode& cell : m_KDTree)
	{
		for (List::iterator it = const_cast<List&>(cell.m_Renderers).begin(); it != const_cast<List&>(cell.m_Renderers).end(); ++it)
		{
			const BaseRenderer* renderer = NodeOf(*it).renderer;
			// Skips a node removed during a walk and awaiting deletion.
			if (renderer == nullptr)
				continue;
			for (int i = 0; i < renderer->GetMaterialCount(); i++)
			{
				if (renderer->GetMaterial(i).GetInstanceID() == id)
					return true;
			}
		}
	}
	return false;
}

void Scene::ClearIntermediateRenderers()
{
	ClearIntermediateRendererList(m_IntermediateRenderers, 0);
}

Scene* GetScene()
{
	// Null when no scene manager is installed in its context slot.
	return static_cast<Scene*>(GetManagerPtrFromContext(ManagerContext::kScene));
}
}

IMPLEMENT_OBJECT_SERIALIZE(Vorlan::Scene)
