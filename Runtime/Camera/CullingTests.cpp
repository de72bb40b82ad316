// Culling through the cameras: each renderer is told once that it became
// visible and once that it became invisible, whichever cameras see it;
// layer cull distances, culling masks, disabled cameras, refused recursive
// culls, and the one-frame renderers of the scene and of cameras.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraRenderData.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Shaders/Material.h"

namespace
{
using namespace RenderLoopTesting;

// Cameras over a recording device, with a scene of the test's own.
class CullingTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		m_Scene = static_cast<Vorlan::Scene*>(Object::Produce(ClassID::kScene));
		GetManagerContext().m_Managers[ManagerContext::kScene] = m_Scene;
	}

	void TearDown() override
	{
		RecordedCameraTest::TearDown();
		m_Boxes.clear();
		DestroyObject(m_Scene);
		GetManagerContext().m_Managers[ManagerContext::kScene] = nullptr;
	}

	BoxRenderer& AddBox(const Vector3f& position, int layer = 0)
	{
		m_Boxes.push_back(std::make_unique<BoxRenderer>(position, layer));
		m_Boxes.back()->File(*m_Scene);
		return *m_Boxes.back();
	}

	static void RenderFrame()
	{
		RenderLoopInterface& loop = TestHook<RenderLoopInterface>::Get();
		loop.RenderCameras();
		loop.ClearIntermediateRenderers();
	}

	Vorlan::Scene* m_Scene = nullptr;
	std::vector<std::unique_ptr<BoxRenderer>> m_Boxes;
};

TEST_F(CullingTest, EachRendererBecomesVisibleAndInvisibleOnceWhateverCamerasSeeIt)
{
	// Both cameras look down +z; "side" stands 10 to the right. At 50 in
	// front each sees about 19 to either side. "front" culls layer 8 at 20.
	Camera& front = MakeCamera("front", Vector3f(0, 0, 0));
	Camera& side = MakeCamera("side", Vector3f(10, 0, 0));
	float distances[32] = {};
	distances[8] = 20.0F;
	front.SetLayerCullDistances(distances);

	struct Case
	{
		const char* what;
		Vector3f position;
		int layer;
		bool seen;
	};
	const Case cases[] = {
		{"front only", Vector3f(-15, 0, 50), 0, true},
		{"both", Vector3f(5, 0, 50), 0, true},
		{"side only", Vector3f(25, 0, 50), 0, true},
		{"layer 8 beyond front's 20, side sees it", Vector3f(0, 0, 30), 8, true},
		{"layer 8 within front's 20", Vector3f(0, 0, 10), 8, true},
		{"layer 8 beyond 20, outside side's view", Vector3f(-15, 0, 50), 8, false},
		{"behind both", Vector3f(0, 0, -10), 0, false},
	};
	for (const Case& c : cases)
		AddBox(c.position, c.layer);

	for (int frame = 0; frame < 2; frame++)
	{
		RenderFrame();
		for (size_t i = 0; i < std::size(cases); i++)
		{
			SCOPED_TRACE(cases[i].what);
			EXPECT_EQ(cases[i].seen ? 1 : 0, m_Boxes[i]->visible);
			EXPECT_EQ(0, m_Boxes[i]->invisible);
			EXPECT_EQ(cases[i].seen, m_Boxes[i]->IsVisibleInScene());
		}
	}

	// Disabling "side" releases at once what only it saw.
	side.SetEnabled(false);
	const int invisibleAfterSideOff[] = {0, 0, 1, 1, 0, 0, 0};
	for (size_t i = 0; i < std::size(cases); i++)
	{
		SCOPED_TRACE(cases[i].what);
		EXPECT_EQ(invisibleAfterSideOff[i], m_Boxes[i]->invisible);
	}

	// A culling mask of 0 finds nothing: what "front" held goes invisible.
	front.SetCullingMask(0);
	RenderFrame();
	for (size_t i = 0; i < std::size(cases); i++)
	{
		SCOPED_TRACE(cases[i].what);
		EXPECT_EQ(cases[i].seen ? 1 : 0, m_Boxes[i]->invisible);
		EXPECT_FALSE(m_Boxes[i]->IsVisibleInScene());
	}

	// Seen again: a new visible callback.
	front.SetCullingMask(0xFFFFFFFFU);
	RenderFrame();
	EXPECT_EQ(2, m_Boxes[0]->visible);
	EXPECT_EQ(0, Vorlan::Culler::GetLockCount());
}

TEST_F(CullingTest, ARendererRemovedFromTheSceneIsToldAtOnceAndItsSlotFreedSilently)
{
	MakeCamera("front");
	BoxRenderer& box = AddBox(Vector3f(0, 0, 10));
	RenderFrame();
	ASSERT_EQ(1, box.visible);
	box.Unfile();
	EXPECT_EQ(1, box.invisible);
	RenderFrame();
	EXPECT_EQ(1, box.invisible);
	EXPECT_EQ(1, box.visible);
}

TEST_F(CullingTest, ACullStartedFromItsOwnCallbackIsRefusedAndTheLockRestored)
{
	Camera& camera = MakeCamera("front");
	BoxRenderer& box = AddBox(Vector3f(0, 0, 10));
	int lockInside = -1;
	box.onVisible = [&](BoxRenderer&) {
		const float distances[32] = {};
		lockInside = Vorlan::Culler::GetLockCount();
		TestHook<CameraRenderingInterface>::Get().Cull(camera, Vector3f(0, 0, 0), camera.GetWorldToClipMatrix(), 0xFFFFFFFFU, distances, false);
		EXPECT_EQ(lockInside, Vorlan::Culler::GetLockCount());
	};
	RenderFrame();
	EXPECT_TRUE(m_Log.Contains("Recursive culling with the same camera is not possible"));
	EXPECT_EQ(1, box.visible);
	EXPECT_EQ(0, Vorlan::Culler::GetLockCount());
	// Outside rendering a flush is not reported.
	m_Log.Clear();
	Vorlan::Culler::FlushAll();
	EXPECT_FALSE(m_Log.Contains("Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?"));
	EXPECT_EQ(1, box.invisible);
}

// A script run from the cull (a renderer becoming visible) destroys the
// camera that culls: its culler finishes the cull before it goes.
TEST_F(CullingTest, ACameraDestroyedFromItsOwnCullFinishesIt)
{
	Camera& camera = MakeCamera("doomed");
	Vorlan::GameObject* go = camera.GetGameObjectPtr();
	BoxRenderer& first = AddBox(Vector3f(0, 0, 10));
	BoxRenderer& second = AddBox(Vector3f(1, 0, 10));
	first.onVisible = [&](BoxRenderer&) {
		m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), go));
		DestroyObject(go);
	};
	RenderFrame();
	EXPECT_EQ(1, second.visible);
	// The destroyed camera's slots are released when the frame has ended.
	EXPECT_EQ(1, first.invisible);
	EXPECT_EQ(1, second.invisible);
	EXPECT_EQ(0, Vorlan::Culler::GetLockCount());
}

TEST_F(CullingTest, FlushingWhileACameraRendersIsReportedButDone)
{
	MakeCamera("front");
	BoxRenderer& box = AddBox(Vector3f(0, 0, 10));
	RenderFrame();
	box.onVisible = nullptr;
	Vorlan::Culler::SetLocked(true);
	Vorlan::Culler::FlushAll();
	Vorlan::Culler::SetLocked(false);
	EXPECT_TRUE(m_Log.Contains("Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?"));
	EXPECT_EQ(1, box.invisible);
}

// Destroying a material that a filed renderer still uses makes every camera
// let go of what it culled (its renderers become invisible, and the next
// cull finds them again); a material no filed renderer uses changes nothing.
TEST_F(CullingTest, DestroyingAMaterialInUseFlushesEveryCuller)
{
	MakeCamera("front");
	MakeCamera("side", Vector3f(10, 0, 0));
	BoxRenderer& box = AddBox(Vector3f(5, 0, 20));
	BoxRenderer& other = AddBox(Vector3f(-5, 0, 20));
	Vorlan::Material* used = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	Vorlan::Material* unused = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	box.materials = {used};
	RenderFrame();
	ASSERT_EQ(1, box.visible);
	ASSERT_EQ(1, other.visible);

	DestroyObject(unused);
	EXPECT_EQ(0, box.invisible);
	DestroyObject(used);
	EXPECT_EQ(1, box.invisible);
	EXPECT_EQ(1, other.invisible);
	RenderFrame();
	EXPECT_EQ(2, box.visible);
	EXPECT_EQ(2, other.visible);
	EXPECT_EQ(0u, m_Log.Count());
}

// A script destroys a material in use while its camera culls (a renderer
// becoming visible): the flush is reported and done once the cull has
// finished, not while the cull still counts on the slots it holds.
TEST_F(CullingTest, AMaterialDestroyedFromACullFlushesWhenTheCullHasFinished)
{
	MakeCamera("front");
	BoxRenderer& held = AddBox(Vector3f(0, 0, 10));
	BoxRenderer& arriving = AddBox(Vector3f(0, 0, -10));
	Vorlan::Material* material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	held.materials = {material};
	arriving.onVisible = [&](BoxRenderer&) {
		if (material == nullptr)
			return;
		DestroyObject(material);
		material = nullptr;
		// The slot held since the last frame stays until the cull is over.
		EXPECT_EQ(0, held.invisible);
	};
	RenderFrame();
	ASSERT_EQ(1, held.visible);
	ASSERT_EQ(0, arriving.visible);

	arriving.MoveTo(*m_Scene, Vector3f(1, 0, 10));
	RenderFrame();
	EXPECT_TRUE(m_Log.Contains("Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?"));
	EXPECT_EQ(1, arriving.visible);
	EXPECT_EQ(1, held.invisible);
	EXPECT_EQ(1, arriving.invisible);
	EXPECT_EQ(0, Vorlan::Culler::GetLockCount());

	m_Log.Clear();
	RenderFrame();
	EXPECT_EQ(2, held.visible);
	EXPECT_EQ(2, arriving.visible);
	EXPECT_EQ(0u, m_Log.Count());
}

// One-frame renderers: the scene's are seen by every camera of the frame,
// a camera's only by it; all are deleted by the end of the frame, also
// those of a camera that did not render (they would otherwise pile up for
// as long as the camera stays off).
TEST_F(CullingTest, OneFrameRenderersAreDrawnForTheirCamerasAndNeverPileUp)
{
	Camera& front = MakeCamera("front");
	Camera& off = MakeCamera("off");
	off.SetEnabled(false);
	Matrix4x4f placed;
	placed.SetTranslate(Vector3f(0, 0, 10));

	for (int frame = 0; frame < 3; frame++)
	{
		AddIntermediateRenderer(new IntermediateRenderer(placed, nullptr, nullptr, 0, true, true, 0), nullptr);
		AddIntermediateRenderer(new IntermediateRenderer(placed, nullptr, nullptr, 0, true, true, 0), &front);
		AddIntermediateRenderer(new IntermediateRenderer(placed, nullptr, nullptr, 0, true, true, 0), &off);
		EXPECT_EQ(1U, m_Scene->GetIntermediateRenderers().size());
		EXPECT_EQ(1U, GetCameraRenderData(off).intermediateRenderers.size());
		// Each camera finds the scene's and its own.
		const float distances[32] = {};
		CameraRenderingInterface& rendering = TestHook<CameraRenderingInterface>::Get();
		rendering.Cull(front, Vector3f(0, 0, 0), front.GetWorldToClipMatrix(), 0xFFFFFFFFU, distances, false);
		EXPECT_EQ(2U, GetCameraRenderData(front).visibleSlots.size());
		rendering.Cull(off, Vector3f(0, 0, 0), off.GetWorldToClipMatrix(), 0xFFFFFFFFU, distances, false);
		EXPECT_EQ(2U, GetCameraRenderData(off).visibleSlots.size());
		// A camera drops its own when it has rendered.
		TestHook<RenderLoopInterface>::Get().RenderCameras();
		EXPECT_TRUE(GetCameraRenderData(front).intermediateRenderers.empty());
		EXPECT_EQ(1U, GetCameraRenderData(off).intermediateRenderers.size());
		TestHook<RenderLoopInterface>::Get().ClearIntermediateRenderers();
		EXPECT_TRUE(m_Scene->GetIntermediateRenderers().empty());
		EXPECT_TRUE(GetCameraRenderData(off).intermediateRenderers.empty());
	}
}
}
