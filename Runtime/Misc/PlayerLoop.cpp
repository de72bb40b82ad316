/*
 * Runs one frame of the player in a fixed order: it presents the previous frame and begins the
 * next, advances time, loads a requested level, collects garbage and reads input. It then takes
 * the fixed steps, runs the scripts' update and late-update passes, updates audio, particles,
 * renderers and skinning, and finally draws. Most phases are skipped while the world is not
 * playing, and the drawing phases are skipped when noDraw is set or the device declines to draw.
 * TimedPhase adds each phase's duration to gFrameStats, which is cleared only after the next
 * frame's present, so a frame's statistics stay readable between frames.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include <time.h>

#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Filters/Mesh/SkinningInterface.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTextureInterface.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Mono/MainThreadCallQueue.h"

// Cleared by the first PlayerLoop and never set again here.
bool gBeforeFirstFrame = true;

namespace
{
FrameStats gFrameStats;

// The monotonic clock in nanoseconds: two readings per timed phase.
inline UInt64 Ticks()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	// For example, 2 s and 500 ns give 2000000500.
	return static_cast<UInt64>(now.tv_sec) * 1000000000ULL + static_cast<UInt64>(now.tv_nsec);
}

// Adds the time spent in its scope to one statistics field.
class TimedPhase
{
public:
	explicit TimedPhase(UInt64& field) : m_Field(field), m_Start(Ticks()) {}
	// Adds rather than stores, so a field timed several times in a frame holds the sum.
	// delayedCallTime covers up to four passes, and animationTime covers each fixed step plus one
	// more run in the frame.
	~TimedPhase() { m_Field += Ticks() - m_Start; }
	TimedPhase(const TimedPhase&) = delete;
	TimedPhase& operator=(const TimedPhase&) = delete;

private:
	UInt64& m_Field;
	UInt64 m_Start;
};

void UpdateDelayedCalls(int mask)
{
	DelayedCallManager* delayed = GetDelayedCallManager();
	// A missing manager is skipped, so the loop still runs while any of these managers is absent.
	if (delayed != nullptr)
		delayed->Update(mask);
}

void UpdateBehaviours(BaseBehaviourManager* manager)
{
	if (manager != nullptr)
		manager->Update();
}
}

FrameStats* GetFrameStats()
{
	return &gFrameStats;
}

void ProcessMouseInWindow()
{
	ScreenManager& screen = GetScreenManager();
	const Vector3f mouse = TestHook<InputInterface>::Get().GetMousePosition();
	const float width = static_cast<float>(screen.GetWidth());
	const float height = static_cast<float>(screen.GetHeight());
	// Inclusive on all four edges: on a 320 by 480 screen, x = 320 is inside and x = 320.5 is
	// outside.
	const bool inWindow = mouse.x >= 0.0F && mouse.x <= width && mouse.y >= 0.0F && mouse.y <= height;
	screen.SetCursorInWindow(inWindow);
	screen.SetShowCursor(screen.GetShowCursor());
}

bool PlayerLoop(bool noDraw)
{
	if (!noDraw)
		ProcessMouseInWindow();

	GfxDevice& device = GetGfxDevice();
	// The first frame has nothing to present and leaves the statistics as they are; every later
	// frame presents and then clears both the device's and the loop's statistics.
	if (!gBeforeFirstFrame)
	{
		if (!noDraw)
			device.PresentFrame();
		device.GetFrameStats().ResetFrame();
		gFrameStats.reset();
	}
	gBeforeFirstFrame = false;

	// Whether the device will draw this frame; this gates only the drawing block near the end.
	const bool drawing = device.BeginFrame();
	// Sampled once, so a change made during the frame only takes effect in the next one.
	const bool playing = IsWorldPlaying();

	TimeManager* time = GetTimeManager();
	// Time is updated first because the fixed-step loop below consumes the time this update adds.
	if (time != nullptr)
		time->Update();

	if (playing)
		gLoadLevel.LoadLevelIfWanted();

	TestHook<RenderTextureInterface>::Get().RenderBufferManagerGarbageCollect();
	Service<GUIInterface>::Get().TextMeshGeneratorGarbageCollect();
	// What the managed runtime's finalizers released since the last frame.
	RunQueuedMainThreadCalls();

	InputInterface& input = TestHook<InputInterface>::Get();
	if (playing)
		input.ProcessInput();

	{
		TimedPhase timed(gFrameStats.delayedCallTime);
		UpdateDelayedCalls(DelayedCallManager::kPassAfterInput);
	}

	// The fixed steps that fit into this frame's (clamped) time.
	PhysicsInterface& physics = Service<PhysicsInterface>::Get();
	AudioInterface& audio = Service<AudioInterface>::Get();
	AnimationInterface& animation = Service<AnimationInterface>::Get();
	int fixedSteps = 0;
	// Steps are counted even while not playing, so fixedStepCount depends on time alone; without a
	// time manager no steps are taken.
	while (time != nullptr && time->StepFixedTime())
	{
		if (playing)
		{
			// Only before the first step of a frame, however many steps follow.
			if (fixedSteps == 0)
				physics.ResetInterpolatedTransformPosition();
			audio.FixedUpdate();
			{
				TimedPhase timed(gFrameStats.fixedBehaviourTime);
				UpdateBehaviours(GetFixedBehaviourManager());
			}
			{
				TimedPhase timed(gFrameStats.animationTime);
				animation.Update();
			}
			{
				TimedPhase timed(gFrameStats.physicsTime);
				physics.FixedUpdate();
			}
			{
				TimedPhase timed(gFrameStats.delayedCallTime);
				UpdateDelayedCalls(DelayedCallManager::kPassFixedStep);
			}
		}
		++fixedSteps;
	}
	gFrameStats.fixedStepCount = fixedSteps;

	if (playing)
		physics.DynamicUpdate();

	GUIInterface& gui = Service<GUIInterface>::Get();
	gui.SendQueuedEvents();

	{
		TimedPhase timed(gFrameStats.behaviourTime);
		UpdateBehaviours(GetBehaviourManager());
	}
	{
		TimedPhase timed(gFrameStats.delayedCallTime);
		// The frame pass runs a second time below, after the late update.
		UpdateDelayedCalls(DelayedCallManager::kPassFrame);
	}
	if (playing)
	{
		{
			TimedPhase timed(gFrameStats.animationTime);
			animation.Update();
		}
		physics.UpdateControllers();
	}
	{
		TimedPhase timed(gFrameStats.behaviourTime);
		UpdateBehaviours(GetLateBehaviourManager());
	}
	{
		TimedPhase timed(gFrameStats.delayedCallTime);
		UpdateDelayedCalls(DelayedCallManager::kPassFrame);
	}

	audio.Update();
	Service<ParticleInterface>::Get().UpdateAllParticleSystems();
	RenderLoopInterface& renderLoop = TestHook<RenderLoopInterface>::Get();
	renderLoop.UpdateAllRenderers();
	{
		TimedPhase timed(gFrameStats.skinningTime);
		TestHook<SkinningInterface>::Get().UpdateAllSkinnedMeshes();
	}
	UpdateBehaviours(GetUpdateManager());

	// Needs both conditions: when the caller does not draw or the device declines, the cameras,
	// the GUI repaint and the end-of-frame delayed calls are all skipped.
	if (!noDraw && drawing)
	{
		TimedPhase timed(gFrameStats.renderTime);
		renderLoop.RenderCameras();
		gui.Repaint();
		// Counted in renderTime, not delayedCallTime.
		UpdateDelayedCalls(DelayedCallManager::kPassEndOfFrame);
		renderLoop.ClearIntermediateRenderers();
	}

	UpdateCaptureScreenshot();
	// The device's frame ends even when nothing was drawn, so every BeginFrame is paired with an
	// EndFrame.
	device.EndFrame();
	input.InputEndFrame();
	return true;
}
