#include "Runtime/GfxDevice/GfxDevice.h"

GraphicsCaps gGraphicsCaps;

namespace
{
GfxDevice* gDevice = nullptr;

// Answers while no device exists: begins and ends frames, presents nothing.
class IdleGfxDevice : public GfxDevice
{
public:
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
	PresentContextGLES();
}

bool InitializeGfxDevice()
{
	if (gDevice != nullptr)
		return true;
	gDevice = CreateGLESGfxDevice();
	return gDevice != nullptr;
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
	if (device == gDevice)
		return;
	delete gDevice;
	gDevice = device;
}
