// A projector over 200 receivers, on a device over GL functions that do
// nothing (the engine's own cost only). The receivers are mesh renderers (a
// quad each, an unlit material) in a grid of 20 x 10 in front of an
// orthographic camera, all inside the projector's frustum; the projector
// throws the game's cookie shader onto them.
//
// - ProjectorWalkAndRedraw: what the projector adds to the camera's render:
//   its RenderRenderable as the camera calls it at queue 2501 (the scene
//   walk with its frustum, the camera-frustum test per receiver, the three
//   matrices per receiver and the redraw with the cookie material).
// - CameraDrawsTheReceiversOnce (reference): the camera's own render of the
//   same receivers with the projector switched off (cull, queue, draw).
// The ratio of the two times is the projector's cost against drawing the
// receivers once. Items are receivers. Both report "allocations", the heap
// allocations per frame, which must be 0.
#include "Benchmarks/SceneEffectsBenchmark.h"
#include "Benchmarks/SharedFixture.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
using SceneEffectsBenchmark::RunFrames;

const int kReceiverCount = 200;

const char* const kUnlitShader = "Shader \"Bench/Unlit\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } "
								 "SubShader { Pass { Cull Off Color [_Color] } } }";

struct World : SceneEffectsBenchmark::CameraWorld
{
	Projector* projector = nullptr;

	World()
	{
		Vorlan::Material& unlit = SceneEffectsTesting::MakeMaterial(kUnlitShader);
		Vorlan::Material& cookie = SceneEffectsTesting::MakeCookieMaterial();

		TransformOf(*camera->GetGameObject()).SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
		camera->SetOrthographic(true);
		camera->SetOrthographicSize(12.0F);
		camera->SetClearFlags(Camera::kClearSolidColor);

		Vorlan::GameObject* projectorObject = CreateGameObject("Projector", "Transform", "Projector", nullptr);
		TransformOf(*projectorObject).SetPosition(Vector3f(0.0F, 0.0F, -5.0F));
		projector = static_cast<Projector*>(projectorObject->QueryComponentImplementation(ClassID::kProjector));
		projector->SetOrthographic(true);
		projector->SetOrthographicSize(12.0F);
		projector->SetAspectRatio(2.0F);
		projector->SetFarClipPlane(20.0F);
		projector->SetMaterialInstanceID(cookie.GetInstanceID());

		Mesh* quad = SceneEffectsTesting::MakeQuadMesh(0.5F);
		for (int i = 0; i < kReceiverCount; i++)
			SceneEffectsTesting::MakeReceiver(*quad, unlit, Vector3f(static_cast<float>(i % 20) - 9.5F, static_cast<float>(i / 20) - 4.5F, 0.0F));
		Service<RenderLoopInterface>::Get().UpdateAllRenderers();
	}
};

World& GetWorld()
{
	return SharedFixture<World>();
}

void BM_ProjectorWalkAndRedraw(benchmark::State& state)
{
	World& world = GetWorld();
	world.projector->SetEnabled(true);
	world.manager->SetCurrentCamera(world.camera);
	static const std::string kNoTag;
	RunFrames(state, kReceiverCount, [&] { world.projector->RenderRenderable(Projector::kRenderQueue, nullptr, kNoTag); });
}
BENCHMARK(BM_ProjectorWalkAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_CameraDrawsTheReceiversOnce(benchmark::State& state)
{
	World& world = GetWorld();
	world.projector->SetEnabled(false);
	RunFrames(state, kReceiverCount, [&] { Service<RenderLoopInterface>::Get().RenderCameras(); });
	world.projector->SetEnabled(true);
}
BENCHMARK(BM_CameraDrawsTheReceiversOnce)->Unit(benchmark::kMicrosecond);
}
