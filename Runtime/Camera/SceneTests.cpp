// The scene's spatial tree: filing renderers into stored cells, re-filing,
// the cull walk with its layer mask, per-layer far distances and visibility
// data, removals from inside the walk, and stored trees that are damaged.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
using namespace RenderLoopTesting;

// Builds one stored cell from a centre and half-size box. Children are indices into the same
// array, and -1 means no child: the damaged-tree test shows that any other negative index is
// rejected.
KDTreeNode Cell(const Vector3f& center, const Vector3f& extent, long child0 = -1, long child1 = -1)
{
	KDTreeNode cell;
	cell.m_Bounds = AABB(center, extent);
	cell.m_Children[0] = child0;
	cell.m_Children[1] = child1;
	return cell;
}

// Root 0 split at x = 0 into cell 1 (x -10..0) and cell 2 (x 0..10); cell 1
// split at y = 0 into cell 3 (y -10..0) and cell 4 (y 0..10).
std::vector<KDTreeNode> SplitTree()
{
	// The order of entries is the index each child refers to, so reordering them breaks the 1, 2
	// and 3, 4 links.
	return {
		Cell(Vector3f(0, 0, 0), Vector3f(10, 10, 10), 1, 2),
		Cell(Vector3f(-5, 0, 0), Vector3f(5, 10, 10), 3, 4),
		Cell(Vector3f(5, 0, 0), Vector3f(5, 10, 10)),
		Cell(Vector3f(-5, -5, 0), Vector3f(5, 5, 10)),
		Cell(Vector3f(-5, 5, 0), Vector3f(5, 5, 10)),
	};
}

// Scans every cell's renderer list in array order and returns the index of the first cell holding
// the node, or -1 when none does.
int CellOf(Vorlan::Scene& scene, RendererNode* node)
{
	const std::vector<KDTreeNode>& tree = scene.GetKDTree();
	for (size_t i = 0; i < tree.size(); i++)
	{
		// The tree comes back as a const reference, while the list is walked with a non-const
		// iterator, hence the casts.
		for (List::iterator it = const_cast<List&>(tree[i].m_Renderers).begin(); it != const_cast<List&>(tree[i].m_Renderers).end(); ++it)
		{
			if (static_cast<ListNode<RendererNode*>&>(*it).GetData() == node)
				return static_cast<int>(i);
		}
	}
	return -1;
}

// Planes of a camera at z = -50 looking down +z with a wide view.
struct Frustum
{
	// The product maps world z = -50 to the view origin. The translate by +50 moves the camera
	// there, and the negative z scale makes +z the forward direction. A box at z = 0 is therefore
	// 50 in front of the viewpoint.
	Frustum(float farPlane = 1000.0F)
	{
		Matrix4x4f projection, view;
		projection.SetPerspective(90.0F, 1.0F, 0.3F, farPlane);
		// Looking down +z: the view turns z around.
		view.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
		Matrix4x4f move;
		move.SetTranslate(Vector3f(0.0F, 0.0F, 50.0F));
		ExtractProjectionPlanes(projection * view * move, planes);
		// Every layer starts at the far plane's own distance, so the per-layer limits cut nothing
		// unless a test overrides one entry.
		for (float& d : distances)
			d = planes[kPlaneFar].m_Distance;
	}
	Plane planes[kPlaneCount];
	// One entry per bit of the 32-bit layer mask passed to Cull.
	float distances[32];
};

// Collects what a cull reports, in report order. The flags line up index by index with the nodes,
// and onReport lets a test act from inside the walk.
struct Reported
{
	std::vector<RendererNode*> nodes;
	std::vector<bool> intermediate;
	std::function<void(RendererNode*)> onReport;
};

// Matches the callback Cull expects; userData is the Reported given to Cull, and the planes and
// their count are ignored.
void Record(void* userData, RendererNode* node, const Plane*, unsigned long, bool intermediate)
{
	Reported& reported = *static_cast<Reported*>(userData);
	reported.nodes.push_back(node);
	reported.intermediate.push_back(intermediate);
	// Runs after the node is recorded, so a node the hook removes is still counted once.
	if (reported.onReport)
		reported.onReport(node);
}

class SceneTests : public SceneTest
{
protected:
	// By default every layer is kept, visibility data is off, and the viewpoint sits where Frustum
	// puts the camera.
	Reported Cull(unsigned long mask = 0xFFFFFFFFUL, bool useVisibility = false, const Vector3f& viewpoint = Vector3f(0, 0, -50))
	{
		Reported reported;
		Frustum frustum;
		m_Scene->Cull(viewpoint, &Record, &reported, frustum.planes, mask, frustum.distances, nullptr, useVisibility);
		return reported;
	}
};

TEST_F(SceneTests, ANewSceneHasOneRootCellAndFilesEveryRendererThere)
{
	ASSERT_EQ(1U, m_Scene->GetKDTree().size());
	BoxRenderer a(Vector3f(-3, 2, 0));
	BoxRenderer b(Vector3f(300, 0, 0));
	a.File(*m_Scene);
	b.File(*m_Scene);
	// With only the root cell, both renderers are filed into cell 0, even b at x = 300.
	EXPECT_EQ(0, CellOf(*m_Scene, a.Node()));
	EXPECT_EQ(0, CellOf(*m_Scene, b.Node()));
	// Each renderer is still tested on its own box: b is outside the view.
	const Reported reported = Cull();
	EXPECT_EQ(std::vector<RendererNode*>({a.Node()}), reported.nodes);
}

// Each case is traced from cell 0. A child is taken only when it fully contains the box, with
// touching boundaries counting as inside. Child 0 is tried before child 1, which is why a
// zero-width box on x = 0 ends in cell 1's child 3.
TEST_F(SceneTests, FindNodeTakesTheDeepestCellContainingTheBox)
{
	m_Scene->SetTree(SplitTree(), {}, {});
	const struct
	{
		const char* what;
		AABB box;
		int cell;
	} cases[] = {
		{"inside cell 3", AABB(Vector3f(-5, -5, 0), Vector3f(1, 1, 1)), 3},
		{"inside cell 4", AABB(Vector3f(-5, 5, 0), Vector3f(1, 1, 1)), 4},
		{"inside cell 2", AABB(Vector3f(5, 5, 0), Vector3f(1, 1, 1)), 2},
		{"straddles x = 0", AABB(Vector3f(0, 5, 0), Vector3f(1, 1, 1)), 0},
		{"straddles y = 0 inside cell 1", AABB(Vector3f(-5, 0, 0), Vector3f(1, 1, 1)), 1},
		{"on the boundary counts as inside", AABB(Vector3f(-1, -5, 0), Vector3f(1, 1, 1)), 3},
		{"a flat box on x = 0 lies in both: child 0", AABB(Vector3f(0, -5, 0), Vector3f(0, 1, 1)), 3},
		{"outside the root still goes to the root", AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.cell, m_Scene->FindNode(c.box, 0));
	}
}

TEST_F(SceneTests, ABoundsChangeRefilesTheNodeExceptDuringACull)
{
	m_Scene->SetTree(SplitTree(), {}, {});
	BoxRenderer box(Vector3f(-5, -5, 0));
	box.File(*m_Scene);
	EXPECT_EQ(3, CellOf(*m_Scene, box.Node()));
	bool refiled = false;
	// Centred on x = 0, the box straddles the root's split, so only the root holds it.
	box.MoveTo(*m_Scene, Vector3f(0, -5, 0), &refiled);   // grows past its cell
	EXPECT_TRUE(refiled);
	EXPECT_EQ(0, CellOf(*m_Scene, box.Node()));
	// Centred at (5, 5, 0), the box now fits in cell 2, so it moves down out of the root.
	box.MoveTo(*m_Scene, Vector3f(5, 5, 0), &refiled);    // shrinks into a child
	EXPECT_EQ(2, CellOf(*m_Scene, box.Node()));

	// During a cull the node keeps its cell but takes its new box.
	Reported reported;
	// Moving the box while the walk runs must not change any cell's list. The test checks that
	// refiled stays false and the cell stays 2, while worldBounds still takes the new centre.
	reported.onReport = [&](RendererNode*) { box.MoveTo(*m_Scene, Vector3f(-5, 5, 0), &refiled); };
	Frustum frustum;
	m_Scene->Cull(Vector3f(0, 0, -50), &Record, &reported, frustum.planes, 0xFFFFFFFFUL, frustum.distances, nullptr, false);
	EXPECT_FALSE(refiled);
	EXPECT_EQ(2, CellOf(*m_Scene, box.Node()));
	EXPECT_EQ(Vector3f(-5, 5, 0), box.Node()->worldBounds.m_Center);
	// The same position given again after the cull still re-files the box, because its cell (2) no
	// longer matches its box, which fits in cell 4.
	box.MoveTo(*m_Scene, Vector3f(-5, 5, 0), &refiled);
	EXPECT_TRUE(refiled);
	EXPECT_EQ(4, CellOf(*m_Scene, box.Node()));
}

TEST_F(SceneTests, TheWalkReportsTheRootThenChild0sSubtreeThenChild1s)
{
	m_Scene->SetTree(SplitTree(), {}, {});
	BoxRenderer inRoot(Vector3f(0, 0, 0));
	BoxRenderer in2(Vector3f(5, 5, 0));
	BoxRenderer in4(Vector3f(-5, 5, 0));
	BoxRenderer in3(Vector3f(-5, -5, 0));
	BoxRenderer in1(Vector3f(-5, 0, 0));
	// Filing order is deliberately mixed: the report order checked below comes from the tree, not
	// from filing.
	for (BoxRenderer* box : {&in2, &in4, &inRoot, &in3, &in1})
		box->File(*m_Scene);
	const Reported reported = Cull();
	// Depth-first, each cell before its children: 0, then 1, 3, 4 under child 0, then 2.
	EXPECT_EQ(std::vector<RendererNode*>({inRoot.Node(), in1.Node(), in3.Node(), in4.Node(), in2.Node()}), reported.nodes);
}

TEST_F(SceneTests, LayersOutsideTheMaskAndBeyondTheirFarDistanceAreNotReported)
{
	BoxRenderer near0(Vector3f(0, 0, 0), 0);      // 50 in front of the viewpoint
	BoxRenderer far0(Vector3f(0, 0, 150), 0);     // 200 in front
	BoxRenderer near5(Vector3f(0, 1, 0), 5);
	BoxRenderer far5(Vector3f(0, 1, 150), 5);
	for (BoxRenderer* box : {&near0, &far0, &near5, &far5})
		box->File(*m_Scene);

	Reported all = Cull();
	EXPECT_EQ(4U, all.nodes.size());
	// Only bit 0 is set, so both layer-5 renderers are dropped regardless of distance.
	Reported layer0 = Cull(1UL << 0);
	EXPECT_EQ(std::vector<RendererNode*>({near0.Node(), far0.Node()}), layer0.nodes);

	// Layer 5 culls 100 in front of the viewpoint, at z = 50 (the far plane
	// faces -z: its distance is the z it stands at).
	Reported reported;
	Frustum frustum;
	// The far plane is 1000 from the viewpoint at z = -50, so it stands at z = 950.
	EXPECT_NEAR(950.0F, frustum.distances[5], 0.5F);
	// With layer 5 limited to z = 50, near5 at z = 0 passes and far5 at z = 150 does not. Layer 0
	// keeps its 950.
	frustum.distances[5] = 50.0F;
	m_Scene->Cull(Vector3f(0, 0, -50), &Record, &reported, frustum.planes, 0xFFFFFFFFUL, frustum.distances, nullptr, false);
	EXPECT_EQ(std::vector<RendererNode*>({near0.Node(), far0.Node(), near5.Node()}), reported.nodes);
}

TEST_F(SceneTests, VisibilityDataAllowsOnlyTheCellsSeenFromTheViewpoint)
{
	// Viewpoint regions: the root (z -100..100, no run) with child 1
	// (z < -25) seeing cell 2 only; child 2 (z >= -25) has an empty run.
	std::vector<KDTreeVisibilityNode> visibility(3);
	// Child 1 spans z -100..-25 and child 2 spans z -25..100. Child 1's run (start 0, length 1)
	// names data entry 0, which is cell 2.
	visibility[0].m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
	visibility[0].m_Children[0] = 1;
	visibility[0].m_Children[1] = 2;
	visibility[1].m_Bounds = AABB(Vector3f(0, 0, -62.5F), Vector3f(100, 100, 37.5F));
	visibility[1].m_VisibleDataIndex = 0;
	visibility[1].m_VisibleDataSize = 1;
	visibility[2].m_Bounds = AABB(Vector3f(0, 0, 37.5F), Vector3f(100, 100, 62.5F));
	m_Scene->SetTree(SplitTree(), visibility, {2});

	BoxRenderer inRoot(Vector3f(0, 0, 0));
	BoxRenderer in2(Vector3f(5, 5, 0));
	BoxRenderer in3(Vector3f(-5, -5, 0));
	for (BoxRenderer* box : {&inRoot, &in2, &in3})
		box->File(*m_Scene);

	const struct
	{
		const char* what;
		bool useVisibility;
		Vector3f viewpoint;
		size_t reported;
	} cases[] = {
		{"visibility off", false, Vector3f(0, 0, -50), 3},
		{"path with data: root renderers and cell 2", true, Vector3f(0, 0, -50), 2},
		{"path whose runs are empty allows everything", true, Vector3f(0, 0, 10), 3},
		{"viewpoint outside the visibility root", true, Vector3f(0, 0, -500), 3},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// From z = -50 the viewpoint falls in child 1: inRoot (in the root cell) and in2 (cell 2)
		// are reported, and in3 in cell 3 is not, giving 2.
		EXPECT_EQ(c.reported, Cull(0xFFFFFFFFUL, c.useVisibility, c.viewpoint).nodes.size());
	}
}

// A callback may take the reported renderer, or the one after it, out of
// the scene (a script deactivating objects as they become visible): the
// walk must neither step onto a freed node nor report a removed one; also
// for a scene that is not the current one.
TEST_F(SceneTests, RenderersRemovedFromInsideTheWalkAreSkippedAndFreedAfterIt)
{
	// A second scene that is not the current one; it is destroyed after the loop.
	Vorlan::Scene* other = static_cast<Vorlan::Scene*>(Object::Produce(ClassID::kScene));
	for (Vorlan::Scene* scene : {m_Scene, other})
	{
		SCOPED_TRACE(scene == m_Scene ? "the current scene" : "another scene");
		BoxRenderer first(Vector3f(0, 0, 0));
		BoxRenderer second(Vector3f(1, 0, 0));
		BoxRenderer third(Vector3f(2, 0, 0));
		for (BoxRenderer* box : {&first, &second, &third})
			box->File(*scene);

		Reported reported;
		// When first is reported, the hook removes it and also second, the renderer the walk would
		// step to next.
		reported.onReport = [&](RendererNode* node) {
			if (node == first.Node())
			{
				first.Unfile();
				second.Unfile();
			}
		};
		Frustum frustum;
		// Saved before the cull so the expectations can compare against it after first and second
		// are gone.
		RendererNode* thirdNode = third.Node();
		scene->Cull(Vector3f(0, 0, -50), &Record, &reported, frustum.planes, 0xFFFFFFFFUL, frustum.distances, nullptr, false);
		// Only first (before its removal) and third are reported; second is skipped.
		ASSERT_EQ(2U, reported.nodes.size());
		EXPECT_EQ(thirdNode, reported.nodes[1]);
		EXPECT_EQ(nullptr, first.Node());
		EXPECT_EQ(nullptr, second.Node());
		Reported again;
		Frustum frustum2;
		// A fresh cull reports only third, showing that both removed renderers are gone from the
		// cells.
		scene->Cull(Vector3f(0, 0, -50), &Record, &again, frustum2.planes, 0xFFFFFFFFUL, frustum2.distances, nullptr, false);
		EXPECT_EQ(std::vector<RendererNode*>({thirdNode}), again.nodes);
	}
	DestroyObject(other);
}

TEST_F(SceneTests, DamagedStoredTreesAreReplacedByOneRootCell)
{
	const struct
	{
		const char* what;
		std::vector<KDTreeNode> tree;
	} cases[] = {
		{"no cells", {}},
		{"child beyond the array", {Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 5)}},
		{"child pointing at its parent", {Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 1), Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0)}},
		{"child pointing at itself", {Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 0)}},
		{"a cell reached twice", {Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 1, 1), Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1))}},
		{"a negative child other than -1", {Cell(Vector3f(0, 0, 0), Vector3f(1, 1, 1), -7)}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Log.Clear();
		m_Scene->SetTree(c.tree, {}, {});
		// Every damaged case ends as a single root cell with no children, plus the log message.
		ASSERT_EQ(1U, m_Scene->GetKDTree().size());
		EXPECT_EQ(-1, m_Scene->GetKDTree()[0].m_Children[0]);
		EXPECT_EQ(-1, m_Scene->GetKDTree()[0].m_Children[1]);
		EXPECT_TRUE(m_Log.Contains("The scene's stored spatial tree is damaged; the damaged part is ignored"));
		BoxRenderer box(Vector3f(0, 0, 0));
		box.File(*m_Scene);
		// The box filed in this pass must still be reported once by the replacement root.
		EXPECT_EQ(1U, Cull().nodes.size());
	}
}

TEST_F(SceneTests, DamagedVisibilityDataIsDroppedAndTheTreeKept)
{
	KDTreeVisibilityNode root;
	root.m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
	// Each case breaks one rule. runTooLong has a run of 3 over one data entry, badChild is its
	// own child, 9 names a cell beyond the 5-cell tree, and -1 is negative.
	KDTreeVisibilityNode runTooLong = root;
	runTooLong.m_VisibleDataSize = 3;
	KDTreeVisibilityNode badChild = root;
	badChild.m_Children[0] = 0;
	const struct
	{
		const char* what;
		KDTreeVisibilityNode cell;
		std::vector<long> data;
	} cases[] = {
		{"run beyond the data", runTooLong, {1}},
		{"child pointing at itself", badChild, {1}},
		{"data naming a cell beyond the tree", root, {9}},
		{"data naming a negative cell", root, {-1}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Log.Clear();
		m_Scene->SetTree(SplitTree(), {c.cell}, c.data);
		// The spatial tree survives and only the visibility tree and its data are emptied.
		EXPECT_EQ(5U, m_Scene->GetKDTree().size());
		EXPECT_TRUE(m_Scene->GetVisibilityKDTree().empty());
		EXPECT_TRUE(m_Scene->GetVisibleData().empty());
		EXPECT_TRUE(m_Log.Contains("The scene's stored spatial tree is damaged; the damaged part is ignored"));
	}
}

TEST_F(SceneTests, TheStoredTreeIsWrittenAndReadBack)
{
	std::vector<KDTreeVisibilityNode> visibility(1);
	visibility[0].m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
	visibility[0].m_VisibleDataSize = 2;
	m_Scene->SetTree(SplitTree(), visibility, {2, 4});
	std::vector<UInt8> bytes = WriteToBytes(*m_Scene);
	// Per array a count; 32 bytes per cell, 40 per visibility cell, 4 per
	// index.
	EXPECT_EQ(4U + 5 * 32 + 4 + 40 + 4 + 2 * 4, bytes.size());
	Vorlan::Scene* copy = static_cast<Vorlan::Scene*>(Object::Produce(ClassID::kScene));
	EXPECT_FALSE(ReadFromBytes<false>(*copy, bytes).failed);
	ASSERT_EQ(5U, copy->GetKDTree().size());
	EXPECT_EQ(3, copy->GetKDTree()[1].m_Children[0]);
	EXPECT_EQ(Vector3f(5, 0, 0), copy->GetKDTree()[2].m_Bounds.m_Center);
	ASSERT_EQ(1U, copy->GetVisibilityKDTree().size());
	EXPECT_EQ(Vector3f(4, 5, 6), copy->GetVisibilityKDTree()[0].m_Bounds.m_Extent);
	// The visibility run and both data indices must survive the round trip unchanged.
	EXPECT_EQ(std::vector<long>({2, 4}), copy->GetVisibleData());
	DestroyObject(copy);
}
}

namespace
{
TEST_F(SceneTests, AMaterialIsFoundInTheSlotsOfFiledRenderersOnly)
{
	Vorlan::Material* used = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	Vorlan::Material* unfiled = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	Vorlan::Material* unused = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	BoxRenderer filed(Vector3f(0, 0, 0));
	filed.materials = {nullptr, used};
	filed.File(*m_Scene);
	BoxRenderer other(Vector3f(0, 0, 0));
	other.materials = {unfiled};
	// Only renderers filed in the scene are searched: other is never filed, so its material is not
	// found.
	EXPECT_TRUE(m_Scene->CheckForMaterialUsed(used));
	EXPECT_FALSE(m_Scene->CheckForMaterialUsed(unfiled));
	EXPECT_FALSE(m_Scene->CheckForMaterialUsed(unused));
	// A null material matches an empty slot.
	EXPECT_TRUE(m_Scene->CheckForMaterialUsed(nullptr));
	for (Vorlan::Material* material : {used, unfiled, unused})
		DestroyObject(material);
}
}
