/*
 * Tests of Texture2D against the capturing device fixture, which records GL calls (CallsOf),
 * texture uploads (Uploads) and logged messages (m_Log) for each test to inspect. The tests cover
 * sizing and its refusals, the power-of-two and non-power-of-two copies and what each uploads
 * under which name, and pixel access: wrapping, formats, failures, filtering and rectangles. They
 * also cover mip rebuilding, ReadPixels, Resize and uploads under the master texture limit. The
 * stored form is checked byte for byte against a hand-built StoredTexture, read back in both byte
 * orders by both readers, and refused when its fields do not describe its data. A fuzz corpus is
 * written and read back from the same stored bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "Fuzz/Texture2DFuzzInput.h"
#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
// Every test here shares the device fixture, so Uploads(), CallsOf() and m_Log start empty per
// test and collect everything the texture does.
typedef TextureDeviceTest Texture2DTest;

const ColorRGBAf kWhite(1, 1, 1, 1);

bool Near(const ColorRGBAf& a, const ColorRGBAf& b)
{
	// Less than one step of an 8-bit channel (1/255), so a byte that reads back one off counts as
	// a mismatch while float rounding does not.
	const float e = 0.6F / 255.0F;
	return std::abs(a.r - b.r) <= e && std::abs(a.g - b.g) <= e && std::abs(a.b - b.b) <= e && std::abs(a.a - b.a) <= e;
}

::testing::AssertionResult SameColor(const ColorRGBAf& expected, const ColorRGBAf& actual)
{
	// Wraps Near in an assertion so a failing EXPECT prints both colors' four channels.
	if (Near(expected, actual))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ") got (" << actual.r
										 << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

// An ARGB32 byte pattern from a pixel's position: a = 255, r = x, g = y, b = image.
void FillPositions(Texture2D& texture, int image = 0)
{
	// The bytes go in stored order a, r, g, b, so GetPixel returns r = x/255, g = y/255, b =
	// image/255, a = 1; x and y are truncated to a byte, so sides above 256 would repeat.
	UInt8* p = texture.GetRawImageData(image);
	for (int y = 0; y < texture.GetDataHeight(); y++)
	{
		for (int x = 0; x < texture.GetDataWidth(); x++, p += 4)
		{
			p[0] = 255;
			p[1] = static_cast<UInt8>(x);
			p[2] = static_cast<UInt8>(y);
			p[3] = static_cast<UInt8>(image);
		}
	}
}

TEST_F(Texture2DTest, InitTextureChecksSizeAndFormat)
{
	ScopedObject<Texture2D> texture;
	// A 0 x 0 texture is accepted and still reports the 2D dimension.
	EXPECT_TRUE(texture->InitTexture(0, 0, kTexFormatARGB32, 0, 1));
	EXPECT_EQ(kTexDim2D, texture->GetDimension());
	ASSERT_TRUE(texture->InitTexture(4, 2, kTexFormatRGB24, 1, 3));
	EXPECT_EQ(3, texture->GetImageCount());
	// A 4 x 2 RGB24 chain: level 0 is 4 x 2 x 3 = 24 bytes, level 1 is 2 x 1 x 3 = 6 and level 2
	// is 1 x 1 x 3 = 3, so three data mip levels.
	EXPECT_EQ(24 + 6 + 3, texture->GetCompleteImageSize());
	EXPECT_TRUE(texture->HasMipMap());
	EXPECT_EQ(3, texture->CountDataMipmaps());

	const struct
	{
		int width;
		int height;
		TextureFormat format;
		int images;
		const char* message;
	} refused[] = {
		{ 10001, 1, kTexFormatARGB32, 1, "Texture has out of range widht / height" },
		{ 1, -1, kTexFormatARGB32, 1, "Texture has out of range widht / height" },
		// Sides within the limit, but more than 2 GB of images.
		{ 10000, 10000, kTexFormatARGBFloat, 2, "Texture has out of range widht / height" },
		{ 4, 4, 13, 1, "TextureFormat is invalid!" },
		{ 4, 4, 0, 1, "TextureFormat is invalid!" },
		{ 12, 8, kTexFormatPVRTC_RGB4, 1, "PVRTC textures must have power of two sides" },
	};
	// Each refusal must log exactly its one message and leave the 4 x 2 RGB24 texture from above
	// in place, which is why that texture is made first.
	for (const auto& c : refused)
	{
		SCOPED_TRACE(c.message);
		m_Log.Clear();
		EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.format, 0, c.images));
		EXPECT_EQ(std::vector<std::string>{ c.message }, m_Log.Messages());
		// The old data stays.
		EXPECT_EQ(4, texture->GetDataWidth());
		EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
	}
	// Neither InitTexture nor a refusal uploads anything; uploads only come from UpdateImageData,
	// AwakeFromLoad and Reload.
	EXPECT_TRUE(CallsOf("glTexImage2D").empty()); // nothing uploaded
}

TEST_F(Texture2DTest, APowerOfTwoTextureIsItsOwnGLImage)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatARGB32, 0, 1));
	EXPECT_FALSE(texture->IsNonPowerOfTwo());
	// For power-of-two sides both copies point at the image data itself rather than owning buffers
	// of their own.
	EXPECT_EQ(texture->GetRawImageData(), texture->GetScaledImageData());
	EXPECT_EQ(texture->GetRawImageData(), texture->GetUnscaledImageData());
	EXPECT_EQ(texture->GetTextureName(), texture->GetUnscaledGLTextureName());
	// The texel size is 1 over the GL width, here 1/64.
	EXPECT_EQ(1.0F / 64, texture->GetTexelSizeX());

	FillPositions(*texture);
	// UpdateImageData is what sends the filled data to the device, exactly once for a power-of-two
	// texture.
	texture->UpdateImageData();
	ASSERT_EQ(1u, Uploads().size());
	EXPECT_EQ(64, Uploads()[0].width);
	// Bound under the instance ID; ARGB32 goes up as BGRA.
	EXPECT_EQ("glBindTexture(GL_TEXTURE_2D, " + std::to_string(texture->GetTextureName()) + ")", CallsOf("glBindTexture")[0]);
	// The GL upload format differs from the stored one: ARGB32 is sent as BGRA.
	EXPECT_EQ(static_cast<GLenum>(GL_BGRA_EXT), Uploads()[0].format);
}

TEST_F(Texture2DTest, ANonPowerOfTwoTextureKeepsScaledAndPaddedCopies)
{
	ScopedObject<Texture2D> texture;
	// 100 x 60 rounds up to 128 x 64, so the texel size comes from the GL size, not the data size.
	ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatARGB32, 0, 1));
	EXPECT_TRUE(texture->IsNonPowerOfTwo());
	EXPECT_EQ(128, texture->GetGLWidth());
	EXPECT_EQ(64, texture->GetGLHeight());
	EXPECT_EQ(1.0F / 128, texture->GetTexelSizeX());
	EXPECT_EQ(1.0F / 64, texture->GetTexelSizeY());
	// The unscaled copy lives under the texture's name + 1, which GetUnscaledGLTextureName returns
	// only for a non-power-of-two texture.
	EXPECT_EQ(texture->GetTextureName() + 1, texture->GetUnscaledGLTextureName());

	FillPositions(*texture);
	texture->UpdateImageData();

	// The unscaled copy: the picture in the corner, column 99 and row 59
	// repeated outward.
	const UInt8* unscaled = texture->GetUnscaledImageData();
	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 128; x++)
		{
			const UInt8* p = unscaled + (y * 128 + x) * 4;
			ASSERT_EQ(std::min(x, 99), p[1]) << x << "," << y;
			ASSERT_EQ(std::min(y, 59), p[2]) << x << "," << y;
		}
	}
	// The scaled copy: stretched, the corners from the picture's corners.
	const UInt8* scaled = texture->GetScaledImageData();
	EXPECT_EQ(0, scaled[1]);
	EXPECT_EQ(99, scaled[(63 * 128 + 127) * 4 + 1]);
	EXPECT_EQ(59, scaled[(63 * 128 + 127) * 4 + 2]);
	// Column 64 of 128 lies about halfway across the stretched 0 .. 99 range, so its red byte is
	// near 50; the tolerance of 1 allows for the filter's rounding.
	EXPECT_NEAR(50, scaled[(32 * 128 + 64) * 4 + 1], 1);

	// Both go up: the scaled copy under the name, the unscaled under name + 1.
	ASSERT_EQ(2u, Uploads().size());
	// The binds show the order of the uploads: the name first, then the name + 1.
	const std::vector<std::string> binds = CallsOf("glBindTexture");
	ASSERT_EQ(2u, binds.size());
	EXPECT_EQ("glBindTexture(GL_TEXTURE_2D, " + std::to_string(texture->GetTextureName()) + ")", binds[0]);
	EXPECT_EQ("glBindTexture(GL_TEXTURE_2D, " + std::to_string(texture->GetTextureName() + 1) + ")", binds[1]);
	EXPECT_EQ(128, Uploads()[1].width);
	EXPECT_EQ(64, Uploads()[1].height);
	// The unscaled copy's top-right pixel (a 255, r 99, g 59, b 0) goes up
	// as bytes b g r a.
	const std::vector<UInt8>& top = Uploads()[1].pixels;
	// Rows go bottom first, so the last four bytes of the unscaled upload are the top-right pixel,
	// at (127, 63) a repeat of (99, 59).
	EXPECT_EQ((std::vector<UInt8>{ 0, 59, 99, 255 }), std::vector<UInt8>(top.end() - 4, top.end()));
}

TEST_F(Texture2DTest, ACompressedNonPowerOfTwoTextureDecodesItsScaledCopy)
{
	ScopedObject<Texture2D> texture;
	// A compressed non-power-of-two texture: the scaled copy can only be made from decoded pixels.
	ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatDXT1, 0, 1));
	// Every block red.
	UInt8* blocks = texture->GetRawImageData();
	// DXT1 blocks are 8 bytes, each covering 4 x 4 pixels; the whole image is filled block by
	// block.
	for (int i = 0; i < texture->GetCompleteImageSize(); i += 8)
	{
		const UInt8 red[8] = { 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0 };
		std::memcpy(blocks + i, red, 8);
	}
	// Rebuilding the mip chain of a compressed format is refused, so the update that leaves the
	// chain alone is used.
	texture->UpdateImageDataDontTouchMipmap();
	EXPECT_EQ(kTexFormatRGBA32, texture->GetScaledFormat());
	EXPECT_EQ(kTexFormatDXT1, texture->GetUnscaledFormat());
	const UInt8* scaled = texture->GetScaledImageData();
	// The first pixel, the last of 128 x 64 and one inside: the decoded red everywhere shows the
	// whole scaled copy came from the blocks.
	for (int i : { 0, 64 * 128 - 1, 32 * 128 + 70 })
		EXPECT_EQ((std::vector<UInt8>{ 255, 0, 0, 255 }), std::vector<UInt8>(scaled + 4 * i, scaled + 4 * i + 4)) << i;
	// The unscaled copy: the 25 x 15 blocks in the corner of the 32 x 16, the
	// rest zero.
	const UInt8* unscaled = texture->GetUnscaledImageData();
	// 100 / 4 = 25 by 60 / 4 = 15 source blocks, inside 128 / 4 = 32 by 64 / 4 = 16 destination
	// blocks of 8 bytes: 4096 bytes.
	ASSERT_EQ(32 * 16 * 8, texture->GetUnscaledImageSize());
	for (int by = 0; by < 16; by++)
	{
		for (int bx = 0; bx < 32; bx++)
		{
			const UInt8* block = unscaled + (by * 32 + bx) * 8;
			// Byte 1 of a copied block is its nonzero color byte; blocks outside the 25 x 15
			// corner stay all zero.
			ASSERT_EQ(bx < 25 && by < 15 ? 0xF8 : 0, block[1]) << bx << "," << by;
		}
	}
}

TEST_F(Texture2DTest, GetPixelWrapsOrClampsByTheWrapMode)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
	FillPositions(*texture);
	// The default wrap mode repeats: x = -1 becomes 3 on a side of 4, so red is 3/255.
	EXPECT_TRUE(SameColor(ColorRGBAf(3 / 255.0F, 0, 0, 1), texture->GetPixel(0, -1, 0)));
	// 5 wraps to 1 and -14 to 2 (-14 = -16 + 2).
	EXPECT_TRUE(SameColor(ColorRGBAf(1 / 255.0F, 2 / 255.0F, 0, 1), texture->GetPixel(0, 5, -14)));
	// Coordinates at the ends of the int range wrap like any other.
	EXPECT_TRUE(SameColor(ColorRGBAf(0, 3 / 255.0F, 0, 1), texture->GetPixel(0, INT_MIN, INT_MAX)));
	// -2147483001 wraps to 3 (2147483001 leaves 1 over a multiple of 4) and INT_MIN + 1 to 1
	// (2147483647 leaves 3), so (3, 1) turns white.
	texture->SetPixel(0, -2147483001, INT_MIN + 1, ColorRGBAf(1, 1, 1, 1));
	EXPECT_TRUE(SameColor(ColorRGBAf(1, 1, 1, 1), texture->GetPixel(0, 3, 1)));
	texture->SetWrapMode(kTexWrapClamp);
	// Clamping sends -1 to 0, the black corner pixel (r = 0, g = 0).
	EXPECT_TRUE(SameColor(ColorRGBAf(0, 0, 0, 1), texture->GetPixel(0, -1, 0)));
	// Clamping sends 9 to 3 on both axes: r = g = 3/255.
	EXPECT_TRUE(SameColor(ColorRGBAf(3 / 255.0F, 3 / 255.0F, 0, 1), texture->GetPixel(0, 9, 9)));
	EXPECT_EQ(0u, m_Log.Count());
	// RepeatInt keeps results in 0 .. n - 1 for negative input, unlike the % operator.
	EXPECT_EQ(3, RepeatInt(-1, 4));
	EXPECT_EQ(0, RepeatInt(-8, 4));
	// 2147483648 leaves 2 over a multiple of 3, so INT_MIN gives -2, which repeats to 1.
	EXPECT_EQ(1, RepeatInt(INT_MIN, 3));
	// 2147483001 leaves 1 over a multiple of 1000, so the negative value gives -1, which repeats
	// to 999.
	EXPECT_EQ(999, RepeatInt(-2147483001, 1000));
	EXPECT_EQ(3, RepeatInt(INT_MAX, 4));
}

TEST_F(Texture2DTest, PixelFormatsReadAndWrite)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatAlpha8, 0, 1));
	// An Alpha8 byte of 51 is 0.2 alpha; the read reports white color channels with that alpha.
	texture->GetRawImageData()[0] = 51;
	EXPECT_TRUE(SameColor(ColorRGBAf(1, 1, 1, 0.2F), texture->GetPixel(0, 0, 0)));
	// Only the alpha of the written color is kept: 0.6 x 255 = 153.
	texture->SetPixel(0, 1, 0, ColorRGBAf(0, 0, 0, 0.6F));
	EXPECT_EQ(153, texture->GetRawImageData()[1]);

	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
	// RGB24 pixel (1, 1) starts at byte (1 x 2 + 1) x 3 = 9; channels are clamped to 0 .. 1 and
	// rounded (0.5 gives 128), and the alpha is dropped.
	texture->SetPixel(0, 1, 1, ColorRGBAf(1.5F, 0.5F, -1, 0));
	const UInt8* p = texture->GetRawImageData() + 9;
	EXPECT_EQ((std::vector<UInt8>{ 255, 128, 0 }), std::vector<UInt8>(p, p + 3));
	// RGB24 has no alpha, so it reads back as 1.
	EXPECT_TRUE(SameColor(ColorRGBAf(1, 128 / 255.0F, 0, 1), texture->GetPixel(0, 1, 1)));

	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 0, 1));
	// ARGB32 pixel (0, 1) starts at byte 8; the bytes are a, r, g, b: 0.8, 0.2, 0.4, 0.6 times 255
	// give 204, 51, 102, 153.
	texture->SetPixel(0, 0, 1, ColorRGBAf(0.2F, 0.4F, 0.6F, 0.8F));
	p = texture->GetRawImageData() + 8;
	EXPECT_EQ((std::vector<UInt8>{ 204, 51, 102, 153 }), std::vector<UInt8>(p, p + 4));
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(Texture2DTest, PixelAccessFailuresLogAndReturnWhite)
{
	ScopedObject<Texture2D> texture;
	const struct
	{
		const char* what;
		int width;
		TextureFormat format;
		int image;
		const char* message;
	} cases[] = {
		{ "image beyond the count", 4, kTexFormatARGB32, 1, "GetPixel called on an undefined image (valid values are 0 - 0" },
		{ "negative image", 4, kTexFormatARGB32, -1, "GetPixel called on an undefined image (valid values are 0 - 0" },
		{ "compressed", 4, kTexFormatDXT1, 0, kUnsupportedFormatMessage },
		{ "16-bit", 4, kTexFormatRGB565, 0, kUnsupportedFormatMessage },
		{ "no pixels", 0, kTexFormatARGB32, 0, "Unable to retrieve image reference" },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Re-sizing one texture per case; the 0 x 0 case leaves no level 0 to view, which gives
		// its own message.
		ASSERT_TRUE(texture->InitTexture(c.width, c.width, c.format, 0, 1));
		m_Log.Clear();
		EXPECT_TRUE(SameColor(kWhite, texture->GetPixel(c.image, 0, 0)));
		EXPECT_TRUE(SameColor(kWhite, texture->GetPixelBilinear(c.image, 0.5F, 0.5F)));
		texture->SetPixel(c.image, 0, 0, ColorRGBAf(0, 0, 0, 0));
		// The filtered read of a format it cannot read logs once per texel.
		const size_t bilinearMessages = c.format == kTexFormatRGB565 ? 4 : 1;
		// GetPixel and SetPixel each log once; GetPixelBilinear logs once when the shared checks
		// fail and once per texel read when only the pixel reading refuses the format, as for
		// RGB565.
		EXPECT_EQ(std::vector<std::string>(2 + bilinearMessages, c.message), m_Log.Messages());
	}
}

TEST_F(Texture2DTest, GetPixelBilinearBlendsTheFourTexelsAround)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 0, 1));
	texture->SetPixel(0, 0, 0, ColorRGBAf(0, 0, 0, 1));
	texture->SetPixel(0, 1, 0, ColorRGBAf(1, 0, 0, 1));
	texture->SetPixel(0, 0, 1, ColorRGBAf(0, 1, 0, 1));
	texture->SetPixel(0, 1, 1, ColorRGBAf(0, 0, 1, 1));
	// (0.5, 0.5) lands on texel (1, 1) exactly; its wrapped neighbours weigh 0.
	EXPECT_TRUE(SameColor(ColorRGBAf(0, 0, 1, 1), texture->GetPixelBilinear(0, 0.5F, 0.5F)));
	// Coordinates far outside or not a number still read texels.
	for (float far : { 1e30F, -1e30F, std::nanf("") })
		texture->GetPixelBilinear(0, far, 0.5F);
	// A quarter of a texel right of (0, 0): three quarters black, a quarter red.
	EXPECT_TRUE(SameColor(ColorRGBAf(0.25F, 0, 0, 1), texture->GetPixelBilinear(0, 0.125F, 0.0F)));
	// (0.25, 0.25) x 2 is (0.5, 0.5), the middle of the four texels, each weighing a quarter: a
	// quarter of red, green and blue each.
	EXPECT_TRUE(SameColor(ColorRGBAf(0.25F, 0.25F, 0.25F, 1), texture->GetPixelBilinear(0, 0.25F, 0.25F)));
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(Texture2DTest, GetAndSetPixelsOfARectangle)
{
	ScopedObject<Texture2D> texture;
	// The mip chain is needed so level 1 exists for the second half of the test.
	ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatARGB32, 1, 1));
	std::vector<ColorRGBAf> colors(6);
	for (size_t i = 0; i < colors.size(); i++)
		colors[i] = ColorRGBAf(i / 10.0F, 0, 0, 1);
	// A 3 x 2 rectangle at (1, 1): colors 0 .. 2 fill row 1, colors 3 .. 5 row 2.
	ASSERT_TRUE(texture->SetPixels(1, 1, 3, 2, 6, colors.data(), 0));
	// Row by row from the bottom.
	EXPECT_TRUE(SameColor(colors[0], texture->GetPixel(0, 1, 1)));
	// Color 4 is the middle of the second row: x = 1 + 1, y = 1 + 1.
	EXPECT_TRUE(SameColor(colors[4], texture->GetPixel(0, 2, 2)));
	std::vector<ColorRGBAf> read(6);
	ASSERT_TRUE(texture->GetPixels(1, 1, 3, 2, 0, read.data()));
	for (size_t i = 0; i < read.size(); i++)
		EXPECT_TRUE(SameColor(colors[i], read[i])) << i;
	// Level 1 (4 x 2) has its own pixels.
	ASSERT_TRUE(texture->SetPixels(3, 1, 1, 1, 1, colors.data() + 5, 1));
	// Level 1 of 8 x 4 is 4 x 2, so (3, 1) is its top-right pixel and lies inside.
	ASSERT_TRUE(texture->GetPixels(3, 1, 1, 1, 1, read.data()));
	EXPECT_TRUE(SameColor(colors[5], read[0]));
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(Texture2DTest, GetAndSetPixelsRefuseBadRectanglesInOrder)
{
	ScopedObject<Texture2D> texture;
	ColorRGBAf colors[16];
	const struct
	{
		const char* what;
		int width;
		TextureFormat format;
		bool mipMap;
		int x, y, w, h, length, level;
		const char* message; // null: accepted without a message
	} cases[] = {
		{ "empty width", 4, kTexFormatARGB32, false, 0, 0, 0, 5, 0, 0, nullptr },
		{ "negative width", 4, kTexFormatARGB32, false, 0, 0, -1, 2, 16, 0, "Width and height must be positive" },
		{ "short array", 4, kTexFormatARGB32, false, 0, 0, 2, 2, 3, 0, "Array size must be at least width*height" },
		{ "level beyond the chain", 4, kTexFormatARGB32, true, 0, 0, 1, 1, 16, 3, "Invalid mip level" },
		{ "no mip chain", 4, kTexFormatARGB32, false, 0, 0, 1, 1, 16, 1, "Invalid mip level" },
		// 100 x 60: the data's chain has 7 levels, the GL size's 8.
		{ "level the data lacks", 100, kTexFormatARGB32, true, 0, 0, 1, 1, 16, 7, "Invalid mip level" },
		{ "compressed", 4, kTexFormatDXT5, false, 0, 0, 1, 1, 16, 0, kUnsupportedFormatMessage },
		{ "outside", 4, kTexFormatARGB32, false, 2, 2, 3, 1, 16, 0, "Texture rectangle is out of bounds" },
		{ "negative x", 4, kTexFormatARGB32, false, -1, 0, 1, 1, 16, 0, "Texture rectangle is out of bounds" },
		{ "other format", 4, kTexFormatRGBA32, false, 0, 0, 1, 1, 16, 0, kUnsupportedFormatMessage },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Every case uses height 4; only the width, format and mip chain vary.
		ASSERT_TRUE(texture->InitTexture(c.width, 4, c.format, c.mipMap ? 1 : 0, 1));
		const std::vector<std::string> expected = c.message != nullptr ? std::vector<std::string>{ c.message } : std::vector<std::string>{};
		m_Log.Clear();
		EXPECT_EQ(c.message == nullptr, texture->SetPixels(c.x, c.y, c.w, c.h, c.length, colors, c.level));
		EXPECT_EQ(expected, m_Log.Messages());
		// GetPixels takes no array length, so the short array has nothing to refuse there.
		if (std::string(c.what) == "short array")
			continue;
		m_Log.Clear();
		// GetPixels must give the same answer and the same single message as SetPixels for each
		// rectangle.
		EXPECT_EQ(c.message == nullptr, texture->GetPixels(c.x, c.y, c.w, c.h, c.level, colors));
		EXPECT_EQ(expected, m_Log.Messages());
	}
}

TEST_F(Texture2DTest, RebuildMipMapFillsTheChainFromLevelZero)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 1, 1));
	// Level 0 holds red 0, 1/3, 2/3 and 1, whose average is 0.5.
	for (int i = 0; i < 4; i++)
		texture->SetPixel(0, i % 2, i / 2, ColorRGBAf(i / 3.0F, 0, 0, 1));
	// Level 1 of a 2 x 2 chain is the single 1 x 1 pixel read next.
	texture->RebuildMipMap();
	ColorRGBAf average;
	ASSERT_TRUE(texture->GetPixels(0, 0, 1, 1, 1, &average));
	EXPECT_NEAR(0.5F, average.r, 1.0F / 255);

	// A DXT1 texture refuses rebuilding with a message instead of touching its blocks.
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatDXT1, 1, 1));
	texture->RebuildMipMap();
	EXPECT_EQ(std::vector<std::string>{ "Rebuilding mipmaps of compressed textures is not supported" }, m_Log.Messages());
}

// The device cannot read back (as this one): the texture is neither flipped
// nor rebuilt.
TEST_F(Texture2DTest, ReadPixelsChangesNothingWhenTheDeviceGivesNoPixels)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 1, 1));
	FillPositions(*texture);
	std::vector<UInt8> before(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetRawImageDataSize());
	// The copy of the data taken before shows that neither the flip nor the mip rebuild ran.
	EXPECT_FALSE(texture->ReadPixels(0, -1, 0, 4, 4, 0, 0, true, true));
	EXPECT_EQ(before, std::vector<UInt8>(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetRawImageDataSize()));
	EXPECT_EQ(0u, m_Log.Count());
	// Destinations anywhere in the int range are clipped without overflowing.
	EXPECT_FALSE(texture->ReadPixels(0, 0, 0, 4, 4, INT_MAX, INT_MIN, false, false));
	// Destinations at both ends of the int range are clipped away with no message.
	EXPECT_FALSE(texture->ReadPixels(0, 0, 0, 4, 4, INT_MIN, INT_MAX, false, false));
	EXPECT_EQ(0u, m_Log.Count());

	// Image 1 of a one-image texture is refused with the first logged message.
	EXPECT_FALSE(texture->ReadPixels(1, 0, 0, 1, 1, 0, 0, false, false));
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatAlpha8, 0, 1));
	// Alpha8 is refused by ReadPixels with the second unsupported-format message.
	EXPECT_FALSE(texture->ReadPixels(0, 0, 0, 1, 1, 0, 0, false, false));
	EXPECT_EQ((std::vector<std::string>{ "ReadPixels called on undefined image 1 (valid values are 0 - 0", kUnsupportedFormatMessage2 }), m_Log.Messages());
}

TEST_F(Texture2DTest, ResizeRefusesCompressedFormatsAndDropsThePixels)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGB24, 1, 1));
	// A compressed target format is refused before anything changes.
	EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
	EXPECT_EQ(std::vector<std::string>{ "Can't resize to a compressed texture format" }, m_Log.Messages());
	// The short form keeps the current format and mip setting; only the size changes.
	EXPECT_TRUE(texture->Resize(16, 2));
	EXPECT_EQ(16, texture->GetDataWidth());
	EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
	EXPECT_TRUE(texture->HasMipMap());
}

TEST_F(Texture2DTest, UploadSkipsTheMasterLimitsLevelsAndAppliesTheSettings)
{
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGB24, 1, 1));
	// The master texture limit skips that many top levels at upload; it is process-wide, so it is
	// reset to 0 right after the calls are captured.
	Texture::SetMasterTextureLimit(2);
	// The calls and uploads of InitTexture are dropped so only those of AwakeFromLoad are counted.
	Take();
	Uploads().clear();
	texture->AwakeFromLoad(kDidLoadFromDisk);
	const std::vector<CapturedTexImage> uploads = Uploads();
	const std::vector<std::string> parameters = CallsOf("glTexParameteri");
	Texture::SetMasterTextureLimit(0);
	// Levels 8, 4, 2, 1: the first two skipped.
	ASSERT_EQ(2u, uploads.size());
	// The 8 x 8 chain has levels 8, 4, 2, 1; skipping two leaves 2 and 1, uploaded as GL levels 0
	// and 1.
	EXPECT_EQ(2, uploads[0].width);
	EXPECT_EQ(0, uploads[0].level);
	EXPECT_EQ(1, uploads[1].level);
	EXPECT_FALSE(parameters.empty());
}

TEST_F(Texture2DTest, AnEmptyTextureUploadsNothing)
{
	ScopedObject<Texture2D> texture;
	// A freshly made texture has no data; waking it must neither upload nor log.
	texture->AwakeFromLoad(kDidLoadFromDisk);
	ASSERT_TRUE(texture->InitTexture(0, 0, kTexFormatARGB32, 0, 1));
	texture->UpdateImageData();
	// Sides of 4 but zero images is also empty: nothing to send.
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 0));
	texture->UpdateImageData();
	EXPECT_TRUE(Uploads().empty());
	EXPECT_EQ(0u, m_Log.Count());
}

// The stored form, written field by field in the file's byte order.
struct StoredTexture
{
	// The defaults describe a valid 2 x 2 RGB565 texture: 2 x 2 x 2 = 8 bytes of image.
	std::string name = "tex";
	int width = 2;
	int height = 2;
	int completeImageSize = 8;
	int format = kTexFormatRGB565;
	bool mipMap = false;
	int imageCount = 1;
	int dimension = kTexDim2D;
	int filter = kTexFilterNearest;
	int aniso = 3;
	float bias = -1.0F;
	int wrap = kTexWrapClamp;
	std::vector<UInt8> data;
	int dataLength = -1; // -1: the data's size

	// Fields follow the order of Texture2D::Transfer; the name comes first from the base object, a
	// length then its characters padded to 4 bytes.
	std::vector<UInt8> Bytes(bool bigEndian) const
	{
		std::vector<UInt8> out;
		auto put32 = [&](UInt32 value) {
			for (int i = 0; i < 4; i++)
				out.push_back(static_cast<UInt8>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
		};
		auto align = [&] {
			while (out.size() % 4 != 0)
				out.push_back(0);
		};
		// "tex" is 4 + 3 = 7 bytes, padded to 8.
		put32(static_cast<UInt32>(name.size()));
		out.insert(out.end(), name.begin(), name.end());
		align();
		for (int value : { width, height, completeImageSize, format })
			put32(static_cast<UInt32>(value));
		// The mip flag is a single byte; the Align that follows in Transfer pads it to 4.
		out.push_back(mipMap ? 1 : 0);
		align();
		// The last three values of this group and the next two fields are the texture settings:
		// filter, aniso level, mip bias and wrap mode.
		for (int value : { imageCount, dimension, filter, aniso })
			put32(static_cast<UInt32>(value));
		UInt32 biasBits;
		std::memcpy(&biasBits, &bias, 4);
		put32(biasBits);
		put32(static_cast<UInt32>(wrap));
		// The data length precedes the bytes; a set dataLength makes it disagree with them.
		put32(static_cast<UInt32>(dataLength >= 0 ? dataLength : static_cast<int>(data.size())));
		out.insert(out.end(), data.begin(), data.end());
		align();
		return out;
	}
};

TEST_F(Texture2DTest, TheStoredFormIsTheFieldsThenTheImageBytes)
{
	ScopedObject<Texture2D> texture;
	texture->SetName("tex");
	ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB565, 0, 1));
	const UInt8 pixels[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
	std::memcpy(texture->GetRawImageData(), pixels, 8);
	texture->SetFilterMode(kTexFilterNearest);
	texture->SetAnisoLevel(3);
	texture->SetMipMapBias(-1.0F);
	texture->SetWrapMode(kTexWrapClamp);
	StoredTexture stored;
	stored.data.assign(pixels, pixels + 8);
	// WriteToBytes writes in the little-endian order, so it must match the little-endian form byte
	// for byte.
	EXPECT_EQ(stored.Bytes(false), WriteToBytes(*texture));
}

// Both byte orders and both readers: 16-bit pixels are swapped from a file of
// the other byte order, bytes of other formats are not.
TEST_F(Texture2DTest, ReadingSwapsSixteenBitPixelsOfTheOtherByteOrder)
{
	const struct
	{
		int format;
		int bytesPerPixel;
		bool swapsPairs;
	} formats[] = { { kTexFormatRGB565, 2, true }, { kTexFormatARGB4444, 2, true }, { kTexFormatRGB24, 3, false }, { kTexFormatARGB32, 4, false } };
	// Each format, byte order and reader combination reads the same fields; only the pixel bytes
	// differ.
	for (const auto& f : formats)
	{
		for (bool bigEndian : { false, true })
		{
			for (bool safe : { false, true })
			{
				SCOPED_TRACE(::testing::Message() << "format " << f.format << (bigEndian ? " big-endian" : " little-endian") << (safe ? " safe" : " streamed"));
				StoredTexture stored;
				stored.format = f.format;
				// Two by two pixels: 4 x bytes per pixel.
				stored.completeImageSize = 4 * f.bytesPerPixel;
				for (int i = 0; i < stored.completeImageSize; i++)
					stored.data.push_back(static_cast<UInt8>(i + 1));
				std::vector<UInt8> bytes = stored.Bytes(bigEndian);

				ScopedObject<Texture2D> texture;
				// The type tree reader needs the layout generated from a texture of the same
				// class.
				if (safe)
				{
					ScopedObject<Texture2D> layout;
					TypeTree tree;
					GenerateTypeTree(*layout, &tree, 0);
					MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
					SafeBinaryRead reader;
					// kSwapEndianess tells the reader the bytes are big-endian, which the texture
					// learns through ConvertEndianess.
					reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, bigEndian ? kSwapEndianess : 0);
					texture->VirtualRedirectTransfer(reader);
					reader.CacheEnd();
				}
				else if (bigEndian)
					ReadFromBytes<true>(*texture, bytes);
				else
					ReadFromBytes<false>(*texture, bytes);

				EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
				EXPECT_EQ("tex", texture->GetName());
				EXPECT_EQ(2, texture->GetDataWidth());
				EXPECT_EQ(static_cast<TextureFormat>(f.format), texture->GetTextureFormat());
				EXPECT_EQ(kTexFilterNearest, texture->GetFilterMode());
				EXPECT_EQ(3, texture->GetAnisoLevel());
				EXPECT_EQ(-1.0F, texture->GetMipMapBias());
				// The bytes count up from 1, so a swapped pair is visible as 2, 1, 4, 3 and so on.
				std::vector<UInt8> expected = stored.data;
				if (bigEndian && f.swapsPairs)
					for (size_t i = 0; i < expected.size(); i += 2)
						std::swap(expected[i], expected[i + 1]);
				ASSERT_EQ(expected.size(), texture->GetRawImageDataSize());
				EXPECT_EQ(expected, std::vector<UInt8>(texture->GetRawImageData(), texture->GetRawImageData() + expected.size()));
			}
		}
	}
}

TEST_F(Texture2DTest, AStoredDimensionOfOneReadsAsTwo)
{
	StoredTexture stored;
	stored.dimension = kTexDim1D;
	// Eight zero bytes are the data of the default 2 x 2 RGB565 texture.
	stored.data.assign(8, 0);
	std::vector<UInt8> bytes = stored.Bytes(false);
	ScopedObject<Texture2D> texture;
	ReadFromBytes<false>(*texture, bytes);
	// A stored dimension 1 comes back as the 2D dimension.
	EXPECT_EQ(kTexDim2D, texture->GetDimension());
}

// Stored fields that do not describe their data are refused: the texture is
// left empty, nothing is read out of bounds and nothing is uploaded.
TEST_F(Texture2DTest, InvalidStoredDataIsRefused)
{
	const struct
	{
		const char* what;
		void (*damage)(StoredTexture&);
	} cases[] = {
		{ "format beyond the table", [](StoredTexture& s) { s.format = 40; } },
		{ "format 13", [](StoredTexture& s) { s.format = 13; } },
		{ "negative format", [](StoredTexture& s) { s.format = -3; } },
		{ "width beyond the limit", [](StoredTexture& s) { s.width = 10001; } },
		{ "negative height", [](StoredTexture& s) { s.height = -2; } },
		{ "image size of another size", [](StoredTexture& s) { s.completeImageSize = 4; } },
		{ "image size without the mip chain", [](StoredTexture& s) { s.mipMap = true; } },
		{ "more images than data", [](StoredTexture& s) { s.imageCount = 2; } },
		{ "negative image count", [](StoredTexture& s) { s.imageCount = -1; } },
		{ "data shorter than the images", [](StoredTexture& s) { s.data.resize(6); } },
		{ "data longer than the images", [](StoredTexture& s) { s.data.resize(12); } },
		{ "huge image count", [](StoredTexture& s) { s.imageCount = 0x20000000; } },
		{ "dimension beyond the enumeration", [](StoredTexture& s) { s.dimension = 262146; } },
		{ "PVRTC of no power-of-two size", [](StoredTexture& s) {
			 // 12 x 8 is not a power of two, which PVRTC refuses even with matching data.
			 s.format = kTexFormatPVRTC_RGB4, s.width = 12, s.height = 8, s.completeImageSize = 48;
			 s.data.assign(48, 0);
		 } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		StoredTexture stored;
		// The base is the valid 2 x 2 RGB565 texture with its 8 bytes; each case breaks one field.
		// A count of 0x20000000 images of 8 bytes is 2 to the 32nd bytes, past the int range.
		stored.data.assign(8, 0x5A);
		c.damage(stored);
		std::vector<UInt8> bytes = stored.Bytes(false);
		ScopedObject<Texture2D> texture;
		m_Log.Clear();
		// Each refusal logs exactly one message naming the texture and empties it.
		ReadFromBytes<false>(*texture, bytes);
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_NE(std::string::npos, m_Log.Messages()[0].find("Texture 'tex' has invalid data")) << m_Log.Messages()[0];
		EXPECT_EQ(0, texture->GetDataWidth());
		EXPECT_EQ(0, texture->GetImageCount());
		EXPECT_EQ(0u, texture->GetRawImageDataSize());
		// The empty texture gets a valid format back even when the stored one was out of range.
		EXPECT_TRUE(IsValidTextureFormat(texture->GetTextureFormat()));
		// Waking the emptied texture uploads nothing, and pixel reads return white.
		texture->AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_TRUE(SameColor(kWhite, texture->GetPixel(0, 0, 0)));
	}
	EXPECT_TRUE(Uploads().empty());
}

// The fuzz target's corpus: textures of each kind of format, size and
// reader. Rewritten by running this disabled test.
class Texture2DFuzzCorpus : public Texture2DTest
{
protected:
	// The corpus lives in the source tree, so writing it changes committed files.
	static std::string CorpusFolder() { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/Texture2D/"; }

	struct Entry
	{
		const char* name;
		int options;
		std::vector<UInt8> stored;
	};

	// A texture of that size and format with a full or no mip chain, its
	// bytes counting up, as stored in either byte order.
	static std::vector<UInt8> Stored(int width, int height, int format, bool mipMap, bool bigEndian)
	{
		StoredTexture stored;
		stored.width = width;
		stored.height = height;
		stored.format = format;
		stored.mipMap = mipMap;
		// With a mip chain the image size is the offset of the level just past the last, that is
		// the bytes of all levels; without one it is level 0 alone.
		stored.completeImageSize = mipMap ? CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1)) : CalculateImageSize(width, height, format);
		// A counting pattern (i x 37 + 11, cut to a byte) so the bytes differ and a misplaced one
		// shows.
		for (int i = 0; i < stored.completeImageSize; i++)
			stored.data.push_back(static_cast<UInt8>(i * 37 + 11));
		return stored.Bytes(bigEndian);
	}

	static std::vector<Entry> Entries()
	{
		// Entries mix uncompressed, DXT and PVRTC formats, power-of-two and other sides, both
		// readers and both byte orders, plus an empty texture.
		return {
			{ "argb32-mipmapped", 0, Stored(4, 4, kTexFormatARGB32, true, false) },
			{ "rgb24-npot-mipmapped", 0, Stored(10, 6, kTexFormatRGB24, true, false) },
			{ "rgb565-swapped", kTexture2DFuzzSwapped, Stored(4, 2, kTexFormatRGB565, false, true) },
			{ "argb4444-typetree-swapped", kTexture2DFuzzTypeTreeReader | kTexture2DFuzzSwapped, Stored(2, 8, kTexFormatARGB4444, true, true) },
			{ "alpha8-typetree", kTexture2DFuzzTypeTreeReader, Stored(5, 3, kTexFormatAlpha8, false, false) },
			{ "dxt1-mipmapped", 0, Stored(8, 8, kTexFormatDXT1, true, false) },
			{ "dxt5-npot-typetree", kTexture2DFuzzTypeTreeReader, Stored(12, 6, kTexFormatDXT5, true, false) },
			{ "dxt3-swapped", kTexture2DFuzzSwapped, Stored(4, 4, kTexFormatDXT3, false, true) },
			{ "pvrtc4-mipmapped", 0, Stored(16, 16, kTexFormatPVRTC_RGBA4, true, false) },
			{ "pvrtc2-typetree-swapped", kTexture2DFuzzTypeTreeReader | kTexture2DFuzzSwapped, Stored(16, 8, kTexFormatPVRTC_RGB2, false, true) },
			{ "empty", 0, Stored(0, 0, kTexFormatARGB32, false, false) },
		};
	}
};

TEST_F(Texture2DFuzzCorpus, DISABLED_WriteCorpus)
{
	for (const Entry& entry : Entries())
	{
		// The options and the stored bytes are combined into one input file per entry.
		const std::vector<UInt8> input = MakeTexture2DFuzzInput(entry.options, entry.stored);
		std::ofstream out(CorpusFolder() + entry.name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
		ASSERT_TRUE(out.good()) << entry.name;
	}
}

// The committed corpus is what its names say: each input loads whole,
// without a message, by the reader and byte order its options give.
TEST_F(Texture2DFuzzCorpus, EveryInputLoadsWhole)
{
	for (const Entry& entry : Entries())
	{
		SCOPED_TRACE(entry.name);
		std::ifstream in(CorpusFolder() + entry.name, std::ios::binary);
		const std::vector<UInt8> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// The file on disk must equal what the entry makes now, so the corpus and its entries
		// cannot drift apart.
		ASSERT_EQ(MakeTexture2DFuzzInput(entry.options, entry.stored), input);

		// After its first byte the input is the stored texture that the reader gets.
		std::vector<UInt8> bytes(input.begin() + 1, input.end());
		ScopedObject<Texture2D> texture;
		// The options choose the byte order and whether the type tree reader or the streamed one
		// reads the bytes.
		const bool swapped = (entry.options & kTexture2DFuzzSwapped) != 0;
		if ((entry.options & kTexture2DFuzzTypeTreeReader) != 0)
		{
			ScopedObject<Texture2D> layout;
			TypeTree tree;
			GenerateTypeTree(*layout, &tree, 0);
			MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
			SafeBinaryRead reader;
			reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, swapped ? kSwapEndianess : 0);
			texture->VirtualRedirectTransfer(reader);
			reader.CacheEnd();
		}
		else if (swapped)
			EXPECT_EQ(static_cast<int>(bytes.size()), ReadFromBytes<true>(*texture, bytes).endPosition);
		else
			EXPECT_EQ(static_cast<int>(bytes.size()), ReadFromBytes<false>(*texture, bytes).endPosition);
		// Every entry describes a loadable texture, so no refusal may be logged.
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
		EXPECT_EQ("tex", texture->GetName());
		// Only the empty entry ends up without image data.
		EXPECT_EQ(std::string(entry.name) == "empty", texture->GetRawImageDataSize() == 0);
	}
}
}
