/*
 * Drives a time manager with a manual start-up clock installed as a service, so each test fixes
 * how many real seconds pass before a frame. Frame runs the player-loop order: advance the clock,
 * call Update, then call StepFixedTime until it refuses, counting the steps. Most tests are tables
 * of cases, each case started from a reset or traced frame by frame against expected clock values.
 * The loading test writes the two stored settings through StoredTimeSettings and reads them into a
 * time manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Misc/ServicesTestSupport.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/LogCapture.h"

namespace
{
// The two stored settings, as a file holds them.
struct StoredTimeSettings
{
	float step;
	float scale;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// The order, names and flags match TimeManager::Transfer, and the type string below is the
		// time manager's, so these bytes read into a time manager.
		transfer.Transfer(step, "Fixed Timestep", 2048);
		transfer.Transfer(scale, "m_TimeScale", 2048);
	}
	static const char* GetTypeString() { return "TimeManager"; }
};

// A time manager driven by a clock that moves only when a frame says so.
class TimeManagerTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeServicesObjectModelForTests();
		// Installed before the manager is produced, so the constructor's ResetTime anchors on the
		// manual clock at 100 s.
		Service<StartupClock>::Install(&m_Clock);
		m_Time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		ASSERT_NE(m_Time, nullptr);
	}

	void TearDown() override
	{
		DestroyObject(m_Time);
		// Removed only after the manager is destroyed, so no service is left pointing at this
		// fixture's clock.
		Service<StartupClock>::Install(nullptr);
	}

	// One player-loop frame after the given real seconds: Update, then the
	// fixed steps. Returns the number of fixed steps.
	int Frame(double realSeconds)
	{
		m_Clock.Advance(realSeconds);
		m_Time->Update();
		int steps = 0;
		while (m_Time->StepFixedTime())
		{
			++steps;
			// Bounds the loop should StepFixedTime keep returning true.
			if (steps > 1000)
				break;
		}
		return steps;
	}

	ManualStartupClock m_Clock{100.0};
	TimeManager* m_Time = nullptr;
};

TEST_F(TimeManagerTest, AfterAResetTimeIsZeroWithOneFixedStepThenTheClockStepsAsFramesPass)
{
	// Time scale 1, fixed step 0.02. The first frame keeps time 0 and takes
	// one fixed step at fixed time 0; the second advances by a plain 0.02;
	// from the third on the clock follows real time; a stall advances by a
	// third of a second and its fixed steps are bounded accordingly; frames
	// closer than 10 us advance by exactly 1e-5.
	struct Step
	{
		double realGap;
		double time;
		int fixedSteps;
		double fixedTime;
	};
	// Frame 0 keeps 0 and takes a fixed step at 0. Frame 1 takes the after-pause 0.02 and steps to
	// 0.02. Frame 2 is 0.05 real seconds past the anchoring, so it reaches 0.07 and steps 0.04 and
	// 0.06. The stall reaches 0.40333, with 17 steps from 0.08 to 0.40. A 1 us gap adds 1e-5, and
	// 0.42 is not yet due.
	const Step steps[] = {
		{0.016, 0.0, 1, 0.0},
		{0.016, 0.02, 1, 0.02},
		{0.05, 0.07, 2, 0.06},
		{5.0, 0.07 + 0.33333334, 17, 0.40},
		{0.000001, 0.07 + 0.33333334 + 1e-5, 0, 0.40},
	};
	int frame = 0;
	for (const Step& s : steps)
	{
		SCOPED_TRACE(frame);
		EXPECT_EQ(Frame(s.realGap), s.fixedSteps);
		EXPECT_NEAR(m_Time->GetCurTime(), s.time, 1e-6);
		EXPECT_NEAR(m_Time->GetFixedTime(), s.fixedTime, 1e-6);
		EXPECT_EQ(m_Time->GetFrameCount(), ++frame);
		EXPECT_EQ(m_Time->GetRenderFrameCount(), frame);
	}
}

TEST_F(TimeManagerTest, OneFrameAdvancesByTheScaledClampedGap)
{
	struct Case
	{
		float scale;
		double realGap;
		double advance;
	};
	const Case cases[] = {
		{1.0F, 0.05, 0.05},
		{2.0F, 0.05, 0.1},
		{0.5F, 0.05, 0.025},
		// A stall counts as a third of a second, scaled.
		{1.0F, 5.0, 0.33333334},
		{2.0F, 5.0, 0.6666667},
		{0.5F, 5.0, 0.16666667},
		// Frames closer than the minimum step advance by it, unscaled.
		{1.0F, 5e-6, 1e-5},
		{2.0F, 5e-6, 1e-5},
		// Scale 0 pauses, however the frames come.
		{0.0F, 0.05, 0.0},
		{0.0F, 5.0, 0.0},
		{0.0F, 5e-6, 0.0},
		// A negative scale counts as 0: time never runs backwards.
		{-1.0F, 0.05, 0.0},
		{-3.0F, 5.0, 0.0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", gap " << c.realGap);
		// The two frames after the reset leave game time at 0.02 and anchored, so the third frame
		// takes the real-gap path.
		m_Time->ResetTime();
		Frame(0.016);
		Frame(0.016);
		m_Time->SetTimeScale(c.scale);
		// A negative scale reads back as 0, the larger of the scale and 0.
		EXPECT_EQ(m_Time->GetTimeScale(), std::max(c.scale, 0.0F));
		const double before = m_Time->GetCurTime();
		Frame(c.realGap);
		EXPECT_NEAR(m_Time->GetCurTime() - before, c.advance, 1e-6);
		EXPECT_GE(m_Time->GetDeltaTime(), 0.0F);
		// Every path runs UpdateDelta, so the frame delta equals the advance.
		EXPECT_NEAR(m_Time->GetDeltaTime(), c.advance, 1e-6);
	}
	// Every scale here is below 100, so none is refused with an error.
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(TimeManagerTest, AtScaleOneTheClockIsRealTimeSinceTheLastAnchoring)
{
	Frame(0.016);
	Frame(0.016); // anchored here, at game time 0.02
	// Start-up time minus game time: the anchor SetTime set on the second frame.
	const double anchor = m_Clock.GetTimeSinceStartup() - m_Time->GetCurTime();
	for (double gap : {0.01, 0.033, 0.1, 0.2})
	{
		Frame(gap);
		// Exact, because at scale 1 the clock is set straight to the real seconds since the
		// unchanged anchor.
		EXPECT_DOUBLE_EQ(m_Time->GetCurTime(), m_Clock.GetTimeSinceStartup() - anchor);
	}
	// The smoothed delta follows the deltas with weights 0.8 and 0.2.
	const float smoothBefore = m_Time->GetSmoothDeltaTime();
	Frame(0.05);
	EXPECT_FLOAT_EQ(m_Time->GetSmoothDeltaTime(), smoothBefore * 0.8F + m_Time->GetDeltaTime() * 0.2F);
	EXPECT_FLOAT_EQ(m_Time->GetInvDeltaTime(), 1.0F / m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, InsideAFixedStepTheQueriesSeeTheFixedClock)
{
	Frame(0.016);
	Frame(0.016);
	m_Clock.Advance(0.07);
	m_Time->Update();
	int steps = 0;
	while (m_Time->StepFixedTime())
	{
		++steps;
		EXPECT_TRUE(m_Time->IsUsingFixedTimeStep());
		EXPECT_EQ(m_Time->GetCurTime(), m_Time->GetFixedTime());
		EXPECT_EQ(m_Time->GetDeltaTime(), m_Time->GetFixedDeltaTime());
		EXPECT_LE(m_Time->GetFixedTime(), m_Time->GetDynamicTimeHolder().m_CurFrameTime);
	}
	// Frame time is 0.02 + 0.07 = 0.09; fixed steps land at 0.04, 0.06 and 0.08, and 0.10 is past
	// it.
	EXPECT_EQ(steps, 3);
	EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
	EXPECT_NEAR(m_Time->GetCurTime(), 0.09, 1e-9);
	// After the refused step the frame clock is active again, with delta 0.09 - 0.02.
	EXPECT_NEAR(m_Time->GetDeltaTime(), 0.07, 1e-6);
}

TEST_F(TimeManagerTest, ACaptureFrameRateStepsEveryFrameByScaleOverRate)
{
	m_Time->SetCaptureFramerate(30);
	m_Time->SetTimeScale(2.0F);
	// Also on the first frame after the reset, whatever the real time.
	const double gaps[] = {0.0, 3.0, 0.001, 0.5};
	double expected = 0.0;
	for (double gap : gaps)
	{
		Frame(gap);
		// Computed in float as Update computes its step; the real gaps, 3 s included, change
		// nothing.
		expected += 2.0F * (1.0F / 30.0F);
		EXPECT_NEAR(m_Time->GetCurTime(), expected, 1e-9);
	}
}

TEST_F(TimeManagerTest, AfterAPauseTheFirstFrameTakesAPlainStep)
{
	Frame(0.016);
	Frame(0.016);
	Frame(0.016);
	m_Time->SetTimeScale(0.5F);
	m_Time->SetPause(true);
	const double before = m_Time->GetCurTime();
	Frame(30.0); // time spent paused
	// The 30 paused seconds are ignored: the step is 0.5 × 0.02 and SetTime re-anchors, so the
	// next 0.1 s gap adds 0.5 × 0.1 = 0.05.
	EXPECT_NEAR(m_Time->GetCurTime() - before, 0.5 * 0.02, 1e-7);
	Frame(0.1);
	EXPECT_NEAR(m_Time->GetCurTime() - before, 0.5 * 0.02 + 0.05, 1e-6);
}

TEST_F(TimeManagerTest, FixedDeltaTimeIsClampedAndItsInverseFollows)
{
	struct Case
	{
		float value;
		float expected;
	};
	// Not a number fails the minimum check and becomes the minimum.
	const Case cases[] = {
		{0.0F, 0.0001F},
		{-1.0F, 0.0001F},
		{std::numeric_limits<float>::quiet_NaN(), 0.0001F},
		{0.05F, 0.05F},
		{20.0F, 10.0F},
	};
	for (const Case& c : cases)
	{
		m_Time->SetFixedDeltaTime(c.value);
		EXPECT_EQ(m_Time->GetFixedDeltaTime(), c.expected) << c.value;
		EXPECT_EQ(m_Time->GetFixedTimeHolder().m_SmoothDeltaTime, c.expected);
		EXPECT_EQ(m_Time->GetFixedTimeHolder().m_InvDeltaTime, 1.0F / c.expected);
	}
	// The stored setting is unchanged: a reset brings back 0.02.
	m_Time->ResetTime();
	EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.02F);
}

TEST_F(TimeManagerTest, TimeScalesOfOneHundredOrMoreAreRefused)
{
	struct Case
	{
		float value;
		bool accepted;
		float scale;
	};
	const Case cases[] = {
		{99.0F, true, 99.0F},
		{0.001F, true, 0.001F},
		{0.0F, true, 0.0F},
		{-0.0F, true, 0.0F},
		{-5.0F, true, 0.0F},
		{100.0F, false, 0.0F},
		{1000.0F, false, 0.0F},
		{std::numeric_limits<float>::quiet_NaN(), false, 0.0F},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.value);
		// Setting an accepted scale of 3 and clearing the change bits lets a refused value show as
		// both unchanged.
		m_Time->SetTimeScale(3.0F);
		m_Time->SetChangeTrackingBits(0);
		m_Log.Clear();
		m_Time->SetTimeScale(c.value);
		if (c.accepted)
		{
			EXPECT_EQ(m_Time->GetTimeScale(), c.scale);
			// -0 is kept as +0.
			EXPECT_FALSE(std::signbit(m_Time->GetTimeScale()));
			EXPECT_EQ(m_Time->GetChangeTrackingBits() & 3, 3);
			EXPECT_EQ(m_Log.Count(), 0u);
		}
		else
		{
			EXPECT_EQ(m_Time->GetTimeScale(), 3.0F);
			EXPECT_EQ(m_Time->GetChangeTrackingBits(), 0);
			ASSERT_EQ(m_Log.Count(), 1u);
			EXPECT_EQ(m_Log.Logs()[0].message, "Time.timeScale is out of range. Needs to be between 0.01 and 100.");
			EXPECT_EQ(m_Log.Logs()[0].mode & kError, kError);
		}
	}
}

TEST_F(TimeManagerTest, TimeSinceLevelLoadStartsAtZeroInTheFrameTheLevelLoaded)
{
	Frame(0.016);
	Frame(0.016);
	Frame(0.1);
	m_Time->DidFinishLoadingLevel();
	EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0);
	Frame(0.05);
	EXPECT_NEAR(m_Time->GetTimeSinceLevelLoad(), 0.05, 1e-9);
	m_Time->ResetTime();
	// ResetTime zeroes both the frame time and the level-load offset.
	EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0);
}

TEST_F(TimeManagerTest, RealtimeCountsStartUpSecondsSinceTheLastReset)
{
	m_Clock.Advance(2.0);
	// SetUp reset the manager at the clock's 100 s, so exactly 2 s have passed.
	EXPECT_DOUBLE_EQ(m_Time->GetRealtime(), 2.0);
	m_Time->ResetTime();
	EXPECT_DOUBLE_EQ(m_Time->GetRealtime(), 0.0);
	Frame(0.25);
	m_Time->SetTimeScale(0.0F);
	Frame(0.5);
	// Real time counts the full 0.75 s, although the first frame kept game time 0 and scale 0 then
	// stopped it.
	EXPECT_DOUBLE_EQ(m_Time->GetRealtime(), 0.75);
}

TEST_F(TimeManagerTest, AResetStartsTheFrameDeltaAtTheStepOfAPlayingWorld)
{
	struct Case
	{
		bool playing;
		float delta;
		float inverse;
	};
	const Case cases[] = {{true, 0.02F, 50.0F}, {false, 0.0F, 0.0F}};
	for (const Case& c : cases)
	{
		gIsWorldPlaying = c.playing;
		// A frame first, so the reset has non-zero values to clear.
		Frame(0.3);
		m_Time->ResetTime();
		EXPECT_EQ(m_Time->GetDeltaTime(), c.delta);
		EXPECT_EQ(m_Time->GetInvDeltaTime(), c.inverse);
		EXPECT_EQ(m_Time->GetSmoothDeltaTime(), 0.0F);
		EXPECT_EQ(m_Time->GetFrameCount(), 0);
		EXPECT_EQ(m_Time->GetCurTime(), 0.0);
	}
	// gIsWorldPlaying is a global read by every ResetTime, so it is set back to playing.
	gIsWorldPlaying = true;
}

TEST_F(TimeManagerTest, LoadingClampsTheStoredSettingsAndAppliesThem)
{
	struct Case
	{
		float storedStep;
		float storedScale;
		float step;
		float scale;
	};
	// A negative or not-a-number scale becomes 0; a step of 0 or 50 is clamped into [0.0001, 10].
	const Case cases[] = {
		{0.01F, 2.0F, 0.01F, 2.0F},
		{0.0F, 1.0F, 0.0001F, 1.0F},
		{50.0F, 1.0F, 10.0F, 1.0F},
		{0.02F, -3.0F, 0.02F, 0.0F},
		{0.02F, std::numeric_limits<float>::quiet_NaN(), 0.02F, 0.0F},
	};
	for (const Case& c : cases)
	{
		StoredTimeSettings stored{c.storedStep, c.storedScale};
		std::vector<UInt8> bytes = WriteToBytes(stored);
		TimeManager loaded(kCreateObjectWithoutInstanceID);
		ASSERT_FALSE((ReadFromBytes<false>(loaded, bytes).failed));
		// The clamps apply only here, so the values read are raw until this call.
		loaded.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(loaded.GetStoredFixedTimestep(), c.step);
		EXPECT_EQ(loaded.GetFixedDeltaTime(), c.step);
		EXPECT_EQ(loaded.GetFixedTimeHolder().m_InvDeltaTime, 1.0F / c.step);
		EXPECT_EQ(loaded.GetTimeScale(), c.scale);
		// ResetTime re-applies the stored settings, which loading wrote back clamped, so nothing
		// changes.
		loaded.ResetTime();
		EXPECT_EQ(loaded.GetTimeScale(), c.scale);
		EXPECT_EQ(loaded.GetFixedDeltaTime(), c.step);
	}
}
}
