#include "PlatformDependent/LinuxPlayer/EntryPoints.h"

#include <stdlib.h>

#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/OpenURL.h"
#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/RequiredServices.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StartupTimes.h"

namespace
{
std::string gApplicationPath;

// A failed start-up step: its text, then the process ends with status 1.
// Once the managed runtime runs, what start-up made so far goes first, as at
// termination (the objects and managers, the built-in textures and scripts,
// the runtime, the screen): a refused start leaves nothing behind.
[[noreturn]] void FailInitialization(const char* text, bool cleanUp)
{
	printf_console("%s", text);
	if (cleanUp)
	{
		VorlanCleanup();
		CloseShellContext();
		DestroyGfxDevice();
	}
	exit(1);
}
}

void RegisterShellServices()
{
	Service<GfxShellInterface>::Install(&GetShellScreen());
	Service<PlayerGraphicsInterface>::Install(&GetShellPlayerGraphics());
	Service<OpenURLInterface>::Install(&GetShellURLOpener());
}

void VorlanInitApplication(const char* bundlePath, const char* dataPath)
{
	gApplicationPath = bundlePath;
	const std::string data = dataPath != nullptr ? std::string(dataPath) : AppendPathName(bundlePath, "Data");

	const char* monoArguments[] = {""};
	{
		ScopedStartupPhase phase(kStartupScripts);
		if (!InitializeMonoFromMain(data, data, 0, monoArguments))
			FailInitialization("   mono intialization failed\n", false);
	}
	if (!PlayerInitEngineNoGraphics(data, bundlePath))
		FailInitialization("   engine intialization failed\n", true);
	// Headless, the sound output opens while the graphics driver loads; the
	// audio manager's class initialisation takes it.
	BeginOpeningAudioOutput();
	{
		ScopedStartupPhase phase(kStartupGraphics);
		if (!InitializeGfxDevice())
			FailInitialization("   gfx device intialization failed\n", true);
	}
	if (!PlayerInitEngineGraphics(false))
		FailInitialization("   gfx intialization failed\n", true);
	// Every later physics call needs the kit's SDK and scenes.
	if (!Service<PhysicsInterface>::Get().IsAvailable())
		FailInitialization("Couldn't load physics\n", true);
	// Every seam the player needs is installed by now; a missing one would
	// only fail silently later.
	const std::string missing = DescribeMissingRequiredServices();
	if (!missing.empty())
		FailInitialization(missing.c_str(), true);
	TestHook<InputInterface>::Get().InputInit();
	ScopedStartupPhase phase(kStartupFirstScene);
	PlayerLoadFirstLevel();
}

void VorlanPlayerLoop()
{
	if (!GetPlayerPause())
		PlayerLoop(false);
}

void VorlanInputProcess()
{
	if (!GetPlayerPause())
		TestHook<InputInterface>::Get().InputProcess();
}

void VorlanPause(bool pause)
{
	SetPlayerPause(pause);
}

void VorlanCleanup()
{
	// Everything goes: the scene's objects, the built-in resources and
	// scripts, the managers, the classes.
	PlayerCleanup(true, true);
}

void VorlanSendTouchesBegin(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches)
{
	iphone::OnProcessTouchEvents(touches, allTouches);
}

void VorlanSendTouchesEnded(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches)
{
	iphone::OnProcessTouchEvents(touches, allTouches);
}

void VorlanSendTouchesCancelled(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches)
{
	iphone::OnProcessTouchEvents(touches, allTouches);
}

void VorlanSendTouchesMoved(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches)
{
	iphone::OnProcessTouchEvents(touches, allTouches);
}

void VorlanDidAccelerate(float x, float y, float z, double timestamp)
{
	iphone::OnDidAccelerate(Vector3f(x, y, z), timestamp);
}

bool ShellScreen::OpenContext(int* width, int* height)
{
	return OpenEAGL_VorlanCallback(width, height);
}

void ShellScreen::PresentContext(const GfxDeviceStats& device)
{
	VorlanFrameStats stats;
	stats.player = *GetFrameStats();
	stats.drawTime = device.drawTime;
	stats.drawCalls = device.drawCalls;
	stats.triangles = device.triangles;
	stats.vertices = device.vertices;
	PresentContext_VorlanCallback(&stats);
}

ShellScreen& GetShellScreen()
{
	static ShellScreen gScreen;
	return gScreen;
}

std::string GetApplicationPath()
{
	return gApplicationPath;
}

std::string GetApplicationFolder()
{
	return DeleteLastPathNameComponent(GetApplicationPath());
}
