// A soak of the game: ./play's run (the game's data, headless on the fixed
// clock of 1/60 s, the scripts' generator seeded with 78, preferences of its
// own made afresh) with the touches of Game/Runs/demo.touches repeated every
// 4,200 ticks, so that each cycle opens the title's menu, chooses "DEMO",
// plays the demonstration and comes back to the title. After each cycle's
// last frame it records the process's resident size (VmRSS, with its
// anonymous and file-backed parts) and the managed heap (the collector's
// heap size and the bytes in use, and the collections so far), prints one
// line per cycle, then the slopes over the last half of the cycles (a least-
// squares line through their values, in bytes per cycle).
//
// The check: over the last half of the cycles, the slopes of the resident
// size and of the managed heap's bytes in use must both stay at or under
// kMaxSlope bytes per cycle, else the benchmark reports an error (and the
// program exits with status 1). The first half is left out: the first runs
// still compile the scripts' methods, touch the collector's nursery for the
// first time and grow the engine's pools to their working size. The bound is
// half a page per cycle, whatever the process's size. The resident size
// moves in whole pages: one page gained in the middle of twelve cycles gives
// a slope of about an eighth of a page per cycle, so the bound lets through
// the odd page that an allocator or the driver keeps, and fails on any
// steady growth of more than half a page per cycle; at the bound an hour of
// play (about 51 cycles) would grow by about 100 KiB. The heap in
// use is checked as well because a managed leak first fills blocks that the
// collector has freed but keeps resident, and reaches the resident size only
// once those are full.
//
// Each cycle must also show one return to the title and no script
// exception, else the benchmark reports an error: a soak of a demonstration
// that did not play measures nothing.
//
// Environment:
//   VORLAN_SOAK_CYCLES       the number of cycles (default 24, at least 2).
//                            The slopes are checked from 4 cycles on
//                            (kMinCheckedCycles); a shorter run plays and
//                            checks its cycles and only prints the figures.
//   VORLAN_SOAK_LEAK_BYTES   a leak planted on purpose to see the check
//                            fail: after each cycle a managed byte array of
//                            this size is made and kept for the rest of the
//                            run (default 0: none). Nothing in the game's run
//                            reads it; only this benchmark does.
//
// The soak takes about as long as the demonstration takes to run 24 times
// (several minutes). The tests run it short: two cycles, and four with a
// planted leak that the check must report (Benchmarks/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "External/AudioQueue/AudioQueue.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/InProcessPlayerTestSupport.h"
#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/OpenURL.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const double kFrameTime = InProcessPlayer::kFrameTime;
const SInt32 kRandomSeed = 78;
// ./play's run: the demonstration is back at its title by tick 3,694.
const int kCycleTicks = 4200;
const int kDefaultCycles = 24;
// The fewest cycles whose last half (two cycles or more) gives a slope.
const int kMinCheckedCycles = 4;
// The platform clock at launch on the fixed clock, as the player sets it.
const double kFakeUptimeAtLaunch = 259200.0;
// The check's bound on the slopes: half a page per cycle.
const double kMaxSlope = 2048.0;
const double kMiB = 1024.0 * 1024.0;

const char* const kBackToTitle = "game: back to title";

// Counts the log lines that tell a cycle went as it should.
class CycleLog : public LogPreprocessor
{
public:
	void Preprocess(std::string& message, int, std::string&, int*, int mode, Object const*) override
	{
		if (message.compare(0, strlen(kBackToTitle), kBackToTitle) == 0)
			++backToTitle;
		if ((mode & kScriptingException) == kScriptingException)
			++exceptions;
	}
	int backToTitle = 0;
	int exceptions = 0;
};

struct Sample
{
	double resident = 0.0; // bytes
	double residentAnonymous = 0.0;
	double residentFile = 0.0;
	double heapSize = 0.0; // the managed heap's size, bytes
	double heapUsed = 0.0; // its bytes in use
	int minorCollections = 0;
	int majorCollections = 0;
};

// A "kB" field of /proc/self/status, in bytes; 0 when missing.
double StatusField(const std::string& status, const char* name)
{
	const size_t at = status.find(std::string("\n") + name + ":");
	if (at == std::string::npos)
		return 0.0;
	return strtod(status.c_str() + at + strlen(name) + 2, nullptr) * 1024.0;
}

Sample TakeSample()
{
	std::ifstream file("/proc/self/status");
	std::stringstream text;
	text << file.rdbuf();
	const std::string status = "\n" + text.str();
	Sample sample;
	sample.resident = StatusField(status, "VmRSS");
	sample.residentAnonymous = StatusField(status, "RssAnon");
	sample.residentFile = StatusField(status, "RssFile");
	sample.heapSize = static_cast<double>(mono_gc_get_heap_size());
	sample.heapUsed = static_cast<double>(mono_gc_get_used_size());
	sample.minorCollections = mono_gc_collection_count(0);
	sample.majorCollections = mono_gc_collection_count(mono_gc_max_generation());
	return sample;
}

// The least-squares slope of values against their index, per index.
double Slope(const std::vector<double>& values)
{
	const double n = static_cast<double>(values.size());
	if (values.size() < 2)
		return 0.0;
	double meanX = (n - 1.0) / 2.0, meanY = 0.0;
	for (double value : values)
		meanY += value / n;
	double sxy = 0.0, sxx = 0.0;
	for (size_t i = 0; i < values.size(); ++i)
	{
		const double dx = static_cast<double>(i) - meanX;
		sxy += dx * (values[i] - meanY);
		sxx += dx * dx;
	}
	return sxy / sxx;
}

int EnvironmentInt(const char* name, int fallback)
{
	const char* value = getenv(name);
	return value != nullptr && *value != '\0' ? atoi(value) : fallback;
}

// Game/Runs/demo.touches with every event repeated at TIME + k x 4,200 for
// each cycle k.
bool RepeatedDemoTouches(int cycles, std::string* script)
{
	std::ifstream file(VORLAN_SOURCE_DIR "/Game/Runs/demo.touches");
	if (!file)
		return false;
	std::vector<std::pair<double, std::string>> events;
	std::string line;
	while (std::getline(file, line))
	{
		const size_t first = line.find_first_not_of(" \t");
		if (first == std::string::npos || line[first] == '#')
			continue;
		char* rest = nullptr;
		const double time = strtod(line.c_str() + first, &rest);
		events.emplace_back(time, std::string(rest));
	}
	for (int cycle = 0; cycle < cycles; ++cycle)
		for (const std::pair<double, std::string>& event : events)
			*script += Format("%.17g", event.first + static_cast<double>(cycle) * kCycleTicks) + event.second + "\n";
	return !events.empty();
}

InProcessPlayer gPlayer;

// The run's preferences, made afresh: a file of this process's own, so that
// two soaks (the tests') can run side by side.
std::string PreferencesPath()
{
	return Format("%s.%d", VORLAN_SOAK_PREFERENCES, static_cast<int>(getpid()));
}

void StartPlayer()
{
	SetOpenURLHeadless(true);
	SetAudioOutputKind(kAudioOutputLoopback);
	gPlayer.Start(VORLAN_SOAK_BUNDLE_FOLDER, VORLAN_SOAK_DATA_FOLDER, PreferencesPath(), kRandomSeed);
}

// One tick as the player runs it headless on the fixed clock: the touches
// due, the input step and the player loop, the mix of the game time that
// passed (rendered and dropped), the music's run loop, the preferences
// flushed behind the frame.
void Tick(InputScript& script, AudioMixRecorder& mix, int tick)
{
	gPlayer.Clock().Advance(kFrameTime);
	script.DeliverBeforeTick(tick);
	VorlanInputProcess();
	VorlanPlayerLoop();
	if (GetTimeManager() != nullptr)
		mix.AdvanceTo(GetTimeManager()->GetCurTime());
	RunAudioQueueRunLoop(CFRunLoopGetCurrent());
	FlushPreferences();
}

void BM_DemoSoak(benchmark::State& state)
{
	const int cycles = EnvironmentInt("VORLAN_SOAK_CYCLES", kDefaultCycles);
	const int leakBytes = EnvironmentInt("VORLAN_SOAK_LEAK_BYTES", 0);
	if (cycles < 2 || leakBytes < 0)
	{
		state.SkipWithError("VORLAN_SOAK_CYCLES must be at least 2 and VORLAN_SOAK_LEAK_BYTES at least 0");
		return;
	}
	std::string touches;
	if (!RepeatedDemoTouches(cycles, &touches))
	{
		state.SkipWithError("Game/Runs/demo.touches cannot be read");
		return;
	}
	InputScript script;
	std::string error;
	if (!script.ParseTouchScript(touches, "demo.touches (repeated)", &error))
	{
		state.SkipWithError(error.c_str());
		return;
	}

	CycleLog log;
	Service<LogPreprocessor>::Install(&log);
	StartPlayer();
	script.SetClock(kFakeUptimeAtLaunch, kFrameTime);
	AudioMixRecorder mix;
	std::vector<UInt32> leaked;
	std::vector<Sample> samples;
	std::string fault;
	for (auto _ : state)
	{
		printf("cycle  resident MiB  (anon   file)  heap MiB  used MiB  collections minor/major\n");
		int tick = 0;
		for (int cycle = 1; cycle <= cycles; ++cycle)
		{
			const int backToTitle = log.backToTitle;
			for (int frame = 0; frame < kCycleTicks; ++frame)
				Tick(script, mix, ++tick);
			if (leakBytes > 0)
			{
				MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), static_cast<uintptr_t>(leakBytes));
				leaked.push_back(mono_gchandle_new(reinterpret_cast<MonoObject*>(array), 0));
			}
			const Sample sample = TakeSample();
			samples.push_back(sample);
			printf("%5d  %12.3f  (%6.1f %6.1f)  %8.3f  %8.3f  %5d/%d\n", cycle, sample.resident / kMiB, sample.residentAnonymous / kMiB,
				sample.residentFile / kMiB, sample.heapSize / kMiB, sample.heapUsed / kMiB, sample.minorCollections, sample.majorCollections);
			fflush(stdout);
			if (fault.empty() && log.backToTitle != backToTitle + 1)
				fault = Format("cycle %d came back to the title %d times, not once", cycle, log.backToTitle - backToTitle);
			if (fault.empty() && log.exceptions != 0)
				fault = Format("a script exception in cycle %d", cycle);
		}
	}
	Service<LogPreprocessor>::Install(nullptr);

	// The last half of the cycles.
	std::vector<double> resident, heapSize, heapUsed;
	for (size_t i = samples.size() - samples.size() / 2; i < samples.size(); ++i)
	{
		resident.push_back(samples[i].resident);
		heapSize.push_back(samples[i].heapSize);
		heapUsed.push_back(samples[i].heapUsed);
	}
	const double residentSlope = Slope(resident);
	const double usedSlope = Slope(heapUsed);
	const Sample& last = samples.back();
	// What a full collection leaves: the heap the run still holds.
	mono_gc_collect(mono_gc_max_generation());
	const Sample collected = TakeSample();
	printf("slopes over cycles %zu-%zu, bytes per cycle: resident %.0f, heap size %.0f, heap used %.0f (bound on the resident size and the heap used: %.0f)\n",
		samples.size() - resident.size() + 1, samples.size(), residentSlope, Slope(heapSize), usedSlope, kMaxSlope);
	printf("after a full collection at the end: resident %.3f MiB, heap %.3f MiB, used %.3f MiB\n", collected.resident / kMiB,
		collected.heapSize / kMiB, collected.heapUsed / kMiB);
	state.counters["cycles"] = static_cast<double>(cycles);
	state.counters["resident_slope_B"] = residentSlope;
	state.counters["heap_slope_B"] = Slope(heapSize);
	state.counters["used_slope_B"] = usedSlope;
	state.counters["resident_MiB"] = last.resident / kMiB;
	state.counters["heap_MiB"] = last.heapSize / kMiB;
	for (UInt32 handle : leaked)
		mono_gchandle_free(handle);
	std::remove(PreferencesPath().c_str());

	if (!fault.empty())
		state.SkipWithError(fault.c_str());
	else if (cycles < kMinCheckedCycles)
		printf("the slopes are not checked: %d cycles, fewer than %d\n", cycles, kMinCheckedCycles);
	else if (residentSlope > kMaxSlope || usedSlope > kMaxSlope)
		state.SkipWithError(Format("over the last %zu cycles the resident size grows %.0f and the managed heap in use %.0f bytes per cycle (bound %.0f)",
			resident.size(), residentSlope, usedSlope, kMaxSlope)
								.c_str());
}
BENCHMARK(BM_DemoSoak)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}
