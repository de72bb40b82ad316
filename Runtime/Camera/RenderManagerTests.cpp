/*
 * Tests camera ordering, list changes made from callbacks during a render, clearing and viewport
 * calls, camera renderables, scene shader values and cubemap refusal. Each test builds cameras
 * with MakeCamera, runs RenderCameras, then compares the events recorded through HookedRendering
 * and the GL calls the fixture records. The onCull and onDraw hooks let a test act from inside a
 * camera's cull or draw. That is how the enable, disable and destroy paths taken mid-render are
 * reached.
 */
#include <gtest/gtest.h>

#include <functional>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
typedef std::vector<std::string> Strings;

// The recording stand-in, with a hook that runs when a camera draws.
class HookedRendering : public RecordingRendering
{
public:
	void RenderRetained(Camera& camera, Shader* shader, const std::string& tag) override
	{
		// The base records the draw first, so anything the hook causes appears after that event.
		RecordingRendering::RenderRetained(camera, shader, tag);
		if (onDraw)
			onDraw(camera);
	}
	void Cull(Camera& camera, const Vector3f& position, const Matrix4x4f& worldToClip, UInt32 mask, const float* distances, bool visibility) override
	{
		// Also records first, so a hook's effects follow the cull event.
		RecordingRendering::Cull(camera, position, worldToClip, mask, distances, visibility);
		if (onCull)
			onCull(camera);
	}
	Vorlan::Material* GetRenderSettingsSkyboxMaterial() override { return skybox; }
	bool SkyboxCoversBackground(Vorlan::Material&, Shader*, const std::string&) override { return skyboxCovers; }
	void RenderSkybox(Vorlan::Material&, bool clearBuffers, Shader*, const std::string&) override
	{
		// Records whether the skybox was asked to clear, which the clear-mode table checks.
		events.push_back(clearBuffers ? "skybox clearing" : "skybox");
	}

	std::function<void(Camera&)> onDraw;
	std::function<void(Camera&)> onCull;
	Vorlan::Material* skybox = nullptr;
	bool skyboxCovers = true;
};

class RenderManagerTest : public RecordedCameraTest
{
protected:
	Strings Events() const { return m_Rendering.events; }

	HookedRendering m_Rendering;
	// Declared after m_Rendering, so it is constructed after it and destroyed before it; the
	// installed pointer never outlives the object.
	ScopedTestHook<CameraRenderingInterface> m_InstallRendering{&m_Rendering};
};

TEST_F(RenderManagerTest, CamerasRenderInAscendingDepthEqualDepthsInTheOrderTheyCame)
{
	// Worked order: B (-1), then C and D at the default depth in the order made, then A (1).
	MakeCamera("A").SetDepth(1.0F);
	MakeCamera("B").SetDepth(-1.0F);
	MakeCamera("C");
	MakeCamera("D");
	// A new depth re-lists a camera, which flushes its culler.
	EXPECT_EQ((Strings{"flush A", "flush B"}), Events());
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull B", "draw B", "cull C", "draw C", "cull D", "draw D", "cull A", "draw A"}), Events());
	// The current camera stays on the last camera visited.
	EXPECT_EQ("A", m_Manager->GetCurrentCamera()->GetName());
}

TEST_F(RenderManagerTest, ACameraWhoseDepthChangesMovesToItsNewPlace)
{
	MakeCamera("A");
	Camera& b = MakeCamera("B");
	MakeCamera("C");
	// Re-lists B; at depth 5 it moves behind A and C.
	b.SetDepth(5.0F);
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull A", "draw A", "cull C", "draw C", "cull B", "draw B"}), Events());
}

TEST_F(RenderManagerTest, DisabledAndEmptyCamerasAreNeitherCulledNorRendered)
{
	MakeCamera("Disabled").SetEnabled(false);
	// RenderCameras filters only on enabled. These three still reach DoCull but record neither a
	// cull nor a draw.
	MakeCamera("Outside").SetNormalizedViewportRect(Rectf(1.5F, 0.0F, 1.0F, 1.0F));
	Camera& inverted = MakeCamera("Inverted");
	inverted.SetNear(10.0F);
	inverted.SetFar(5.0F);
	Camera& nearZero = MakeCamera("NearZero");
	nearZero.SetNear(0.0F);
	MakeCamera("Shown");
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull Shown", "draw Shown"}), Events());
	// Only Shown clears, so exactly one glClear.
	EXPECT_EQ(1u, CallsStartingWith("glClear(").size());
}

TEST_F(RenderManagerTest, ACameraDisabledWhileCullingIsCulledButNotRendered)
{
	MakeCamera("A");
	MakeCamera("B");
	// RenderCameras re-reads GetEnabled after DoCull, so A is culled but not drawn, and B still
	// renders.
	m_Rendering.onCull = [](Camera& camera) {
		if (camera.GetName() == "A")
			camera.SetEnabled(false);
	};
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull A", "flush A", "cull B", "draw B"}), Events());
}

TEST_F(RenderManagerTest, ACameraEnabledDuringTheRenderIsRenderedFromTheNextFrame)
{
	MakeCamera("A");
	Camera& late = MakeCamera("Late");
	late.SetEnabled(false);
	EXPECT_EQ((Strings{"flush Late"}), Events());
	m_Rendering.events.clear();
	// The enable happens while rendering, so the add is queued and replayed after the last camera.
	// Late renders only from the next call.
	m_Rendering.onDraw = [&late](Camera& camera) {
		if (camera.GetName() == "A")
			late.SetEnabled(true);
	};
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull A", "draw A"}), Events());
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull A", "draw A", "cull Late", "draw Late"}), Events());
}

TEST_F(RenderManagerTest, ACameraDestroyedByAnotherCamerasRenderIsSkipped)
{
	MakeCamera("A");
	Camera& doomed = MakeCamera("Doomed");
	Vorlan::GameObject* doomedObject = doomed.GetGameObjectPtr();
	m_Rendering.onDraw = [&](Camera& camera) {
		if (camera.GetName() == "A" && doomedObject != nullptr)
		{
			DestroyObject(doomedObject);
			// Dropped from the fixture's list, which no longer holds the destroyed object.
			m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), doomedObject));
			doomedObject = nullptr;
		}
	};
	m_Manager->RenderCameras();
	// Doomed's slot reads null and is skipped; the queued removal then erases it, leaving one
	// camera.
	EXPECT_EQ((Strings{"cull A", "draw A", "flush Doomed"}), Events());
	EXPECT_EQ(1u, m_Manager->GetOnscreenCameras().size());
}

// A script may destroy the camera from its own render callbacks: the
// render stops there and the next camera renders.
TEST_F(RenderManagerTest, ACameraDestroyedWhileItRendersStopsThere)
{
	Camera& doomed = MakeCamera("Doomed");
	MakeCamera("Next").SetDepth(1.0F);
	Vorlan::GameObject* doomedObject = doomed.GetGameObjectPtr();
	m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), doomedObject));
	m_Rendering.onDraw = [&](Camera& camera) {
		if (camera.GetName() == "Doomed")
			DestroyObject(doomedObject);
	};
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	// Next renders after the destroyed camera and, as the last visited, becomes current.
	EXPECT_EQ((Strings{"cull Doomed", "draw Doomed", "flush Doomed", "cull Next", "draw Next"}), Events());
	EXPECT_EQ("Next", m_Manager->GetCurrentCamera()->GetName());
	EXPECT_EQ(1u, m_Manager->GetOnscreenCameras().size());
}

TEST_F(RenderManagerTest, ACameraWithATargetTextureRendersOnlyWhenAScriptAsks)
{
	Camera& offScreen = MakeCamera("OffScreen");
	RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
	// Setting a target moves the camera to the off-screen list, which RenderCameras never walks.
	offScreen.SetTargetTexture(texture);
	MakeCamera("OnScreen");
	EXPECT_EQ(1u, m_Manager->GetOnscreenCameras().size());
	EXPECT_EQ(1u, m_Manager->GetOffscreenCameras().size());
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"cull OnScreen", "draw OnScreen"}), Events());

	m_Rendering.events.clear();
	// StandaloneRender is the only path by which the off-screen camera is drawn here.
	offScreen.StandaloneRender(0, nullptr, std::string());
	EXPECT_EQ((Strings{"cull OffScreen", "draw OffScreen"}), Events());
	// Back on screen once the target is gone.
	offScreen.SetTargetTexture(nullptr);
	EXPECT_EQ(2u, m_Manager->GetOnscreenCameras().size());
	DestroyObject(texture);
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstOneCurrent)
{
	Camera& first = MakeCamera("First");
	Camera& second = MakeCamera("Second");
	m_Manager->SetCurrentCamera(&second);
	// Removing the current camera makes the front on-screen camera current; once the list is empty
	// the current camera becomes null.
	second.SetEnabled(false);
	EXPECT_EQ(&first, m_Manager->GetCurrentCamera());
	first.SetEnabled(false);
	EXPECT_EQ(nullptr, m_Manager->GetCurrentCamera());
}

TEST_F(RenderManagerTest, TheCullingMaskAndLayerDistancesReachTheCuller)
{
	Camera& camera = MakeCamera("Camera");
	camera.SetCullingMask(0x5);
	camera.SetFar(100.0F);
	float distances[32] = {};
	distances[3] = 40.0F;
	camera.SetLayerCullDistances(distances);
	m_Manager->RenderCameras();
	EXPECT_EQ(0x5U, m_Rendering.cullingMask);
	// Worked value: layer 3 reaches the culler as 40 minus the far plane of 100, that is -60; a
	// zero entry stays zero.
	EXPECT_FLOAT_EQ(-60.0F, m_Rendering.layerDistances[3]);
	EXPECT_FLOAT_EQ(0.0F, m_Rendering.layerDistances[4]);
}

TEST_F(RenderManagerTest, EachClearModeClearsWhatItSays)
{
	Vorlan::Material* skybox = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	const struct
	{
		const char* name;
		int mode;
		bool withSkybox;
		Strings clears;
		Strings events;
		// Defaults to true; only the last case sets it false.
		bool skyboxCovers = true;
	} cases[] = {
		{"solid colour", Camera::kClearSolidColor, true, {"glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)"}, {"cull Camera", "draw Camera"}},
		{"depth only", Camera::kClearDepthOnly, true, {"glClear(GL_DEPTH_BUFFER_BIT)"}, {"cull Camera", "draw Camera"}},
		{"nothing", Camera::kClearNothing, true, {}, {"cull Camera", "draw Camera"}},
		// Without any skybox material the background colour clears.
		{"skybox without material", Camera::kClearSkybox, false, {"glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)"}, {"cull Camera", "draw Camera"}},
		// This device clears depth before the skybox and lets it draw the
		// colour.
		{"skybox", Camera::kClearSkybox, true, {"glClear(GL_DEPTH_BUFFER_BIT)"}, {"cull Camera", "skybox", "draw Camera"}},
		// A skybox that cannot cover the background: the colour clears too.
		{"skybox drawing nothing here", Camera::kClearSkybox, true, {"glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)"},
			{"cull Camera", "skybox", "draw Camera"}, false},
	};
	// Changes global caps, so they are reset to a default-constructed GraphicsCaps at the end for
	// later tests.
	gGraphicsCaps.InitGLES();
	Camera& camera = MakeCamera("Camera");
	camera.SetBackgroundColor(ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F));
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		camera.SetClearFlags(c.mode);
		m_Rendering.skybox = c.withSkybox ? skybox : nullptr;
		m_Rendering.skyboxCovers = c.skyboxCovers;
		m_Rendering.events.clear();
		m_GL.Clear();
		m_Manager->RenderCameras();
		EXPECT_EQ(c.clears, CallsStartingWith("glClear("));
		EXPECT_EQ(c.events, Events());
		// A clear colour is expected only when some glClear happens, and it is the background
		// colour set above.
		const Strings colours = c.clears.empty() ? Strings{} : Strings{"glClearColor(0.25, 0.5, 0.75, 1)"};
		EXPECT_EQ(colours, CallsStartingWith("glClearColor("));
	}
	gGraphicsCaps = GraphicsCaps();
	DestroyObject(skybox);
}

TEST_F(RenderManagerTest, ACameraClearsAndDrawsOnlyInsideItsViewport)
{
	Camera& camera = MakeCamera("Camera");
	camera.SetClearFlags(Camera::kClearSolidColor);
	camera.SetNormalizedViewportRect(Rectf(0.25F, 0.5F, 0.5F, 0.5F));
	m_Manager->RenderCameras();
	// Worked: normalized (0.25, 0.5, 0.5, 0.5) gives (80, 240, 160, 240), which implies a 320 by
	// 480 window.
	EXPECT_EQ((Strings{"glViewport(80, 240, 160, 240)"}), CallsStartingWith("glViewport("));
	EXPECT_EQ((Strings{"glScissor(80, 240, 160, 240)"}), CallsStartingWith("glScissor("));
	EXPECT_EQ((Strings{"glEnable(GL_SCISSOR_TEST)"}), CallsStartingWith("glEnable(GL_SCISSOR"));
	EXPECT_EQ((Strings{"glDisable(GL_SCISSOR_TEST)"}), CallsStartingWith("glDisable(GL_SCISSOR"));
	const int* current = m_Manager->GetCurrentViewport();
	EXPECT_EQ((std::vector<int>{80, 240, 160, 240}), std::vector<int>(current, current + 4));
}

TEST_F(RenderManagerTest, ALandscapeCameraLiesTurnedOnThePortraitSurface)
{
	GetScreenManager().SetResolution(480, 320, true, 0);
	EXPECT_FLOAT_EQ(480.0F, m_Manager->GetWindowRect().width);
	Camera& camera = MakeCamera("Camera");
	camera.SetClearFlags(Camera::kClearSolidColor);
	// The left half of the landscape window.
	camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
	// Half of the 480-wide window is 240 wide and 320 high, so the aspect is 240/320 = 0.75.
	EXPECT_FLOAT_EQ(240.0F / 320.0F, camera.GetAspect());
	m_Manager->RenderCameras();
	// On the portrait surface the landscape left half becomes a rectangle 320 wide and 240 high,
	// starting at y 240.
	EXPECT_EQ((Strings{"glViewport(0, 240, 320, 240)"}), CallsStartingWith("glViewport("));
	EXPECT_EQ((Strings{"glScissor(0, 240, 320, 240)"}), CallsStartingWith("glScissor("));
	// The projection is turned a quarter onto the surface.
	EXPECT_EQ((Strings{"glRotatef(-90, 0, 0, 1)"}), CallsStartingWith("glRotatef("));
}

class RecordingLayer : public CameraRenderable
{
public:
	RecordingLayer(const std::string& name, Strings& events) : m_Name(name), m_Events(events) {}
	// Records its pre and post calls into the shared event list.
	void PreRender(Shader*, const std::string&) override { m_Events.push_back("pre " + m_Name); }
	void PostRender(Shader*, const std::string&) override { m_Events.push_back("post " + m_Name); }

private:
	std::string m_Name;
	Strings& m_Events;
};

class RecordingRenderable : public Renderable
{
public:
	RecordingRenderable(const std::string& name, Strings& events) : m_Name(name), m_Events(events) {}
	void RenderRenderable(int, Shader*, const std::string&) override {}
	// Records only its PreCull; RenderRenderable draws nothing.
	void PreCull() override { m_Events.push_back("precull " + m_Name); }

private:
	std::string m_Name;
	Strings& m_Events;
};

TEST_F(RenderManagerTest, RenderablesAndLayersAreCalledInTheirOrder)
{
	Camera& camera = MakeCamera("Camera");
	RecordingLayer first("first", m_Rendering.events);
	RecordingLayer second("second", m_Rendering.events);
	camera.AddRenderable(&first);
	camera.AddRenderable(&second);
	RecordingRenderable halos("3000", m_Rendering.events);
	RecordingRenderable projectorA("2501a", m_Rendering.events);
	RecordingRenderable projectorB("2501b", m_Rendering.events);
	RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
	renderLoop.AddCameraRenderable(&halos, 3000);
	renderLoop.AddCameraRenderable(&projectorA, 2501);
	renderLoop.AddCameraRenderable(&projectorB, 2501);
	m_Manager->RenderCameras();
	// Preculls go by queue, with equal keys in the order added. Layers' pre calls run in reverse
	// add order and post calls in add order.
	EXPECT_EQ((Strings{"precull 2501a", "precull 2501b", "precull 3000", "cull Camera", "pre second", "pre first", "draw Camera", "post first",
				  "post second"}),
		Events());

	renderLoop.RemoveCameraRenderable(&projectorA);
	camera.RemoveRenderable(&second);
	m_Rendering.events.clear();
	m_Manager->RenderCameras();
	EXPECT_EQ((Strings{"precull 2501b", "precull 3000", "cull Camera", "pre first", "draw Camera", "post first"}), Events());
	// Removed before the locals go out of scope, so the render loop keeps no pointers to them.
	renderLoop.RemoveCameraRenderable(&projectorB);
	renderLoop.RemoveCameraRenderable(&halos);
}

TEST_F(RenderManagerTest, AScriptRenderWithAReplacementShaderUsesItsTag)
{
	Camera& camera = MakeCamera("Camera");
	Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	camera.StandaloneRender(0, shader, "RenderType");
	// A null shader in the later call makes the camera's own replacement and tag apply.
	camera.SetReplacementShader(shader, "Opaque");
	camera.StandaloneRender(0, nullptr, std::string());
	EXPECT_EQ((Strings{"cull Camera", "draw Camera RenderType", "cull Camera", "draw Camera Opaque"}), Events());
	DestroyObject(shader);
}

// The camera's values land in the shader library's scene sheet (a sheet of
// the test's own here).
class SceneSheetTest : public RenderManagerTest
{
protected:
	void SetUp() override
	{
		RenderManagerTest::SetUp();
		m_Previous = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		// Installs the test's sheet; TearDown restores the previous pointer so later tests see the
		// original.
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}
	void TearDown() override
	{
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_Previous);
		RenderManagerTest::TearDown();
	}
	Vector4f SceneVector(const char* name) const { return m_Scene.GetVector(DuvaveViz::FastPropertyName(name)); }
	const Matrix4x4f* SceneMatrix(const char* name) const { return m_Scene.FindMatrix(DuvaveViz::FastPropertyName(name)); }

	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_Previous = nullptr;
};

TEST_F(SceneSheetTest, EachCameraSetsItsGlobalShaderValues)
{
	Camera& camera = MakeCamera("Camera", Vector3f(1.0F, 2.0F, 3.0F));
	camera.SetNear(0.5F);
	camera.SetFar(200.0F);
	m_Manager->RenderCameras();
	EXPECT_EQ(Vector4f(1.0F, 0.5F, 200.0F, 1.0F / 200.0F), SceneVector("_ProjectionParams"));
	// Worked: q = far/near = 400, so _ZBufferParams is (-399, 400, -1.995, 2).
	const float q = 200.0F / 0.5F;
	EXPECT_EQ(Vector4f(1.0F - q, q, (1.0F - q) / 200.0F, q / 200.0F), SceneVector("_ZBufferParams"));
	for (const char* name : {"_Time", "_SinTime", "_CosTime", "_PiTime"})
		EXPECT_TRUE(m_Scene.HasProperty(DuvaveViz::FastPropertyName(name))) << name;
	// Rotation only: no translation in the camera matrices.
	for (const char* name : {"_WorldToCamera", "_CameraToWorld", "_Reflection"})
	{
		const Matrix4x4f* matrix = SceneMatrix(name);
		ASSERT_NE(nullptr, matrix) << name;
		EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), matrix->GetPosition()) << name;
	}
	// Camera to world is turned upside down.
	EXPECT_FLOAT_EQ(-1.0F, SceneMatrix("_CameraToWorld")->Get(1, 1));
}

// A render texture bound as a global texture property: the scene sheet's
// environment takes it and loses any placement matrix it had.
TEST_F(SceneSheetTest, ARenderTextureBoundGloballyClearsTheEnvironmentsMatrix)
{
	RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
	const DuvaveViz::FastPropertyName name("_GrabTexture");
	m_Scene.SetTextureScale(name, 2.0F, 3.0F);
	// Precondition: the scale makes the environment non-identity before the bind.
	ASSERT_FALSE(m_Scene.GetTexEnv(name)->identityMatrix);
	texture->SetGlobalProperty(name);
	const DuvaveViz::TexEnv* env = m_Scene.GetTexEnv(name);
	EXPECT_EQ(texture->GetInstanceID(), env->textureInstanceID);
	EXPECT_TRUE(env->identityMatrix);
	DestroyObject(texture);
}

TEST_F(RenderManagerTest, RenderingIntoACubeMapIsRefusedOnThisDevice)
{
	gGraphicsCaps.InitGLES();
	Camera& camera = MakeCamera("Camera");
	Cubemap* cubemap = static_cast<Cubemap*>(Object::Produce(ClassID::kCubemap));
	RenderTexture* flat = static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
	RenderTexture* cube = static_cast<RenderTexture*>(Object::Produce(ClassID::kRenderTexture));
	cube->SetIsPowerOfTwo(true);
	cube->SetIsCubemap(true);
	const struct
	{
		const char* name;
		std::function<bool()> render;
		const char* message;
	} cases[] = {
		{"no cubemap", [&] { return camera.StandaloneRenderToCubemap(static_cast<Cubemap*>(nullptr), 63); }, "Cubemap is null"},
		{"a cubemap", [&] { return camera.StandaloneRenderToCubemap(cubemap, 63); }, nullptr},
		{"a flat render texture", [&] { return camera.StandaloneRenderToCubemap(flat, 63); }, "Render texture must be a cubemap"},
		{"a cube render texture", [&] { return camera.StandaloneRenderToCubemap(cube, 63); }, nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		EXPECT_FALSE(c.render());
		EXPECT_EQ(c.message != nullptr ? Strings{c.message} : Strings{}, m_Log.Messages());
	}
	// No case reaches a cull or a draw.
	EXPECT_EQ(Strings{}, Events());
	gGraphicsCaps = GraphicsCaps();
	DestroyObject(cubemap);
	DestroyObject(flat);
	DestroyObject(cube);
}
}
