/*
 * Cube-map setup and upload on top of Texture2D: InitTexture checks the face size and then lets
 * Texture2D allocate six images. UploadTexture hands all six faces to the device in one call and
 * only then clamps the wrap mode.
 */
#include "Runtime/Graphics/CubemapTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

Cubemap::Cubemap(ObjectCreationMode mode)
	: Texture2D(mode)
{
}

bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount)
{
	(void)imageCount;
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
	{
		ErrorStringObject("Texture has non-power of two size", this);
		return false;
	}
	// The power-of-two check runs first, so 48 x 32 reports only the power-of-two message.
	if (width != height)
	{
		ErrorStringObject("Cubemap faces must be square", this);
		return false;
	}
	SetDirty();
	// Both sides are passed as width and the image count as 6, whatever the caller gave.
	return Texture2D::InitTexture(width, width, format, flags, 6);
}

void Cubemap::UploadTexture(int imageIndex, bool reupload)
{
	(void)imageIndex;
	if (!CanUpload() || !gGraphicsCaps.hasCubeMaps)
		return;
	if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
	{
		ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", this);
		// The upload reads six faces: data of fewer would be read past its end.
		if (m_ImageCount < 6)
			return;
	}
	GetGfxDevice().UploadTextureCube(GetTextureName(), m_ImageData, m_CompleteImageSize, GetGLWidth(), m_TextureFormat, CountMipmaps(), reupload);
	// Set after the upload and applied at once, so a cube map that returned early keeps its former
	// wrap mode.
	m_TextureSettings.m_WrapMode = kTexWrapClamp;
	ApplySettings();
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)
