// Rendering the cameras allocates nothing in steady state: cameras alone,
// and cameras culling and queueing renderers with lights and one-frame
// renderers.
#include <gtest/gtest.h>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/AllocationCounting.h"

namespace
{
// Fixture that, for each test, installs a graphics device built from GetNullGLESFunctions and a
// scene global property sheet owned by the test, then restores both afterwards.
class CameraAllocationTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		// The cameras' values go into a scene sheet of the test's own. The
		// shader library is set up first: the first shader asset a test
		// makes would set it up otherwise, replacing that sheet.
		DuvaveViz::InitDuvaveViz();
		// Keeps the previous scene sheet so that TearDown can put it back. TearDown undoes SetUp
		// in reverse order: the sheet first, then the device, then the base fixture.
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}
	void TearDown() override
	{
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		SetGfxDevice(nullptr);
		CameraTest::TearDown();
	}

	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

// One solid-colour camera renders at depth 0. An orthographic inset at depth 1 covers the
// top-right quarter (x and y from 0.5, size 0.5 by 0.5). Five warm-up frames let lists and caches
// reach their size before counting starts.
TEST_F(CameraAllocationTest, RenderingTheCamerasAllocatesNothingInSteadyState)
{
	Camera& background = MakeCamera("Background", Vector3f(0.0F, 2.0F, -10.0F));
	background.SetClearFlags(Camera::kClearSolidColor);
	Camera& inset = MakeCamera("Inset");
	inset.SetDepth(1.0F);
	inset.SetOrthographic(true);
	inset.SetNormalizedViewportRect(Rectf(0.5F, 0.5F, 0.5F, 0.5F));
	RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
	for (int frame = 0; frame < 5; ++frame)
		renderLoop.RenderCameras();

	// Only allocations made between BeginCountingAllocations and EndCountingAllocations are
	// counted: 100 frames with a moving camera, plus a screen-point ray from the inset camera each
	// frame.
	BeginCountingAllocations();
	for (int frame = 0; frame < 100; ++frame)
	{
		// The camera moves: its matrices are computed again every frame.
		TransformOf(background).SetPosition(Vector3f(static_cast<float>(frame) * 0.1F, 2.0F, -10.0F));
		renderLoop.RenderCameras();
		inset.ScreenPointToRay(Vector2f(200.0F, 300.0F));
	}
	EXPECT_EQ(0, EndCountingAllocations());
}

// One material over a vertex-lit pass and a pixel-lit pass; applying a pass
// records nothing (the test counts allocations).
class QuietMaterials : public RenderLoopTesting::CodeMaterials
{
public:
	// Succeeds only when the shader has a GetIntShader result. No pass state is recorded, so
	// nothing grows while allocations are counted.
	bool SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader) override
	{
		(void)material, (void)pass, (void)subshader;
		return GetIntShader(shader) != nullptr;
	}
};

// Installs the scene, render settings and quality settings objects in the manager context, allows
// one pixel light, and adds a directional sun, a lamp and 50 boxes that use a material with a
// vertex pass and a pixel pass.
TEST_F(CameraAllocationTest, CullingAndQueueingRenderersWithLightsAllocatesNothingInSteadyState)
{
	gGraphicsCaps.InitGLES();
	DuvaveViz::GlobalPropertySheet sheet;
	RenderLoopTesting::AddSceneCommons(sheet);
	DuvaveViz::GlobalPropertySheet* previousSheet = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &sheet);
	Object* scene = Object::Produce(ClassID::kScene);
	Object* settings = Object::Produce(ClassID::kRenderSettings);
	Object* quality = Object::Produce(ClassID::kQualitySettings);
	GetManagerContext().m_Managers[ManagerContext::kScene] = scene;
	GetManagerContext().m_Managers[ManagerContext::kRenderSettings] = settings;
	GetManagerContext().m_Managers[ManagerContext::kQualitySettings] = quality;
	std::vector<Vorlan::GameObject*> lights;
	{
		QuietMaterials materials;
		ScopedService<RendererMaterialInterface> install(&materials);
		Vorlan::Material* material = materials.MakeMaterial(
			materials.MakeShader({RenderLoopTesting::CodeMaterials::MakePass("Vertex"), RenderLoopTesting::CodeMaterials::MakePass("Pixel")}));
		static_cast<QualitySettings*>(quality)->SetPixelLightCount(1);

		Camera& camera = MakeCamera("Camera", Vector3f(0.0F, 0.0F, -10.0F));
		Vorlan::GameObject* sun = CreateGameObject("Sun", "Transform", "Light", nullptr);
		static_cast<Light*>(sun->QueryComponentImplementation(ClassID::kLight))->SetType(kLightDirectional);
		Vorlan::GameObject* lamp = CreateGameObject("Lamp", "Transform", "Light", nullptr);
		lights = {sun, lamp};

		std::vector<std::unique_ptr<RenderLoopTesting::BoxRenderer>> boxes;
		for (int i = 0; i < 50; i++)
		{
			// i % 10 - 5 gives x from -5 to 4, and i / 10 - 2 gives y from -2 to 2, all at z 5.
			// For example, i = 23 gives (-2, 0, 5).
			boxes.push_back(std::make_unique<RenderLoopTesting::BoxRenderer>(Vector3f(static_cast<float>(i % 10) - 5.0F, static_cast<float>(i / 10) - 2.0F, 5.0F)));
			boxes.back()->materials = {material, material};
			boxes.back()->File(*static_cast<Vorlan::Scene*>(scene));
		}
		RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
		Matrix4x4f placed;
		placed.SetTranslate(Vector3f(0.0F, 0.0F, 5.0F));
		auto frame = [&](int index) {
			// One renderer leaves and enters the view; the lamp moves.
			boxes[0]->MoveTo(*static_cast<Vorlan::Scene*>(scene), Vector3f(index % 2 == 0 ? 0.0F : 500.0F, 0.0F, 5.0F));
			TransformOf(camera).SetPosition(Vector3f(0.0F, 0.0F, -10.0F - 0.01F * static_cast<float>(index)));
			static_cast<Transform*>(lamp->QueryComponentImplementation(ClassID::kTransform))->SetPosition(Vector3f(0.0F, 0.0F, 4.0F + 0.01F * static_cast<float>(index)));
			// The boxes' own record of their draws keeps its capacity.
			for (const auto& box : boxes)
				box->draws.clear();
			// Adds two one-frame renderers each frame: one passed no camera and one passed this
			// camera. ClearIntermediateRenderers drops both after the render, so each frame starts
			// without them.
			AddIntermediateRenderer(new IntermediateRenderer(placed, nullptr, material, 0, true, true, 0), nullptr);
			AddIntermediateRenderer(new IntermediateRenderer(placed, nullptr, material, 0, true, true, 0), &camera);
			renderLoop.UpdateAllRenderers();
			renderLoop.RenderCameras();
			renderLoop.ClearIntermediateRenderers();
		};
		for (int i = 0; i < 5; ++i)
			frame(i);

		BeginCountingAllocations();
		for (int i = 0; i < 100; ++i)
			frame(i);
		EXPECT_EQ(0, EndCountingAllocations());
		// Box 1 sits at (-4, -2, 5), inside the view in every frame. Its draws are cleared at the
		// start of each frame, so the count covers the last frame only.
		EXPECT_EQ(1, boxes[1]->visible);
		EXPECT_EQ(4U, boxes[1]->draws.size());
		// Releases the boxes inside the scope, before the lights, managers and scene are
		// destroyed.
		boxes.clear();
	}
	for (Vorlan::GameObject* go : lights)
		DestroyObject(go);
	DestroyObject(quality);
	DestroyObject(settings);
	DestroyObject(scene);
	// Empties the manager slots and resets the sheets, the light keyword and the graphics caps set
	// at the start, so later tests do not see this test's state.
	for (int slot : {ManagerContext::kScene, ManagerContext::kRenderSettings, ManagerContext::kQualitySettings})
		GetManagerContext().m_Managers[slot] = nullptr;
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, previousSheet);
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, nullptr);
	Light::ResetCurrentKeyword();
	gGraphicsCaps = GraphicsCaps();
}
}
