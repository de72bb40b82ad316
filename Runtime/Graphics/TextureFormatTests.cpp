/*
 * Checks the format arithmetic against hand-worked values: the bytes-per-pixel table and its
 * bounds, the valid and compressed number ranges, image sizes with block and minimum-size
 * rounding, mip counts and offsets, powers of two, and a few rows of the upload table.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/TextureFormat.h"

namespace
{
TEST(TextureFormatTest, BytesPerPixelComeFromTheThirteenEntryTableAndNothingBeyond)
{
	// Index 0 and the DXT formats 10-12 have no per-pixel size; ARGBFloat takes 16 bytes, four
	// floats.
	const int expected[13] = { 0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0 };
	for (TextureFormat format = 0; format < 13; format++)
		EXPECT_EQ(expected[format], GetBytesFromTextureFormat(format)) << format;
	// PVRTC and numbers that name no format lie outside the table.
	for (TextureFormat format : { 13u, 30u, 33u, 0xFFFFFFFFu })
		EXPECT_EQ(0, GetBytesFromTextureFormat(format)) << format;
	// 10 pixels x 3 bytes.
	EXPECT_EQ(30, GetRowBytesFromWidthAndFormat(10, kTexFormatRGB24));
}

TEST(TextureFormatTest, ValidFormatsAreOneToTwelveAndThirtyToThirtyThree)
{
	// Running to 39 covers the gap 13-29 and the numbers just past 33.
	for (TextureFormat format = 0; format < 40; format++)
	{
		const bool valid = (format >= 1 && format <= 12) || (format >= 30 && format <= 33);
		EXPECT_EQ(valid, IsValidTextureFormat(format)) << format;
		const bool compressed = (format >= 10 && format <= 12) || (format >= 30 && format <= 33);
		EXPECT_EQ(compressed, IsCompressedTextureFormat(format)) << format;
	}
}

TEST(TextureFormatTest, ImageSizes)
{
	// Worked sizes: 5 x 5 DXT5 rounds up to 2 x 2 blocks of 16 bytes, 64; 4 x 4 PVRTC_RGB2 counts
	// as 16 x 8 pixels at 2 bits, 32 bytes; 16 x 4 in that format also becomes 16 x 8.
	const struct
	{
		int width;
		int height;
		TextureFormat format;
		int size;
	} cases[] = {
		{ 1, 1, kTexFormatDXT1, 8 },
		{ 5, 5, kTexFormatDXT5, 64 },
		{ 8, 4, kTexFormatDXT3, 32 },
		{ 4, 4, kTexFormatPVRTC_RGB2, 32 },
		{ 4, 4, kTexFormatPVRTC_RGB4, 32 },
		{ 32, 32, kTexFormatPVRTC_RGBA4, 512 },
		{ 32, 32, kTexFormatPVRTC_RGBA2, 256 },
		{ 16, 4, kTexFormatPVRTC_RGB2, 32 },
		{ 3, 2, kTexFormatRGB24, 18 },
		{ 3, 2, kTexFormatARGBFloat, 96 },
		{ 0, 7, kTexFormatARGB32, 0 },
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.size, CalculateImageSize(c.width, c.height, c.format)) << c.width << "x" << c.height << " format " << c.format;
	// The slice count multiplies the DXT sizes only.
	EXPECT_EQ(24, CalculateImageSize(1, 1, kTexFormatDXT1, 3));
	// The slice count is ignored for RGB24: 3 x 2 x 3 bytes, not three times that.
	EXPECT_EQ(18, CalculateImageSize(3, 2, kTexFormatRGB24, 3));
}

TEST(TextureFormatTest, MipCountsAndOffsets)
{
	EXPECT_EQ(9, CalculateMipMapCount3D(256, 64, 1));
	EXPECT_EQ(1, CalculateMipMapCount3D(1, 1, 1));
	// 100 has its highest set bit at 64, hence 7 levels; the depth counts too, so a depth of 16
	// gives 5.
	EXPECT_EQ(7, CalculateMipMapCount3D(100, 60, 1));
	EXPECT_EQ(5, CalculateMipMapCount3D(2, 2, 16));
	EXPECT_EQ(0, CalculateMipMapCount3D(0, 0, 0));

	// Levels 8x2, 4x1, 2x1.
	EXPECT_EQ(88, CalculateMipMapOffset(8, 2, kTexFormatARGB32, 3));
	EXPECT_EQ(0, CalculateMipMapOffset(8, 2, kTexFormatARGB32, 0));
	// DXT levels below 4 pixels still take whole blocks: 8x8, 4x4, 2x2.
	EXPECT_EQ(32 + 8 + 8, CalculateMipMapOffset(8, 8, kTexFormatDXT1, 3));
	// Shifts beyond 31 are taken as 31: every further level is 1x1.
	EXPECT_EQ(CalculateMipMapOffset(1, 1, kTexFormatAlpha8, 40), 40);
}

TEST(TextureFormatTest, PowersOfTwo)
{
	EXPECT_EQ(128, NextPowerOfTwo(100));
	EXPECT_EQ(64, NextPowerOfTwo(64));
	EXPECT_EQ(1, NextPowerOfTwo(0));
	EXPECT_TRUE(IsPowerOfTwo(1));
	EXPECT_FALSE(IsPowerOfTwo(0));
	EXPECT_FALSE(IsPowerOfTwo(48));
}

TEST(TextureFormatTest, TheUploadTableHasARowPerNumber)
{
	// The rows are indexed by format number and compared by raw value; the DXT5 and Alpha16 rows
	// have no internal format, and 20 names no format, so its row is zero.
	EXPECT_EQ(0x1908u, kTextureFormatTable[kTexFormatARGB32].internalFormat);
	EXPECT_EQ(0x80E1u, kTextureFormatTable[kTexFormatARGB32].format);
	EXPECT_EQ(0x8363u, kTextureFormatTable[kTexFormatRGB565].type);
	EXPECT_EQ(0xFFFFFFFFu, kTextureFormatTable[kTexFormatDXT5].internalFormat);
	EXPECT_EQ(0xFFFFFFFFu, kTextureFormatTable[kTexFormatAlpha16].internalFormat);
	EXPECT_EQ(0x1403u, kTextureFormatTable[kTexFormatAlpha16].type);
	EXPECT_EQ(0u, kTextureFormatTable[20].internalFormat);
	EXPECT_EQ(0x8C02u, kTextureFormatTable[kTexFormatPVRTC_RGBA4].internalFormat);
}
}
