/*
 * Software DXT decoding. GetColorBlockColors turns a block's two 5-6-5 endpoints into a four-entry
 * palette, and DecodeColorBlock writes whole pixels from it. For DXT3 and DXT5 an alpha decoder
 * then rewrites only the alpha byte of those same pixels. The per-format loops walk blocks in
 * source order and place each at its 4 x 4 position. DecompressNativeTextureFormat derives the
 * block counts from the image size and sends PVRTC to the external decompressor.
 */
#include "Runtime/Graphics/DXTDecompression.h"

#include "External/PVRTC/PVRTCDecompressor.h"

namespace
{
UInt16 ReadUInt16(const UInt8* p)
{
	// Little-endian: the bytes 0x1F, 0xF8 read as 0xF81F.
	return static_cast<UInt16>(p[0] | (p[1] << 8));
}

UInt32 ReadUInt24(const UInt8* p)
{
	return static_cast<UInt32>(p[0]) | (static_cast<UInt32>(p[1]) << 8) | (static_cast<UInt32>(p[2]) << 16);
}

struct Color8
{
	int r;
	int g;
	int b;
};

Color8 Expand565(UInt16 c)
{
	const int r = (c >> 11) & 31;
	const int g = (c >> 5) & 63;
	const int b = c & 31;
	// Widens by repeating the top bits, so a full field maps to 255 and zero to 0: red 31 gives
	// 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
	return { (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2) };
}

UInt32 Pixel(const Color8& c, UInt8 alpha)
{
	return MakeRGBA32Pixel(static_cast<UInt8>(c.r), static_cast<UInt8>(c.g), static_cast<UInt8>(c.b), alpha);
}

UInt32 ReplaceAlpha(UInt32 pixel, UInt32 keepMask, UInt8 alpha)
{
	// Bits set in keepMask come from pixel and the rest from a pixel holding only alpha; with
	// RGBA32ColorMask the colour bytes stay and the alpha byte is replaced.
	return (pixel & keepMask) | (MakeRGBA32Pixel(0, 0, 0, alpha) & ~keepMask);
}
}

void GetColorBlockColors(const UInt8* colorBlock, UInt32 colors[4])
{
	const UInt16 raw0 = ReadUInt16(colorBlock);
	const UInt16 raw1 = ReadUInt16(colorBlock + 2);
	const Color8 c0 = Expand565(raw0);
	const Color8 c1 = Expand565(raw1);
	colors[0] = Pixel(c0, 255);
	colors[1] = Pixel(c1, 255);
	// The mode is chosen by comparing the raw 16-bit endpoints, not the widened colours. For
	// example, 0xF800 > 0x001F gives red 170, blue 85, then red 85, blue 170.
	if (raw0 > raw1)
	{
		colors[2] = Pixel({ (2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3 }, 255);
		colors[3] = Pixel({ (c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3 }, 255);
	}
	else
	{
		colors[2] = Pixel({ (c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2 }, 255);
		colors[3] = MakeRGBA32Pixel(0, 0, 0, 0);
	}
}

void DecodeColorBlock(UInt32* destination, const UInt8* colorBlock, int destWidth, const UInt32 colors[4])
{
	for (int y = 0; y < 4; y++)
	{
		// Two bits per pixel, lowest bits leftmost: 0xE4 gives indices 0, 1, 2, 3 across the row.
		const UInt8 indices = colorBlock[4 + y];
		UInt32* row = destination + static_cast<ptrdiff_t>(y) * destWidth;
		for (int x = 0; x < 4; x++)
			row[x] = colors[(indices >> (2 * x)) & 3];
	}
}

void DecodeAlphaExplicit(UInt32* destination, const UInt8* alphaBlock, int destWidth, UInt32 keepMask)
{
	for (int y = 0; y < 4; y++)
	{
		// Four bits per pixel from a little-endian row word, lowest nibble leftmost; multiplying
		// by 17 maps 15 to 255 and 5 to 85.
		const UInt16 values = ReadUInt16(alphaBlock + 2 * y);
		UInt32* row = destination + static_cast<ptrdiff_t>(y) * destWidth;
		for (int x = 0; x < 4; x++)
		{
			const int v = (values >> (4 * x)) & 15;
			row[x] = ReplaceAlpha(row[x], keepMask, static_cast<UInt8>(v * 17));
		}
	}
}

void DecodeAlpha3BitLinear(UInt32* destination, const UInt8* alphaBlock, int destWidth, UInt32 keepMask)
{
	const int a0 = alphaBlock[0];
	const int a1 = alphaBlock[1];
	int alphas[8] = { a0, a1, 0, 0, 0, 0, 0, 255 };
	// Example: a0 = 210 and a1 = 0 give entries 2 to 7 of 180, 150, 120, 90, 60, 30.
	if (a0 > a1)
	{
		for (int i = 1; i <= 6; i++)
			alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
	}
	else
	{
		// Example: a0 = 0 and a1 = 255 give entries 2 to 5 of 51, 102, 153, 204, while entries 6
		// and 7 are 0 and 255.
		for (int i = 1; i <= 4; i++)
			alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
		alphas[6] = 0;
		alphas[7] = 255;
	}
	// The 48 index bits are read as two 24-bit halves of eight 3-bit indices each, so no index
	// straddles a half. Pixel p uses half p / 8 and lands on row p / 4, column p % 4.
	const UInt32 halves[2] = { ReadUInt24(alphaBlock + 2), ReadUInt24(alphaBlock + 5) };
	for (int pixel = 0; pixel < 16; pixel++)
	{
		const int index = static_cast<int>((halves[pixel / 8] >> (3 * (pixel % 8))) & 7u);
		UInt32& out = destination[static_cast<ptrdiff_t>(pixel / 4) * destWidth + pixel % 4];
		out = ReplaceAlpha(out, keepMask, static_cast<UInt8>(alphas[index]));
	}
}

void DecompressDXT1(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination)
{
	UInt32 colors[4];
	for (int by = 0; by < blocksY; by++)
	{
		// Eight bytes per DXT1 block: colour only, with alpha 255, or 0 for the transparent
		// palette entry.
		for (int bx = 0; bx < blocksX; bx++, source += 8)
		{
			UInt32* block = destination + static_cast<ptrdiff_t>(4 * by) * destWidth + 4 * bx;
			GetColorBlockColors(source, colors);
			DecodeColorBlock(block, source, destWidth, colors);
		}
	}
}

void DecompressDXT3(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination)
{
	UInt32 colors[4];
	for (int by = 0; by < blocksY; by++)
	{
		for (int bx = 0; bx < blocksX; bx++, source += 16)
		{
			UInt32* block = destination + static_cast<ptrdiff_t>(4 * by) * destWidth + 4 * bx;
			// The colour half is the second 8 bytes. It is decoded first because DecodeColorBlock
			// overwrites whole pixels, alpha included, so the alpha pass must come after it.
			GetColorBlockColors(source + 8, colors);
			DecodeColorBlock(block, source + 8, destWidth, colors);
			DecodeAlphaExplicit(block, source, destWidth, RGBA32ColorMask());
		}
	}
}

void DecompressDXT5(int blocksX, int blocksY, int destWidth, const UInt8* source, UInt32* destination)
{
	UInt32 colors[4];
	for (int by = 0; by < blocksY; by++)
	{
		for (int bx = 0; bx < blocksX; bx++, source += 16)
		{
			UInt32* block = destination + static_cast<ptrdiff_t>(4 * by) * destWidth + 4 * bx;
			GetColorBlockColors(source + 8, colors);
			DecodeColorBlock(block, source + 8, destWidth, colors);
			DecodeAlpha3BitLinear(block, source, destWidth, RGBA32ColorMask());
		}
	}
}

void DecompressNativeTextureFormat(TextureFormat format, int width, int height, const UInt8* source, int destWidth, int destHeight, UInt32* destination)
{
	(void)destHeight;
	// Rounds up to whole blocks: width 5 gives 2 block columns, and the second of them writes
	// pixels 4 to 7.
	const int blocksX = (width + 3) / 4;
	const int blocksY = (height + 3) / 4;
	UInt8* bytes = reinterpret_cast<UInt8*>(destination);
	switch (format)
	{
		case kTexFormatDXT1:
			DecompressDXT1(blocksX, blocksY, destWidth, source, destination);
			break;
		case kTexFormatDXT3:
			DecompressDXT3(blocksX, blocksY, destWidth, source, destination);
			break;
		case kTexFormatDXT5:
			DecompressDXT5(blocksX, blocksY, destWidth, source, destination);
			break;
		case kTexFormatPVRTC_RGB2:
		case kTexFormatPVRTC_RGBA2:
			// RGB2 and RGBA2 share one call and differ from RGB4 and RGBA4 only in the second
			// argument; the decompressor writes through the same destination viewed as bytes.
			pvrtc::Decompress(source, true, width, height, true, bytes, destWidth);
			break;
		case kTexFormatPVRTC_RGB4:
		case kTexFormatPVRTC_RGBA4:
			pvrtc::Decompress(source, false, width, height, true, bytes, destWidth);
			break;
		default:
			break;
	}
}
