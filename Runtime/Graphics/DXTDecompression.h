#pragma once
// Software decoding of the compressed texture formats into 32-bit pixels
// whose bytes in memory are red, green, blue, alpha (RGBA32): DXT1, DXT3 and
// DXT5 by the decoders here, PVRTC through the PVRTC decompressor.
//
// DXT data is a sequence of 4 x 4 pixel blocks, (width + 3) / 4 per block
// row, block rows bottom first like every pixel row. Each decoded block is
// written whole, so a destination must hold at least the sides rounded up to
// multiples of 4; callers decode into rounded-up images and clip afterwards.
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Types.h"

// Decodes one image of one mip level of `format`, width x height pixels of
// source, into destination, whose rows are destWidth pixels apart. DXT
// writes (width + 3) / 4 x (height + 3) / 4 whole blocks; PVRTC writes
// exactly width x height pixels (the image wrapping at its edges). Any other
// format leaves the destination untouched. destHeight is not used.
void DecompressNativeTextureFormat(TextureFormat format, int width, int height, const UInt8* source, int destWidth, int destHeight, UInt32* destination);

// Walk the blocks in source order; block (bx, by) lands at destination pixel
// (4 bx, 4 by), its row r on destination row 4 by + r.
void DecompressDXT1(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination);
void DecompressDXT3(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination);
void DecompressDXT5(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination);

// The four colours of an 8-byte colour block: c0 and c1 (5-6-5, widened by
// repeating their top bits), then two thirds between them when c0 > c1,
// else their midpoint and transparent black.
void GetColorBlockColors(const UInt8* colorBlock, UInt32 colors[4]);
// Writes the 4 x 4 pixels of a colour block: each pixel the whole colour its
// 2-bit index selects.
void DecodeColorBlock(UInt32* destination, const UInt8* colorBlock, int destWidth, const UInt32 colors[4]);
// DXT3 alpha: each pixel keeps the bytes keepMask selects and takes alpha
// 17 v from its 4-bit value v.
void DecodeAlphaExplicit(UInt32* destination, const UInt8* alphaBlock, int destWidth, UInt32 keepMask);
// DXT5 alpha: each pixel keeps the bytes keepMask selects and takes the alpha
// its 3-bit index selects among a0, a1 and the six (or four) values between.
void DecodeAlpha3BitLinear(UInt32* destination, const UInt8* alphaBlock, int destWidth, UInt32 keepMask);

// The 32-bit pixel of bytes r, g, b, a in memory, whatever the byte order.
inline UInt32 MakeRGBA32Pixel(UInt8 r, UInt8 g, UInt8 b, UInt8 a)
{
	UInt32 pixel;
	UInt8* bytes = reinterpret_cast<UInt8*>(&pixel);
	bytes[0] = r;
	bytes[1] = g;
	bytes[2] = b;
	bytes[3] = a;
	return pixel;
}
// The mask of the colour bytes r, g, b of such a pixel (0x00FFFFFF here).
inline UInt32 RGBA32ColorMask()
{
	return MakeRGBA32Pixel(0xFF, 0xFF, 0xFF, 0);
}
