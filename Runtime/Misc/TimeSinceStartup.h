#pragma once
// The player's clock: seconds since the first reading. Game time is derived
// from it by the time manager. A clock can be installed in place of the
// system's monotonic clock, so that tests (and a player run with a fixed
// frame step) decide exactly what each reading returns.

class StartupClock
{
public:
	virtual ~StartupClock() {}
	// Seconds since start-up; must never decrease between two readings.
	virtual double GetTimeSinceStartup() = 0;
};

// Seconds since the first call (about 0 on the first call), from the
// installed clock or else the system's monotonic clock.
double GetTimeSinceStartup();

// Installs a clock (null: the system clock again). The caller keeps it alive
// while it is installed.
void SetStartupClock(StartupClock* clock);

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
