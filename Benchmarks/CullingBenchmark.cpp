// Culling and queueing 10,000 renderers for one camera, per renderer, on a
// device over GL functions that do nothing (the engine's own cost only):
//
// - CullAndQueue: the camera's culler walks the scene (one root cell, as a
//   scene without stored tree data has), keeps a slot per renderer, and the
//   render queue builds one record per renderer and pass with the object's
//   lights (one directional light), sorts and walks them (the material's
//   pass reports it cannot be drawn, so no geometry is sent).
// - DirectReference: the least the same answer needs: each renderer's box
//   tested against the six planes, the visible ones' depths computed and
//   their indices sorted by depth.
// Items are renderers: the time per item is the time per renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Benchmarks/SharedFixture.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"

namespace
{
const int kRendererCount = 10000;

class Box : public BaseRenderer
{
public:
	Box(const Vector3f& position, Vorlan::Material* material) : m_Position(position), m_Material(material) {}
	~Box() override { RemoveFromSceneSilently(); }
	void Render(int) override {}
	void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) override
	{
		objectToWorld.SetTranslate(m_Position);
		worldToObject.SetTranslate(Vector3f(-m_Position.x, -m_Position.y, -m_Position.z));
	}
	void GetObjectToWorldMatrix(Matrix4x4f& out) const override { out.SetTranslate(m_Position); }
	void GetWorldAABB(AABB& out) override { out = AABB(m_Position, Vector3f(0.5F, 0.5F, 0.5F)); }
	void GetLocalAABB(AABB& out) override { out = AABB(Vector3f(0, 0, 0), Vector3f(0.5F, 0.5F, 0.5F)); }
	void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) override
	{
		m_SceneNode = node;
		if ((flags & kSceneSlotMatrixDirty) != 0)
			slot->objectToWorld.SetTranslate(m_Position);
		if ((flags & kSceneSlotBoundsDirty) != 0)
			GetLocalAABB(slot->bounds);
	}
	UInt32 GetLayerMask() const override { return 1; }
	int GetLayer() const override { return 0; }
	int GetRendererType() const override { return 0; }
	int GetMaterialCount() const override { return 1; }
	PPtr<Vorlan::Material> GetMaterial(int) const override { return m_Material; }
	void File(Vorlan::Scene& scene) { m_SceneNode = scene.AddIntoSpatialIndex(this); }

	Vector3f m_Position;
	Vorlan::Material* m_Material;
};

// One material over a shader of one vertex-lit pass that cannot be drawn.
class OneMaterial : public RendererMaterialInterface
{
public:
	OneMaterial()
	{
		DuvaveViz::Pass* pass = new DuvaveViz::Pass(*DuvaveViz::baseState);
		pass->SetupPassOptions();
		DuvaveViz::SubShader* sub = new DuvaveViz::SubShader(*DuvaveViz::baseState);
		sub->SetPasses({pass});
		parsed.AddSubShader(sub);
		parsed.Link();
		parsed.PostLoad();
		material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
		shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	}
	Shader* GetShader(Vorlan::Material&) override { return shader; }
	DuvaveViz::IntShader* GetIntShader(Shader&) override { return &parsed; }

	DuvaveViz::IntShader parsed;
	Vorlan::Material* material;
	Shader* shader;
};

struct World
{
	Camera* camera;
	Vorlan::Scene* scene;
	std::unique_ptr<OneMaterial> materials;
	std::vector<std::unique_ptr<Box>> boxes;
	// The culler fills this list, so it is destroyed after the culler.
	std::vector<SceneSlot*> visible;
	RetainedRenderQueue queue;
	Vorlan::Culler culler;

	World()
	{
		InitializeObjectModel();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		DuvaveViz::InitDuvaveViz();
		RenderManager* manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
		GetManagerContext().m_Managers[ManagerContext::kRenderManager] = manager;
		manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
		scene = static_cast<Vorlan::Scene*>(CreateManager(ClassID::kScene));
		GetManagerContext().m_Managers[ManagerContext::kScene] = scene;
		GetManagerContext().m_Managers[ManagerContext::kRenderSettings] = CreateManager(ClassID::kRenderSettings);
		materials = std::make_unique<OneMaterial>();
		Service<RendererMaterialInterface>::Install(materials.get());

		Vorlan::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
		camera = static_cast<Camera*>(go->QueryComponentImplementation(ClassID::kCamera));
		manager->SetCurrentCamera(camera);
		Vorlan::GameObject* sun = CreateGameObject("Sun", "Transform", "Light", nullptr);
		static_cast<Light*>(sun->QueryComponentImplementation(ClassID::kLight))->SetType(kLightDirectional);

		// A grid of 100 x 100 boxes in front of the camera, all in view.
		for (int i = 0; i < kRendererCount; i++)
		{
			const float x = static_cast<float>(i % 100) - 49.5F;
			const float y = static_cast<float>(i / 100) - 49.5F;
			boxes.push_back(std::make_unique<Box>(Vector3f(x * 0.4F, y * 0.4F, 60.0F + static_cast<float>(i % 7)), materials->material));
			boxes.back()->File(*scene);
		}
	}

	// The culler lets go of its slots while their pool and the boxes live,
	// the boxes leave the scene, and the material service is put back.
	~World()
	{
		culler.Flush();
		boxes.clear();
		Service<RendererMaterialInterface>::Install(nullptr);
	}
};

World& GetWorld()
{
	return SharedFixture<World>();
}

void BM_CullAndQueue(benchmark::State& state)
{
	World& world = GetWorld();
	const Matrix4x4f worldToClip = world.camera->GetWorldToClipMatrix();
	const Vector3f position = world.camera->GetPosition();
	static const std::string kNoTag;
	for (auto _ : state)
	{
		float distances[32] = {};
		world.visible.clear();
		world.culler.Cull(position, worldToClip, 0xFFFFFFFFUL, distances, nullptr, &world.visible, false);
		world.queue.RenderRetained(world.visible, nullptr, kNoTag);
		benchmark::DoNotOptimize(world.queue.GetPassData().data());
	}
	if (world.queue.GetPassData().size() != static_cast<size_t>(kRendererCount))
		state.SkipWithError("not every renderer was queued");
	state.SetItemsProcessed(state.iterations() * kRendererCount);
}
BENCHMARK(BM_CullAndQueue)->Unit(benchmark::kMicrosecond);

void BM_CullAndQueue_DirectReference(benchmark::State& state)
{
	World& world = GetWorld();
	Plane planes[kPlaneCount];
	ExtractProjectionPlanes(world.camera->GetWorldToClipMatrix(), planes);
	const Vector3f position = world.camera->GetPosition();
	std::vector<AABB> boxes;
	for (const std::unique_ptr<Box>& box : world.boxes)
		boxes.push_back(AABB(box->m_Position, Vector3f(0.5F, 0.5F, 0.5F)));
	std::vector<std::pair<float, int>> visible;
	visible.reserve(boxes.size());
	for (auto _ : state)
	{
		visible.clear();
		for (size_t i = 0; i < boxes.size(); i++)
		{
			unsigned long mask = 0;
			if (IntersectAABBFrustum(boxes[i], planes, 63, &mask))
			{
				const Vector3f d = boxes[i].m_Center - position;
				visible.push_back({-Dot(d, d), static_cast<int>(i)});
			}
		}
		std::sort(visible.begin(), visible.end());
		benchmark::DoNotOptimize(visible.data());
	}
	if (visible.size() != boxes.size())
		state.SkipWithError("not every box was visible");
	state.SetItemsProcessed(state.iterations() * kRendererCount);
}
BENCHMARK(BM_CullAndQueue_DirectReference)->Unit(benchmark::kMicrosecond);
}
