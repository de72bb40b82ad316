#pragma once
// The player started inside a test or benchmark program as the player starts
// headless (the registrations, the shell without a window, the data folder),
// on a fixed clock, with preferences in a file of the program's own made
// afresh (or, without a path, in memory) and, when given, a seed for the
// scripts' random numbers; its
// headless tick; and the count of what steady-state frames allocate. The
// player starts once per process: a test that starts it has its process to
// itself.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Export/Generated/ScriptingRandom.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/AllocationCounting.h"
#include "Tests/LogCapture.h"

class InProcessPlayer
{
public:
	static constexpr double kFrameTime = 1.0 / 60.0;
	static constexpr int kNoSeed = -1;

	// Anything else the run needs (the audio output, headless URLs) is set
	// before Start.
	void Start(const char* bundleFolder, const char* dataFolder, const std::string& preferencesPath, int randomSeed = kNoSeed)
	{
		setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
		Service<StartupClock>::Install(&m_Clock);
		if (!preferencesPath.empty())
		{
			remove(preferencesPath.c_str());
			SetPreferencesPath(preferencesPath);
		}
		SetShellWindowed(false);
		if (randomSeed != kNoSeed)
			SetScriptingRandomSeed(randomSeed);
		RegisterAllClasses();
		RegisterShellServices();
		RegisterMonoModules();
		VorlanInitApplication(bundleFolder, dataFolder);
	}

	// The player's headless tick: a frame of game time, input, the player
	// loop, the preferences' write-behind flush.
	void Tick()
	{
		m_Clock.Advance(kFrameTime);
		VorlanInputProcess();
		VorlanPlayerLoop();
		FlushPreferences();
	}

	// Everything goes, the managed runtime too, so that a sanitizer build
	// sees what the run leaked.
	void Stop()
	{
		PlayerCleanup(true, true);
		CloseShellContext();
		DestroyGfxDevice();
		Service<StartupClock>::Install(nullptr);
	}

	ManualStartupClock& Clock() { return m_Clock; }

	// What `frames` ticks allocate (only the main thread's with
	// mainThreadOnly), leaving out each frame in which something is logged:
	// writing a log line allocates (the text, the captured copy). Only a
	// program that links Tests/AllocationCounting.cpp may call it.
	struct Allocations
	{
		long made = 0;
		int counted = 0;    // frames without a log line
		int withLog = 0;    // frames left out
	};
	Allocations CountFrameAllocations(int frames, const LogCapture& log, bool mainThreadOnly)
	{
		Allocations result;
		for (int frame = 0; frame < frames; ++frame)
		{
			const size_t logged = log.Count();
			BeginCountingAllocations(mainThreadOnly);
			Tick();
			const long made = EndCountingAllocations();
			if (log.Count() != logged)
			{
				++result.withLog;
				continue;
			}
			result.made += made;
			++result.counted;
		}
		return result;
	}

private:
	ManualStartupClock m_Clock;
};
