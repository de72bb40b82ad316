#pragma once
// Where the time from the start of the process to its first frame goes. The
// player begins the timing first thing in main and ends it once the first
// frame is drawn; in between, the parts of the start-up that have a phase
// time themselves with a ScopedStartupPhase. Each moment counts once: a
// phase timed inside another (the physics world made while the first scene
// loads) is taken out of the outer phase's time, and what no phase claims
// counts as the engine's other start-up work. Outside the timing (in tests,
// tools, and after the first frame) the scopes do nothing.
//
// Main thread only.

enum StartupPhase
{
	kStartupOther,      // the engine's start-up work outside the phases below
	kStartupGraphics,   // the graphics device: the GL driver, context and surface
	kStartupAudio,      // the sound output: device and context
	kStartupPhysics,    // the physics SDK and the Bullet worlds of its scenes
	kStartupScripts,    // the managed runtime and the script assemblies
	kStartupFirstScene, // loading the first scene and drawing its first frame
	kStartupPhaseCount
};

struct StartupTimes
{
	// Seconds of processor time the process spent before main: loading and
	// linking the executable and its libraries, and static initialisers.
	double linkAndLoad = 0.0;
	// Seconds of the monotonic clock from main to the end of the timing,
	// split by phase.
	double phases[kStartupPhaseCount] = {};
	bool ended = false;

	// Seconds from the start of the process to the end of the timing.
	double Total() const
	{
		double total = linkAndLoad;
		for (double seconds : phases)
			total += seconds;
		return total;
	}
};

// Starts the timing (again, after an earlier one).
void BeginStartupTimes();
// Stops it; later phases are not timed. Does nothing when not timing.
void EndStartupTimes();
// The times so far.
StartupTimes GetStartupTimes();
// The phase's name as the player reports it ("link and load" is not a phase).
const char* GetStartupPhaseName(StartupPhase phase);

class ScopedStartupPhase
{
public:
	explicit ScopedStartupPhase(StartupPhase phase);
	~ScopedStartupPhase();
	ScopedStartupPhase(const ScopedStartupPhase&) = delete;
	ScopedStartupPhase& operator=(const ScopedStartupPhase&) = delete;

private:
	bool m_Entered;
};
