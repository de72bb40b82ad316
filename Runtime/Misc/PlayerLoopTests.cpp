/*
 * Drives PlayerLoop frame by frame under gtest, with each neighbouring subsystem replaced by a
 * recorder that appends its call's name to gCalls, so the order and count of the phases can be
 * compared with expected lists. The fixture installs the recorders and a manual clock, creates
 * only the run-time managers the loop reads, and resets gBeforeFirstFrame and gIsWorldPlaying;
 * TearDown uninstalls everything in reverse. Helpers warm the clock up and schedule one delayed
 * call per pass, each tagged with its mode, so the third frame's record shows where every pass
 * runs. The last test checks that a steady frame allocates nothing.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Filters/Mesh/SkinningInterface.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTextureInterface.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/AllocationCounting.h"
#include "Tests/LogCapture.h"

namespace
{
// Shared by every recorder and by RecordPass. It is cleared in TearDown and before the frame a
// test inspects, so earlier frames do not leak into the list.
std::vector<std::string> gCalls;

void Call(const char* name)
{
	gCalls.push_back(name);
}

class RecordingDevice : public GfxDevice
{
public:
	// Built over the null GL function table, so no real context is needed; only the three frame
	// calls are recorded.
	RecordingDevice() : GfxDevice(GetNullGLESFunctions()) {}
	bool BeginFrame() override
	{
		Call("BeginFrame");
		// m_Drawing is what the loop sees as the device's willingness to draw; false skips only
		// the drawing block.
		return m_Drawing;
	}
	void EndFrame() override { Call("EndFrame"); }
	void PresentFrame() override { Call("PresentFrame"); }
	bool m_Drawing = true;
};

struct RecordingPhysics : PhysicsInterface
{
	void ResetInterpolatedTransformPosition() override { Call("Physics.ResetInterpolated"); }
	void FixedUpdate() override { Call("Physics.FixedUpdate"); }
	void DynamicUpdate() override { Call("Physics.DynamicUpdate"); }
	void UpdateControllers() override { Call("Controllers.Update"); }
};
struct RecordingAudio : AudioInterface
{
	void FixedUpdate() override { Call("Audio.FixedUpdate"); }
	void Update() override { Call("Audio.Update"); }
};
struct RecordingAnimation : AnimationInterface
{
	void Update() override { Call("Animation.Update"); }
};
struct RecordingGUI : GUIInterface
{
	void SendQueuedEvents() override { Call("GUI.SendQueuedEvents"); }
	void Repaint() override { Call("GUI.Repaint"); }
	void TextMeshGeneratorGarbageCollect() override { Call("TextMesh.GarbageCollect"); }
};
struct RecordingParticles : ParticleInterface
{
	void UpdateAllParticleSystems() override { Call("Particles.Update"); }
};
struct RecordingRenderLoop : RenderLoopInterface
{
	void UpdateAllRenderers() override { Call("Renderers.Update"); }
	void RenderCameras() override { Call("RenderCameras"); }
	void ClearIntermediateRenderers() override { Call("ClearIntermediateRenderers"); }
};
struct RecordingSkinning : SkinningInterface
{
	void UpdateAllSkinnedMeshes() override { Call("Skinning.Update"); }
};
struct RecordingRenderTextures : RenderTextureInterface
{
	void RenderBufferManagerGarbageCollect() override { Call("RenderBuffers.GarbageCollect"); }
};
struct RecordingInput : InputInterface
{
	void ProcessInput() override { Call("Input.ProcessInput"); }
	void InputEndFrame() override { Call("Input.EndFrame"); }
	// The default (10, 10) lies inside the screen, so the mouse-in-window step finds the cursor in
	// the window unless a test moves it.
	Vector3f GetMousePosition() override { return m_Mouse; }
	Vector3f m_Mouse = Vector3f(10.0F, 10.0F, 0.0F);
};

// A delayed call that records the pass it runs in.
void RecordPass(Object*, void* userData)
{
	// userData carries the mode the call was scheduled with, so Delayed(4) marks the call with
	// mode 4; the cast through intptr_t turns the pointer back into that integer.
	gCalls.push_back("Delayed(" + std::to_string(reinterpret_cast<intptr_t>(userData)) + ")");
}

// The loop over run-time managers (no data files), with every neighbouring
// subsystem recording its calls, and a clock that moves only when told.
class PlayerLoopTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		// Runs once per suite, because the object model must exist before SetUp creates any
		// manager.
		InitializeObjectModelForTests();
	}

	void SetUp() override
	{
		// The clock goes in first: every frame's time comes from it, and it only moves when
		// Advance is called.
		Service<StartupClock>::Install(&m_Clock);
		SetGfxDevice(m_Device = new RecordingDevice());
		Service<PhysicsInterface>::Install(&m_Physics);
		Service<AudioInterface>::Install(&m_Audio);
		Service<AnimationInterface>::Install(&m_Animation);
		Service<GUIInterface>::Install(&m_GUI);
		Service<ParticleInterface>::Install(&m_Particles);
		TestHook<RenderLoopInterface>::Install(&m_RenderLoop);
		TestHook<SkinningInterface>::Install(&m_Skinning);
		TestHook<RenderTextureInterface>::Install(&m_RenderTextures);
		TestHook<InputInterface>::Install(&m_Input);

		ManagerContext& context = GetManagerContext();
		// Only these six slots are filled. The loop fetches each of them and skips a null one, so
		// the managers that are not created stay absent without breaking the frame.
		for (int slot : {ManagerContext::kTimeManager, ManagerContext::kDelayedCallManager, ManagerContext::kBehaviourManager,
				 ManagerContext::kFixedBehaviourManager, ManagerContext::kLateBehaviourManager, ManagerContext::kUpdateManager})
			context.m_Managers[slot] = CreateManager(context.m_ManagerClassIDs[slot]);
		// The fresh time manager is awakened as if loaded and then reset, so the first frame
		// starts at time 0.
		GetTimeManager()->AwakeFromLoad(kDefaultAwakeFromLoad);
		GetTimeManager()->ResetTime();
		// Both globals outlive a test: any test that plays frames leaves gBeforeFirstFrame false,
		// and some tests clear gIsWorldPlaying.
		gBeforeFirstFrame = true;
		gIsWorldPlaying = true;
	}

	void TearDown() override
	{
		// Objects are destroyed first; the services then come out in the reverse of SetUp's order.
		CleanupAllObjects(false);
		TestHook<InputInterface>::Install(nullptr);
		TestHook<RenderTextureInterface>::Install(nullptr);
		TestHook<SkinningInterface>::Install(nullptr);
		TestHook<RenderLoopInterface>::Install(nullptr);
		Service<ParticleInterface>::Install(nullptr);
		Service<GUIInterface>::Install(nullptr);
		Service<AnimationInterface>::Install(nullptr);
		Service<AudioInterface>::Install(nullptr);
		Service<PhysicsInterface>::Install(nullptr);
		DestroyGfxDevice();
		Service<StartupClock>::Install(nullptr);
		// gIsWorldPlaying is restored for the next test, and the record is emptied.
		gIsWorldPlaying = true;
		gCalls.clear();
	}

	void WarmUp(bool noDraw = false)
	{
		// Two frames: the first at time 0 and the second 0.02 s later. After them, every frame
		// presents and resets the statistics.
		PlayerLoop(noDraw);
		m_Clock.Advance(0.02);
		PlayerLoop(noDraw);
	}

	void ScheduleRecordedPasses()
	{
		// Any live object can serve as the calls' target, and the time manager exists in every
		// test.
		Object* anchor = GetManagerFromContext(ManagerContext::kTimeManager);
		// Each mode is both the pass mask and the userData, so the record names each pass by its
		// number. The first test's expected list places 4 after input, 1 in the first fixed step,
		// 2 after the update and 32 in the drawing block.
		for (intptr_t mode : {4, 1, 2, 32})
			CallDelayed(RecordPass, anchor, 0.0F, reinterpret_cast<void*>(mode), 0.0F, nullptr, static_cast<int>(mode));
	}

	// The first frame after a reset keeps time 0 and the second advances a
	// plain 0.02 s; a third, 0.05 s later, takes two fixed steps of 0.02 s.
	// Returns the calls of the third, with a delayed call of each pass due.
	std::vector<std::string> ThirdFrame(bool noDraw = false)
	{
		WarmUp(noDraw);
		ScheduleRecordedPasses();
		m_Clock.Advance(0.05);
		// Cleared after the warm-up and the scheduling, so the returned list holds the third frame
		// alone.
		gCalls.clear();
		PlayerLoop(noDraw);
		return gCalls;
	}

	ManualStartupClock m_Clock;
	RecordingDevice* m_Device = nullptr;
	RecordingPhysics m_Physics;
	RecordingAudio m_Audio;
	RecordingAnimation m_Animation;
	RecordingGUI m_GUI;
	RecordingParticles m_Particles;
	RecordingRenderLoop m_RenderLoop;
	RecordingSkinning m_Skinning;
	RecordingRenderTextures m_RenderTextures;
	RecordingInput m_Input;
};

TEST_F(PlayerLoopTest, AFrameRunsEveryPhaseInOrder)
{
	// Each scheduled call appears once, at its first due pass: Delayed(1) only in the first fixed
	// step, and Delayed(2) only in the first of the two frame passes.
	const std::vector<std::string> expected = {
		"PresentFrame", "BeginFrame", "RenderBuffers.GarbageCollect", "TextMesh.GarbageCollect", "Input.ProcessInput",
		"Delayed(4)",
		// Two fixed steps; the interpolated poses are reset before the first.
		"Physics.ResetInterpolated", "Audio.FixedUpdate", "Animation.Update", "Physics.FixedUpdate", "Delayed(1)",
		"Audio.FixedUpdate", "Animation.Update", "Physics.FixedUpdate",
		"Physics.DynamicUpdate", "GUI.SendQueuedEvents", "Delayed(2)", "Animation.Update", "Controllers.Update",
		"Audio.Update", "Particles.Update", "Renderers.Update", "Skinning.Update",
		"RenderCameras", "GUI.Repaint", "Delayed(32)", "ClearIntermediateRenderers",
		"EndFrame", "Input.EndFrame",
	};
	EXPECT_EQ(expected, ThirdFrame());
	EXPECT_EQ(2, GetFrameStats()->fixedStepCount);
}

TEST_F(PlayerLoopTest, TheFirstFrameNeitherPresentsNorResetsTheStatistics)
{
	// Since the first frame does not reset the statistics, this planted value can only grow.
	GetFrameStats()->behaviourTime = 12345;
	PlayerLoop(false);
	EXPECT_EQ(0, std::count(gCalls.begin(), gCalls.end(), "PresentFrame"));
	EXPECT_EQ("BeginFrame", gCalls.front());
	EXPECT_GE(GetFrameStats()->behaviourTime, 12345U);
	// The first frame after a reset already takes one fixed step.
	EXPECT_EQ(1, GetFrameStats()->fixedStepCount);

	gCalls.clear();
	PlayerLoop(false);
	EXPECT_EQ("PresentFrame", gCalls.front());
	// The second frame resets first, so the field then holds only that frame's short update time,
	// which the test assumes is under 12345 ns.
	EXPECT_LT(GetFrameStats()->behaviourTime, 12345U);
}

TEST_F(PlayerLoopTest, WithoutDrawingTimeAndScriptsStillAdvance)
{
	const std::vector<std::string> calls = ThirdFrame(true);
	for (const char* drawn : {"PresentFrame", "RenderCameras", "GUI.Repaint", "Delayed(32)", "ClearIntermediateRenderers"})
		EXPECT_EQ(0, std::count(calls.begin(), calls.end(), drawn)) << drawn;
	EXPECT_EQ(2, std::count(calls.begin(), calls.end(), "Physics.FixedUpdate"));
	EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "Delayed(2)"));
	EXPECT_EQ("Input.EndFrame", calls.back());
	// 0 + 0.02 + 0.05: the clock advances even without drawing.
	EXPECT_NEAR(0.07, GetTimeManager()->GetCurTime(), 1e-6);
}

TEST_F(PlayerLoopTest, AFrameTheDeviceWillNotDrawSkipsOnlyTheDrawingBlock)
{
	m_Device->m_Drawing = false;
	const std::vector<std::string> calls = ThirdFrame();
	// Presenting depends only on noDraw and on this not being the first frame, not on BeginFrame's
	// answer.
	EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "PresentFrame"));
	for (const char* drawn : {"RenderCameras", "GUI.Repaint", "Delayed(32)", "ClearIntermediateRenderers"})
		EXPECT_EQ(0, std::count(calls.begin(), calls.end(), drawn)) << drawn;
	// The frame still ends on the device and then on the input.
	const std::vector<std::string> tail(calls.end() - 2, calls.end());
	EXPECT_EQ((std::vector<std::string>{"EndFrame", "Input.EndFrame"}), tail);
}

TEST_F(PlayerLoopTest, WhileTheWorldIsNotPlayingFixedStepsOnlyCount)
{
	// The fixed-step loop still counts its steps, and the phases outside the playing checks still
	// run.
	gIsWorldPlaying = false;
	const std::vector<std::string> calls = ThirdFrame();
	for (const char* playing : {"Input.ProcessInput", "Physics.ResetInterpolated", "Audio.FixedUpdate", "Physics.FixedUpdate",
			 "Delayed(1)", "Physics.DynamicUpdate", "Animation.Update", "Controllers.Update"})
		EXPECT_EQ(0, std::count(calls.begin(), calls.end(), playing)) << playing;
	EXPECT_EQ(2, GetFrameStats()->fixedStepCount);
	// Audio.Update sits outside every playing check, so it still runs once.
	EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "Audio.Update"));
}

// A 5 s stall advances the frame clock by a third of a second only: from
// 0.02 s to 0.3533 s, which holds 16 fixed steps of 0.02 s.
TEST_F(PlayerLoopTest, ALongStallTakesOnlyTheFixedStepsOfTheClampedFrame)
{
	WarmUp();
	m_Clock.Advance(5.0);
	PlayerLoop(false);
	EXPECT_EQ(16, GetFrameStats()->fixedStepCount);
	// The delta time is clamped to a third of a second, compared here as a float.
	EXPECT_FLOAT_EQ(0.33333334F, GetTimeManager()->GetDeltaTime());
}

TEST_F(PlayerLoopTest, TheMouseIsInTheWindowUpToAndIncludingTheEdges)
{
	struct Case
	{
		Vector3f mouse;
		bool inWindow;
	};
	// The bounds assume a 320 by 480 screen: the edge itself counts as inside, and half a pixel
	// past it as outside.
	const Case cases[] = {
		{Vector3f(0.0F, 0.0F, 0.0F), true},
		{Vector3f(320.0F, 480.0F, 0.0F), true},
		{Vector3f(-0.5F, 10.0F, 0.0F), false},
		{Vector3f(10.0F, 480.5F, 0.0F), false},
		{Vector3f(320.5F, 10.0F, 0.0F), false},
	};
	for (const Case& c : cases)
	{
		m_Input.m_Mouse = c.mouse;
		PlayerLoop(false);
		EXPECT_EQ(c.inWindow, GetScreenManager().GetCursorInWindow()) << c.mouse.x << "," << c.mouse.y;
		// Nothing is read when drawing is off.
		GetScreenManager().SetCursorInWindow(!c.inWindow);
		PlayerLoop(true);
		EXPECT_EQ(!c.inWindow, GetScreenManager().GetCursorInWindow());
	}
}
}

// Schedules itself again for the next frame, as a coroutine that yields every
// frame does.
static void CallAgainNextFrame(Object* object, void*)
{
	// kNotThisFrame keeps the rescheduled call from being due again in this frame's second
	// kPassFrame pass, so it runs once per frame.
	CallDelayed(&CallAgainNextFrame, PPtr<Object>(object), 0.0F, nullptr, 0.0F, nullptr,
		DelayedCallManager::kPassFrame | DelayedCallManager::kNotThisFrame);
}

TEST_F(PlayerLoopTest, ASteadyStateFrameAllocatesNothing)
{
	// The neighbouring subsystems as they are today (empty), the real input;
	// only the device still records, into storage reserved beforehand.
	TestHook<InputInterface>::Install(nullptr);
	Service<PhysicsInterface>::Install(nullptr);
	Service<AudioInterface>::Install(nullptr);
	Service<AnimationInterface>::Install(nullptr);
	Service<GUIInterface>::Install(nullptr);
	Service<ParticleInterface>::Install(nullptr);
	TestHook<RenderLoopInterface>::Install(nullptr);
	TestHook<SkinningInterface>::Install(nullptr);
	TestHook<RenderTextureInterface>::Install(nullptr);
	// Reserved so the device's recording into gCalls does not allocate; clear keeps the capacity.
	gCalls.reserve(1000);
	// A fresh game object as the target keeps the self-rescheduling call alive across every frame.
	CallAgainNextFrame(Object::Produce(ClassID::kGameObject), nullptr);
	// Ten uncounted frames at 120 Hz let the containers reach their steady size before counting
	// begins.
	for (int frame = 0; frame < 10; ++frame)
	{
		m_Clock.Advance(1.0 / 120.0);
		PlayerLoop(false);
		gCalls.clear();
	}

	BeginCountingAllocations();
	for (int frame = 0; frame < 100; ++frame)
	{
		// Every tenth frame is 0.05 s long and so takes several fixed steps, which must not
		// allocate either.
		m_Clock.Advance(frame % 10 == 0 ? 0.05 : 1.0 / 120.0);
		PlayerLoop(false);
		gCalls.clear();
	}
	EXPECT_EQ(0, EndCountingAllocations());
}
