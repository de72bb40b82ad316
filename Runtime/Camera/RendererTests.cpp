// The renderer component: the rule that keeps it in the scene exactly while
// it is enabled, visible and active, the update list through which changes
// reach the scene, bounds changed while a cull walks the scene, renderers
// destroyed without being deactivated, materials and the lightmap index.
#include <gtest/gtest.h>

#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
using namespace RenderLoopTesting;

class RendererTest : public SceneTest
{
protected:
	void TearDown() override
	{
		for (Vorlan::GameObject* go : m_GameObjects)
			DestroyObject(go);
		m_GameObjects.clear();
		Renderer::UpdateAllRenderers();
		SceneTest::TearDown();
	}

	// A renderer (the stand-in mesh renderer: an empty box at its origin)
	// on a new active game object at the position.
	Renderer& MakeRenderer(const Vector3f& position = Vector3f(0, 0, 0))
	{
		Vorlan::GameObject& go = *CreateGameObject("renderer", "Transform", "MeshRenderer", nullptr);
		m_GameObjects.push_back(&go);
		TransformOf(go).SetPosition(position);
		return *static_cast<Renderer*>(go.QueryComponentImplementation(ClassID::kRenderer));
	}

	static Transform& TransformOf(Vorlan::GameObject& go) { return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform)); }

	std::vector<Vorlan::GameObject*> m_GameObjects;
};

TEST_F(RendererTest, ANewRendererHasOneEmptyMaterialSlotAndNoLightmap)
{
	Renderer& renderer = MakeRenderer();
	EXPECT_EQ(1, renderer.GetMaterialCount());
	EXPECT_EQ(0, renderer.GetMaterial(0).GetInstanceID());
	EXPECT_TRUE(renderer.GetEnabled());
	EXPECT_TRUE(renderer.GetVisible());
	EXPECT_EQ(-1, renderer.GetLightmapIndexInt());
	EXPECT_FALSE(renderer.IsVisibleInScene());
	renderer.SetMaterialCount(0);
	EXPECT_EQ(0, renderer.GetMaterialCount());
}

TEST_F(RendererTest, LightmapIndicesOutsideTheByteAreReported)
{
	Renderer& renderer = MakeRenderer();
	const struct
	{
		int set;
		int read;
		bool reported;
	} cases[] = {{-1, -1, false}, {0, 0, false}, {254, 254, false}, {255, -1, true}, {300, -1, true}, {-2, -1, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.set);
		m_Log.Clear();
		renderer.SetLightmapIndexInt(c.set);
		EXPECT_EQ(c.read, renderer.GetLightmapIndexInt());
		EXPECT_EQ(c.reported, m_Log.Contains("Lightmap index must be less than 256"));
	}
}

TEST_F(RendererTest, ARendererIsInTheSceneExactlyWhileEnabledVisibleAndActive)
{
	Renderer& renderer = MakeRenderer();
	EXPECT_TRUE(renderer.IsListed());
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	Renderer::UpdateAllRenderers();
	EXPECT_NE(nullptr, renderer.GetSceneNode());
	EXPECT_FALSE(renderer.IsListed());

	renderer.SetEnabled(false);
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	EXPECT_FALSE(renderer.IsListed());
	renderer.SetEnabled(true);
	EXPECT_TRUE(renderer.IsListed());
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	Renderer::UpdateAllRenderers();
	EXPECT_NE(nullptr, renderer.GetSceneNode());

	renderer.SetVisible(false);
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	renderer.SetEnabled(true);
	Renderer::UpdateAllRenderers();
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	renderer.SetVisible(true);
	Renderer::UpdateAllRenderers();
	EXPECT_NE(nullptr, renderer.GetSceneNode());

	renderer.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(nullptr, renderer.GetSceneNode());
	EXPECT_FALSE(renderer.IsListed());
}

TEST_F(RendererTest, ALayerChangeOfARendererOutOfTheSceneIsTakenWhenItIsFiledAgain)
{
	Renderer& renderer = MakeRenderer();
	Renderer::UpdateAllRenderers();
	renderer.GetGameObjectPtr()->SetLayer(3);
	EXPECT_EQ(3, renderer.GetSceneNode()->layer);
	renderer.SetEnabled(false);
	renderer.GetGameObjectPtr()->SetLayer(7);
	EXPECT_TRUE(renderer.IsLayerDirty());
	renderer.SetEnabled(true);
	Renderer::UpdateAllRenderers();
	EXPECT_EQ(7, renderer.GetSceneNode()->layer);
	EXPECT_FALSE(renderer.IsLayerDirty());
}

// A renderer moved while a cull walks the scene stays in its old cell; the
// update that follows must re-file it. If an update pass runs during the
// cull too (a camera rendered from a script), its refused re-filing must
// leave the change pending instead of dropping it.
TEST_F(RendererTest, ABoundsChangeRefusedDuringACullStaysPendingUntilItIsApplied)
{
	KDTreeNode root;
	root.m_Bounds = AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
	root.m_Children[0] = 1;
	KDTreeNode left;
	left.m_Bounds = AABB(Vector3f(-50, 0, 0), Vector3f(50, 100, 100));
	m_Scene->SetTree({root, left}, {}, {});

	Renderer& renderer = MakeRenderer(Vector3f(-20, 0, 0));
	Renderer::UpdateAllRenderers();
	ASSERT_EQ(1, m_Scene->FindNode(renderer.GetSceneNode()->worldBounds, 0));
	Transform& transform = TransformOf(*renderer.GetGameObjectPtr());

	struct Walk
	{
		Transform* transform;
		bool moved = false;
	} walk {&transform};
	Plane planes[kPlaneCount];
	Matrix4x4f projection, view;
	projection.SetPerspective(90.0F, 1.0F, 0.3F, 1000.0F);
	view.SetTranslate(Vector3f(0, 0, -200));
	ExtractProjectionPlanes(projection * view, planes);
	float distances[32];
	for (float& d : distances)
		d = planes[kPlaneFar].m_Distance;
	auto callback = [](void* userData, RendererNode*, const Plane*, unsigned long, bool) {
		Walk& w = *static_cast<Walk*>(userData);
		if (w.moved)
			return;
		w.moved = true;
		w.transform->SetPosition(Vector3f(20, 0, 0));   // out of cell 1
		Renderer::UpdateAllRenderers();                  // refused again
	};
	m_Scene->Cull(Vector3f(0, 0, 200), callback, &walk, planes, 0xFFFFFFFFUL, distances, nullptr, false);
	ASSERT_TRUE(walk.moved);
	EXPECT_TRUE(renderer.IsBoundsDirty());
	EXPECT_TRUE(renderer.IsListed());

	Renderer::UpdateAllRenderers();
	EXPECT_FALSE(renderer.IsBoundsDirty());
	EXPECT_FALSE(renderer.IsListed());
	// Now in the cell its box fits: the root.
	int cell = -1;
	const std::vector<KDTreeNode>& tree = m_Scene->GetKDTree();
	for (size_t i = 0; i < tree.size(); i++)
	{
		for (List::iterator it = const_cast<List&>(tree[i].m_Renderers).begin(); it != const_cast<List&>(tree[i].m_Renderers).end(); ++it)
		{
			if (static_cast<ListNode<RendererNode*>&>(*it).GetData() == renderer.GetSceneNode())
				cell = static_cast<int>(i);
		}
	}
	EXPECT_EQ(0, cell);
}

// Destroyed without being deactivated first: its node must not stay filed
// (a later cull would call into the freed renderer).
TEST_F(RendererTest, ARendererDestroyedWithoutDeactivationLeavesTheScene)
{
	Renderer& destroyed = MakeRenderer(Vector3f(0, 0, 0));
	Renderer& kept = MakeRenderer(Vector3f(1, 0, 0));
	Renderer::UpdateAllRenderers();
	ASSERT_NE(nullptr, destroyed.GetSceneNode());
	DestroyObject(&destroyed);

	int filed = 0;
	for (const KDTreeNode& cell : m_Scene->GetKDTree())
	{
		for (List::iterator it = const_cast<List&>(cell.m_Renderers).begin(); it != const_cast<List&>(cell.m_Renderers).end(); ++it)
		{
			EXPECT_EQ(&kept, static_cast<ListNode<RendererNode*>&>(*it).GetData()->renderer);
			filed++;
		}
	}
	EXPECT_EQ(1, filed);
}

TEST_F(RendererTest, TheStoredFieldsAndTheMaterialsLeftOutUnderTheBindingOption)
{
	Renderer& renderer = MakeRenderer();
	renderer.SetMaterialCount(2);
	renderer.SetLightmapIndexInt(3);
	const std::vector<UInt8> full = WriteToBytes(renderer);
	const std::vector<UInt8> noMaterials = WriteToBytes(renderer, kAnimationBindingTypeTree);
	// The materials: a count and two references (a 4-byte file ID and an
	// 8-byte path ID each).
	EXPECT_EQ(full.size() - noMaterials.size(), 4U + 2 * 12U);

	Renderer& copy = MakeRenderer();
	std::vector<UInt8> bytes = noMaterials;
	copy.SetMaterialCount(3);
	EXPECT_FALSE(ReadFromBytes<false>(copy, bytes, kAnimationBindingTypeTree).failed);
	EXPECT_EQ(3, copy.GetMaterialCount());
	EXPECT_EQ(3, copy.GetLightmapIndexInt());
}
}
