// The first scene as the player runs it, headless on a fixed clock:
// once warm, a frame (input, the scripts' updates through the script host,
// the skinned figure, culling and drawing the mesh renderers through their
// materials and the engine's shaders with the sun and the lamps) makes no
// native heap allocation.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/AllocationCounting.h"
#include "Tests/LogCapture.h"

namespace
{
const double kFrameTime = 1.0 / 60.0;

// The player's tick on the built data: input, the player loop, the
// preferences' write-behind flush.
void Tick(ManualStartupClock& clock)
{
	clock.Advance(kFrameTime);
	VorlanInputProcess();
	VorlanPlayerLoop();
	FlushPreferences();
}

TEST(FirstSceneAllocationTest, SteadyStateFramesAllocateNothing)
{
	// The player starts once per process: this test has its process to
	// itself.
	setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
	static ManualStartupClock clock;
	Service<StartupClock>::Install(&clock);
	SetPreferencesPath(AppendPathName(VORLAN_TEST_OUTPUT_FOLDER, "first-scene-preferences"));
	SetShellWindowed(false);
	RegisterAllClasses();
	RegisterShellServices();
	RegisterMonoModules();
	LogCapture log;
	VorlanInitApplication(VORLAN_BUILT_BUNDLE_FOLDER, VORLAN_BUILT_DATA_FOLDER);

	// Warm-up: the scripts' starts, the first skinning and uploads, the
	// first time every frame's code runs. The graphics driver compiles code
	// (allocating) the first time it meets a combination of drawing state,
	// and the light of the turning lamp reaches its neighbours in new
	// combinations until it has turned once (in four seconds).
	for (int frame = 0; frame < 250; ++frame)
		Tick(clock);

	// The next turn. A frame in which a script logs is left out: writing a
	// log line allocates (the text, the captured copy). The turning lamp
	// reports every quarter turn, once a second.
	long allocations = 0;
	int counted = 0;
	int withLog = 0;
	for (int frame = 0; frame < 240; ++frame)
	{
		const size_t logged = log.Count();
		BeginCountingAllocations();
		Tick(clock);
		const long made = EndCountingAllocations();
		if (log.Count() != logged)
		{
			++withLog;
			continue;
		}
		allocations += made;
		++counted;
	}
	// Only the lamp's four reports are left out.
	EXPECT_EQ(236, counted) << withLog << " frames with a log line";
	EXPECT_EQ(0, allocations) << "in " << counted << " frames without a log line";

	// Everything goes, the managed runtime too, so that a sanitizer build
	// sees what the run leaked.
	PlayerCleanup(true, true);
	CloseShellContext();
	DestroyGfxDevice();
	Service<StartupClock>::Install(nullptr);
}
}
