#pragma once
// What the scene-effect benchmarks (halos, projectors) share: a camera
// object over the rendering of a device whose GL does nothing, and the
// timed frames with their heap allocations counted. The benchmark program
// links Tests/AllocationCounting.cpp and defines VORLAN_SOURCE_DIR.
#include <benchmark/benchmark.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SceneEffectsTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/AllocationCounting.h"

namespace SceneEffectsBenchmark
{
// The rendering installed (SceneEffectsTesting::InstallNullDeviceRendering)
// and a game object "Camera" with its camera. A benchmark's world derives
// from it and is kept by SharedFixture.
struct CameraWorld
{
	RenderManager* manager = nullptr;
	Camera* camera = nullptr;

	CameraWorld()
	{
		manager = &SceneEffectsTesting::InstallNullDeviceRendering();
		Vorlan::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
		camera = static_cast<Camera*>(cameraObject->QueryComponentImplementation(ClassID::kCamera));
	}
};

// Runs three frames to warm up, then the timed frames counting their heap
// allocations: "allocations" is the count per frame, the items are
// itemsPerFrame a frame.
template<class Frame>
void RunFrames(benchmark::State& state, int itemsPerFrame, Frame frame)
{
	for (int i = 0; i < 3; ++i)
		frame();
	long allocations = 0;
	for (auto _ : state)
	{
		BeginCountingAllocations();
		frame();
		allocations += EndCountingAllocations();
	}
	state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
	state.SetItemsProcessed(state.iterations() * itemsPerFrame);
}
}
