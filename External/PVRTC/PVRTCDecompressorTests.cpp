#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "External/PVRTC/PVRTCDecompressor.h"

namespace
{
typedef std::array<int, 4> RGBA;

// Colour word halves. A: bit 15 opaque, then red 5, green 5, blue 4 bits
// above the mode bit; translucent: alpha 3, red 4, green 4, blue 3. B: bit
// 15 opaque, red 5, green 5, blue 5; translucent: alpha 3, red 4, green 4,
// blue 4.
UInt32 OpaqueA(int r5, int g5, int b4)
{
	return 0x8000u | (r5 << 10) | (g5 << 5) | (b4 << 1);
}
UInt32 OpaqueB(int r5, int g5, int b5)
{
	return (0x8000u | (r5 << 10) | (g5 << 5) | b5) << 16;
}
UInt32 TranslucentA(int a3, int r4, int g4, int b3)
{
	return (a3 << 12) | (r4 << 8) | (g4 << 4) | (b3 << 1);
}
UInt32 TranslucentB(int a3, int r4, int g4, int b4)
{
	return static_cast<UInt32>((a3 << 12) | (r4 << 8) | (g4 << 4) | b4) << 16;
}

void PutWord(std::vector<UInt8>& data, size_t at, UInt32 word)
{
	for (int i = 0; i < 4; i++)
		data[at + i] = static_cast<UInt8>(word >> (8 * i));
}

// Compressed data for width x height in which the block stored at index k
// has modulation(k) and colours(k).
std::vector<UInt8> MakeData(int width, int height, bool twoBit, const std::function<UInt32(int)>& modulation, const std::function<UInt32(int)>& colours)
{
	std::vector<UInt8> data(static_cast<size_t>(pvrtc::CompressedSize(width, height, twoBit)));
	for (size_t block = 0; block * 8 < data.size(); block++)
	{
		PutWord(data, block * 8, modulation(static_cast<int>(block)));
		PutWord(data, block * 8 + 4, colours(static_cast<int>(block)));
	}
	return data;
}

std::vector<RGBA> Decode(const std::vector<UInt8>& data, bool twoBit, int width, int height)
{
	std::vector<UInt8> pixels(static_cast<size_t>(width) * height * 4 + 4, 0xCD);
	pvrtc::Decompress(data.data(), twoBit, width, height, true, pixels.data(), width);
	// Nothing is written past the image.
	EXPECT_EQ(0xCD, pixels[pixels.size() - 1]);
	std::vector<RGBA> out;
	for (size_t i = 0; i + 4 <= pixels.size() - 4; i += 4)
		out.push_back({ pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3] });
	return out;
}

TEST(PVRTCDecompressorTest, ConstantColourDecodesToThatColour)
{
	const struct
	{
		const char* what;
		bool twoBit;
		int width;
		int height;
		UInt32 colours;
		RGBA expected;
	} cases[] = {
		// Red 31, green 16, blue 17 (A's 4-bit blue 8 widens to 17).
		{ "4-bit opaque", false, 8, 8, OpaqueA(31, 16, 8) | OpaqueB(31, 16, 17), { 255, 132, 140, 255 } },
		{ "2-bit opaque", true, 16, 8, OpaqueA(31, 16, 8) | OpaqueB(31, 16, 17), { 255, 132, 140, 255 } },
		{ "4-bit larger image", false, 32, 16, OpaqueA(0, 31, 0) | OpaqueB(0, 31, 0), { 0, 255, 0, 255 } },
		// Alpha 4 of 7 is 8 of 15.
		{ "4-bit translucent", false, 8, 8, TranslucentA(4, 15, 0, 7) | TranslucentB(4, 15, 0, 15), { 255, 0, 255, 136 } },
		{ "2-bit translucent", true, 16, 8, TranslucentA(4, 15, 0, 7) | TranslucentB(4, 15, 0, 15), { 255, 0, 255, 136 } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Any modulation: A and B are the same colour.
		const std::vector<UInt8> data = MakeData(c.width, c.height, c.twoBit, [](int block) { return 0x9E3779B9u * (block + 1); },
			[&](int) { return c.colours; });
		for (const RGBA& pixel : Decode(data, c.twoBit, c.width, c.height))
			ASSERT_EQ(c.expected, pixel);
	}
}

TEST(PVRTCDecompressorTest, FourBitModulationBlendsAToB)
{
	// Black A, white B; in every row the pixels take values 0, 1, 2, 3.
	const UInt32 ramp = 0xE4E4E4E4u;
	const UInt32 blackToWhite = OpaqueA(0, 0, 0) | OpaqueB(31, 31, 31);
	std::vector<RGBA> pixels = Decode(MakeData(8, 8, false, [&](int) { return ramp; }, [&](int) { return blackToWhite; }), false, 8, 8);
	const int standard[4] = { 0, 95, 159, 255 };
	for (int x = 0; x < 8; x++)
		EXPECT_EQ((RGBA{ standard[x % 4], standard[x % 4], standard[x % 4], 255 }), pixels[static_cast<size_t>(8 + x)]) << x;

	// With the mode bit: 0, half, half and transparent, B.
	pixels = Decode(MakeData(8, 8, false, [&](int) { return ramp; }, [&](int) { return blackToWhite | 1u; }), false, 8, 8);
	const RGBA punchThrough[4] = { { 0, 0, 0, 255 }, { 127, 127, 127, 255 }, { 127, 127, 127, 0 }, { 255, 255, 255, 255 } };
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(punchThrough[x % 4], pixels[static_cast<size_t>(8 * 5 + x)]) << x;
}

TEST(PVRTCDecompressorTest, TwoBitModulation)
{
	const UInt32 blackToWhite = OpaqueA(0, 0, 0) | OpaqueB(31, 31, 31);
	// Without the mode bit one bit per pixel: here the odd columns take B.
	std::vector<RGBA> pixels = Decode(MakeData(16, 8, true, [](int) { return 0xAAAAAAAAu; }, [&](int) { return blackToWhite; }), true, 16, 8);
	for (int x = 0; x < 16; x++)
		EXPECT_EQ(x % 2 == 1 ? 255 : 0, pixels[static_cast<size_t>(16 * 3 + x)][0]) << x;

	// With it, 2-bit values for the pixels whose x + y is even, all 2 (5
	// eighths) here, except the first, whose low bit is the flag (clear:
	// the others are averaged from all four neighbours) and which keeps only
	// its high bit (B).
	pixels = Decode(MakeData(16, 8, true, [](int) { return 0xAAAAAAAAu; }, [&](int) { return blackToWhite | 1u; }), true, 16, 8);
	EXPECT_EQ(255, pixels[0][0]);          // (0, 0): the flag value
	EXPECT_EQ(159, pixels[2][0]);          // (2, 0): stored 5/8
	EXPECT_EQ(191, pixels[1][0]);          // (1, 0): (8 + 5 + 5 + 5 + 2) / 4 = 6/8
	EXPECT_EQ(159, pixels[16 + 2][0]);     // (2, 1): (5 + 5 + 5 + 5 + 2) / 4 = 5/8
}

// Block (x, y) is stored at the Morton index that interleaves y (even bits)
// and x (odd bits) up to the shorter side, the rest of the longer side's
// coordinate above. A pixel at a block's centre shows that block's colour
// alone.
TEST(PVRTCDecompressorTest, BlocksAreStoredInMortonOrder)
{
	const struct
	{
		int width;
		int height;
		std::function<int(int, int)> morton;
	} cases[] = {
		{ 16, 16, [](int x, int y) { return (y & 1) | ((x & 1) << 1) | ((y & 2) << 1) | ((x & 2) << 2); } },
		{ 32, 16, [](int x, int y) { return (y & 1) | ((x & 1) << 1) | ((y & 2) << 1) | ((x & 2) << 2) | ((x >> 2) << 4); } },
		{ 16, 32, [](int x, int y) { return (y & 1) | ((x & 1) << 1) | ((y & 2) << 1) | ((x & 2) << 2) | ((y >> 2) << 4); } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
		// Stored block k has red 5-bit value k (A and B alike).
		const std::vector<RGBA> pixels = Decode(MakeData(c.width, c.height, false, [](int) { return 0u; }, [](int k) { return OpaqueA(k, 0, 0) | OpaqueB(k, 0, 0); }), false,
			c.width, c.height);
		for (int by = 0; by < c.height / 4; by++)
		{
			for (int bx = 0; bx < c.width / 4; bx++)
			{
				const int k = c.morton(bx, by);
				const int red = (k << 3) | (k >> 2);
				EXPECT_EQ(red, pixels[static_cast<size_t>(4 * by + 2) * c.width + 4 * bx + 2][0]) << bx << "," << by;
			}
		}
	}
}

TEST(PVRTCDecompressorTest, UpscalingBlendsNeighbouringBlocksAndWraps)
{
	// 8 x 8: blocks 0..3 with reds 0, 0, 31, 31 by Morton index: blocks
	// (1, 0) and (1, 1) are red. Between the centres of a black and a red
	// block the colour climbs in quarters, wrapping at the edges.
	const std::vector<RGBA> pixels = Decode(MakeData(8, 8, false, [](int) { return 0u; }, [](int k) {
		const int red = k >= 2 ? 31 : 0;
		return OpaqueA(red, 0, 0) | OpaqueB(red, 0, 0);
	}), false, 8, 8);
	const int row[8] = { 127, 63, 0, 63, 127, 191, 255, 191 };
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(row[x], pixels[static_cast<size_t>(2 * 8 + x)][0]) << x;
}

TEST(PVRTCDecompressorTest, SmallAndOddSizesStayInsideTheirBuffers)
{
	// 4 x 4 decodes from the 8 x 8 data it is stored in; 12 x 12 has no
	// power-of-two sides, so some blocks' Morton places lie beyond the data
	// and read as zero.
	const UInt32 white = OpaqueA(31, 31, 15) | OpaqueB(31, 31, 31);
	for (int side : { 4, 12 })
	{
		SCOPED_TRACE(side);
		const std::vector<RGBA> pixels = Decode(MakeData(side, side, false, [](int) { return 0u; }, [&](int) { return white; }), false, side, side);
		EXPECT_EQ(static_cast<size_t>(side * side), pixels.size());
	}
	EXPECT_EQ(32, pvrtc::CompressedSize(4, 4, false));
	EXPECT_EQ(32, pvrtc::CompressedSize(4, 4, true));
	EXPECT_EQ(512, pvrtc::CompressedSize(32, 32, false));
}
}
