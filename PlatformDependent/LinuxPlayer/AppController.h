#pragma once
// The application delegate of the shell: launch, the repeating frame timer
// and termination, in place of the device's application framework.
#include <string>

struct ShellOptions
{
	std::string bundlePath; // the folder that holds the data folder
	std::string dataPath;   // the data folder ("mainData" and the levels)
	int frames = -1;        // stop after this many ticks; -1: until asked to quit
	double fixedDeltaTime = 0.0; // > 0: a fake clock advancing this much per tick, ticks back to back
	bool windowed = false;  // an SDL2 window instead of the headless surface
	std::string touchScript;         // a touch script to play (InputScript.h); empty: none
	std::string accelerometerScript; // an accelerometer script to play; empty: none
	bool printInput = false;         // print the input state of every frame (InputStatePrinter.h)
};

// Launches the player (exiting with status 1 when start-up fails), runs one
// tick every 1/120 s until the frame limit, the window's close or SIGINT /
// SIGTERM, then runs the termination sequence, closes the screen and shuts
// the managed runtime down. A minimized window pauses the player until it is
// restored. Windowed, the mouse and the touch screen feed touches; the input
// scripts are played in either mode. Prints the number of frames run; returns the exit status (2,
// before anything starts, for an input script that cannot be read).
int RunApplication(const ShellOptions& options);
