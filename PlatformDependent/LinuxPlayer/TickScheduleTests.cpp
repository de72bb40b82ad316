/*
 * Checks TickSchedule::Take against tables of request times and expected run times, with a 10 ms
 * interval and the first tick due at 10 ms.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlatformDependent/LinuxPlayer/TickSchedule.h"

namespace
{
typedef TickSchedule::Clock Clock;

// Ticks asked for at the given times (milliseconds from the start, the
// interval 10 ms) run at the times given.
TEST(TickSchedule, LateTicksAreNotMadeUpFor)
{
	struct Case
	{
		const char* name;
		std::vector<int> askedAt;
		std::vector<int> runAt;
	};
	const Case cases[] = {
		{ "on time: every interval", { 0, 11, 21, 31 }, { 10, 20, 30, 40 } },
		{ "a little late: at once, the next an interval on", { 0, 23, 31 }, { 10, 23, 33 } },
		{ "after a stall: at once, then a whole interval later", { 0, 45, 46, 57 }, { 10, 45, 55, 65 } },
		{ "a long stall: still one tick", { 0, 1000, 1001 }, { 10, 1000, 1010 } },
	};
	for (const Case& c : cases)
	{
		const Clock::time_point start;
		// In the second case the ask at 0 runs at the due 10, the late ask at 23 runs at once and
		// makes 33 due, so the ask at 31 waits until 33.
		TickSchedule schedule(std::chrono::milliseconds(10), start + std::chrono::milliseconds(10));
		std::vector<int> runAt;
		for (int asked : c.askedAt)
		{
			const Clock::time_point at = schedule.Take(start + std::chrono::milliseconds(asked));
			runAt.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at - start).count()));
		}
		EXPECT_EQ(c.runAt, runAt) << c.name;
	}
}
}
