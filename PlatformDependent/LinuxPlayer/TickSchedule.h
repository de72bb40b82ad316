#pragma once
// The frame timer's schedule: one tick every interval. A tick that comes late
// (the previous one ran long, the machine stalled) runs at once, and the next
// one is due a whole interval after it: late ticks are not made up for, so a
// stall never turns into a burst of ticks.
#include <algorithm>
#include <chrono>

class TickSchedule
{
public:
	typedef std::chrono::steady_clock Clock;

	// The first tick is due at first.
	TickSchedule(Clock::duration interval, Clock::time_point first) : m_Interval(interval), m_Due(first) {}

	// When the next tick runs, asked at now: its due time, or now when that
	// has passed. The tick after it is due an interval later.
	Clock::time_point Take(Clock::time_point now)
	{
		const Clock::time_point at = std::max(m_Due, now);
		m_Due = at + m_Interval;
		return at;
	}

private:
	Clock::duration m_Interval;
	Clock::time_point m_Due;
};
