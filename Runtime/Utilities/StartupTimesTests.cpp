#include <gtest/gtest.h>

#include <time.h>

#include "Runtime/Utilities/StartupTimes.h"

namespace
{
double Now()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Lets the monotonic clock move on, so that the enclosing phase has time.
void LetClockMove()
{
	const double start = Now();
	while (Now() <= start)
	{
	}
}

class StartupTimesTest : public ::testing::Test
{
protected:
	// The timing must not run on into other tests.
	void TearDown() override { EndStartupTimes(); }
};
}

TEST_F(StartupTimesTest, EachMomentCountsForTheInnermostPhaseOnly)
{
	const double before = Now();
	BeginStartupTimes();
	LetClockMove();
	{
		ScopedStartupPhase scene(kStartupFirstScene);
		LetClockMove();
		{
			// A world made while the scene loads is physics' time, not the scene's.
			ScopedStartupPhase physics(kStartupPhysics);
			LetClockMove();
		}
		LetClockMove();
	}
	{
		ScopedStartupPhase audio(kStartupAudio);
		LetClockMove();
	}
	EndStartupTimes();
	const double after = Now();

	const StartupTimes times = GetStartupTimes();
	EXPECT_TRUE(times.ended);
	EXPECT_GT(times.linkAndLoad, 0.0);
	for (StartupPhase phase : {kStartupOther, kStartupFirstScene, kStartupPhysics, kStartupAudio})
		EXPECT_GT(times.phases[phase], 0.0) << GetStartupPhaseName(phase);
	for (StartupPhase phase : {kStartupGraphics, kStartupScripts})
		EXPECT_EQ(times.phases[phase], 0.0) << GetStartupPhaseName(phase);
	// The phases share the time between the beginning and the end, no moment twice.
	double phases = 0.0;
	for (double seconds : times.phases)
		phases += seconds;
	EXPECT_LE(phases, after - before);
	EXPECT_DOUBLE_EQ(times.Total(), times.linkAndLoad + phases);
}

TEST_F(StartupTimesTest, PhasesOutsideTheTimingCountNothing)
{
	BeginStartupTimes();
	{
		// The timing ends inside a phase (the first frame ends the start-up).
		ScopedStartupPhase scene(kStartupFirstScene);
		LetClockMove();
		EndStartupTimes();
		LetClockMove();
	}
	const StartupTimes ended = GetStartupTimes();
	{
		ScopedStartupPhase physics(kStartupPhysics);
		LetClockMove();
	}
	const StartupTimes later = GetStartupTimes();
	for (int phase = 0; phase < kStartupPhaseCount; ++phase)
		EXPECT_EQ(later.phases[phase], ended.phases[phase]) << GetStartupPhaseName(static_cast<StartupPhase>(phase));
	EXPECT_EQ(later.phases[kStartupPhysics], 0.0);

	// A new timing starts from nothing.
	BeginStartupTimes();
	EXPECT_FALSE(GetStartupTimes().ended);
	EXPECT_EQ(GetStartupTimes().phases[kStartupFirstScene], 0.0);
}
