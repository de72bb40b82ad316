// The retained render queue: the sort of opaque and transparent pass
// records, the pass each light mode gives, first-pass state with several
// pixel lights, camera renderables between the queues, and the ambient and
// fog values that reach the device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
using namespace RenderLoopTesting;

TEST(RenderQueueSort, OpaqueRecordsGroupByStateAndOthersDrawBackToFront)
{
	InitializeObjectModelForTests();
	Vorlan::Material* a = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	Vorlan::Material* b = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	Vorlan::Material* low = a->GetInstanceID() < b->GetInstanceID() ? a : b;
	Vorlan::Material* high = low == a ? b : a;
	const float nan = std::numeric_limits<float>::quiet_NaN();

	RetainedRenderQueue queue;
	// Objects: material, queue, material index, depth (smaller is farther).
	queue.EditHotData() = {
		{high, 2000, 0, -1.0F},    // 0
		{low, 2000, 0, -100.0F},   // 1
		{low, 2000, 1, -5.0F},     // 2
		{low, 3000, 0, -1.0F},     // 3: near transparent
		{low, 3000, 0, -100.0F},   // 4: far transparent
		{low, 3000, 0, nan},       // 5: broken position
		{low, 3000, 0, -50.0F},    // 6
		{high, 1000, 0, -1.0F},    // 7: background
		{high, 2500, 0, -3.0F},    // 8: still opaque
		{high, 2501, 0, -3.0F},    // 9: beyond opaque: by depth
		{low, 2501, 0, -4.0F},     // 10
	};
	const unsigned kFirst = 1U << 24;
	std::vector<RenderPassData> passes = {
		{0, 0 | kFirst}, {0, 1}, {1, 0 | kFirst}, {1, 1}, {2, 0 | kFirst}, {3, 0 | kFirst}, {4, 0 | kFirst}, {5, 0 | kFirst},
		{6, 0 | kFirst}, {7, 0 | kFirst}, {8, 0 | kFirst}, {9, 0 | kFirst}, {10, 0 | kFirst},
	};
	// Shuffled so that the input order does not decide.
	std::reverse(passes.begin(), passes.end());
	std::swap(passes[2], passes[7]);
	queue.SortRenderPassData(passes);

	std::vector<std::pair<unsigned, unsigned>> order;
	for (const RenderPassData& pass : passes)
		order.push_back({pass.objectIndex, pass.data & 0xFF});
	const std::vector<std::pair<unsigned, unsigned>> expected = {
		{7, 0},
		// Opaque: first passes before later ones, then by material index,
		// then by material; the depth does not count.
		{1, 0}, {0, 0}, {2, 0}, {1, 1}, {0, 1},
		{8, 0},
		// 2501: the farther first.
		{10, 0}, {9, 0},
		// Transparent: back to front, the NaN after every number.
		{4, 0}, {6, 0}, {3, 0}, {5, 0},
	};
	EXPECT_EQ(expected, order);
	// Every pair is ordered one way only.
	for (const RenderPassData& x : passes)
		for (const RenderPassData& y : passes)
			EXPECT_FALSE(queue.RenderObjectSorter(x, y) && queue.RenderObjectSorter(y, x));
	DestroyObject(a);
	DestroyObject(b);
}

TEST(RenderQueueSort, AnOrthographicCameraSortsByViewDepthAPerspectiveOneByDistance)
{
	RetainedRenderQueue queue;
	Matrix4x4f view;
	view.SetTranslate(Vector3f(0, 0, -10));
	queue.SetView(Vector3f(0, 0, 10), view);
	RendererNode node;
	node.worldBounds = AABB(Vector3f(3, 4, 10), Vector3f(1, 1, 1));
	SceneSlot slot;
	slot.node = &node;
	float sortDepth = 0.0F;
	float viewDepth = 0.0F;
	queue.EvaluateObjectDepth(&slot, sortDepth, viewDepth);
	EXPECT_FLOAT_EQ(0.0F, viewDepth);
	EXPECT_FLOAT_EQ(-25.0F, sortDepth);
	queue.SetOrthographic(true);
	queue.EvaluateObjectDepth(&slot, sortDepth, viewDepth);
	EXPECT_FLOAT_EQ(0.0F, sortDepth);
}

// A camera over a recording device, a scene, render settings and quality
// settings of the test's own, and materials over passes built in code.
class RenderQueueTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		gGraphicsCaps.InitGLES();
		m_TestScene.Install();
		m_Settings = m_TestScene.settings;
		m_Quality = static_cast<QualitySettings*>(m_TestScene.InstallManager(ManagerContext::kQualitySettings, ClassID::kQualitySettings));
		m_Camera = &MakeCamera("camera");
	}

	void TearDown() override
	{
		m_Boxes.clear();
		for (Vorlan::GameObject* go : m_Lights)
			DestroyObject(go);
		m_Lights.clear();
		RecordedCameraTest::TearDown();
		m_TestScene.Remove();
		Light::ResetCurrentKeyword();
		gGraphicsCaps = GraphicsCaps();
	}

	BoxRenderer& AddBox(const Vector3f& position, std::vector<PPtr<Vorlan::Material>> materials)
	{
		m_Boxes.push_back(std::make_unique<BoxRenderer>(position));
		m_Boxes.back()->materials = materials;
		m_Boxes.back()->File(*Vorlan::GetScene());
		return *m_Boxes.back();
	}

	Light& AddLight(int type, int renderMode = 0)
	{
		Vorlan::GameObject& go = *CreateGameObject("light", "Transform", "Light", nullptr);
		m_Lights.push_back(&go);
		Light& light = *static_cast<Light*>(go.QueryComponentImplementation(ClassID::kLight));
		light.SetType(type);
		light.SetRenderMode(renderMode);
		return light;
	}

	CodeMaterials m_Materials;
	ScopedService<RendererMaterialInterface> m_InstallMaterials {&m_Materials};
	TestScene m_TestScene;
	DuvaveViz::GlobalPropertySheet& m_SceneSheet = m_TestScene.sheet;
	RenderSettings* m_Settings = nullptr;
	QualitySettings* m_Quality = nullptr;
	Camera* m_Camera = nullptr;
	std::vector<std::unique_ptr<BoxRenderer>> m_Boxes;
	std::vector<Vorlan::GameObject*> m_Lights;
};

TEST_F(RenderQueueTest, EachLightModeDrawsWhenTheObjectsLightsAllowIt)
{
	const char* const modes[] = {"Vertex", "VertexOrNone", "VertexOnly", "PixelOnly", "Pixel", "VertexOrPixel", "VertexAndPixel", "PixelOrNone",
		"None", "Always", "ShadowCaster", "ShadowCollector"};
	std::vector<DuvaveViz::Pass*> passes;
	for (const char* mode : modes)
		passes.push_back(CodeMaterials::MakePass(mode));
	DuvaveViz::IntShader* shader = m_Materials.MakeShader(passes);
	Vorlan::Material* material = m_Materials.MakeMaterial(shader);
	BoxRenderer& box = AddBox(Vector3f(0, 0, 10), {material});
	m_Quality->SetPixelLightCount(1);

	const struct
	{
		const char* what;
		int pixelLights;   // always-pixel lights
		int vertexLights;  // always-vertex lights
		std::vector<int> drawn;
	} cases[] = {
		{"no lights", 0, 0, {1, 7, 8, 9}},
		{"vertex lights only", 0, 1, {0, 1, 2, 5, 9}},
		{"pixel lights only", 1, 0, {3, 4, 5, 7, 9}},
		{"both", 1, 1, {0, 4, 5, 6, 9}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		for (int i = 0; i < c.pixelLights; i++)
			AddLight(kLightDirectional, 1);
		for (int i = 0; i < c.vertexLights; i++)
			AddLight(kLightDirectional, 2);
		m_Materials.applied.clear();
		box.draws.clear();
		TestHook<RenderLoopInterface>::Get().RenderCameras();
		std::vector<int> drawn;
		for (int applied : m_Materials.applied)
			drawn.push_back(applied - material->GetInstanceID() * 100);
		EXPECT_EQ(c.drawn, drawn);
		EXPECT_EQ(c.drawn.size(), box.draws.size());
		for (Vorlan::GameObject* go : m_Lights)
			DestroyObject(go);
		m_Lights.clear();
	}
}

// Each pixel light of a pixel-lit pass is drawn as its own pass; only the
// first may draw with first-pass state (opaque blending, depth writes), or
// the second light would replace the first instead of adding to it.
TEST_F(RenderQueueTest, OnlyTheFirstPixelLightOfAFirstPassDrawsWithFirstPassState)
{
	DuvaveViz::IntShader* shader = m_Materials.MakeShader({CodeMaterials::MakePass("Pixel"), CodeMaterials::MakePass("Pixel")});
	Vorlan::Material* material = m_Materials.MakeMaterial(shader);
	AddBox(Vector3f(0, 0, 10), {material});
	m_Quality->SetPixelLightCount(2);
	AddLight(kLightDirectional, 1);
	AddLight(kLightDirectional, 1);
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	// Two passes, two lights each.
	EXPECT_EQ((std::vector<bool> {true, false, false, false}), m_Materials.firstPass);
}

TEST_F(RenderQueueTest, ObjectsWithTwoMaterialsAndCameraRenderablesDrawInQueueOrder)
{
	struct Renderable : public ::Renderable
	{
		explicit Renderable(std::vector<std::string>& log, const char* name) : m_Log(log), m_Name(name) {}
		void RenderRenderable(int queue, Shader*, const std::string&) override { m_Log.push_back(m_Name + " " + std::to_string(queue)); }
		void PreCull() override {}
		std::vector<std::string>& m_Log;
		std::string m_Name;
	};
	std::vector<std::string> log;
	Renderable middle(log, "renderable");
	Renderable last(log, "last");
	m_Manager->AddCameraRenderable(&middle, 2501);
	m_Manager->AddCameraRenderable(&last, 5000);

	DuvaveViz::IntShader* shader = m_Materials.MakeShader({CodeMaterials::MakePass()});
	Vorlan::Material* opaque = m_Materials.MakeMaterial(shader, 2000);
	Vorlan::Material* transparent = m_Materials.MakeMaterial(shader, 3000);
	BoxRenderer& box = AddBox(Vector3f(0, 0, 10), {transparent, opaque});
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ((std::vector<int> {1, 0}), box.draws);
	EXPECT_EQ((std::vector<std::string> {"renderable 2501", "last 5000"}), log);

	// Without any pass every renderable still draws.
	log.clear();
	box.Unfile();
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ((std::vector<std::string> {"renderable 2501", "last 5000"}), log);
	m_Manager->RemoveCameraRenderable(&middle);
	m_Manager->RemoveCameraRenderable(&last);
}

// The scene's ambient light and fog reach the device: the ambient through
// the light model, the fog through a pass whose fog reads the scene's fog
// properties.
TEST_F(RenderQueueTest, AmbientAndFogValuesReachTheDevice)
{
	DuvaveViz::Pass* pass = CodeMaterials::MakePass("Always");
	pass->lighting = true;
	pass->fogMode = -1;
	pass->fogModeValue.SetVar("_FogMode");
	pass->fogColor.SetVar("_FogColor");
	pass->fogDensity.SetVar("_FogDensity");
	pass->fogStart.SetVar("_FogStart");
	pass->fogEnd.SetVar("_FogEnd");
	DuvaveViz::IntShader* shader = m_Materials.MakeShader({pass});
	AddBox(Vector3f(0, 0, 10), {m_Materials.MakeMaterial(shader)});

	const struct
	{
		const char* what;
		ColorRGBAf ambient;
		bool fog;
		ColorRGBAf fogColor;
		float density;
		std::vector<std::string> ambientCalls;
		std::vector<std::string> fogCalls;
	} cases[] = {
		{"defaults, no fog", ColorRGBAf(0.2F, 0.2F, 0.2F, 1), false, ColorRGBAf(0.5F, 0.5F, 0.5F, 1), 0.01F,
			{"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, {0.1, 0.1, 0.1, 0.5})"}, {}},
		{"fog on", ColorRGBAf(0.4F, 0.2F, 0.0F, 1), true, ColorRGBAf(1, 0, 0, 1), 0.05F,
			{"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, {0.2, 0.1, 0, 0.5})"},
			{"glFogx(GL_FOG_MODE, GL_EXP2)", "glFogf(GL_FOG_START, 0)", "glFogf(GL_FOG_END, 1000)", "glFogf(GL_FOG_DENSITY, 0.05)",
				"glFogfv(GL_FOG_COLOR, {1, 0, 0, 1})"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Settings->SetAmbientLight(c.ambient);
		m_Settings->SetUseFog(c.fog);
		m_Settings->SetFogColor(c.fogColor);
		m_Settings->SetFogDensity(c.density);
		GetGfxDevice().InvalidateState();
		m_GL.Clear();
		TestHook<RenderLoopInterface>::Get().RenderCameras();
		EXPECT_EQ(c.ambientCalls, CallsStartingWith("glLightModelfv(GL_LIGHT_MODEL_AMBIENT"));
		EXPECT_EQ(c.fogCalls, CallsStartingWith("glFog"));
		const float sceneAmbient[4] = {c.ambient.r, c.ambient.g, c.ambient.b, c.ambient.a};
		const Vector4f& published = m_SceneSheet.GetVector(DuvaveViz::FastPropertyName("_SceneAmbient"));
		EXPECT_FLOAT_EQ(sceneAmbient[0], published.x);
		EXPECT_FLOAT_EQ(c.fog ? 3.0F : 0.0F, m_SceneSheet.GetFloat(DuvaveViz::FastPropertyName("_FogMode")));
	}
}
}
