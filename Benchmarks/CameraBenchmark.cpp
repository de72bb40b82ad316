// The cameras' per-frame and per-touch work, on a device over GL functions
// that do nothing (the engine's own cost only):
//
// - RenderCameras with two cameras (a full one and an inset one, both
//   clearing, the first one moving every frame), against the same device
//   calls made directly: viewport, scissor, clear, projection and view for
//   each camera, with the matrices computed once beforehand. The cameras
//   also write their values into the shader library's scene sheet.
// - ScreenPointToRay, the touch ray (two unprojections through freshly
//   inverted matrices), against two CameraUnProject calls through matrices
//   inverted once beforehand.
#include <benchmark/benchmark.h>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

namespace
{
struct Scene
{
	RenderManager* manager;
	Camera* background;
	Camera* inset;
	Transform* backgroundTransform;

	Scene()
	{
		InitializeObjectModel();
		DuvaveViz::InitDuvaveViz();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
		GetManagerContext().m_Managers[ManagerContext::kRenderManager] = manager;
		manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
		background = MakeCamera("Background");
		background->SetClearFlags(Camera::kClearSolidColor);
		backgroundTransform = static_cast<Transform*>(background->GetGameObjectPtr()->QueryComponentImplementation(ClassID::kTransform));
		inset = MakeCamera("Inset");
		inset->SetDepth(1.0F);
		inset->SetClearFlags(Camera::kClearSolidColor);
		inset->SetNormalizedViewportRect(Rectf(0.5F, 0.5F, 0.5F, 0.5F));
	}

	static Camera* MakeCamera(const char* name)
	{
		Vorlan::GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
		return static_cast<Camera*>(go->QueryComponentImplementation(ClassID::kCamera));
	}
};

Scene& GetScene()
{
	static Scene scene;
	return scene;
}

void BM_RenderCameras(benchmark::State& state)
{
	Scene& scene = GetScene();
	float x = 0.0F;
	for (auto _ : state)
	{
		x += 0.01F;
		scene.backgroundTransform->SetPosition(Vector3f(x, 2.0F, -10.0F));
		scene.manager->RenderCameras();
	}
}
BENCHMARK(BM_RenderCameras);

// The device calls RenderCameras makes for the two cameras, without the
// cameras.
void BM_RenderCameras_DirectDeviceCallsReference(benchmark::State& state)
{
	Scene& scene = GetScene();
	GfxDevice& device = GetGfxDevice();
	const Camera* cameras[] = {scene.background, scene.inset};
	Matrix4x4f projections[2];
	Matrix4x4f views[2];
	int viewports[2][4];
	for (int i = 0; i < 2; ++i)
	{
		projections[i] = cameras[i]->GetProjectionMatrix();
		views[i] = cameras[i]->GetWorldToCameraMatrix();
		RectfToViewport(cameras[i]->GetScreenViewportRect(), viewports[i]);
	}
	const float color[4] = {0.2F, 0.3F, 0.4F, 1.0F};
	for (auto _ : state)
	{
		for (int i = 0; i < 2; ++i)
		{
			const int* v = viewports[i];
			device.SetViewport(v[0], v[1], v[2], v[3]);
			device.SetProjectionMatrix(projections[i].GetPtr(), false);
			device.SetMatrix(views[i].GetPtr());
			device.SetScissor(true);
			device.SetScissorRect(v[0], v[1], v[2], v[3]);
			device.Clear(true, true, color, 1.0F);
			device.SetScissor(false);
			device.SetAppBackfaceMode(false);
		}
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_RenderCameras_DirectDeviceCallsReference);

void BM_ScreenPointToRay(benchmark::State& state)
{
	Scene& scene = GetScene();
	float x = 0.0F;
	for (auto _ : state)
	{
		x = x >= 320.0F ? 0.0F : x + 1.0F;
		benchmark::DoNotOptimize(scene.background->ScreenPointToRay(Vector2f(x, 240.0F)));
	}
}
BENCHMARK(BM_ScreenPointToRay);

// The same two unprojections through matrices inverted once.
void BM_ScreenPointToRay_PrecomputedMatricesReference(benchmark::State& state)
{
	Scene& scene = GetScene();
	const Camera& camera = *scene.background;
	Matrix4x4f clipToWorld;
	InvertMatrix4x4_Full(camera.GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
	const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
	int viewport[4];
	RectfToViewport(camera.GetScreenViewportRect(), viewport);
	const float nearClip = camera.GetNear();
	float x = 0.0F;
	for (auto _ : state)
	{
		x = x >= 320.0F ? 0.0F : x + 1.0F;
		Vector3f a;
		Vector3f b;
		CameraUnProject(Vector3f(x, 240.0F, nearClip), cameraToWorld, clipToWorld, viewport, a);
		CameraUnProject(Vector3f(x, 240.0F, nearClip + 1.0F), cameraToWorld, clipToWorld, viewport, b);
		benchmark::DoNotOptimize(Ray(a, NormalizeSafe(b - a)));
	}
}
BENCHMARK(BM_ScreenPointToRay_PrecomputedMatricesReference);
}
