// 3,120 halos (the most a camera draws) in front of a camera, on a device
// over GL functions that do nothing (the engine's own cost only):
//
// - HaloStrip: the halo manager's RenderRenderable as the camera calls it at
//   queue 3000: each record carried into camera space, tested, faded and
//   written as 21 vertices of one triangle strip in the dynamic vertex
//   buffer, then the one draw.
// - HaloStrip_PlainLoop (reference): a plain loop carrying the same
//   positions into camera space and writing the same 21 vertices of each
//   into an array, without tests, fading or the draw.
// Goal: HaloStrip within 1.5 times the reference. Items are halos. Both
// report "allocations", the heap allocations per frame, which must be 0.
#include <vector>

#include "Benchmarks/SceneEffectsBenchmark.h"
#include "Benchmarks/SharedFixture.h"
#include "Runtime/Camera/HaloManager.h"

namespace
{
using SceneEffectsBenchmark::RunFrames;

const int kHaloCount = HaloManager::kMaxHalos;

struct World : SceneEffectsBenchmark::CameraWorld
{
	HaloManager* halos = nullptr;

	World()
	{
		halos = static_cast<HaloManager*>(CreateManager(ClassID::kHaloManager));
		GetManagerContext().m_Managers[ManagerContext::kHaloManager] = halos;
		manager->SetCurrentCamera(camera);
		// A grid of halos 20 to 80 units ahead, some near enough to fade.
		for (int i = 0; i < kHaloCount; ++i)
		{
			const int handle = halos->AddHalo();
			const Vector3f position(static_cast<float>(i % 60) - 30.0F, static_cast<float>(i / 60 % 52) - 26.0F, 20.0F + static_cast<float>(i % 7) * 10.0F);
			halos->UpdateHalo(handle, position, ColorRGBA32(255, 200, 100, 255), 12.0F, 1);
		}
	}
};

World& GetWorld()
{
	return SharedFixture<World>();
}

void BM_HaloStrip(benchmark::State& state)
{
	World& world = GetWorld();
	static const std::string kNoTag;
	RunFrames(state, kHaloCount, [&] { world.halos->RenderRenderable(HaloManager::kRenderQueue, nullptr, kNoTag); });
}
BENCHMARK(BM_HaloStrip)->Unit(benchmark::kMicrosecond);

struct PlainVertex
{
	float x, y, z;
	ColorRGBA32 color;
	float u, v;
};

void BM_HaloStrip_PlainLoop(benchmark::State& state)
{
	World& world = GetWorld();
	const Matrix4x4f view = world.camera->GetWorldToCameraMatrix();
	std::vector<PlainVertex> out(static_cast<size_t>(kHaloCount) * HaloManager::kVerticesPerHalo);
	const std::vector<HaloManager::Halo>& halos = world.halos->GetHalos();
	static const float kCorners[21][4] = {{0, 0, 0.5F, 0.5F}, {0, 0, 0.5F, 0.5F}, {-1, 0, 0, 0.5F}, {0, 0, 0.5F, 0.5F}, {-1, -1, 0, 0},
		{0, 0, 0.5F, 0.5F}, {0, -1, 0.5F, 0}, {0, 0, 0.5F, 0.5F}, {1, -1, 1, 0}, {0, 0, 0.5F, 0.5F}, {1, 0, 1, 0.5F}, {0, 0, 0.5F, 0.5F},
		{1, 1, 1, 1}, {0, 0, 0.5F, 0.5F}, {0, 1, 0.5F, 1}, {0, 0, 0.5F, 0.5F}, {-1, 1, 0, 1}, {0, 0, 0.5F, 0.5F}, {-1, 0, 0, 0.5F},
		{0, 0, 0.5F, 0.5F}, {0, 0, 0.5F, 0.5F}};
	RunFrames(state, kHaloCount, [&] {
		PlainVertex* vertex = out.data();
		for (const HaloManager::Halo& halo : halos)
		{
			const Vector3f c = view.MultiplyPoint3(halo.position);
			const float r = halo.size;
			for (const float* corner : kCorners)
				*vertex++ = PlainVertex{c.x + corner[0] * r, c.y + corner[1] * r, c.z, halo.color, corner[2], corner[3]};
		}
		benchmark::DoNotOptimize(out.data());
	});
}
BENCHMARK(BM_HaloStrip_PlainLoop)->Unit(benchmark::kMicrosecond);
}
