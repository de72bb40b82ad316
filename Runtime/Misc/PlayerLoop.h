#pragma once
// One frame of the whole player: time, the requested level, input, the fixed
// steps (physics, fixed-rate scripts), the scripts' updates, animation,
// audio, particles, renderers and drawing, with the time spent in each phase
// accumulated into the frame statistics.
#include "Runtime/Utilities/Types.h"

// The per-frame timings of the loop's phases, in nanoseconds of the
// monotonic clock (sums of the phase's runs in the frame), and the number of
// fixed steps taken. Frame N's statistics go to the shell when frame N is
// presented, at the start of frame N + 1, and are cleared right after.
struct FrameStats
{
	UInt64 fixedBehaviourTime = 0; // the scripts' fixed update, every fixed step
	UInt64 physicsTime = 0;        // the physics step, every fixed step
	UInt64 behaviourTime = 0;      // the scripts' update and late update
	UInt64 delayedCallTime = 0;    // the delayed calls outside the drawing block
	UInt64 skinningTime = 0;       // the skinned meshes
	UInt64 animationTime = 0;      // the animations, in fixed steps and in the frame
	UInt64 renderTime = 0;         // the drawing block
	int fixedStepCount = 0;

	void reset() { *this = FrameStats(); }
};

// The global statistics.
FrameStats* GetFrameStats();

// True until the first PlayerLoop: the first frame neither presents nor
// resets the statistics.
extern bool gBeforeFirstFrame;

// Runs one frame. noDraw suppresses the mouse-in-window step, presenting and
// the drawing block; time, input, scripts, physics and animation still
// advance. The shell passes false. Returns true.
bool PlayerLoop(bool noDraw);

// Whether the simulated mouse lies on the screen (edges included), recorded
// in the screen manager, whose cursor visibility is applied again.
void ProcessMouseInWindow();
