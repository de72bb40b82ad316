#pragma once
// The graphics device: the one OpenGL ES device of the player, created at
// start-up over the shell's screen (the window, the GL ES 1.x context and the
// 16-bit screen surface, opened through GfxShellInterface) and reached
// through GetGfxDevice. Until the graphics subsystem fills it in, the device
// draws nothing: a frame begins and ends without GL calls, and presenting
// hands the previous frame to the shell.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class ImageReference;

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
	int maxTextureSize = 0;   // largest texture side uploaded
	bool hasCubeMaps = false;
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

	// Textures. The GL texture of a name exists from its first upload until
	// DeleteTexture.
	virtual bool IsTextureCreated(unsigned tex) const
	{
		(void)tex;
		return false;
	}
	virtual void SetTextureParams(unsigned tex, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
	{
		(void)tex, (void)dimension, (void)filter, (void)wrap, (void)anisoLevel, (void)hasMipMap;
	}
	virtual void DeleteTexture(unsigned tex) { (void)tex; }
	// Sends the mipCount levels at data (largest first, each
	// CalculateImageSize bytes of format) to the GL texture tex, skipping the
	// top skipLevels levels.
	virtual void UploadTexture2D(unsigned tex, TextureDimension dimension, const UInt8* data, int width, int height, TextureFormat format, int mipCount, bool reupload, int skipLevels)
	{
		(void)tex, (void)dimension, (void)data, (void)width, (void)height, (void)format, (void)mipCount, (void)reupload, (void)skipLevels;
	}
	virtual void UploadTextureCube(unsigned tex, const UInt8* data, int faceDataSize, int size, TextureFormat format, int mipCount, bool reupload)
	{
		(void)tex, (void)data, (void)faceDataSize, (void)size, (void)format, (void)mipCount, (void)reupload;
	}
	virtual void UploadTexture3D(unsigned tex, const UInt8* data, int width, int height, int depth, TextureFormat format, int mipCount, bool reupload)
	{
		(void)tex, (void)data, (void)width, (void)height, (void)depth, (void)format, (void)mipCount, (void)reupload;
	}
	virtual void UploadTextureRect(unsigned tex, const UInt8* data, int width, int height, TextureFormat format, bool reupload)
	{
		(void)tex, (void)data, (void)width, (void)height, (void)format, (void)reupload;
	}
	// Copies pixels of the current render target into image; false when the
	// device cannot read back.
	virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
	{
		(void)image, (void)left, (void)bottom, (void)width, (void)height, (void)destX, (void)destY;
		return false;
	}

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
