#pragma once
// The engine's side of the application shell: the plain functions the shell
// calls (start-up, one tick's input and player loop, pause, clean-up), the
// shell's screen as the graphics device reaches it (GLContext.h behind
// GfxShellInterface), and the process-wide application path.
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/PlayerLoop.h"

// What the engine hands the shell with each presented frame: the player's
// frame statistics and the device's draw statistics. The shell does not read
// it.
struct VorlanFrameStats
{
	FrameStats player;
	UInt64 drawTime; // monotonic-clock ticks spent in GL draw calls
	UInt32 drawCalls;
	UInt32 triangles;
	UInt32 vertices;
};

// The shell's screen for the graphics device: opening calls
// OpenEAGL_VorlanCallback, presenting PresentContext_VorlanCallback with the
// player's and the device's frame statistics. RegisterShellServices installs
// it.
class ShellScreen : public GfxShellInterface
{
public:
	bool OpenContext(int* width, int* height) override;
	void PresentContext(const GfxDeviceStats& stats) override;
};
ShellScreen& GetShellScreen();

// Installs the shell's seams for the rest of the process: its screen
// (GfxShellInterface), its side of the player's graphics
// (PlayerGraphicsInterface) and its URL opener (OpenURLInterface). Call it
// once after RegisterAllClasses, before VorlanInitApplication.
void RegisterShellServices();

// Initialises the whole player from the bundle at bundlePath, whose "Data"
// folder holds the data files (dataPath, when given, names the data folder
// instead): the managed runtime, the engine without graphics, the graphics
// device, the engine's graphics, the check that every seam the player needs
// is installed (Runtime/Misc/RequiredServices.h), input, the first scene. A
// failing step prints its text and ends the process with exit status 1.
void VorlanInitApplication(const char* bundlePath, const char* dataPath = nullptr);
// One player loop, unless the player is paused.
void VorlanPlayerLoop();
// One tick's input processing, unless the player is paused.
void VorlanInputProcess();
void VorlanPause(bool pause);
// The clean-up at termination: preferences written, every object destroyed,
// the engine and the managed runtime cleaned up, input shut down, the
// persistent manager deleted.
void VorlanCleanup();

// The platform's touch callbacks, one per phase of the touches reported: all
// four hand the callback's touches and every touch of the event to the touch
// table (each touch carries its own phase). They run between ticks, also
// while the player is paused.
void VorlanSendTouchesBegin(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches);
void VorlanSendTouchesEnded(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches);
void VorlanSendTouchesCancelled(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches);
void VorlanSendTouchesMoved(iphone::PlatformTouchSet touches, iphone::PlatformTouchSet allTouches);
// One accelerometer reading (in g) at the platform timestamp (seconds).
void VorlanDidAccelerate(float x, float y, float z, double timestamp);

// The bundle path given at start-up, and the folder that holds the bundle.
std::string GetApplicationPath();
std::string GetApplicationFolder();
