#pragma once
// The graphics device: the one OpenGL ES device of the player, created at
// start-up over the shell's screen (the window, the GL ES 1.x context and the
// 16-bit screen surface, opened through GfxShellInterface) and reached
// through GetGfxDevice. Until the graphics subsystem fills it in, the device
// draws nothing: a frame begins and ends without GL calls, and presenting
// hands the previous frame to the shell.
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class VBO;

// The device's per-frame draw statistics, handed to the shell with each
// presented frame and cleared after it.
struct GfxDeviceStats
{
	UInt32 drawCalls = 0;
	UInt32 triangles = 0;
	UInt32 vertices = 0;
	UInt32 batches = 0;
	UInt32 stateChanges = 0;

	void ResetFrame() { *this = GfxDeviceStats(); }
};

// The fixed capabilities of the GL ES 1.1 device.
struct GraphicsCaps
{
	// Fills the capabilities of this device; once, when the device is made.
	void InitGLES();

	bool initialized = false;
};
extern GraphicsCaps gGraphicsCaps;

class GfxDevice
{
public:
	GfxDevice() = default;
	virtual ~GfxDevice() {}
	GfxDevice(const GfxDevice&) = delete;
	GfxDevice& operator=(const GfxDevice&) = delete;

	// Starts a frame; true when the frame may be drawn (always on this
	// device).
	virtual bool BeginFrame() { return true; }
	// Ends a frame; nothing to do on this device.
	virtual void EndFrame() {}
	// Presents the frame drawn in the previous tick through the shell.
	virtual void PresentFrame();
	// Forgets every cached GL state, so the next setters issue their GL calls
	// again.
	virtual void InvalidateState() {}

	GfxDeviceStats& GetFrameStats() { return m_Stats; }

	// A new client-memory vertex buffer for a mesh (GLESVBO); DeleteVBO
	// destroys one (null is ignored). Virtual, so that tests can watch what
	// a mesh hands its buffer.
	virtual VBO* CreateVBO();
	virtual void DeleteVBO(VBO* vbo);

private:
	GfxDeviceStats m_Stats;
};

// What the device needs of the application shell's screen. The shell
// installs its screen (Service<GfxShellInterface>); until then there is no
// screen: the device cannot be created and nothing is presented.
class GfxShellInterface
{
public:
	virtual ~GfxShellInterface() {}
	// Opens the GL context and the screen surface and makes them current;
	// writes the surface size in pixels. False when they cannot be made.
	virtual bool OpenContext(int* width, int* height)
	{
		(void)width, (void)height;
		return false;
	}
	// Hands the finished frame, with the device's statistics of it, to the
	// screen.
	virtual void PresentContext(const GfxDeviceStats& stats) { (void)stats; }
};

// Creates the device over the shell's screen; false when the shell could not
// make the window, the context or the surface. A device that already exists
// is kept (true).
bool InitializeGfxDevice();
// The device. Before InitializeGfxDevice (and after DestroyGfxDevice) an idle
// device that draws and presents nothing answers, so callers never need to
// check.
GfxDevice& GetGfxDevice();
// The created device, or null.
GfxDevice* GetGfxDevicePtr();
// Deletes the created device (at exit).
void DestroyGfxDevice();
// Makes device the device, deleting the one created before; the device is
// owned from here on (tests install recording devices this way).
void SetGfxDevice(GfxDevice* device);
