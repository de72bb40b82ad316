#include <gtest/gtest.h>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// One step of a filter chain as a filter saw it.
struct Step
{
	std::string filter;
	RenderTexture* source;
	RenderTexture* destination;
	int sourceDepth; // -1 for none
};

class RecordingFilter : public ImageFilter
{
public:
	RecordingFilter(const std::string& name, int sortIndex, std::vector<Step>& steps) : m_Name(name), m_SortIndex(sortIndex), m_Steps(steps) {}
	void RenderImageFilter(RenderTexture* source, RenderTexture* destination) override
	{
		m_Steps.push_back(Step{m_Name, source, destination, source != nullptr ? source->GetDepthFormat() : -1});
	}
	int GetImageFilterSortIndex() override { return m_SortIndex; }
	const std::string& GetName() const { return m_Name; }

private:
	std::string m_Name;
	int m_SortIndex;
	std::vector<Step>& m_Steps;
};

std::vector<std::string> Names(const std::vector<ImageFilter*>& filters)
{
	std::vector<std::string> names;
	for (ImageFilter* filter : filters)
		names.push_back(filter == &GetCameraCopyFilter() ? "copy" : static_cast<RecordingFilter*>(filter)->GetName());
	return names;
}

TEST(ImageFiltersOrderTest, FiltersSortByIndexEqualIndicesInTheOrderTheyCame)
{
	std::vector<Step> steps;
	RecordingFilter a("a5", 5, steps), b("b1", 1, steps), c("c5", 5, steps), d("d3", 3, steps);
	ImageFilters filters;
	for (ImageFilter* filter : {static_cast<ImageFilter*>(&a), static_cast<ImageFilter*>(&b), static_cast<ImageFilter*>(&c), static_cast<ImageFilter*>(&d)})
		filters.AddImageFilter(filter);
	filters.AddImageFilter(&GetCameraCopyFilter());
	EXPECT_EQ((std::vector<std::string>{"b1", "d3", "a5", "c5", "copy"}), Names(filters.GetFilters()));
	filters.RemoveImageFilter(&a);
	filters.RemoveImageFilter(&a);
	EXPECT_EQ((std::vector<std::string>{"b1", "d3", "c5", "copy"}), Names(filters.GetFilters()));
}

// Cameras over a device that reports render textures, so that the chain
// runs (the device still makes no render target: every camera keeps drawing
// to the screen).
class ImageFiltersTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		RenderBufferManager::Cleanup();
		gGraphicsCaps.InitGLES();
		gGraphicsCaps.hasRenderTextures = true;
		gGraphicsCaps.hasRenderToTexture = true;
	}

	void TearDown() override
	{
		for (RecordingFilter* filter : m_Filters)
			delete filter;
		RecordedCameraTest::TearDown();
		RenderBufferManager::Cleanup();
		ImageFilters::SetRender2TextureRequired(false);
		gGraphicsCaps = GraphicsCaps();
	}

	RecordingFilter& AddFilter(Camera& camera, const std::string& name, int sortIndex = 0)
	{
		m_Filters.push_back(new RecordingFilter(name, sortIndex, m_Steps));
		TestHook<RenderLoopInterface>::Get().AddImageFilter(camera, m_Filters.back());
		return *m_Filters.back();
	}

	std::vector<RecordingFilter*> m_Filters;
	std::vector<Step> m_Steps;
	RecordingRendering m_Rendering;
	ScopedTestHook<CameraRenderingInterface> m_InstallRendering{&m_Rendering};
};

TEST_F(ImageFiltersTest, TheBuffersAlternateAndTheLastFilterWritesTheTarget)
{
	const struct
	{
		int filters;
		// Per step: the source ("A", "B") and the destination ("A", "B" or
		// "target"), and the depth format of the source.
		std::vector<std::string> steps;
	} cases[] = {
		{1, {"A>target depth 2"}},
		{2, {"B>A depth 2", "A>target depth 0"}},
		{3, {"A>B depth 2", "B>A depth 0", "A>target depth 2"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.filters);
		Camera& camera = MakeCamera("Camera" + std::to_string(c.filters));
		for (int i = 0; i < c.filters; ++i)
			AddFilter(camera, "f" + std::to_string(i));
		m_Steps.clear();
		m_Manager->RenderCameras();
		ASSERT_EQ(static_cast<size_t>(c.filters), m_Steps.size());
		// The scene went into what step 0 reads.
		RenderTexture* a = m_Steps[0].source;
		std::vector<std::string> seen;
		auto name = [&](RenderTexture* rt) { return rt == nullptr ? std::string("target") : rt == a ? std::string(c.filters == 2 ? "B" : "A") : std::string(c.filters == 2 ? "A" : "B"); };
		for (const Step& step : m_Steps)
			seen.push_back(name(step.source) + ">" + name(step.destination) + " depth " + std::to_string(step.sourceDepth));
		EXPECT_EQ(c.steps, seen);
		// Both buffers went back to the pool at the end of the camera.
		EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
		DestroyObject(camera.GetGameObjectPtr());
		m_GameObjects.clear();
	}
}

TEST_F(ImageFiltersTest, TheCopyFilterStandsInWhileTheSceneIsNeededInATexture)
{
	Camera& camera = MakeCamera("Camera");
	ImageFilters::SetRender2TextureRequired(true);
	m_Manager->RenderCameras();
	EXPECT_EQ((std::vector<std::string>{"copy"}), Names(camera.GetImageFilters().GetFilters()));

	ImageFilters::SetRender2TextureRequired(false);
	m_Manager->RenderCameras();
	EXPECT_TRUE(camera.GetImageFilters().GetFilters().empty());

	// A filter added after it keeps it: it sorts last.
	ImageFilters::SetRender2TextureRequired(true);
	m_Manager->RenderCameras();
	AddFilter(camera, "script");
	ImageFilters::SetRender2TextureRequired(false);
	m_Manager->RenderCameras();
	EXPECT_EQ((std::vector<std::string>{"script", "copy"}), Names(camera.GetImageFilters().GetFilters()));

	// The copy filter keeps the material it made (applied last) for the whole
	// run, by instance ID only; it goes with the test, so that the program
	// leaves nothing behind at its end (the filter makes it again when
	// needed).
	Vorlan::Material* copy = nullptr;
	Shader* shader = nullptr;
	int subshader = 0;
	int pass = 0;
	Vorlan::Material::GetCurrentState(copy, shader, subshader, pass);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(13, copy->GetHideFlags());
	DestroyObject(copy);
	DestroyObject(shader);
}

TEST_F(ImageFiltersTest, ARenderWithAReplacementShaderRunsNoFilter)
{
	Camera& camera = MakeCamera("Camera");
	AddFilter(camera, "f");
	Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	camera.StandaloneRender(0, shader, "Tag");
	EXPECT_TRUE(m_Steps.empty());
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	DestroyObject(shader);
}

// The render state a script render restores sets the last camera up again,
// with its filter buffers: they are held until that camera renders again, and
// go back to the pool when the camera goes.
TEST_F(ImageFiltersTest, BuffersHeldByADestroyedCameraGoBackToThePool)
{
	Camera& main = MakeCamera("Main");
	AddFilter(main, "f");
	Camera& other = MakeCamera("Other");
	other.SetEnabled(false);
	m_Manager->RenderCameras();
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	other.StandaloneRender(0, nullptr, std::string());
	EXPECT_EQ(1, RenderBufferManager::GetTakenCount());

	DestroyObject(main.GetGameObjectPtr());
	m_GameObjects.erase(m_GameObjects.begin());
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(1, RenderBufferManager::GetFreeCount());
}

// At shutdown the pool destroys its buffers: a camera still holding some
// is told first and forgets them.
TEST_F(ImageFiltersTest, CleanupClearsTheBuffersTheCamerasHold)
{
	Camera& main = MakeCamera("Main");
	AddFilter(main, "f");
	Camera& other = MakeCamera("Other");
	other.SetEnabled(false);
	m_Manager->RenderCameras();
	other.StandaloneRender(0, nullptr, std::string());
	RenderTexture* held = main.GetImageFilters().CalcSourceTexture(0, nullptr);
	ASSERT_TRUE(held != nullptr);
	const int heldID = held->GetInstanceID();

	RenderBufferManager::Cleanup();
	EXPECT_EQ(nullptr, Object::IDToPointer(heldID));
	EXPECT_EQ(nullptr, main.GetImageFilters().CalcSourceTexture(0, nullptr));
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	// The camera goes on rendering with new buffers.
	m_Steps.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ(1u, m_Steps.size());
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
}

// This device reports no render textures: a camera with filters, or with
// the scene needed in a texture, draws straight to the screen frame after
// frame without taking buffers, running filters or logging anything.
TEST_F(ImageFiltersTest, OnThisDeviceTheChainStaysOffWithoutAWord)
{
	gGraphicsCaps.InitGLES();
	Camera& camera = MakeCamera("Camera");
	AddFilter(camera, "f");
	ImageFilters::SetRender2TextureRequired(true);
	for (int frame = 0; frame < 10; ++frame)
	{
		RenderBufferManager::GarbageCollect();
		m_Manager->RenderCameras();
	}
	EXPECT_TRUE(m_Steps.empty());
	EXPECT_EQ(0, RenderBufferManager::GetTakenCount());
	EXPECT_EQ(0, RenderBufferManager::GetFreeCount());
	EXPECT_EQ(nullptr, camera.GetCurrentTargetTexture());
	EXPECT_EQ(0u, m_Log.Count());
	EXPECT_EQ(10u, CallsStartingWith("glClear(").size());
}
}
