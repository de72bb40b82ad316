#pragma once
// Vorlan::Scene: the per-scene manager (context slot 17) that files every
// drawable renderer into a spatial tree of cells so that cameras cull
// quickly. The tree's shape (cell bounds and children) and the optional
// visibility data come with the scene file; at run time renderers are only
// filed into the existing cells. A scene without stored tree data has one
// root cell holding every renderer.
//
// Stored data is checked when it is read: a tree whose child indices do not
// form a tree inside the array (each child after its parent, every cell
// reached once) is replaced by the single root cell, and visibility data
// that names cells or runs outside their arrays is dropped, so that no walk
// ever leaves the arrays or loops.
//
// The scene also owns this frame's one-frame renderers, which are culled
// after the tree.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"

class BaseRenderer;
class IntermediateRenderer;
namespace Vorlan
{
class Material;
}

// One cell of the spatial tree. The renderer list is never stored; a copy
// starts with an empty list.
struct KDTreeNode
{
	AABB m_Bounds;
	long m_Children[2] = {-1, -1};   // indices into the same array; -1: none
	List m_Renderers;

	KDTreeNode() = default;
	KDTreeNode(const KDTreeNode& other) : m_Bounds(other.m_Bounds), m_Children {other.m_Children[0], other.m_Children[1]} {}
	KDTreeNode& operator=(const KDTreeNode& other)
	{
		m_Bounds = other.m_Bounds;
		m_Children[0] = other.m_Children[0];
		m_Children[1] = other.m_Children[1];
		return *this;
	}

	static const char* GetTypeString() { return "KDTreeNode"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Bounds, "m_Bounds");
		transfer.Transfer(m_Children[0], "m_Children[0]");
		transfer.Transfer(m_Children[1], "m_Children[1]");
	}
};

// One cell of the visibility tree: a region of viewpoints and the run of
// m_VisibleData naming the spatial cells seen from it.
struct KDTreeVisibilityNode
{
	AABB m_Bounds;
	int m_Children[2] = {-1, -1};
	long m_VisibleDataIndex = 0;
	long m_VisibleDataSize = 0;

	static const char* GetTypeString() { return "KDTreeVisibilityNode"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Bounds, "m_Bounds");
		transfer.Transfer(m_Children[0], "m_Children[0]");
		transfer.Transfer(m_Children[1], "m_Children[1]");
		transfer.Transfer(m_VisibleDataIndex, "m_VisibleDataIndex");
		transfer.Transfer(m_VisibleDataSize, "m_VisibleDataSize");
	}
};

namespace Vorlan
{
class Scene : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(Scene, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(Scene)

	// What a cull reports: the node, the frustum planes, the plane mask of the
	// box test (always 0) and whether the node is a one-frame renderer's.
	typedef void (*CullCallback)(void* userData, RendererNode* node, const Plane* planes, unsigned long planeMask, bool intermediate);

	// One root cell without children.
	explicit Scene(ObjectCreationMode mode);
	// Deletes the one-frame renderers, then unlinks every filed node (the
	// nodes belong to their renderers).
	~Scene() override;

	// Files a renderer in the deepest cell containing its world box; the
	// caller keeps the node.
	RendererNode* AddIntoSpatialIndex(BaseRenderer* renderer);
	// Unfiles and deletes a node; a slot that still refers to it is marked as
	// left (flag 2). While any scene is culled the node is only emptied and
	// deleted once the outermost cull has ended, so a walk never steps onto
	// freed memory.
	// Works without a scene too (the scene was destroyed before the
	// renderer).
	static void RemoveFromSpatialIndex(RendererNode* node);
	// Refreshes the node's box and re-files it; false (the node stays in its
	// cell with its new box) while a cull is walking the cells.
	bool BoundingVolumeChanged(RendererNode* node);
	void LayerChanged(RendererNode* node);
	// The deepest cell under start whose bounds contain the box (child 0
	// first; start's own bounds are not tested).
	int FindNode(const AABB& box, int start) const;

	// Reports every node on a layer of the mask inside the six planes (left,
	// right, bottom, top, near, far), with the far plane moved per layer to
	// layerFarDistances[layer]; then the one-frame renderers of this scene
	// and of extraRenderers. The planes are scratch during the call.
	void Cull(const Vector3f& viewpoint, CullCallback callback, void* userData, Plane* planes, unsigned long cullingMask, const float* layerFarDistances,
		const std::vector<IntermediateRenderer*>* extraRenderers, bool useVisibility);
	bool IsCulling() const { return m_CullDepth != 0; }

	// Whether a filed renderer uses the material in one of its slots.
	bool CheckForMaterialUsed(Vorlan::Material* material) const;

	std::vector<IntermediateRenderer*>& GetIntermediateRenderers() { return m_IntermediateRenderers; }
	// Deletes this frame's one-frame renderers.
	void ClearIntermediateRenderers();

	const std::vector<KDTreeNode>& GetKDTree() const { return m_KDTree; }
	const std::vector<KDTreeVisibilityNode>& GetVisibilityKDTree() const { return m_VisibilityKDTree; }
	const std::vector<long>& GetVisibleData() const { return m_VisibleData; }
	// Replaces the stored tree (the data builder, tests); the data is checked
	// as when it is read. Only while no renderer is filed.
	void SetTree(const std::vector<KDTreeNode>& tree, const std::vector<KDTreeVisibilityNode>& visibility, const std::vector<long>& visibleData);

private:
	// One cull's state and scratch. The outermost cull uses the scene's own,
	// kept between culls so that culling allocates nothing once its
	// capacities have grown; a cull started from a callback of another uses
	// one of its own.
	struct CullContext
	{
		CullCallback callback = nullptr;
		void* userData = nullptr;
		Plane* planes = nullptr;
		unsigned long cullingMask = 0;
		const float* layerFarDistances = nullptr;
		std::vector<unsigned char> allowedCells;
		std::vector<int> stack;
	};

	void CullTree(CullContext& context);
	// Marks the cells seen from the viewpoint; false when the visibility
	// cells on its path name none.
	bool ExtractVisibility(CullContext& context, const Vector3f& viewpoint);
	void TestNode(CullContext& context, RendererNode& node, bool intermediate);
	// Replaces damaged stored data (above); reports it once.
	void ValidateTree();
	// Unlinks every node from its cell (the arrays are about to change).
	void UnlinkAllNodes();
	static void DeletePendingNodes();

	std::vector<IntermediateRenderer*> m_IntermediateRenderers;
	std::vector<KDTreeNode> m_KDTree;
	std::vector<KDTreeVisibilityNode> m_VisibilityKDTree;
	std::vector<long> m_VisibleData;
	int m_CullDepth;

	CullContext m_Context;
};

// The scene in context slot 17, or null.
Scene* GetScene();
}

template<class TransferFunction>
void Vorlan::Scene::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_KDTree, "m_KDTree");
	transfer.Transfer(m_VisibilityKDTree, "m_VisibilityKDTree");
	transfer.Transfer(m_VisibleData, "m_VisibleData");
	if (transfer.IsReading())
		ValidateTree();
}
