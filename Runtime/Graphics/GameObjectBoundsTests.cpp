/*
 * Checks the bounds preference of GameObjectBounds with a hook that reports visibility and mesh
 * presence from two globals and answers with fixed boxes. SetUp installs the interface's own
 * do-nothing answers, and each test may swap in the reporting hook. TearDown puts back whatever
 * was installed before, so other tests keep their hooks.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/GameObjectBounds.h"
#include "Runtime/Math/MathTestHelpers.h"

using namespace GameObjectTesting;

namespace
{
// The renderer and mesh state the hooks report.
bool gVisible = false;
// Distinct centres and extents show which source a result came from.
const AABB kRendererLocal(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
const AABB kRendererWorld(Vector3f(10, 20, 30), Vector3f(2, 2, 2));
const AABB kMeshLocal(Vector3f(0, 1, 0), Vector3f(1, 2, 3));
bool gHasMesh = false;

class TestBounds : public GameObjectBoundsInterface
{
public:
	bool IsRendererVisible(Vorlan::Component&) override { return gVisible; }
	void GetRendererLocalAABB(Vorlan::Component&, AABB& out) override { out = kRendererLocal; }
	void GetRendererWorldAABB(Vorlan::Component&, AABB& out) override { out = kRendererWorld; }
	bool GetMeshFilterLocalAABB(Vorlan::Component&, AABB& out) override
	{
		if (gHasMesh)
			out = kMeshLocal;
		return gHasMesh;
	}
};

class GameObjectBoundsTest : public GameObjectFixture
{
protected:
	// Starts with the interface's own do-nothing answers (not the
	// subsystems' hooks); puts back what was installed.
	void SetUp() override
	{
		GameObjectFixture::SetUp();
		// Install returns the service it replaces; the fixture keeps it for TearDown.
		m_Previous = Service<GameObjectBoundsInterface>::Install(&m_NoHooks);
	}
	void TearDown() override
	{
		Service<GameObjectBoundsInterface>::Install(m_Previous);
		GameObjectFixture::TearDown();
	}

	// A game object with a transform, a mesh filter and a mesh renderer.
	Vorlan::GameObject& MakeRenderedObject()
	{
		Vorlan::GameObject& go = MakeGameObject("rendered", true);
		Transform& t = TransformOf(go);
		t.SetLocalPosition(Vector3f(5, 0, 0));
		// An offset, a rotation and a non-uniform scale make the world mesh box differ from the
		// local one, so a box left untransformed would fail the check.
		t.SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f::yAxis, 0.5f));
		t.SetLocalScale(Vector3f(2, 1, 1));
		go.AddComponent(static_cast<Vorlan::Component*>(Object::Produce(ClassID::kMeshFilter)));
		m_Renderer = static_cast<Vorlan::Component*>(Object::Produce(ClassID::kMeshRenderer));
		go.AddComponent(m_Renderer);
		return go;
	}

	static void ExpectBox(const AABB& actual, const AABB& expected)
	{
		ExpectNear(actual.m_Center, expected.m_Center, 1e-4f);
		ExpectNear(actual.m_Extent, expected.m_Extent, 1e-4f);
	}

	Vorlan::Component* m_Renderer = nullptr;
	TestBounds m_Bounds;
	GameObjectBoundsInterface m_NoHooks;
	GameObjectBoundsInterface* m_Previous = nullptr;
};

TEST_F(GameObjectBoundsTest, WithoutRendererOrMeshThereIsNoBox)
{
	// The do-nothing hooks: nothing counts as a renderer or a mesh.
	Vorlan::GameObject& go = MakeRenderedObject();
	// Filled with 7s, so the check proves the zero box was written rather than left alone.
	AABB box(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
	EXPECT_FALSE(HasAABB(*m_Renderer));
	EXPECT_FALSE(CalculateLocalAABB(go, &box));
	ExpectBox(box, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
	box = AABB(Vector3f(7, 7, 7), Vector3f(7, 7, 7));
	EXPECT_FALSE(CalculateWorldAABB(go, &box));
	ExpectBox(box, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
	ExpectBox(CalculateWorldAABB(go), AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));

	// Hooks that report no visible renderer and no mesh give the same.
	Service<GameObjectBoundsInterface>::Install(&m_Bounds);
	gVisible = false;
	gHasMesh = false;
	EXPECT_FALSE(CalculateLocalAABB(go, &box));
	EXPECT_FALSE(CalculateWorldAABB(go, &box));
	Vorlan::GameObject& bare = MakeGameObject("bare", true);
	// An object with neither renderer nor mesh filter also gives no box.
	EXPECT_FALSE(CalculateWorldAABB(bare, &box));
}

TEST_F(GameObjectBoundsTest, ACountedRendererWinsOverTheMesh)
{
	Service<GameObjectBoundsInterface>::Install(&m_Bounds);
	Vorlan::GameObject& go = MakeRenderedObject();
	Matrix4x4f matrix;
	// The expected world mesh box is built the way CalculateWorldAABB builds it, from the
	// transform's matrix and type.
	const TransformType type = TransformOf(go).CalculateTransformMatrix(matrix);
	AABB meshWorld;
	TransformAABB(kMeshLocal, matrix, type, meshWorld);

	struct Case
	{
		bool active;
		bool visible;
		bool hasMesh;
		bool found;
		AABB local;
		AABB world;
	};
	const AABB none(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
	// Active and visible gives the renderer boxes; otherwise the mesh boxes win; with no mesh
	// either, the result is false with zero boxes.
	const Case cases[] = {
		{true, true, true, true, kRendererLocal, kRendererWorld},
		{true, false, true, true, kMeshLocal, meshWorld},
		{false, true, true, true, kMeshLocal, meshWorld},   // an inactive renderer does not count
		{true, false, false, false, none, none},
	};
	for (const Case& c : cases)
	{
		// The trace prints the three flags, for example 101 for active, invisible, with mesh.
		SCOPED_TRACE(testing::Message() << c.active << c.visible << c.hasMesh);
		if (c.active)
			go.Activate();
		else
			go.Deactivate(Vorlan::kNormalDeactivate);
		gVisible = c.visible;
		gHasMesh = c.hasMesh;
		// HasAABB needs both an active object and the visible flag.
		EXPECT_EQ(HasAABB(*m_Renderer), c.active && c.visible);
		AABB box;
		EXPECT_EQ(CalculateLocalAABB(go, &box), c.found);
		ExpectBox(box, c.local);
		EXPECT_EQ(CalculateWorldAABB(go, &box), c.found);
		ExpectBox(box, c.world);
	}
	// The mesh box in world space is the transformed mesh box: its centre is
	// the transformed centre.
	ExpectNear(meshWorld.m_Center, TransformOf(go).TransformPoint(kMeshLocal.m_Center), 1e-4f);
}
}
