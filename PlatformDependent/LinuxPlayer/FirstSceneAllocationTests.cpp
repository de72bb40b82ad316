// The first scene as the player runs it, headless on a fixed clock:
// once warm, a frame (input, the scripts' updates through the script host,
// the skinned figure, culling and drawing the mesh renderers through their
// materials and the engine's shaders with the sun and the lamps) makes no
// native heap allocation.
#include <gtest/gtest.h>

#include "PlatformDependent/LinuxPlayer/InProcessPlayerTestSupport.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
TEST(FirstSceneAllocationTest, SteadyStateFramesAllocateNothing)
{
	static InProcessPlayer player;
	LogCapture log;
	player.Start(VORLAN_BUILT_BUNDLE_FOLDER, VORLAN_BUILT_DATA_FOLDER, AppendPathName(VORLAN_TEST_OUTPUT_FOLDER, "first-scene-preferences"));

	// Warm-up: the scripts' starts, the first skinning and uploads, the
	// first time every frame's code runs. The graphics driver compiles code
	// (allocating) the first time it meets a combination of drawing state,
	// and the light of the turning lamp reaches its neighbours in new
	// combinations until it has turned once (in four seconds).
	for (int frame = 0; frame < 250; ++frame)
		player.Tick();

	// The next turn. The turning lamp reports every quarter turn, once a
	// second: only its four reports are left out.
	const InProcessPlayer::Allocations next = player.CountFrameAllocations(240, log, false);
	EXPECT_EQ(236, next.counted) << next.withLog << " frames with a log line";
	EXPECT_EQ(0, next.made) << "in " << next.counted << " frames without a log line";
	player.Stop();
}
}
