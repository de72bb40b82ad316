// The game on a busy street as the busy street's benchmark runs it (30
// zombies walking at the player, at least 100 pieces of debris thrown and
// flying, the HUD), headless on a fixed clock and a fixed seed: once warm, a
// frame (the game's scripts, physics, animation and skinning of the crowd,
// culling and drawing both cameras) makes no native heap allocation.
#include <gtest/gtest.h>

#include "PlatformDependent/LinuxPlayer/InProcessPlayerTestSupport.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
TEST(BusyStreetAllocationTest, SteadyStateFramesAllocateNothing)
{
	static InProcessPlayer player;
	LogCapture log;
	player.Start(VORLAN_BUSY_STREET_BUNDLE_FOLDER, VORLAN_BUSY_STREET_DATA_FOLDER, AppendPathName(VORLAN_TEST_OUTPUT_FOLDER, "busy-street-preferences"), 78);

	// The title for a second, then the busy street (the script waits for
	// this preference, Game/Tests/BusyStreet.cs). Warm-up: the run's start,
	// the crowd placed and walking, the first debris thrown and landing, the
	// graphics driver compiling code for each new combination of drawing
	// state.
	for (int frame = 0; frame < 60; ++frame)
		player.Tick();
	PlayerPrefs::SetInt("busy street", 1);
	for (int frame = 0; frame < 600; ++frame)
		player.Tick();

	// Four more seconds, counting what the frames themselves allocate: the
	// managed runtime's finalizer thread queues the release of script
	// objects for the main thread meanwhile, whenever the collector runs.
	const InProcessPlayer::Allocations next = player.CountFrameAllocations(240, log, true);
	EXPECT_EQ(240, next.counted) << "frames without a log line";
	EXPECT_EQ(0, next.made) << "in " << next.counted << " frames without a log line";
	player.Stop();
}
}
