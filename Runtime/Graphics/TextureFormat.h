#pragma once
// The texture formats: the numbers stored in files as "m_TextureFormat" and
// passed wherever a pixel layout is meant, and the size arithmetic of images
// and mip chains in them. Sizes are in bytes, widths and heights in pixels.
// Pixel rows are stored bottom row first, without padding between rows.
#include "Runtime/Utilities/Types.h"

typedef UInt32 TextureFormat;

enum
{
	kTexFormatAlpha8 = 1,       // one alpha byte
	kTexFormatARGB4444 = 2,     // 16-bit little-endian: alpha 12-15, red 8-11, green 4-7, blue 0-3
	kTexFormatRGB24 = 3,        // bytes red, green, blue
	kTexFormatRGBA32 = 4,       // bytes red, green, blue, alpha
	kTexFormatARGB32 = 5,       // bytes alpha, red, green, blue
	kTexFormatARGBFloat = 6,    // four 32-bit floats; cannot be uploaded or blitted
	kTexFormatRGB565 = 7,       // 16-bit: red 11-15, green 5-10, blue 0-4
	kTexFormatRGB24Alt = 8,     // three bytes, blitted like RGB24; cannot be uploaded
	kTexFormatAlpha16 = 9,      // one 16-bit alpha value; cannot be uploaded
	kTexFormatDXT1 = 10,        // 8 bytes per 4x4 block
	kTexFormatDXT3 = 11,        // 16 bytes per 4x4 block
	kTexFormatDXT5 = 12,        // 16 bytes per 4x4 block
	kTexFormatPVRTC_RGB2 = 30,  // 2 bits per pixel
	kTexFormatPVRTC_RGBA2 = 31,
	kTexFormatPVRTC_RGB4 = 32,  // 4 bits per pixel
	kTexFormatPVRTC_RGBA4 = 33,
};

// Bytes per pixel of formats 0 to 12 (0 for "no format" and the DXT formats).
extern const int kTextureByteTable[13];

// One format's OpenGL upload description: internal format, pixel format and
// pixel type; -1 (all bits set) where the format has none, zeros for numbers
// that name no format. The fourth column is not read.
struct TextureFormatGL
{
	UInt32 internalFormat;
	UInt32 format;
	UInt32 type;
	UInt32 unused;
};
const int kTextureFormatTableSize = 34;
extern const TextureFormatGL kTextureFormatTable[kTextureFormatTableSize];

// The kTextureByteTable entry; 0 for any number outside the table.
int GetBytesFromTextureFormat(TextureFormat format);
// width x bytes per pixel.
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
// True for 1-12 and 30-33.
bool IsValidTextureFormat(TextureFormat format);
// True for the block formats: 10-12 and 30-33.
bool IsCompressedTextureFormat(TextureFormat format);
bool IsCompressedDXTTextureFormat(TextureFormat format);
bool IsCompressedPVRTCTextureFormat(TextureFormat format);

// The bytes of one image of one mip level. The DXT formats count whole 4x4
// blocks, PVRTC at least 8x8 (4-bit) or 16x8 (2-bit) pixels; the slice count
// multiplies the DXT sizes only.
int CalculateImageSize(int width, int height, TextureFormat format, int slices = 1);
// 1 + the highest set bit of the largest side: the levels of a full mip chain
// down to 1 x 1 (256 x 64 has 9). 0 for an empty image.
int CalculateMipMapCount3D(int width, int height, int depth);
// The byte offset of mip level `level` inside one image: the sizes of levels
// 0 to level - 1, each side halved per level down to 1.
int CalculateMipMapOffset(int width, int height, TextureFormat format, int level);

bool IsPowerOfTwo(int value);
// The smallest power of two that is at least value (1 for 0 and below).
int NextPowerOfTwo(int value);
