// The game on a busy street as the busy street's benchmark runs it (30
// zombies walking at the player, at least 100 pieces of debris thrown and
// flying, the HUD), headless on a fixed clock and a fixed seed: once warm, a
// frame (the game's scripts, physics, animation and skinning of the crowd,
// culling and drawing both cameras) makes no native heap allocation.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Export/Generated/ScriptingRandom.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/AllocationCounting.h"
#include "Tests/LogCapture.h"

namespace
{
const double kFrameTime = 1.0 / 60.0;

void Tick(ManualStartupClock& clock)
{
	clock.Advance(kFrameTime);
	VorlanInputProcess();
	VorlanPlayerLoop();
	FlushPreferences();
}

TEST(BusyStreetAllocationTest, SteadyStateFramesAllocateNothing)
{
	// The player starts once per process: this test has its process to
	// itself.
	setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
	static ManualStartupClock clock;
	Service<StartupClock>::Install(&clock);
	const std::string preferences = AppendPathName(VORLAN_TEST_OUTPUT_FOLDER, "busy-street-preferences");
	remove(preferences.c_str());
	SetPreferencesPath(preferences);
	SetShellWindowed(false);
	SetScriptingRandomSeed(78);
	RegisterAllClasses();
	RegisterShellServices();
	RegisterMonoModules();
	LogCapture log;
	VorlanInitApplication(VORLAN_BUSY_STREET_BUNDLE_FOLDER, VORLAN_BUSY_STREET_DATA_FOLDER);

	// The title for a second, then the busy street (the script waits for
	// this preference, Game/Tests/BusyStreet.cs). Warm-up: the run's start,
	// the crowd placed and walking, the first debris thrown and landing, the
	// graphics driver compiling code for each new combination of drawing
	// state.
	for (int frame = 0; frame < 60; ++frame)
		Tick(clock);
	PlayerPrefs::SetInt("busy street", 1);
	for (int frame = 0; frame < 600; ++frame)
		Tick(clock);

	// Four more seconds, counting what the frames themselves allocate: the
	// managed runtime's finalizer thread queues the release of script
	// objects for the main thread meanwhile, whenever the collector runs. A
	// frame in which a script logs is left out: writing a log line allocates
	// (the text, the captured copy).
	long allocations = 0;
	int counted = 0;
	for (int frame = 0; frame < 240; ++frame)
	{
		const size_t logged = log.Count();
		BeginCountingAllocations(true);
		Tick(clock);
		const long made = EndCountingAllocations();
		if (log.Count() != logged)
			continue;
		allocations += made;
		++counted;
	}
	EXPECT_EQ(240, counted) << "frames without a log line";
	EXPECT_EQ(0, allocations) << "in " << counted << " frames without a log line";

	PlayerCleanup(true, true);
	CloseShellContext();
	DestroyGfxDevice();
	Service<StartupClock>::Install(nullptr);
}
}
