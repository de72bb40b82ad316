#include "Runtime/Utilities/TimeSinceStartup.h"

#include <time.h>

namespace
{
// The monotonic clock's reading in whole nanoseconds.
long long MonotonicNanoseconds()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
}

double StartupClock::GetTimeSinceStartup()
{
	// The start stamp is taken by the first reading.
	static const long long gStartTime = MonotonicNanoseconds();
	return static_cast<double>(MonotonicNanoseconds() - gStartTime) * 1e-9;
}
