#include "PlatformDependent/LinuxPlayer/AppController.h"

#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/InputStatePrinter.h"
#include "PlatformDependent/LinuxPlayer/OpenURL.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"
#include "PlatformDependent/LinuxPlayer/TickSchedule.h"
#include "External/AudioQueue/AudioQueue.h"
#include "PlatformDependent/LinuxPlayer/WindowKeyInput.h"
#include "PlatformDependent/LinuxPlayer/WindowTouchInput.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Export/Generated/ScriptingRandom.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/DeviceSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/OutputFile.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StartupTimes.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The frame timer's interval.
const double kTimerInterval = 1.0 / 120.0;

// The platform clock's reading at launch when the clock is fake: three days
// of uptime, high enough that a touch timestamp needs double precision.
const double kFakeUptimeAtLaunch = 259200.0;

std::atomic<bool> gTerminateRequested{false};

void RequestTermination(int)
{
	gTerminateRequested = true;
}

// The line that says where the time from the start of the process to the
// end of its first frame went.
void PrintStartupTimes()
{
	const StartupTimes times = GetStartupTimes();
	if (!times.ended)
	{
		printf_console("-> start-up: no frame was drawn\n");
		return;
	}
	std::string line = Format("-> start-up to the first frame %.4f s: link and load %.4f s", times.Total(), times.linkAndLoad);
	for (StartupPhase phase : {kStartupGraphics, kStartupAudio, kStartupPhysics, kStartupScripts, kStartupFirstScene, kStartupOther})
		line += Format(", %s %.4f s", GetStartupPhaseName(phase), times.phases[phase]);
	printf_console("%s\n", line.c_str());
}

// What the run did, printed at the end.
struct RunCounts
{
	int frames = 0;
	long long fixedSteps = 0;
	int screenshots = 0;
	int screenshotsFailed = 0;
};

void ApplicationDidFinishLaunching(const ShellOptions& options)
{
	printf_console("-> applicationDidFinishLaunching()\n");
	VorlanInitApplication(options.bundlePath.c_str(), options.dataPath.c_str());
}

double Uptime()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One timer tick; the printer, when given, shows the frame's input.
void Repaint(RunCounts& counts, int tick, InputStatePrinter* printer)
{
	const bool paused = GetPlayerPause();
	VorlanInputProcess();
	if (printer != nullptr && !paused)
		printer->PrintAfterInputStep(tick);
	VorlanPlayerLoop();
	if (!paused)
	{
		++counts.frames;
		counts.fixedSteps += GetFrameStats()->fixedStepCount;
		if (printer != nullptr)
			printer->PrintAfterPlayerLoop(tick);
	}
}

// The life-cycle events of a window that leaves and regains the foreground:
// the player is paused meanwhile (the timer keeps ticking, doing nothing).
void ApplicationWillResignActive()
{
	printf_console("-> applicationDidResignActive()\n");
	VorlanPause(true);
	// A paused application may be killed without a word.
	Service<PreferencesStore>::Get().Sync();
}

void ApplicationDidBecomeActive()
{
	printf_console("-> applicationDidBecomeActive()\n");
	VorlanPause(false);
}

void ApplicationWillTerminate()
{
	printf_console("-> applicationWillTerminate()\n");
	VorlanCleanup();
}

// The screen goes last: the surface, the context, the window.
void Dealloc()
{
	StopWindowKeyInput();
	StopWindowTouchInput();
	CloseShellContext();
	DestroyGfxDevice();
}

// The picture --screenshot-every writes for a frame.
std::string EveryScreenshotName(int frame)
{
	return Format("frame-%06d.png", frame);
}

// Whether path is one of the files in the data folder (the same file,
// whatever path leads to it): the run reads them, so no output may replace
// them.
bool IsDataFile(const std::string& dataPath, const std::string& path)
{
	struct stat target;
	if (stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
		return false;
	std::error_code failure;
	std::filesystem::recursive_directory_iterator entry(dataPath, std::filesystem::directory_options::skip_permission_denied, failure);
	for (; !failure && entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure))
	{
		struct stat info;
		if (stat(entry->path().c_str(), &info) == 0 && info.st_dev == target.st_dev && info.st_ino == target.st_ino)
			return true;
	}
	return false;
}

// Why no output can go to path (CheckOutputPath, and the data files), or
// empty.
std::string CheckOutputTarget(const ShellOptions& options, const std::string& path)
{
	if (IsDataFile(options.dataPath, path))
		return "it is one of the data files in " + options.dataPath;
	return CheckOutputPath(path);
}

// Why the pictures of --screenshot-every cannot go into its folder, or
// empty: a file can be made in it, and no picture of the run has anything
// but a regular file (or nothing) in its place.
std::string CheckScreenshotFolder(const ShellOptions& options)
{
	const std::string first = AppendPathName(options.screenshotFolder, EveryScreenshotName(options.screenshotInterval));
	std::string reason = CheckOutputTarget(options, first);
	if (!reason.empty())
		return GetLastPathNameComponent(first) + ": " + reason;
	std::error_code failure;
	for (std::filesystem::directory_iterator entry(options.screenshotFolder, failure); !failure && entry != std::filesystem::directory_iterator();
		 entry.increment(failure))
	{
		const std::string name = entry->path().filename().string();
		int frame = 0;
		if (sscanf(name.c_str(), "frame-%d", &frame) != 1 || name != EveryScreenshotName(frame) || frame < options.screenshotInterval
			|| frame % options.screenshotInterval != 0 || (options.frames >= 0 && frame > options.frames))
			continue;
		std::error_code ignored;
		if (std::filesystem::is_regular_file(entry->path(), ignored))
			continue;
		reason = CheckOutputPath(entry->path().string());
		if (!reason.empty())
			return name + ": " + reason;
	}
	return std::string();
}
}

int PrepareApplication(const ShellOptions& options, InputScript& script, ShellOutputs& outputs, std::string* error)
{
	if ((!options.touchScript.empty() && !script.LoadTouchScript(options.touchScript, error))
		|| (!options.accelerometerScript.empty() && !script.LoadAccelerometerScript(options.accelerometerScript, error)))
		return 2;
	for (const std::string& folder : {DeleteLastPathNameComponent(options.screenshotPath), options.screenshotFolder})
	{
		std::error_code failure;
		if (!folder.empty() && !std::filesystem::is_directory(folder) && !std::filesystem::create_directories(folder, failure))
		{
			*error = "cannot make the screenshot folder " + folder + ": " + (failure ? failure.message() : "it is not a folder");
			return 2;
		}
	}
	// Nothing that is there is opened, emptied or replaced before the run
	// ends: the outputs go to temporary files beside their targets.
	std::string reason;
	if (!options.screenshotPath.empty() && !(reason = CheckOutputTarget(options, options.screenshotPath)).empty())
	{
		*error = "cannot write the last frame to " + options.screenshotPath + ": " + reason;
		return 2;
	}
	if (options.screenshotInterval > 0 && !(reason = CheckScreenshotFolder(options)).empty())
	{
		*error = "cannot write the screenshots into " + options.screenshotFolder + ": " + reason;
		return 2;
	}
	if (!options.audioOutPath.empty()
		&& (!(reason = CheckOutputTarget(options, options.audioOutPath)).empty()
			|| !outputs.audio.Open(options.audioOutPath, kAudioMixFrequency, kAudioMixChannels, &reason)))
	{
		*error = "cannot write the mix to " + options.audioOutPath + ": " + reason;
		return 2;
	}
	if (!options.recordTouchesPath.empty()
		&& (!(reason = CheckOutputTarget(options, options.recordTouchesPath)).empty() || !outputs.touches.Open(options.recordTouchesPath, &reason)))
	{
		*error = "cannot write the touches to " + options.recordTouchesPath + ": " + reason;
		return 2;
	}
	if (options.windowed)
	{
		*error = CheckShellDisplay();
		if (!error->empty())
			return 1;
	}
	std::error_code failure;
	const std::filesystem::file_status data = std::filesystem::status(options.dataPath, failure);
	if (!std::filesystem::is_directory(data))
	{
		if (data.type() == std::filesystem::file_type::not_found)
			*error = "No mainData file was found: the data folder " + options.dataPath + " does not exist";
		else if (failure)
			*error = "No mainData file was found: the data folder " + options.dataPath + " cannot be read: " + failure.message();
		else
			*error = "No mainData file was found: " + options.dataPath + " is not a folder";
		return 1;
	}
	return 0;
}

namespace
{
void AppendToWavFile(const SInt16* samples, int frames, void* writer)
{
	static_cast<WavFileWriter*>(writer)->Append(samples, frames);
}
}

int RunApplication(const ShellOptions& options, InputScript& script, ShellOutputs& outputs)
{
	// The fake clock starts at 0 before anything reads the time.
	static ManualStartupClock fakeClock;
	const bool fakeTime = options.fixedDeltaTime > 0.0;
	if (fakeTime)
		Service<StartupClock>::Install(&fakeClock);

	// The preferences live in the user's data folder.
	SetPreferencesPath(std::string());
	SetShellWindowed(options.windowed);
	SetOpenURLHeadless(!options.windowed);
	signal(SIGINT, RequestTermination);
	signal(SIGTERM, RequestTermination);
	// Headless runs mix on demand, frame by frame; a window plays in real time.
	SetAudioOutputKind(options.windowed ? kAudioOutputDefaultDevice : kAudioOutputLoopback);
	WavFileWriter& audioOut = outputs.audio;
	AudioMixRecorder mix(audioOut.IsOpen() ? &AppendToWavFile : nullptr, &audioOut);
	// The scripts' generator starts at the seed before the first scene
	// wakes.
	if (options.seeded)
		SetScriptingRandomSeed(options.randomSeed);

	ApplicationDidFinishLaunching(options);
	TouchRecorder& recording = outputs.touches;
	if (options.windowed)
	{
		StartWindowTouchInput();
		StartWindowKeyInput();
		if (recording.IsOpen())
			TouchRecorder::Follow(&recording);
	}
	script.SetClock(fakeTime ? kFakeUptimeAtLaunch : Uptime() - GetTimeSinceStartup(), fakeTime ? options.fixedDeltaTime : kTimerInterval);
	InputStatePrinter printer;
	if (options.printInput)
		printer.Install();

	RunCounts counts;
	typedef TickSchedule::Clock Clock;
	const Clock::duration interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTimerInterval));
	TickSchedule schedule(interval, Clock::now() + interval);
	int ticks = 0;
	while (options.frames < 0 || ticks < options.frames)
	{
		// The window's touches taken now reach the engine before the next
		// tick's input step; on the fake clock they carry that tick's time,
		// as the touch script's events for it do.
		recording.SetTick(ticks + 1);
		if (fakeTime && options.windowed)
			SetWindowTouchTimestamp(script.GetTimestamp(ticks + 1));
		const ShellWindowEvents events = PumpShellWindowEvents();
		// A key whose text did not come with it goes on alone.
		FlushWindowKeyInput();
		if (events.resignActive)
			ApplicationWillResignActive();
		if (events.becomeActive)
			ApplicationDidBecomeActive();
		if (gTerminateRequested || events.close)
			break;
		if (fakeTime)
			fakeClock.Advance(options.fixedDeltaTime);
		else
			std::this_thread::sleep_until(schedule.Take(Clock::now()));
		script.DeliverBeforeTick(ticks + 1);
		std::string screenshot;
		if (options.screenshotInterval > 0 && (ticks + 1) % options.screenshotInterval == 0 && !GetPlayerPause())
		{
			screenshot = AppendPathName(options.screenshotFolder, EveryScreenshotName(ticks + 1));
			// Only this frame's picture counts as written, not a file that
			// was there before.
			GetShellPlayerGraphics().TakeWritten(std::string());
			QueueScreenshot(screenshot);
		}
		{
			// The first frame is the last step of the start-up.
			ScopedStartupPhase firstFrame(kStartupFirstScene);
			Repaint(counts, ticks + 1, options.printInput ? &printer : nullptr);
		}
		EndStartupTimes();
		// The sound of the game time the frame moved on.
		if (!options.windowed && GetTimeManager() != nullptr)
			mix.AdvanceTo(GetTimeManager()->GetCurTime());
		// The music's played buffers come back between frames, also while
		// the player is paused.
		RunAudioQueueRunLoop(CFRunLoopGetCurrent());
		if (!screenshot.empty())
		{
			if (GetShellPlayerGraphics().TakeWritten(screenshot))
				++counts.screenshots;
			else
				++counts.screenshotsFailed;
		}
		SetShellScreenSaverAllowed(iphone::IsIdleTimerEnabled());
		// The frame's preference changes go to the disk behind it.
		FlushPreferences();
		++ticks;
	}

	// Every output that is not written makes the run's status 1.
	int status = 0;
	// The frame still on the screen: drawn, not yet presented.
	if (!options.screenshotPath.empty())
	{
		GetShellPlayerGraphics().TakeWritten(std::string());
		QueueScreenshot(options.screenshotPath);
		UpdateCaptureScreenshot();
		if (GetShellPlayerGraphics().TakeWritten(options.screenshotPath))
			printf_console("-> the last frame written to %s\n", options.screenshotPath.c_str());
		else
		{
			printf_console("-> the last frame could not be written to %s\n", options.screenshotPath.c_str());
			status = 1;
		}
	}
	if (options.screenshotInterval > 0)
	{
		printf_console("-> %d frames written to %s\n", counts.screenshots, options.screenshotFolder.c_str());
		if (counts.screenshotsFailed > 0)
		{
			printf_console("-> %d frames could not be written to %s\n", counts.screenshotsFailed, options.screenshotFolder.c_str());
			status = 1;
		}
	}
	// The run ended well: the mix and the touches take their targets' place.
	if (audioOut.IsOpen())
	{
		const UInt64 frames = audioOut.GetFrameCount();
		std::string reason;
		if (audioOut.Close(&reason))
			printf_console("-> the mix (%.4f s) written to %s\n", static_cast<double>(frames) / kAudioMixFrequency, options.audioOutPath.c_str());
		else
		{
			printf_console("-> the mix could not be written to %s: %s\n", options.audioOutPath.c_str(), reason.c_str());
			status = 1;
		}
	}

	if (recording.IsOpen())
	{
		TouchRecorder::Follow(nullptr);
		std::string reason;
		if (recording.Close(&reason))
			printf_console("-> the touches written to %s\n", options.recordTouchesPath.c_str());
		else
		{
			printf_console("-> the touches could not be written to %s: %s\n", options.recordTouchesPath.c_str(), reason.c_str());
			status = 1;
		}
	}

	// Read before the termination destroys the managers.
	const TimeManager* time = GetTimeManager();
	const double gameTime = time != nullptr ? time->GetCurTime() : 0.0;
	ApplicationWillTerminate();
	printer.Uninstall();
	Dealloc();
	// The managed runtime lives until the process quits.
	CleanupMono();

	printf_console("-> %d frames run, %lld fixed steps, game time %.4f s\n", counts.frames, counts.fixedSteps, gameTime);
	if (options.printStartupTimes)
		PrintStartupTimes();
	if (fakeTime)
		Service<StartupClock>::Install(nullptr);
	return status;
}
