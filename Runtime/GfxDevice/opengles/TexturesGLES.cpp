#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const UInt32 kNoGLFormat = 0xFFFFFFFFu;

// How one level reaches GL.
enum LevelConversion
{
	kSendAsStored,
	kDecode,            // DXT or PVRTC, decoded to RGBA32
	kReverseBytes,      // ARGB32 bytes a r g b sent as b g r a
	kExpandARGB4444,    // 16-bit ARGB widened to bytes b g r a
};

LevelConversion ConversionOf(TextureFormat format)
{
	if (IsCompressedTextureFormat(format))
		return kDecode;
	if (format == kTexFormatARGB32)
		return kReverseBytes;
	if (format == kTexFormatARGB4444)
		return kExpandARGB4444;
	return kSendAsStored;
}

// Decodes a compressed level into rgba as width x height tight rows. DXT
// decodes whole 4 x 4 blocks, so a level narrower than 4 pixels is decoded 4
// wide and its rows are then moved together.
void DecodeLevel(TextureFormat format, const UInt8* source, int width, int height, UInt8* rgba)
{
	const int pitch = IsCompressedDXTTextureFormat(format) ? (width + 3) & ~3 : width;
	DecompressNativeTextureFormat(format, width, height, source, pitch, height, reinterpret_cast<UInt32*>(rgba));
	if (pitch == width)
		return;
	const size_t rowBytes = static_cast<size_t>(width) * 4;
	for (int row = 1; row < height; row++)
		std::memmove(rgba + row * rowBytes, rgba + static_cast<size_t>(row) * pitch * 4, rowBytes);
}

void ReverseBytes(const UInt8* source, int pixels, UInt8* out)
{
	for (int i = 0; i < pixels; i++, source += 4, out += 4)
	{
		out[0] = source[3];
		out[1] = source[2];
		out[2] = source[1];
		out[3] = source[0];
	}
}

// Each 16-bit pixel (bytes b0 = green and blue nibbles, b1 = alpha and red)
// becomes four bytes blue, green, red, alpha, each nibble in the high half.
void ExpandARGB4444(const UInt8* source, int pixels, UInt8* out)
{
	for (int i = 0; i < pixels; i++, source += 2, out += 4)
	{
		out[0] = static_cast<UInt8>(source[0] << 4);
		out[1] = static_cast<UInt8>(source[0] & 0xF0);
		out[2] = static_cast<UInt8>(source[1] << 4);
		out[3] = static_cast<UInt8>(source[1] & 0xF0);
	}
}
}

void UploadTexture2DGLES(GfxDevice& device, unsigned texture, TextureDimension dimension, const UInt8* data, int width, int height, TextureFormat format,
	int mipCount, bool unused, int skipLevels)
{
	(void)unused;
	if (dimension != kTexDim2D)
	{
		ErrorString("Incorrect texture dimension!");
		return;
	}
	if (gGraphicsCaps.maxTextureSize < width || gGraphicsCaps.maxTextureSize < height)
	{
		ErrorString("Texture is too big!");
		return;
	}
	AssertOrReturn(data != nullptr && width > 0 && height > 0 && format < kTextureFormatTableSize);

	const LevelConversion conversion = ConversionOf(format);
	const TextureFormat uploadFormat = conversion == kDecode ? static_cast<TextureFormat>(kTexFormatRGBA32) : format;
	const TextureFormatGL& gl = kTextureFormatTable[uploadFormat];
	const int skip = std::max(0, std::min(mipCount - 1, skipLevels));

	const GLESFunctions& functions = device.GetGL();
	device.SetTexture(0, texture, kTexDim2D);
	functions.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

	// One conversion buffer for the whole upload, sized by the first level
	// that needs it (the largest sent).
	std::vector<UInt8> converted;
	for (int level = 0; level < mipCount; level++)
	{
		if (level >= skip)
		{
			const UInt8* pixels = data;
			if (conversion != kSendAsStored && converted.empty())
				converted.resize(static_cast<size_t>(std::max(width, 4)) * std::max(height, 4) * 4);
			switch (conversion)
			{
				case kDecode:
					printf_console(IsCompressedDXTTextureFormat(format) ? "decompressing DXT\n" : "decompressing PVRTC\n");
					DecodeLevel(format, data, width, height, converted.data());
					pixels = converted.data();
					break;
				case kReverseBytes:
					ReverseBytes(data, width * height, converted.data());
					pixels = converted.data();
					break;
				case kExpandARGB4444:
					ExpandARGB4444(data, width * height, converted.data());
					pixels = converted.data();
					break;
				case kSendAsStored:
					break;
			}
			if (gl.internalFormat == kNoGLFormat || gl.internalFormat == 0)
			{
				ErrorString("Format not supported!");
				return;
			}
			functions.glTexImage2D(GL_TEXTURE_2D, level - skip, static_cast<GLint>(gl.internalFormat), width, height, 0, gl.format, gl.type, pixels);
		}
		data += CalculateImageSize(width, height, format);
		width = std::max(width / 2, 1);
		height = std::max(height / 2, 1);
	}
}

void GetCompressedTextureFormat(int format, int width, int height, int* glInternalFormat, int* byteSize)
{
	*glInternalFormat = format >= 0 && format < kTextureFormatTableSize ? static_cast<int>(kTextureFormatTable[format].internalFormat) : -1;
	if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
		*byteSize = (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
	else
		*byteSize = (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
}

void UploadTextureRectGLES(unsigned texture, const UInt8* data, int width, int height, TextureFormat format, bool unused)
{
	(void)texture, (void)data, (void)width, (void)height, (void)format, (void)unused;
}
