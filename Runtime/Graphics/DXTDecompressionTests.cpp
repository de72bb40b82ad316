/*
 * Decoder tests built from hand-packed blocks. Helpers write colour blocks and DXT5 blocks byte by
 * byte and decode them, either through DecompressNativeTextureFormat or a per-format loop. Each
 * pixel's bytes are then read back in memory order. Expected values are the palette and alpha
 * arithmetic worked by hand. A pre-filled destination shows which pixels a decode writes and which
 * it leaves alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/DXTDecompression.h"

namespace
{
typedef std::array<int, 4> RGBA;

RGBA At(const std::vector<UInt32>& pixels, int width, int x, int y)
{
	// Reads the pixel's four bytes in memory order, so the result is r, g, b, a whatever the host
	// byte order.
	const UInt8* p = reinterpret_cast<const UInt8*>(&pixels[static_cast<size_t>(y) * width + x]);
	return { p[0], p[1], p[2], p[3] };
}

// An 8-byte colour block: c0, c1 little-endian, then one index byte per row.
void ColorBlock(UInt8* out, UInt16 c0, UInt16 c1, const UInt8 rows[4])
{
	out[0] = static_cast<UInt8>(c0), out[1] = static_cast<UInt8>(c0 >> 8);
	out[2] = static_cast<UInt8>(c1), out[3] = static_cast<UInt8>(c1 >> 8);
	for (int i = 0; i < 4; i++)
		out[4 + i] = rows[i];
}

// Row 0 holds indices 0, 1, 2, 3 from left to right.
const UInt8 kIndexRamp[4] = { 0xE4, 0xE4, 0xE4, 0xE4 };

TEST(DXTDecompressionTest, DXT1RedToBlueBlock)
{
	UInt8 block[8];
	// 0xE4 is 11 10 01 00 in binary; read two bits at a time from the lowest, each row picks
	// indices 0, 1, 2, 3.
	ColorBlock(block, 0xF800, 0x001F, kIndexRamp);
	std::vector<UInt32> pixels(16);
	DecompressNativeTextureFormat(kTexFormatDXT1, 4, 4, block, 4, 4, pixels.data());
	EXPECT_EQ((RGBA{ 255, 0, 0, 255 }), At(pixels, 4, 0, 0));
	EXPECT_EQ((RGBA{ 0, 0, 255, 255 }), At(pixels, 4, 1, 0));
	// 0xF800 > 0x001F selects thirds: (2 * 255 + 0) / 3 = 170 red and 255 / 3 = 85 blue. Index 3
	// in row 3 gives the reverse.
	EXPECT_EQ((RGBA{ 170, 0, 85, 255 }), At(pixels, 4, 2, 0));
	EXPECT_EQ((RGBA{ 85, 0, 170, 255 }), At(pixels, 4, 3, 3));
}

TEST(DXTDecompressionTest, DXT1WithEqualColoursHasATransparentBlackIndex)
{
	UInt8 block[8];
	// Equal endpoints fail raw0 > raw1, so index 2 is their midpoint (the same green) and index 3
	// is transparent black.
	ColorBlock(block, 0x07E0, 0x07E0, kIndexRamp);
	std::vector<UInt32> pixels(16);
	DecompressDXT1(1, 1, 4, block, pixels.data());
	EXPECT_EQ((RGBA{ 0, 255, 0, 255 }), At(pixels, 4, 0, 0));
	EXPECT_EQ((RGBA{ 0, 255, 0, 255 }), At(pixels, 4, 2, 1)); // the midpoint of equal colours
	EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(pixels, 4, 3, 2));
}

// A DXT5 block: a0, a1, 16 3-bit indices in row order, then a colour block.
std::vector<UInt8> DXT5Block(UInt8 a0, UInt8 a1, const int indices[16])
{
	std::vector<UInt8> block(16, 0);
	block[0] = a0;
	block[1] = a1;
	// Sixteen 3-bit indices make 48 bits, stored as six little-endian bytes starting at byte 2.
	UInt64 bits = 0;
	for (int i = 0; i < 16; i++)
		bits |= static_cast<UInt64>(indices[i] & 7) << (3 * i);
	for (int i = 0; i < 6; i++)
		block[2 + i] = static_cast<UInt8>(bits >> (8 * i));
	const UInt8 white[4] = { 0, 0, 0, 0 };
	// All colour indices are zero, which selects c0 = 0xFFFF, and that widens to white.
	ColorBlock(&block[8], 0xFFFF, 0x0000, white);
	return block;
}

TEST(DXTDecompressionTest, DXT5Alpha)
{
	int sevens[16];
	std::fill(sevens, sevens + 16, 7);
	std::vector<UInt32> pixels(16);
	// The opaque alpha block of a DXT1 copied into DXT5.
	std::vector<UInt8> opaque = DXT5Block(255, 255, sevens);
	// a0 = a1 takes the five-step branch, where index 7 is 255, so every pixel is opaque white.
	DecompressDXT5(1, 1, 4, opaque.data(), pixels.data());
	for (int i = 0; i < 16; i++)
		EXPECT_EQ((RGBA{ 255, 255, 255, 255 }), At(pixels, 4, i % 4, i / 4)) << i;

	// a0 <= a1: four values between, then 0 and 255.
	int ramp[16];
	for (int i = 0; i < 16; i++)
		ramp[i] = i % 8;
	std::vector<UInt8> block = DXT5Block(0, 255, ramp);
	DecompressNativeTextureFormat(kTexFormatDXT5, 4, 4, block.data(), 4, 4, pixels.data());
	// With a0 = 0 and a1 = 255, index 2 is (4 * 0 + 1 * 255) / 5 = 51. The values then rise in
	// steps of 51 up to 204, with fixed 0 and 255 at indices 6 and 7.
	const int expected[8] = { 0, 255, 51, 102, 153, 204, 0, 255 };
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(expected[i % 8], At(pixels, 4, i % 4, i / 4)[3]) << i;
	// The colour bytes keep the colour block's white.
	EXPECT_EQ(255, At(pixels, 4, 2, 1)[0]);

	// a0 > a1: six values between.
	block = DXT5Block(210, 0, ramp);
	DecompressDXT5(1, 1, 4, block.data(), pixels.data());
	// Index 2 is (6 * 210 + 0) / 7 = 180, and each later index falls by 30, down to 30 at index 7.
	const int sevenths[8] = { 210, 0, 180, 150, 120, 90, 60, 30 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(sevenths[i], At(pixels, 4, i % 4, i / 4)[3]) << i;
}

TEST(DXTDecompressionTest, DXT3ExplicitAlpha)
{
	std::vector<UInt8> block(16, 0);
	// Row 0: alpha values 0, 5, 10, 15; the other rows 15.
	block[0] = 0x50, block[1] = 0xFA;
	for (int row = 1; row < 4; row++)
		block[2 * row] = block[2 * row + 1] = 0xFF;
	ColorBlock(&block[8], 0x001F, 0x0000, kIndexRamp);
	std::vector<UInt32> pixels(16);
	// Row 0's word is 0xFA50, read low nibble first as 0, 5, 10, 15, giving alpha 0, 85, 170, 255.
	// Colour index 0, the endpoint 0x001F, is pure blue.
	DecompressDXT3(1, 1, 4, block.data(), pixels.data());
	EXPECT_EQ((RGBA{ 0, 0, 255, 0 }), At(pixels, 4, 0, 0));
	EXPECT_EQ(85, At(pixels, 4, 1, 0)[3]);
	EXPECT_EQ(170, At(pixels, 4, 2, 0)[3]);
	EXPECT_EQ(255, At(pixels, 4, 3, 0)[3]);
	EXPECT_EQ(255, At(pixels, 4, 0, 3)[3]);
}

TEST(DXTDecompressionTest, BlocksLandByBlockPositionAndAreWrittenWhole)
{
	// 5 x 5 DXT1: 2 x 2 blocks of four colours, into a 10-wide destination.
	const UInt16 colors[4] = { 0xF800, 0x07E0, 0x001F, 0xFFFF };
	// Four 8-byte blocks, one per block position. Each has c1 = 0 and all indices 0, so every
	// pixel takes its block's c0.
	std::vector<UInt8> data(4 * 8);
	const UInt8 zero[4] = { 0, 0, 0, 0 };
	for (int i = 0; i < 4; i++)
		ColorBlock(&data[static_cast<size_t>(i) * 8], colors[i], 0, zero);
	const UInt32 untouched = MakeRGBA32Pixel(1, 2, 3, 4);
	std::vector<UInt32> pixels(10 * 10, untouched);
	DecompressNativeTextureFormat(kTexFormatDXT1, 5, 5, data.data(), 10, 10, pixels.data());
	for (int y = 0; y < 10; y++)
	{
		for (int x = 0; x < 10; x++)
		{
			// Rows and columns 5 to 7 lie outside the 5 x 5 image but are written because blocks
			// are written whole; only 8 and 9 stay untouched.
			if (x >= 8 || y >= 8)
			{
				EXPECT_EQ(untouched, pixels[static_cast<size_t>(y) * 10 + x]) << x << "," << y;
				continue;
			}
			// Blocks are stored row by row, two per row, so the block index is (y / 4) * 2 + x /
			// 4.
			const UInt32 block = (y / 4) * 2 + x / 4;
			RGBA expected = { 0, 0, 0, 255 };
			// Each endpoint's fields are all ones or all zeros, so each channel widens to 255 or
			// 0.
			if (colors[block] & 0xF800)
				expected[0] = 255;
			if (colors[block] & 0x07E0)
				expected[1] = 255;
			if (colors[block] & 0x001F)
				expected[2] = 255;
			EXPECT_EQ(expected, At(pixels, 10, x, y)) << x << "," << y;
		}
	}
}

TEST(DXTDecompressionTest, OtherFormatsLeaveTheDestinationUntouched)
{
	UInt8 data[64] = {};
	std::vector<UInt32> pixels(16, 0x12345678u);
	// None of these is a DXT or PVRTC format, so each falls to the default case.
	for (TextureFormat format : { TextureFormat(kTexFormatARGB32), TextureFormat(kTexFormatAlpha16), TextureFormat(13) })
		DecompressNativeTextureFormat(format, 4, 4, data, 4, 4, pixels.data());
	EXPECT_EQ(std::vector<UInt32>(16, 0x12345678u), pixels);
}
}
