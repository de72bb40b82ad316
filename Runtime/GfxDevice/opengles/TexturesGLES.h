#pragma once
// Texture upload to OpenGL ES 1.1: the pixel data of a 2-D texture, level by
// level, reordered, expanded or decoded first where GL cannot take the
// format as stored.
//
// This GL takes neither DXT nor PVRTC data (it refuses both, although it
// lists DXT among its compressed formats), so both are decoded in software
// to RGBA32 and sent uncompressed.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Types.h"

class GfxDevice;

// Sends mipCount levels of data (largest first, each
// CalculateImageSize(width, height, format) bytes for its size) to the GL
// texture `texture`, bound on unit 0 of the device. The top skipLevels
// levels (at most all but the smallest) are left out and the others moved
// up. Refused with a logged error: a dimension other than 2-D ("Incorrect
// texture dimension!"), a largest level above the device's texture size
// ("Texture is too big!") and a format GL cannot take ("Format not
// supported!", at the first level sent; levels sent before stay). The
// fourth-to-last argument is not used.
void UploadTexture2DGLES(GfxDevice& device, unsigned texture, TextureDimension dimension, const UInt8* data, int width, int height, TextureFormat format,
	int mipCount, bool unused, int skipLevels);

// The GL internal format of a PVRTC format and the bytes of a level of that
// size: (max(w, 8) x max(h, 8) x 4 + 7) / 8 for 4 bits per pixel, (max(w,
// 16) x max(h, 8) x 2 + 7) / 8 otherwise.
void GetCompressedTextureFormat(int format, int width, int height, int* glInternalFormat, int* byteSize);

// Does nothing: rectangle textures keep no GL image on this device.
void UploadTextureRectGLES(unsigned texture, const UInt8* data, int width, int height, TextureFormat format, bool unused);
