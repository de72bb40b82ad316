/*
 * Unit tests for the image helpers: empty views, rectangle clipping, format-converting blits,
 * scaled reformatting, border padding, mip chain building and DXT block copies. Each test builds
 * small pixel buffers with known per-pixel values, runs one helper, then checks the exact bytes.
 * Unwritten regions are filled with sentinel bytes (7, 0xEE, 0xAA) to show that they stay
 * untouched. The LogCaptureTest fixture is reused under the name ImageTest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Tests/LogCapture.h"

namespace
{
typedef LogCaptureTest ImageTest;

// Alpha16 and DXT1 views are empty, as are a zero width and null data, while RGB24Alt is not. An
// owning Image of DXT5 is also empty.
TEST_F(ImageTest, AViewExistsOnlyForTheUncompressedFormatsWithAnArea)
{
	UInt8 pixels[64] = {};
	EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatAlpha16, pixels).IsEmpty());
	EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatDXT1, pixels).IsEmpty());
	EXPECT_TRUE(ImageReference(0, 4, 16, kTexFormatARGB32, pixels).IsEmpty());
	EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatARGB32, nullptr).IsEmpty());
	EXPECT_FALSE(ImageReference(4, 4, 16, kTexFormatRGB24Alt, pixels).IsEmpty());
	EXPECT_TRUE(Image(4, 4, kTexFormatDXT5).IsEmpty());
	Image image(3, 2, kTexFormatRGB24);
	EXPECT_FALSE(image.IsEmpty());
	// Rows are tightly packed: 3 pixels times 3 bytes gives 9.
	EXPECT_EQ(9, image.GetRowBytes());
}

TEST_F(ImageTest, ClipImageClampsTheRectangleToTheImage)
{
	UInt8 pixels[16] = {};
	const ImageReference image(4, 4, 4, kTexFormatAlpha8, pixels);
	// x runs from -2 to 8 and is clamped to 0..4, so the width is 4. y runs from 1 to 11 and is
	// clamped to 1..4, so the height is 3. The data starts at row 1, which is 1 * 4 row bytes,
	// giving pixels + 4.
	const ImageReference clipped = image.ClipImage(-2, 1, 10, 10);
	EXPECT_EQ(4, clipped.GetWidth());
	EXPECT_EQ(3, clipped.GetHeight());
	EXPECT_EQ(pixels + 4, clipped.GetImageData());
	EXPECT_EQ(4, clipped.GetRowBytes());

	const ImageReference inner = image.ClipImage(1, 2, 2, 1);
	// Row 2 times 4 row bytes, plus column 1, gives offset 9.
	EXPECT_EQ(pixels + 9, inner.GetImageData());
	// A rectangle that starts at the right edge has no width left after clamping.
	EXPECT_TRUE(image.ClipImage(4, 0, 3, 3).IsEmpty());
	EXPECT_TRUE(image.ClipImage(1, 1, -1, 2).IsEmpty());
	// Clipping a default-constructed view still yields an empty view.
	EXPECT_TRUE(ImageReference().ClipImage(0, 0, 1, 1).IsEmpty());
}

TEST_F(ImageTest, CopyBlitConvertsTheOverlapAndLeavesTheRest)
{
	Image argb(4, 4, kTexFormatARGB32);
	for (int i = 0; i < 16; i++)
	{
		UInt8* p = argb.GetImageData() + 4 * i;
		// Byte 0 of ARGB32 is alpha. Red, green and blue get i, 100 + i and 200 + i, so each pixel
		// is unique.
		p[0] = 255, p[1] = static_cast<UInt8>(i), p[2] = static_cast<UInt8>(100 + i), p[3] = static_cast<UInt8>(200 + i);
	}
	std::vector<UInt8> rgb(8 * 2 * 3, 7);
	ImageReference destination(8, 2, 24, kTexFormatRGB24, rgb.data());
	// The overlap is 4 by 2, because the source width and the destination height each limit it.
	// The copy drops alpha and writes RGB.
	destination.BlitImage(argb, ImageReference::kBlitCopy);
	for (int y = 0; y < 2; y++)
	{
		for (int x = 0; x < 8; x++)
		{
			const UInt8* p = &rgb[static_cast<size_t>(y) * 24 + x * 3];
			if (x < 4)
			{
				const int i = y * 4 + x;
				EXPECT_EQ((std::vector<UInt8>{ static_cast<UInt8>(i), static_cast<UInt8>(100 + i), static_cast<UInt8>(200 + i) }), std::vector<UInt8>(p, p + 3));
			}
			else
				EXPECT_EQ((std::vector<UInt8>{ 7, 7, 7 }), std::vector<UInt8>(p, p + 3)) << x << "," << y;
		}
	}
}

TEST_F(ImageTest, ReformatImageScalesIntoTheNewFormat)
{
	Image image(2, 2, kTexFormatAlpha8);
	std::memset(image.GetImageData(), 200, 4);
	// An Alpha8 value of 200 converts to white with alpha 200. The new row is 4 pixels times 4
	// bytes, so 16 bytes.
	image.ReformatImage(4, 4, kTexFormatRGBA32, ImageReference::kBlitScale);
	EXPECT_EQ(4, image.GetWidth());
	EXPECT_EQ(16, image.GetRowBytes());
	EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
	const UInt8* p = image.GetRowPtr(3) + 12;
	EXPECT_EQ((std::vector<UInt8>{ 255, 255, 255, 200 }), std::vector<UInt8>(p, p + 4));
}

// Pixel value = its position: column in the low nibble, row in the high.
void FillPositions(const ImageReference& image, int width, int height)
{
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			image.GetRowPtr(y)[x] = static_cast<UInt8>(y * 16 + x);
}

TEST_F(ImageTest, PadImageBorderRepeatsTheLastColumnAndTheTopRow)
{
	UInt8 pixels[16] = {};
	const ImageReference image(4, 4, 4, kTexFormatAlpha8, pixels);
	// Only the top-left 3 by 2 area gets data; the rest of the 4 by 4 buffer stays zero until
	// padded.
	FillPositions(image, 3, 2);
	PadImageBorder(image, 3, 2);
	const UInt8 expected[16] = {
		0x00, 0x01, 0x02, 0x02,
		0x10, 0x11, 0x12, 0x12,
		0x10, 0x11, 0x12, 0x12,
		0x10, 0x11, 0x12, 0x12,
	};
	// Column 2 is copied into column 3. Row 1, the last filled row, is copied down into rows 2 and
	// 3.
	EXPECT_EQ(std::vector<UInt8>(expected, expected + 16), std::vector<UInt8>(pixels, pixels + 16));
}

TEST_F(ImageTest, PaddingA100By60ImageTo128By64)
{
	Image image(128, 64, kTexFormatRGB24);
	for (int y = 0; y < 60; y++)
	{
		for (int x = 0; x < 100; x++)
		{
			UInt8* p = image.GetRowPtr(y) + 3 * x;
			p[0] = static_cast<UInt8>(x), p[1] = static_cast<UInt8>(y), p[2] = 9;
		}
	}
	// Every pixel outside the 100 by 60 area should take the value of the nearest filled pixel.
	PadImageBorder(image, 100, 60);
	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 128; x++)
		{
			const UInt8* p = image.GetRowPtr(y) + 3 * x;
			// ASSERT stops at the first bad pixel instead of reporting thousands.
			ASSERT_EQ(std::min(x, 99), p[0]) << x << "," << y;
			ASSERT_EQ(std::min(y, 59), p[1]) << x << "," << y;
			ASSERT_EQ(9, p[2]);
		}
	}
}

TEST_F(ImageTest, CreateMipMapWritesEachLevelRightAfterThePrevious)
{
	// 8 x 2 ARGB32: levels 4 x 1, 2 x 1, 1 x 1 at 64, 80 and 88.
	std::vector<UInt8> chain(CalculateMipMapOffset(8, 2, kTexFormatARGB32, 4) + 4, 0xEE);
	// The level-4 offset is 64 + 16 + 8 + 4 = 92, which is the whole chain. The 4 extra 0xEE bytes
	// catch any write past the end.
	for (int i = 0; i < 16; i++)
	{
		UInt8* p = &chain[static_cast<size_t>(i) * 4];
		// Only the base level is filled: red is i * 10 and alpha is 100.
		p[0] = 255, p[1] = static_cast<UInt8>(i * 10), p[2] = 0, p[3] = 100;
	}
	CreateMipMap(chain.data(), 8, 2, 1, kTexFormatARGB32);
	// Level 1 pixel 0 averages pixels 0, 1, 8 and 9: red (0 + 10 + 80 + 90) / 4.
	EXPECT_EQ(45, chain[64 + 1]);
	// Every averaged alpha is 100, so the result stays 100.
	EXPECT_EQ(100, chain[64 + 3]);
	// Level 2 from level 1 (reds 45, 65, 85, 105): 55 and 95; level 3: 75.
	EXPECT_EQ(55, chain[80 + 1]);
	// Offset 84 is level 2's second pixel: (85 + 105) / 2 = 95.
	EXPECT_EQ(95, chain[84 + 1]);
	EXPECT_EQ(75, chain[88 + 1]);
	// Nothing beyond the chain.
	EXPECT_EQ(0xEE, chain[92]);
}

// Each DXT1 block is 8 bytes covering 4 by 4 pixels, and partial blocks round up.
TEST_F(ImageTest, CompressedBlockCopyPadsWithZeroBlocks)
{
	// A 5 x 5 DXT1 picture is 2 x 2 blocks; the 16 x 16 destination 4 x 4.
	std::vector<UInt8> source(4 * 8);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = static_cast<UInt8>(i + 1);
	std::vector<UInt8> destination(16 * 8, 0xAA);
	BlitCopyCompressedImage(kTexFormatDXT1, source.data(), 5, 5, destination.data(), 16, 16, true);
	for (int block = 0; block < 16; block++)
	{
		const int bx = block % 4;
		const int by = block / 4;
		for (int byte = 0; byte < 8; byte++)
		{
			// The source has 2 blocks per row, so block (bx, by) is at index by * 2 + bx.
			const UInt8 expected = bx < 2 && by < 2 ? source[static_cast<size_t>(by * 2 + bx) * 8 + byte] : 0;
			ASSERT_EQ(expected, destination[static_cast<size_t>(block) * 8 + byte]) << "block " << block;
		}
	}
	// Without padding the rest stays.
	std::fill(destination.begin(), destination.end(), 0xAA);
	BlitCopyCompressedImage(kTexFormatDXT1, source.data(), 5, 5, destination.data(), 16, 16, false);
	// Offset 16 is block 2, outside the copied 2 by 2 blocks, so it keeps 0xAA. Offset 8 is block
	// 1, which is copied.
	EXPECT_EQ(0xAA, destination[2 * 8]);
	EXPECT_EQ(0xAA, destination[15 * 8]);
	EXPECT_EQ(source[8], destination[8]);
}

// An 8 by 4 DXT1 image is 2 blocks. Each 16-byte DXT5 block should start with 8 bytes of 0xFF,
// followed by the DXT1 block unchanged.
TEST_F(ImageTest, DXT1BlocksBecomeOpaqueDXT5Blocks)
{
	std::vector<UInt8> source(2 * 8);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = static_cast<UInt8>(i + 1);
	std::vector<UInt8> destination(4 * 16, 0);
	BlitCopyCompressedDXT1ToDXT5(source.data(), 8, 4, destination.data(), 16);
	for (int block = 0; block < 2; block++)
	{
		for (int byte = 0; byte < 8; byte++)
			EXPECT_EQ(0xFF, destination[static_cast<size_t>(block) * 16 + byte]);
		for (int byte = 0; byte < 8; byte++)
			EXPECT_EQ(source[static_cast<size_t>(block) * 8 + byte], destination[static_cast<size_t>(block) * 16 + 8 + byte]);
	}
	// The third destination block stays zero, so only the two source blocks are written.
	EXPECT_EQ(0, destination[2 * 16]);
}
}
