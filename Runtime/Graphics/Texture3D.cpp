/*
 * Texture3D accepts a texture only if its width, height and depth are all powers of two, then lets
 * Texture2D do the setup. It uploads all m_ImageCount images in one 3-D device call, using
 * m_ImageCount as the depth.
 */
#include "Runtime/Graphics/Texture3D.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

Texture3D::Texture3D(ObjectCreationMode mode)
	: Texture2D(mode)
{
}

bool Texture3D::InitTexture(int width, int height, TextureFormat format, int flags, int depth)
{
	// IsPowerOfTwo is false for zero and for negative values, so a depth of 0 is refused here too.
	if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
	{
		ErrorStringObject("Texture has non-power of two size", this);
		return false;
	}
	return Texture2D::InitTexture(width, height, format, flags, depth);
}

void Texture3D::UploadTexture(int imageIndex, bool reupload)
{
	(void)imageIndex;
	if (!CanUpload())
		return;
	// With mipmaps on, the level count is one more than the largest HighestBit of the three sides.
	// The image count stands in for the depth.
	const int levels = m_MipMap ? CalculateMipMapCount3D(GetGLWidth(), GetGLHeight(), m_ImageCount) : 1;
	GetGfxDevice().UploadTexture3D(GetTextureName(), m_ImageData, GetGLWidth(), GetGLHeight(), m_ImageCount, m_TextureFormat, levels, reupload);
	ApplySettings();
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)
