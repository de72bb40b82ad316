// A whole headless frame of the game on a busy street against the game's
// first scene as it loads (the title over the street), in the same binary
// and on the same data: the game's data with the busy street's test script
// (Game/Tests/BusyStreet.cs). BM_FirstSceneFrame runs first, at the title;
// then the preference the script waits for is set, and BM_BusyStreetFrame
// measures a normal run with 30 zombies on the street, at least 100 pieces
// of debris in flight (thrown again as they land) and the HUD drawn. Each
// frame is one player loop (time, scripts, physics, animation and skinning,
// culling and drawing every camera) then a wait until GL has finished it,
// on the shell's headless surface, the clock advancing 1/60 s a frame.
//
// The scripts' random generator starts at ./play's seed, so that every run
// throws the same debris and draws the same frames.
//
// Counters: "of_budget", the frame's time divided by the frame budget of
// 1/60 s (below 1 fits it); "of_first_scene" (busy frame only), its time
// divided by the first scene's frame measured just before; "main_cpu_ms",
// the main thread's processor time per frame (the player loop with its GL
// calls: everything but rasterising); "gl_wait_ms", the time per frame spent
// waiting for GL to finish after the loop (the rasteriser's threads, which
// start on a frame's drawing only when the loop hands it over).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "PlatformDependent/LinuxPlayer/InProcessPlayerTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Misc/PlayerPrefs.h"

namespace
{
const double kFrameBudget = InProcessPlayer::kFrameTime;
// The busy street's script waits for this preference (BusyStreet.kKey).
const char* const kBusyKey = "busy street";
// ./play's seed.
const SInt32 kRandomSeed = 78;
// Frames before a measurement: the first skinning, uploads and script
// starts; on the busy street, the zombies walking in and the debris
// thrown.
const int kSettleFrames = 120;

InProcessPlayer gPlayer;
double gFirstSceneFrameSeconds = 0.0;

void StartPlayerOnce()
{
	// Preferences of the benchmark's own, made afresh: the run's key is
	// never written into a player's preferences.
	static const bool started = [] {
		gPlayer.Start(VORLAN_BUSY_STREET_BUNDLE_FOLDER, VORLAN_BUSY_STREET_DATA_FOLDER, VORLAN_BUSY_STREET_PREFERENCES, kRandomSeed);
		return true;
	}();
	(void)started;
}

// The calling thread's processor time, in seconds.
double ThreadSeconds()
{
	timespec now;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One frame; adds the seconds spent waiting for GL to glWait.
void Frame(double& glWait)
{
	gPlayer.Tick();
	const std::chrono::steady_clock::time_point drawn = std::chrono::steady_clock::now();
	glFinish();
	glWait += std::chrono::duration<double>(std::chrono::steady_clock::now() - drawn).count();
}

// Measures whole frames; the seconds of one.
double MeasureFrames(benchmark::State& state)
{
	double glWait = 0.0;
	for (int i = 0; i < kSettleFrames; ++i)
		Frame(glWait);
	glWait = 0.0;
	const double cpuStart = ThreadSeconds();
	const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	for (auto _ : state)
		Frame(glWait);
	const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	const double frames = static_cast<double>(state.iterations());
	const double frame = elapsed / frames;
	state.counters["of_budget"] = frame / kFrameBudget;
	state.counters["main_cpu_ms"] = (ThreadSeconds() - cpuStart) * 1000.0 / frames;
	state.counters["gl_wait_ms"] = glWait * 1000.0 / frames;
	return frame;
}

void BM_FirstSceneFrame(benchmark::State& state)
{
	StartPlayerOnce();
	gFirstSceneFrameSeconds = MeasureFrames(state);
}
BENCHMARK(BM_FirstSceneFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BusyStreetFrame(benchmark::State& state)
{
	StartPlayerOnce();
	PlayerPrefs::SetInt(kBusyKey, 1);
	const double frame = MeasureFrames(state);
	if (gFirstSceneFrameSeconds > 0.0)
		state.counters["of_first_scene"] = frame / gFirstSceneFrameSeconds;
}
BENCHMARK(BM_BusyStreetFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
}
