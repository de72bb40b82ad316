/*
 * Holds the per-format tables and the arithmetic on them: bytes per pixel, a GL upload description
 * for each format number, checks for valid and compressed formats, and the byte size of one image
 * and of a mip chain. CalculateMipMapOffset sums CalculateImageSize level by level.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>

#include "Runtime/Utilities/BitUtility.h"

const int kTextureByteTable[13] = { 0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0 };

namespace
{
// OpenGL ES enumerants of the upload table.
const UInt32 kNone = 0xFFFFFFFFu;
const UInt32 kGLAlpha = 0x1906;
const UInt32 kGLRGB = 0x1907;
const UInt32 kGLRGBA = 0x1908;
const UInt32 kGLBGRA = 0x80E1;
const UInt32 kGLUnsignedByte = 0x1401;
const UInt32 kGLUnsignedShort = 0x1403;
const UInt32 kGLUnsignedShort565 = 0x8363;
const UInt32 kGLPVRTC_RGB4 = 0x8C00;
const UInt32 kGLPVRTC_RGB2 = 0x8C01;
const UInt32 kGLPVRTC_RGBA4 = 0x8C02;
const UInt32 kGLPVRTC_RGBA2 = 0x8C03;
}

// Each row is indexed by the format's value. kNone marks a field that has no GL equivalent, and
// the empty rows for 13-29 are left zero-initialized.
const TextureFormatGL kTextureFormatTable[kTextureFormatTableSize] = {
	{ 0, 0, 0, 0 },                                          // 0
	{ kGLAlpha, kGLAlpha, kGLUnsignedByte, 0 },              // Alpha8
	{ kGLRGBA, kGLBGRA, kGLUnsignedByte, 0 },                // ARGB4444, expanded to bytes first
	{ kGLRGB, kGLRGB, kGLUnsignedByte, 0 },                  // RGB24
	{ kGLRGBA, kGLRGBA, kGLUnsignedByte, 0 },                // RGBA32
	{ kGLRGBA, kGLBGRA, kGLUnsignedByte, 0 },                // ARGB32, bytes reversed first
	{ kNone, kNone, kNone, kNone },                          // ARGBFloat
	{ kGLRGB, kGLRGB, kGLUnsignedShort565, 0 },              // RGB565
	{ kNone, kNone, kNone, kNone },                          // RGB24Alt
	{ kNone, kGLAlpha, kGLUnsignedShort, kNone },            // Alpha16
	{ kNone, kNone, kNone, kNone },                          // DXT1, decoded to RGBA32 first
	{ kNone, kNone, kNone, kNone },                          // DXT3
	{ kNone, kNone, kNone, kNone },                          // DXT5
	{}, {}, {}, {}, {}, {}, {}, {}, {}, {},                  // 13-22
	{}, {}, {}, {}, {}, {}, {},                              // 23-29
	{ kGLPVRTC_RGB2, kNone, kNone, kNone },                  // PVRTC_RGB2
	{ kGLPVRTC_RGBA2, kNone, kNone, kNone },                 // PVRTC_RGBA2
	{ kGLPVRTC_RGB4, kNone, kNone, kNone },                  // PVRTC_RGB4
	{ kGLPVRTC_RGBA4, kNone, kNone, kNone },                 // PVRTC_RGBA4
};

int GetBytesFromTextureFormat(TextureFormat format)
{
	// A format outside the table yields 0 instead of reading past its end. This covers the PVRTC
	// values, which CalculateImageSize sizes in its own cases.
	return format < sizeof(kTextureByteTable) / sizeof(kTextureByteTable[0]) ? kTextureByteTable[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format)
{
	return width * GetBytesFromTextureFormat(format);
}

bool IsValidTextureFormat(TextureFormat format)
{
	// The valid formats form two separate ranges, so the unused values between them are rejected.
	return (format >= kTexFormatAlpha8 && format <= kTexFormatDXT5) || (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4);
}

bool IsCompressedDXTTextureFormat(TextureFormat format)
{
	return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

bool IsCompressedPVRTCTextureFormat(TextureFormat format)
{
	return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

bool IsCompressedTextureFormat(TextureFormat format)
{
	return IsCompressedDXTTextureFormat(format) || IsCompressedPVRTCTextureFormat(format);
}

int CalculateImageSize(int width, int height, TextureFormat format, int slices)
{
	switch (format)
	{
		case kTexFormatDXT1:
			// DXT stores 4x4 blocks and rounds each side up, so a 5x3 DXT1 slice is 2*1 blocks, 16
			// bytes.
			return ((width + 3) / 4) * ((height + 3) / 4) * 8 * slices;
		case kTexFormatDXT3:
		case kTexFormatDXT5:
			return ((width + 3) / 4) * ((height + 3) / 4) * 16 * slices;
		case kTexFormatPVRTC_RGB4:
		case kTexFormatPVRTC_RGBA4:
			// PVRTC pads each side to a minimum (8x8 here, 16x8 for 2 bpp) and rounds bits up to
			// bytes. A 4x4 PVRTC 4 bpp image is 8*8*4 = 256 bits, which is 32 bytes.
			return (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
		case kTexFormatPVRTC_RGB2:
		case kTexFormatPVRTC_RGBA2:
			return (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
		default:
			return width * GetBytesFromTextureFormat(format) * height;
	}
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
	// Negative sides are clamped to 0 before the cast to unsigned.
	const int highest = std::max(std::max(HighestBit(static_cast<unsigned>(std::max(width, 0))), HighestBit(static_cast<unsigned>(std::max(height, 0)))),
		HighestBit(static_cast<unsigned>(std::max(depth, 0))));
	return 1 + highest;
}

int CalculateMipMapOffset(int width, int height, TextureFormat format, int level)
{
	int offset = 0;
	// Each level before the target halves both sides, clamped to 1, and its size is added. For
	// DXT1 8x8, level 2 starts at 32 + 8 = 40 bytes.
	for (int i = 0; i < level; i++)
	{
		// Capping the shift at 31 keeps the shift of an int defined for very high levels.
		const int shift = std::min(i, 31);
		offset += CalculateImageSize(std::max(1, width >> shift), std::max(1, height >> shift), format);
	}
	return offset;
}

bool IsPowerOfTwo(int value)
{
	// Clearing the lowest set bit leaves zero only for a single bit: 8 & 7 == 0, while 6 & 5 == 4.
	return value > 0 && (value & (value - 1)) == 0;
}

int NextPowerOfTwo(int value)
{
	int result = 1;
	// Doubling stops at 1 << 30 so it cannot overflow. Inputs above that return 1 << 30, inputs of
	// 1 or less return 1, and 100 returns 128.
	while (result < value && result < (1 << 30))
		result <<= 1;
	return result;
}
