// The native side of the internal calls of VorlanEngine.SystemInfo that tell
// scripts what this device can render into.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <iterator>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"

MonoBoolean SystemInfo_Get_Custom_PropSupportsRenderTextures()
{
	return RenderTexture::IsEnabled();
}

MonoBoolean SystemInfo_CUSTOM_SupportsRenderTextureFormat(int format)
{
	// A format the capabilities have no entry for is not supported (a
	// script's number never indexes past the table).
	if (format < 0 || format >= static_cast<int>(std::size(gGraphicsCaps.supportsRenderTextureFormat)))
		return false;
	return RenderTexture::IsEnabled() && gGraphicsCaps.supportsRenderTextureFormat[format];
}

MonoBoolean SystemInfo_Get_Custom_PropSupportsImageEffects()
{
	return RenderTexture::IsEnabled() && gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.hasTextureRect;
}

MonoBoolean SystemInfo_Get_Custom_PropSupportsShadows()
{
	// This device draws no shadows.
	return false;
}
