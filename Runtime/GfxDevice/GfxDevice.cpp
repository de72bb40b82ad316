/*
 * Holds the device pointer and the capabilities: InitializeGfxDevice creates the device once over
 * the shell's context, GetGfxDevice falls back to an idle device, and SetGfxDevice or
 * DestroyGfxDevice delete the device held.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"

GraphicsCaps gGraphicsCaps;

namespace
{
GfxDevice* gDevice = nullptr;

// Answers while no device exists: begins and ends frames, presents nothing.
class IdleGfxDevice : public GfxDevice
{
public:
	// Empty, so that no frame reaches the shell while no device exists.
	void PresentFrame() override {}
};
IdleGfxDevice gIdleDevice;
}

void GraphicsCaps::InitGLES()
{
	initialized = true;
}

void GfxDevice::PresentFrame()
{
	Service<GfxShellInterface>::Get().PresentContext(m_Stats);
}

VBO* GfxDevice::CreateVBO()
{
	return new GLESVBO();
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
	delete vbo;
}

bool InitializeGfxDevice()
{
	// A second call keeps the existing device and reports success.
	if (gDevice != nullptr)
		return true;
	gGraphicsCaps.InitGLES();
	int width = 0;
	int height = 0;
	if (!Service<GfxShellInterface>::Get().OpenContext(&width, &height))
		return false;
	Service<PlayerGraphicsInterface>::Get().SetWindowRect(Rectf(0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)), Rectf());
	gDevice = new GfxDevice();
	return true;
}

GfxDevice& GetGfxDevice()
{
	return gDevice != nullptr ? *gDevice : gIdleDevice;
}

GfxDevice* GetGfxDevicePtr()
{
	return gDevice;
}

void DestroyGfxDevice()
{
	delete gDevice;
	gDevice = nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
	// Installing the current device again must not delete it.
	if (device == gDevice)
		return;
	delete gDevice;
	gDevice = device;
}
