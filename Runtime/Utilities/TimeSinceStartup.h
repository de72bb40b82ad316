#pragma once
// The player's clock: seconds since the first reading. Game time is derived
// from it by the time manager. A clock can be installed in place of the
// system's monotonic clock (Service<StartupClock>), so that tests (and a
// player run with a fixed frame step) decide exactly what each reading
// returns.
#include "Runtime/Utilities/Service.h"

class StartupClock
{
public:
	virtual ~StartupClock() {}
	// Seconds since start-up; must never decrease between two readings. By
	// default the system's monotonic clock, counted from its first reading.
	virtual double GetTimeSinceStartup();
};

// Seconds since start-up from the installed clock.
inline double GetTimeSinceStartup()
{
	return Service<StartupClock>::Get().GetTimeSinceStartup();
}

// A clock that moves only when told to: for tests and fixed-step runs.
class ManualStartupClock : public StartupClock
{
public:
	explicit ManualStartupClock(double start = 0.0) : m_Now(start) {}
	double GetTimeSinceStartup() override { return m_Now; }
	// Moves the clock forward; negative amounts are ignored.
	void Advance(double seconds)
	{
		if (seconds > 0.0)
			m_Now += seconds;
	}

private:
	double m_Now;
};
