// The native side of the internal calls of VorlanEngine.SystemInfo: the
// fixed description of the device, and what its graphics can render into.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <iterator>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
// The render-texture formats image effects render into.
const int kImageEffectFormatA = 6;
const int kImageEffectFormatB = 4;

// Whether the capabilities support the render-texture format. A format the
// capability table has no entry for is not supported: a script's number
// never indexes past the table.
bool SupportsFormat(int format)
{
	if (format < 0 || format >= static_cast<int>(std::size(gGraphicsCaps.supportsRenderTextureFormat)))
		return false;
	return gGraphicsCaps.supportsRenderTextureFormat[format];
}
}

MonoString* SystemInfo_Get_Custom_PropOperatingSystem()
{
	return MonoStringNew(systeminfo::GetOperatingSystem());
}

MonoString* SystemInfo_Get_Custom_PropProcessorType()
{
	return MonoStringNew(systeminfo::GetProcessorType());
}

int SystemInfo_Get_Custom_PropProcessorCount()
{
	return systeminfo::GetProcessorCount();
}

int SystemInfo_Get_Custom_PropSystemMemorySize()
{
	return systeminfo::GetPhysicalMemoryMB();
}

// Megabytes, truncated.
int SystemInfo_Get_Custom_PropGraphicsMemorySize()
{
	return static_cast<int>(gGraphicsCaps.videoMemoryMB);
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceName()
{
	return MonoStringNew(gGraphicsCaps.rendererString);
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceVendor()
{
	return MonoStringNew(gGraphicsCaps.vendorString);
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceVersion()
{
	return MonoStringNew(gGraphicsCaps.fixedVersionString);
}

MonoBoolean SystemInfo_Get_Custom_PropSupportsVertexPrograms()
{
	return gGraphicsCaps.hasVertexPrograms;
}

MonoBoolean SystemInfo_Get_Custom_PropSupportsRenderTextures()
{
	return RenderTexture::IsEnabled();
}

MonoBoolean SystemInfo_CUSTOM_SupportsRenderTextureFormat(int format)
{
	return RenderTexture::IsEnabled() && SupportsFormat(format);
}

MonoBoolean SystemInfo_Get_Custom_PropSupportsImageEffects()
{
	return RenderTexture::IsEnabled() && SupportsFormat(kImageEffectFormatA) && SupportsFormat(kImageEffectFormatB);
}

// The capabilities record no shadow support on this device.
MonoBoolean SystemInfo_Get_Custom_PropSupportsShadows()
{
	return false;
}
