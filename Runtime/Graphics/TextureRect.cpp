/*
 * A Texture2D variant that refuses sides that are not powers of two and uploads through the
 * device's rectangle-texture call; everything else, including serialisation, is inherited.
 */
#include "Runtime/Graphics/TextureRect.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

TextureRect::TextureRect(ObjectCreationMode mode)
	: Texture2D(mode)
{
}

bool TextureRect::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount)
{
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
	{
		ErrorStringObject("Texture has non-power of two size", this);
		return false;
	}
	return Texture2D::InitTexture(width, height, format, flags, imageCount);
}

void TextureRect::UploadTexture(int imageIndex, bool reupload)
{
	(void)imageIndex;
	// With CanUpload false, nothing reaches the device and the settings are left untouched.
	if (!CanUpload())
		return;
	GetGfxDevice().UploadTextureRect(GetTextureName(), m_ImageData, GetGLWidth(), GetGLHeight(), m_TextureFormat, reupload);
	// This overwrites any stored wrap mode, repeat included, on every upload, so rectangle
	// textures always sample clamped.
	m_TextureSettings.m_WrapMode = kTexWrapClamp;
	ApplySettings();
}

IMPLEMENT_OBJECT_SERIALIZE(TextureRect)
