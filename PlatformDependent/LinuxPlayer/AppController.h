#pragma once
// The application delegate of the shell: launch, the repeating frame timer
// and termination, in place of the device's application framework.
#include <string>

#include "PlatformDependent/LinuxPlayer/TouchRecorder.h"
#include "Runtime/Audio/WavFileWriter.h"
#include "Runtime/Utilities/Types.h"

class InputScript;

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
	std::string screenshotPath;      // the last frame is written here as PNG; empty: none
	int screenshotInterval = 0;      // > 0: every this many frames a PNG goes into screenshotFolder
	std::string screenshotFolder;
	std::string audioOutPath;        // headless: the mix is written here as a WAV file; empty: rendered and dropped
	bool seeded = false;             // the scripts' generator starts at randomSeed (else at the clock's)
	SInt32 randomSeed = 0;
	std::string recordTouchesPath;   // windowed: the window's touches are written here as a touch script; empty: none
	bool printStartupTimes = false;  // print where the time to the first frame went (StartupTimes.h)
};

// The files a run writes as it goes: each is written beside its target and
// put in its place only when the run ends well (OutputFile.h); until then the
// target stays as it was.
struct ShellOutputs
{
	WavFileWriter audio;   // the mix, when audioOutPath is given
	TouchRecorder touches; // the window's touches, when recordTouchesPath is given
};

// What is checked before anything starts: the input scripts are read into
// script (a script that cannot be played: exit status 2), the folders the
// screenshots go to are made (one that cannot be: exit status 2), every
// output can be written (exit status 2): its target is a regular file or
// nothing (a folder, a FIFO or a device is refused without being opened), in
// a folder where a file can be made, and not one of the data files; the mix
// and the touch recording are opened into outputs. A window must have a
// display to show it on (none: exit status 1), and the data folder must be
// a folder (a missing one, or a file: exit status 1, before the managed
// runtime is given it as its search path). Returns 0 when the player can
// start, else that exit status with the reason in *error.
int PrepareApplication(const ShellOptions& options, InputScript& script, ShellOutputs& outputs, std::string* error);

// Seeds the scripts' generator when a seed is given, then launches the
// player (exiting with status 1 when start-up fails), runs one
// tick every 1/120 s (back to back with a fake clock) until the frame limit,
// the window's close or SIGINT / SIGTERM, then runs the termination sequence
// (which destroys every object), closes the screen and shuts the managed
// runtime down. A minimized window pauses the player until it is restored.
// Each frame's preference changes are written behind it; pausing and
// quitting write them at once. Windowed, the mouse and the touch screen feed
// touches and the idle-timer switch decides the screen saver; the prepared
// input script is played in either mode. Windowed, the window's touches are
// written to outputs.touches as a touch script (TouchRecorder.h).
// Screenshots are requested from the player loop for every
// screenshotInterval-th frame (files frame-000120.png and so on), and the
// frame on the screen when the run ends is written to screenshotPath; the
// files written are reported. Headless, sound mixes through the loopback
// output: after every frame the samples of the game time that passed are
// rendered, into outputs.audio (a 44,100 Hz 16-bit stereo WAV file) when it
// is open; a window plays through the default device (silent when there is
// none). When the run ends the mix and the touches are put in place of their
// targets. Prints the number of frames run, and when asked where the time to
// the first frame went; returns the exit status: 0, or 1 when any output
// could not be written (each is reported).
int RunApplication(const ShellOptions& options, InputScript& script, ShellOutputs& outputs);
