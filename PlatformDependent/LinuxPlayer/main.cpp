// vorlan-player: the player executable.
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "PlatformDependent/LinuxPlayer/AppController.h"
#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/PlayerRegistration.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StartupTimes.h"

// The default data folder, relative to the folder that holds the player.
#ifndef VORLAN_DEFAULT_DATA_DIR
#define VORLAN_DEFAULT_DATA_DIR "Data"
#endif

namespace
{
// The default data folder: VORLAN_DEFAULT_DATA_DIR from the folder of the
// running executable, with "." and ".." resolved when it exists.
std::string DefaultDataFolder()
{
	// readlink does not end what it writes with a null byte, so one byte of the buffer is kept
	// back for the terminator added below.
	char executable[4096];
	const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
	// Both a failed call (-1) and an empty result fall back to the bare relative folder, which
	// main later makes absolute from the working directory.
	if (length <= 0)
		return VORLAN_DEFAULT_DATA_DIR;
	executable[length] = '\0';
	const std::string folder = AppendPathName(DeleteLastPathNameComponent(executable), VORLAN_DEFAULT_DATA_DIR);
	char resolved[PATH_MAX];
	// realpath fails when the folder does not exist; the unresolved path is then returned, so the
	// usage text still shows where the data would be looked for.
	return realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

void PrintUsage(FILE* out)
{
	// The default folder is worked out at the time of printing, so --help names the folder beside
	// this executable, not a fixed path.
	fprintf(out,
		"Usage: vorlan-player [options]\n"
		"\n"
		"Runs the game from its data folder: loads its first scene and plays it,\n"
		"scripts included. Headless by default: OpenGL ES 1.1 draws every frame\n"
		"into an off-screen 320 x 480 surface (--screenshot writes frames out).\n"
		"Ticks run in real time, 120 a second, unless --fixed-dt is given.\n"
		"Preferences are kept in $XDG_DATA_HOME/vorlan/preferences (~/.local/share\n"
		"when XDG_DATA_HOME is not set), or in the file $VORLAN_PREFERENCES_FILE\n"
		"names.\n"
		"\n"
		"Options:\n"
		"  --help              print this text and exit\n"
		"  --data DIR          the data folder holding mainData (default: %s)\n"
		"  --frames N          stop after N frames, then quit as the device does\n"
		"                      (default: run until SIGINT or SIGTERM, or until the\n"
		"                      window is closed)\n"
		"  --fixed-dt SECONDS  a fake clock that advances SECONDS per frame, frames\n"
		"                      run back to back (deterministic runs)\n"
		"  --window            open a window (needs a display) instead: 320 x 480,\n"
		"                      or 480 x 320 while the game is in landscape, the\n"
		"                      picture upright; the mouse and a touch screen feed\n"
		"                      touches at the points of the picture they touch\n"
		"  --record-touches FILE\n"
		"                      with --window: write the window's touches to FILE as\n"
		"                      a touch script (--touch-script plays it back)\n"
		"  --touch-script FILE play recorded touches, one per line:\n"
		"                      TIME FINGER PHASE X Y [TAPS] (TIME in ticks; PHASE\n"
		"                      began, moved, ended or cancelled; X Y window points\n"
		"                      from the top-left of the 320 x 480 window; at most\n"
		"                      16 fingers down at once)\n"
		"  --accelerometer-script FILE\n"
		"                      play recorded accelerometer readings: TIME X Y Z\n"
		"  --random-seed N     seed the scripts' random generator with N (a whole\n"
		"                      number, may be negative) before the first scene\n"
		"                      loads (default: the calendar clock's seconds)\n"
		"  --print-input       print the input state of every frame (lines that\n"
		"                      start with \"input\")\n"
		"  --startup-times     print where the time from the start of the process\n"
		"                      to the end of its first frame went: link and load\n"
		"                      (processor time before main), graphics, audio,\n"
		"                      physics, scripts, first scene and the rest\n"
		"  --screenshot FILE   write the last frame to FILE as a PNG picture\n"
		"  --screenshot-every N DIR\n"
		"                      write every Nth frame into the folder DIR as a PNG\n"
		"                      picture (frame-000120.png and so on); the folder is\n"
		"                      made when missing\n"
		"  --audio-out FILE    headless: write the sound as a WAV file (44,100 Hz,\n"
		"                      16-bit stereo), the samples of each frame's game\n"
		"                      time mixed after the frame (without it they are\n"
		"                      mixed and dropped); a window plays its sound on the\n"
		"                      default device instead\n"
		"\n"
		"Numbers are written alone: a space before or after one is refused.\n"
		"Every output file is written beside its target and takes its place only\n"
		"once whole (the sound and the touches when the run ends); the file that\n"
		"was there stays as it was until then, and when the output fails.\n"
		"\n"
		"Options, input scripts and outputs are checked before anything starts: a\n"
		"bad one ends the player with status 2 (an output whose target is not a\n"
		"regular file or nothing, e.g. a folder, a FIFO or a device, or is one of\n"
		"the data files, or lies in a folder where no file can be made), a window\n"
		"without a display with status 1. An output that cannot be written during\n"
		"the run ends it with status 1.\n",
		DefaultDataFolder().c_str());
}

// The most frames a count on the command line may name.
const long long kMaxFrames = 2000000000LL;

// Whether text starts with a space (which the C library's number readers
// would skip): a number on the command line is the whole argument, without
// spaces before or after it.
bool StartsWithSpace(const char* text)
{
	// The cast to unsigned char matters: isspace on a negative char value (bytes above 127 where
	// char is signed) is undefined.
	return isspace(static_cast<unsigned char>(text[0])) != 0;
}

// The whole text as a whole number from low to high.
bool ParseWholeNumber(const char* text, long long low, long long high, SInt32* value)
{
	char* end = nullptr;
	// strtoll sets errno only on failure (ERANGE on overflow), so errno must be cleared first or
	// an earlier error would refuse a good number.
	errno = 0;
	const long long parsed = strtoll(text, &end, 10);
	// Each test refuses one kind of text: " 12" fails the leading-space test (strtoll would skip
	// it), "" and "x" leave end at text, "12 " and "12x" leave *end on a stray character,
	// "99999999999999999999" sets ERANGE, and "-3" for --frames falls below low.
	if (StartsWithSpace(text) || end == text || *end != '\0' || errno != 0 || parsed < low || parsed > high)
		return false;
	*value = static_cast<SInt32>(parsed);
	return true;
}

bool ParseSeconds(const char* text, double* value)
{
	char* end = nullptr;
	const double parsed = strtod(text, &end);
	// Written as !(parsed > 0.0) so that "nan", which strtod accepts, is refused along with 0 and
	// negatives; "inf" and overflowing values (HUGE_VAL) fail the 10-second limit.
	if (StartsWithSpace(text) || end == text || *end != '\0' || !(parsed > 0.0) || parsed > 10.0)
		return false;
	*value = parsed;
	return true;
}

// A path of the command line made absolute: relative paths are taken from the
// directory the player started in.
std::string FromWorkingDirectory(const std::string& path)
{
	char workingDirectory[4096];
	// An empty path, an absolute one, or a failed getcwd (for example a working directory longer
	// than the buffer) leaves the path as it was given.
	if (path.empty() || path[0] == '/' || getcwd(workingDirectory, sizeof(workingDirectory)) == nullptr)
		return path;
	return AppendPathName(workingDirectory, path);
}

// Exits with status 2 after a usage message.
[[noreturn]] void UsageError(const char* message, const char* argument)
{
	// The argument is printed right after the message, so callers pass "" when the message needs
	// nothing after it.
	fprintf(stderr, "vorlan-player: %s%s\n\n", message, argument);
	PrintUsage(stderr);
	// Status 2 is the usage-error status that the help text promises for bad options.
	exit(2);
}

// The same for a value that is not one the option takes, shown in quotes
// (so that spaces around it show).
[[noreturn]] void ValueError(const char* message, const char* value)
{
	// Quoting makes a refused space visible: the argument " 12" is shown as ' 12'.
	UsageError(message, ("'" + std::string(value) + "'").c_str());
}
}

int main(int argc, char** argv)
{
	BeginStartupTimes();
	ShellOptions options;
	std::string dataPath = DefaultDataFolder();
	for (int i = 1; i < argc; ++i)
	{
		const char* option = argv[i];
		// A value-taking option given as the last argument has no value, fails its branch and ends
		// in the unknown-option error below.
		const bool hasValue = i + 1 < argc;
		if (strcmp(option, "--help") == 0)
		{
			PrintUsage(stdout);
			return 0;
		}
		else if (strcmp(option, "--window") == 0)
			options.windowed = true;
		else if (strcmp(option, "--data") == 0 && hasValue)
			dataPath = argv[++i];
		else if (strcmp(option, "--touch-script") == 0 && hasValue)
			options.touchScript = argv[++i];
		else if (strcmp(option, "--accelerometer-script") == 0 && hasValue)
			options.accelerometerScript = argv[++i];
		else if (strcmp(option, "--record-touches") == 0 && hasValue)
			options.recordTouchesPath = argv[++i];
		else if (strcmp(option, "--random-seed") == 0 && hasValue)
		{
			// i is advanced before the check so that the error message quotes the refused value,
			// and so that a good value is not read again as an option.
			if (!ParseWholeNumber(argv[++i], INT32_MIN, INT32_MAX, &options.randomSeed))
				ValueError("--random-seed takes a whole number from -2147483648 to 2147483647, not ", argv[i]);
			options.seeded = true;
		}
		else if (strcmp(option, "--print-input") == 0)
			options.printInput = true;
		else if (strcmp(option, "--startup-times") == 0)
			options.printStartupTimes = true;
		else if (strcmp(option, "--screenshot") == 0 && hasValue)
			options.screenshotPath = argv[++i];
		else if (strcmp(option, "--audio-out") == 0 && hasValue)
			options.audioOutPath = argv[++i];
		else if (strcmp(option, "--screenshot-every") == 0 && i + 2 < argc)
		{
			// The range starts at 0 only so that "0" parses; it is then refused by the < 1 test
			// with the "above 0" message.
			if (!ParseWholeNumber(argv[++i], 0, kMaxFrames, &options.screenshotInterval) || options.screenshotInterval < 1)
				ValueError("--screenshot-every takes a whole number of frames above 0, not ", argv[i]);
			options.screenshotFolder = argv[++i];
		}
		else if (strcmp(option, "--frames") == 0 && hasValue)
		{
			// Unlike the screenshot interval, a frame count of 0 is accepted.
			if (!ParseWholeNumber(argv[++i], 0, kMaxFrames, &options.frames))
				ValueError("--frames takes a whole number of frames, not ", argv[i]);
		}
		else if (strcmp(option, "--fixed-dt") == 0 && hasValue)
		{
			if (!ParseSeconds(argv[++i], &options.fixedDeltaTime))
				ValueError("--fixed-dt takes seconds above 0 and at most 10, not ", argv[i]);
		}
		else
			UsageError("unknown option or missing value: ", option);
	}
	// Relative paths are resolved here once, against the directory the player started in; the data
	// path is always resolved, the other paths only when given.
	options.dataPath = FromWorkingDirectory(dataPath);
	if (!options.touchScript.empty())
		options.touchScript = FromWorkingDirectory(options.touchScript);
	if (!options.accelerometerScript.empty())
		options.accelerometerScript = FromWorkingDirectory(options.accelerometerScript);
	if (!options.screenshotPath.empty())
		options.screenshotPath = FromWorkingDirectory(options.screenshotPath);
	if (!options.screenshotFolder.empty())
		options.screenshotFolder = FromWorkingDirectory(options.screenshotFolder);
	if (!options.audioOutPath.empty())
	{
		// The conflicting options are checked after the whole command line is read, so the order
		// in which --window and --audio-out appear does not matter.
		if (options.windowed)
			UsageError("--audio-out writes the headless mix; a window plays through the sound device", "");
		options.audioOutPath = FromWorkingDirectory(options.audioOutPath);
	}
	if (!options.recordTouchesPath.empty())
	{
		// Recording needs the window's event stream, so without --window the option is a usage
		// error with status 2.
		if (!options.windowed)
			UsageError("--record-touches records the touches of a window: it needs --window", "");
		options.recordTouchesPath = FromWorkingDirectory(options.recordTouchesPath);
	}
	// The bundle is the parent of the data folder: a data path of /games/x/Data gives /games/x.
	options.bundlePath = DeleteLastPathNameComponent(options.dataPath);

	// The scripts, the outputs and the display are checked before anything
	// starts. Outputs not put in place by the run are dropped with it.
	InputScript script;
	ShellOutputs outputs;
	std::string error;
	// A nonzero status is the exit status itself: per the usage text, 2 for a bad option, script
	// or output, and 1 for a window without a display.
	const int status = PrepareApplication(options, script, outputs, &error);
	if (status != 0)
	{
		fprintf(stderr, "vorlan-player: %s\n", error.c_str());
		return status;
	}

	// The player is registered only once preparation has succeeded, so a refused run never reaches
	// it.
	RegisterPlayer();

	return RunApplication(options, script, outputs);
}
