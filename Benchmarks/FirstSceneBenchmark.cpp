// The whole headless frame of the game's first scene, as the player runs it:
// one player loop (time, the scripts' updates, renderer updates, skinning of
// the figure, culling and drawing every camera) on the built data, then a
// wait until GL has finished drawing it, on the shell's headless surface.
// The clock advances 1/60 s a frame.
//
// The reference is the frame budget, 1/60 s: the counter "of_budget" is the
// measured frame time divided by it (below 1 fits the budget); "skinning_us"
// and "render_us" are the player's own timings of those phases (the render
// phase before GL finishes).
#include <benchmark/benchmark.h>

#include <chrono>

#include "PlatformDependent/LinuxPlayer/InProcessPlayerTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
const double kFrameBudget = InProcessPlayer::kFrameTime;

InProcessPlayer gPlayer;

void StartPlayerOnce()
{
	static const bool started = [] {
		gPlayer.Start(VORLAN_BUILT_BUNDLE_FOLDER, VORLAN_BUILT_DATA_FOLDER, std::string());
		return true;
	}();
	(void)started;
}

void BM_FirstSceneFrame(benchmark::State& state)
{
	StartPlayerOnce();
	// A few frames first: the first skinning, uploads and script starts.
	for (int i = 0; i < 10; ++i)
	{
		gPlayer.Clock().Advance(kFrameBudget);
		VorlanPlayerLoop();
	}
	glFinish();
	double skinning = 0.0;
	double render = 0.0;
	const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	for (auto _ : state)
	{
		gPlayer.Clock().Advance(kFrameBudget);
		VorlanInputProcess();
		VorlanPlayerLoop();
		glFinish();
		skinning += static_cast<double>(GetFrameStats()->skinningTime);
		render += static_cast<double>(GetFrameStats()->renderTime);
	}
	const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	const double frames = static_cast<double>(state.iterations());
	state.counters["of_budget"] = elapsed / frames / kFrameBudget;
	state.counters["skinning_us"] = skinning / frames / 1000.0;
	state.counters["render_us"] = render / frames / 1000.0;
}
BENCHMARK(BM_FirstSceneFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
}
