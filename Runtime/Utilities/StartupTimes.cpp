#include "Runtime/Utilities/StartupTimes.h"

#include <time.h>

namespace
{
// Phases nest at most this deep; a deeper one counts to the one it is in.
const int kMaxDepth = 8;

bool gTiming = false;
StartupTimes gTimes;
// The phases entered and not yet left, innermost last; the bottom one is
// kStartupOther.
StartupPhase gStack[kMaxDepth];
int gDepth = 0;
// When the time since was last given to a phase.
double gLastReading = 0.0;

double ReadClock(clockid_t clock)
{
	timespec now;
	clock_gettime(clock, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Gives the time since the last reading to the innermost phase.
void ChargeInnermost()
{
	const double now = ReadClock(CLOCK_MONOTONIC);
	gTimes.phases[gStack[gDepth - 1]] += now - gLastReading;
	gLastReading = now;
}
}

void BeginStartupTimes()
{
	gTimes = StartupTimes();
	gTimes.linkAndLoad = ReadClock(CLOCK_PROCESS_CPUTIME_ID);
	gStack[0] = kStartupOther;
	gDepth = 1;
	gLastReading = ReadClock(CLOCK_MONOTONIC);
	gTiming = true;
}

void EndStartupTimes()
{
	if (!gTiming)
		return;
	ChargeInnermost();
	gTiming = false;
	gDepth = 0;
	gTimes.ended = true;
}

StartupTimes GetStartupTimes()
{
	return gTimes;
}

const char* GetStartupPhaseName(StartupPhase phase)
{
	switch (phase)
	{
		case kStartupOther: return "other";
		case kStartupGraphics: return "graphics";
		case kStartupAudio: return "audio";
		case kStartupPhysics: return "physics";
		case kStartupScripts: return "scripts";
		case kStartupFirstScene: return "first scene";
		case kStartupPhaseCount: break;
	}
	return "?";
}

ScopedStartupPhase::ScopedStartupPhase(StartupPhase phase)
	: m_Entered(gTiming && gDepth < kMaxDepth)
{
	if (!m_Entered)
		return;
	ChargeInnermost();
	gStack[gDepth++] = phase;
}

ScopedStartupPhase::~ScopedStartupPhase()
{
	// The timing may have ended (or begun anew) inside the phase.
	if (!m_Entered || !gTiming || gDepth <= 1)
		return;
	ChargeInnermost();
	--gDepth;
}
