/*
 * Tests of the PNG and JPEG loaders and of the PNG encoder, run on small fixtures that
 * ImageConversionTestSupport.h builds at run time, plus a check of the committed fuzz corpora.
 * Each test makes bytes, loads them into a fresh Texture2D held by ScopedObject, and reads pixels
 * back with y counted from the top of the picture, because the texture keeps the bottom row first.
 * The fixture's m_Log captures every logged message, so tests assert exact messages and counts as
 * well as pixels. PngCases feeds both the decoding test and the corpus, whose file names are
 * derived from the case names.
 */
#include "Runtime/Graphics/ImageConversion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// The four channels in the order an ARGB32 texture stores them, as ints, so expected values built
// by arithmetic compare directly.
struct ARGB
{
	int a, r, g, b;
	bool operator==(const ARGB& o) const { return a == o.a && r == o.r && g == o.g && b == o.b; }
};

// Found by Google Test through argument-dependent lookup, so a failed ASSERT_EQ prints the
// channels instead of raw bytes.
void PrintTo(const ARGB& c, std::ostream* out)
{
	*out << "(a " << c.a << ", r " << c.r << ", g " << c.g << ", b " << c.b << ")";
}

// Pixel (x, y) of an ARGB32 texture, y counted from the top of the picture.
ARGB PixelFromTop(Texture2D& texture, int x, int y)
{
	// Row y from the top is row height - 1 - y in memory, and the row pitch is taken as width x 4
	// with no padding. Example: in the 9 x 7 pictures, y = 0 is row 6, at byte (6 x 9 + x) x 4.
	const UInt8* p = texture.GetRawImageData(0) + (static_cast<size_t>(texture.GetDataHeight() - 1 - y) * texture.GetDataWidth() + x) * 4;
	return ARGB{p[0], p[1], p[2], p[3]};
}

// Pixel (x, y) of an RGB24 texture, y counted from the top of the picture.
ARGB RGBPixelFromTop(Texture2D& texture, int x, int y)
{
	// Three bytes a pixel; alpha is reported as 255 so that RGB24 results compare against ARGB
	// expectations.
	const UInt8* p = texture.GetRawImageData(0) + (static_cast<size_t>(texture.GetDataHeight() - 1 - y) * texture.GetDataWidth() + x) * 3;
	return ARGB{255, p[0], p[1], p[2]};
}

// The tests use m_Log and Uploads() from TextureDeviceTest.
class ImageConversionTest : public TextureDeviceTest
{
};

// One PNG of every colour type and bit depth: its samples at (x, y) from the
// top, and the ARGB the decoder must give for them.
struct PngCase
{
	const char* name;
	int colorType;
	int bitDepth;
	bool interlaced;
	// Null when the case needs no palette or transparency chunk; run on the TestPng before the
	// samples are stored.
	std::function<void(TestPng&)> extras;                 // palette and transparency chunks
	// One value per channel, in file order; the count of values sets where each sample lands in
	// the row (see MakePng).
	std::function<std::vector<unsigned>(int, int)> samples; // the channel values of pixel (x, y)
	std::function<ARGB(int, int)> expected;
};

// Four entries, while paletteWithAlpha gives tRNS alpha for only three, so index 3 must come out
// opaque.
const png_color kPalette[4] = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {1, 2, 250}};

std::vector<PngCase> PngCases()
{
	// The grey level is (x + 2y) mod 2^bits. Example for 1 bit: x = 1, y = 0 gives 1; x = 1, y = 1
	// gives 1.
	auto grey = [](int bits) {
		return [bits](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + 2 * y) % (1 << bits))}; };
	};
	auto greyExpected = [](int bits) {
		return [bits](int x, int y) {
			// The decoder's expansion to 8 bits, written as v x 255 / (2^bits - 1); the division
			// is exact for 1, 2 and 4 bits (factors 255, 85, 17), so 2-bit level 2 must read 170.
			const int v = (x + 2 * y) % (1 << bits) * 255 / ((1 << bits) - 1);
			return ARGB{255, v, v, v};
		};
	};
	// Every value fits in 8 bits over the 9 x 7 picture: x x 30 reaches 240, y x 40 reaches 240, x
	// x y + 7 reaches 55.
	auto rgb = [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x * 30), static_cast<unsigned>(y * 40), static_cast<unsigned>(x * y + 7)}; };
	auto rgbExpected = [](int x, int y) { return ARGB{255, x * 30, y * 40, x * y + 7}; };
	auto paletteWithAlpha = [](TestPng& png) {
		png.palette.assign(kPalette, kPalette + 4);
		png.paletteAlpha = {0, 128, 255};
	};
	auto paletteIndex = [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + y) % 4)}; };
	auto paletteExpected = [](int x, int y) {
		const int i = (x + y) % 4;
		// Index 3 has no tRNS entry, so it is expected at full alpha.
		const int alpha[4] = {0, 128, 255, 255};
		return ARGB{alpha[i], kPalette[i].red, kPalette[i].green, kPalette[i].blue};
	};

	// Order matters: PngEntries takes PngCases()[11], which is "RGB 8-bit", for its damaged files.
	return {
		{"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, nullptr, grey(1), greyExpected(1)},
		{"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, nullptr, grey(2), greyExpected(2)},
		{"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, nullptr, grey(4), greyExpected(4)},
		{"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, nullptr, grey(8), greyExpected(8)},
		{"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, nullptr,
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x * 7000 + y * 300 + 0xFF)}; },
			[](int x, int y) {
				// Stripping to 8 bits keeps the high byte. Example: x = 8, y = 6 gives 58055,
				// which fits 16 bits, and reads as 226.
				const int v = (x * 7000 + y * 300 + 0xFF) >> 8;
				return ARGB{255, v, v, v};
			}},
		{"grey 8-bit with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false,
			[](TestPng& png) {
				png.hasTransparentColor = true;
				// Only pixels where x + y is 3 must get alpha 0.
				png.transparentColor.gray = 3;
			},
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x + y)}; },
			[](int x, int y) { return ARGB{x + y == 3 ? 0 : 255, x + y, x + y, x + y}; }},
		{"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, nullptr,
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x * 30), static_cast<unsigned>(255 - y * 20)}; },
			[](int x, int y) { return ARGB{255 - y * 20, x * 30, x * 30, x * 30}; }},
		{"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, nullptr,
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x * 5000), static_cast<unsigned>(65535 - y * 4000)}; },
			[](int x, int y) { return ARGB{(65535 - y * 4000) >> 8, (x * 5000) >> 8, (x * 5000) >> 8, (x * 5000) >> 8}; }},
		{"palette 2-bit with transparency", PNG_COLOR_TYPE_PALETTE, 2, false, paletteWithAlpha, paletteIndex, paletteExpected},
		{"palette 8-bit with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, paletteWithAlpha, paletteIndex, paletteExpected},
		{"palette 4-bit without transparency", PNG_COLOR_TYPE_PALETTE, 4, false, [](TestPng& png) { png.palette.assign(kPalette, kPalette + 4); }, paletteIndex,
			[](int x, int y) {
				const int i = (x + y) % 4;
				return ARGB{255, kPalette[i].red, kPalette[i].green, kPalette[i].blue};
			}},
		{"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, nullptr, rgb, rgbExpected},
		{"RGB 8-bit interlaced", PNG_COLOR_TYPE_RGB, 8, true, nullptr, rgb, rgbExpected},
		{"RGB 8-bit with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false,
			[](TestPng& png) {
				png.hasTransparentColor = true;
				// The key colour (30, 40, 8) matches only x = 1 (red 30), y = 1 (green 40), where
				// blue is 1 x 1 + 7 = 8; the expectation below clears alpha there alone.
				png.transparentColor.red = 30;
				png.transparentColor.green = 40;
				png.transparentColor.blue = 8;
			},
			rgb, [](int x, int y) {
				ARGB c = ARGB{255, x * 30, y * 40, x * y + 7};
				if (x == 1 && y == 1)
					c.a = 0;
				return c;
			}},
		{"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, nullptr,
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x * 8000 + 0x80), static_cast<unsigned>(y * 9000), 0xFFFFu}; },
			[](int x, int y) { return ARGB{255, (x * 8000 + 0x80) >> 8, (y * 9000) >> 8, 255}; }},
		{"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, nullptr,
			[](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>(x), static_cast<unsigned>(y), 99u, static_cast<unsigned>(x * 16 + y)}; },
			[](int x, int y) { return ARGB{x * 16 + y, x, y, 99}; }},
		{"RGBA 16-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, nullptr,
			[](int x, int y) {
				// Alpha stays between 55200 and 60000 and blue is 0x1234, whose high byte 0x12 is
				// the expected value.
				return std::vector<unsigned>{static_cast<unsigned>(x * 7000), static_cast<unsigned>(y * 7000), 0x1234u, static_cast<unsigned>(60000 - x * y * 100)};
			},
			[](int x, int y) { return ARGB{(60000 - x * y * 100) >> 8, (x * 7000) >> 8, (y * 7000) >> 8, 0x12}; }},
	};
}

// 9 x 7: odd sides, so that every pass of an interlaced file holds pixels
// and no pair of rows is alike.
const int kPngWidth = 9;
// Odd sides also leave a partial last byte in the packed rows of 1-, 2- and 4-bit cases.
const int kPngHeight = 7;

// Builds the file from a case: the extras first, then each sample at index x x channels + i of row
// y. Example: for RGB, pixel x = 2 fills samples 6, 7 and 8.
std::vector<UInt8> MakePng(const PngCase& c)
{
	TestPng png;
	png.width = kPngWidth;
	png.height = kPngHeight;
	png.colorType = c.colorType;
	png.bitDepth = c.bitDepth;
	png.interlaced = c.interlaced;
	if (c.extras)
		c.extras(png);
	for (int y = 0; y < kPngHeight; y++)
	{
		for (int x = 0; x < kPngWidth; x++)
		{
			const std::vector<unsigned> samples = c.samples(x, y);
			for (size_t i = 0; i < samples.size(); i++)
				png.SetSample(y, x * static_cast<int>(samples.size()) + static_cast<int>(i), samples[i]);
		}
	}
	return WriteTestPng(png);
}

// A fresh texture has no mip flag and PrepareTexture keeps the flag, so none must appear; and no
// case may log anything.
TEST_F(ImageConversionTest, EveryColourTypeAndBitDepthOfPNGDecodesToARGB32TopRowLast)
{
	for (const PngCase& c : PngCases())
	{
		SCOPED_TRACE(c.name);
		const std::vector<UInt8> bytes = MakePng(c);
		ASSERT_FALSE(bytes.empty());
		ScopedObject<Texture2D> texture;
		ASSERT_TRUE(LoadPngIntoTexture(*texture, bytes.data(), bytes.size()));
		ASSERT_EQ(kPngWidth, texture->GetDataWidth());
		ASSERT_EQ(kPngHeight, texture->GetDataHeight());
		ASSERT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
		EXPECT_FALSE(texture->HasMipMap());
		for (int y = 0; y < kPngHeight; y++)
		{
			for (int x = 0; x < kPngWidth; x++)
				ASSERT_EQ(c.expected(x, y), PixelFromTop(*texture, x, y)) << "pixel " << x << ", " << y << " from the top";
		}
	}
	EXPECT_EQ(0u, m_Log.Count());
}

// libpng raises each sample to 1 / (file gamma x screen gamma), with the screen gamma of 2.0 set
// by DecodePng.
TEST_F(ImageConversionTest, AGammaChunkIsCorrectedToAScreenGammaOfTwo)
{
	struct Case
	{
		double fileGamma;
		// Example: a file gamma of 1 / 2.2 gives 2.2 / 2 = 1.1, and a file gamma of 0.5 gives 1,
		// which leaves the samples unchanged.
		double exponent; // 1 / (file gamma x 2)
	};
	for (const Case& c : {Case{0.5, 1.0}, Case{1.0, 0.5}, Case{1.0 / 2.2, 1.1}})
	{
		SCOPED_TRACE(c.fileGamma);
		TestPng png;
		png.width = 4;
		png.height = 1;
		png.colorType = PNG_COLOR_TYPE_GRAY;
		png.gamma = c.fileGamma;
		const int values[4] = {0, 64, 128, 255};
		for (int x = 0; x < 4; x++)
			png.SetSample(0, x, values[x]);
		const std::vector<UInt8> bytes = WriteTestPng(png);
		ScopedObject<Texture2D> texture;
		ASSERT_TRUE(LoadPngIntoTexture(*texture, bytes.data(), bytes.size()));
		for (int x = 0; x < 4; x++)
		{
			// Example: 64 with exponent 0.5 gives 255 x sqrt(64 / 255), about 127.7; the check
			// allows a difference of 1 for rounding.
			const double corrected = 255.0 * std::pow(values[x] / 255.0, c.exponent);
			EXPECT_NEAR(corrected, PixelFromTop(*texture, x, 0).r, 1.0) << values[x];
			EXPECT_EQ(255, PixelFromTop(*texture, x, 0).a);
		}
	}
}

// LoadMemoryBufferIntoTexture tries JPEG first, so exactly one error is logged, naming the first
// two bytes of the PNG signature, before the PNG decoder succeeds.
TEST_F(ImageConversionTest, PNGBytesGoThroughTheFailedJPEGAttemptToThePNGDecoder)
{
	TestPng png;
	png.width = 2;
	png.height = 2;
	png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
	// Two RGBA pixels make 8 samples a row, so samples 0 to 7 fill the top row and 8 to 15 the
	// bottom. Pixel (0, 0) is RGBA 0, 16, 32, 48, read as ARGB {48, 0, 16, 32}; pixel (1, 1) uses
	// samples 12 to 15.
	for (int i = 0; i < 16; i++)
		png.SetSample(i / 8, i % 8, static_cast<unsigned>(i * 16));
	const std::vector<UInt8> bytes = WriteTestPng(png);
	ScopedObject<Texture2D> texture;
	EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Not a JPEG file: starts with 0x89 0x50", m_Log.Logs()[0].message);
	EXPECT_EQ(kError, m_Log.Logs()[0].mode & kError);
	ASSERT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
	EXPECT_EQ((ARGB{48, 0, 16, 32}), PixelFromTop(*texture, 0, 0));
	EXPECT_EQ((ARGB{240, 192, 208, 224}), PixelFromTop(*texture, 1, 1));
	// Uploaded: the copies rebuilt and the level sent to GL.
	EXPECT_EQ(1u, Uploads().size());
}

TEST_F(ImageConversionTest, UndecodableBytesGiveThePlaceholderAndALoggedError)
{
	// Random bytes, no bytes, and a PNG signature with an IHDR that stops before its data.
	const std::vector<std::vector<UInt8>> inputs = {
		{0x3A, 0x91, 0x07, 0xEE, 0x5C},
		{},
		// A PNG signature followed by nothing a PNG holds.
		{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
	};
	for (const std::vector<UInt8>& input : inputs)
	{
		SCOPED_TRACE(input.size());
		m_Log.Clear();
		ScopedObject<Texture2D> texture;
		texture->InitTexture(16, 16, kTexFormatARGB32, 1, 1);
		EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, input.data(), input.size()));
		// The JPEG decoder's message (after its warning when the bytes are
		// used up before it has read two); the PNG decoder's when they
		// start like a PNG.
		ASSERT_GE(m_Log.Count(), 1u);
		// For the empty input the JPEG decoder first warns about the missing data, so its error is
		// the second message.
		const CapturedLog& error = m_Log.Logs()[input.empty() ? 1 : 0];
		EXPECT_EQ(0u, error.message.rfind("Not a JPEG file: starts with 0x", 0)) << error.message;
		EXPECT_EQ(kError, error.mode & kError);
		// Only the 16-byte input passes the signature check (length 8 or more and the signature),
		// then runs out while reading the header; the shorter inputs fail silently in the PNG
		// loader.
		EXPECT_EQ(input.size() > 8, m_Log.Contains("libpng error: Read Error"));
		ASSERT_EQ(8, texture->GetDataWidth());
		ASSERT_EQ(8, texture->GetDataHeight());
		ASSERT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
		// The placeholder's rows are copied in order into rows of 24 bytes with no padding, so the
		// texture's memory equals the array byte for byte.
		EXPECT_EQ(0, std::memcmp(kDummyErrorImage, texture->GetRawImageData(0), sizeof(kDummyErrorImage)));
	}
	// The question mark: red in the top row's middle, white in its corners.
	EXPECT_EQ(255, kDummyErrorImage[(7 * 8 + 3) * 3]);
	EXPECT_EQ(0, kDummyErrorImage[(7 * 8 + 3) * 3 + 1]);
	EXPECT_EQ(255, kDummyErrorImage[(7 * 8 + 0) * 3 + 1]);
}

TEST_F(ImageConversionTest, ADamagedPNGFailsWithTheLibrarysMessage)
{
	TestPng png;
	png.width = 3;
	png.height = 3;
	png.colorType = PNG_COLOR_TYPE_GRAY;
	png.rows.assign(9, 100);
	std::vector<UInt8> bytes = WriteTestPng(png);
	struct Case
	{
		const char* name;
		std::vector<UInt8> bytes;
		const char* message;
	};
	// Dropping the last 20 bytes cuts into the final chunks, so the read function runs out and
	// reports Read Error.
	std::vector<UInt8> truncated(bytes.begin(), bytes.end() - 20);
	std::vector<UInt8> badChecksum = bytes;
	// Byte 29 is the first CRC byte of IHDR: 8 signature bytes, 4 length, 4 type and 13 data bytes
	// come before it.
	badChecksum[29] ^= 0xFF; // the header's CRC
	for (const Case& c : {Case{"truncated", truncated, "libpng error: Read Error"}, Case{"bad header checksum", badChecksum, "libpng error: IHDR: CRC error"}})
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		ScopedObject<Texture2D> texture;
		EXPECT_FALSE(LoadPngIntoTexture(*texture, c.bytes.data(), c.bytes.size()));
		EXPECT_EQ(std::vector<std::string>{c.message}, m_Log.Messages());
	}
}

// A 16 x 32 JPEG: the top half red, the bottom half blue (whole blocks of
// the subsampled chroma each, so that the colours stay near exact).
std::vector<UInt8> RedOverBlueJpeg(int width = 16, int height = 32)
{
	std::vector<UInt8> pixels(static_cast<size_t>(width) * height * 3);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			UInt8* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
			p[0] = y < height / 2 ? 220 : 10;
			p[1] = 20;
			p[2] = y < height / 2 ? 30 : 230;
		}
	}
	return WriteTestJpeg(width, height, 3, JCS_RGB, pixels);
}

// The JPEG cut in the middle of its coded picture, after the start of scan.
std::vector<UInt8> CutInsideTheScan(std::vector<UInt8> bytes)
{
	// Finds the start-of-scan marker 0xFF 0xDA, then keeps everything before it plus half of what
	// follows; the EXPECT fails when no marker is found.
	size_t scan = 0;
	while (scan + 1 < bytes.size() && !(bytes[scan] == 0xFF && bytes[scan + 1] == 0xDA))
		scan++;
	EXPECT_LT(scan + 1, bytes.size());
	bytes.resize(scan + (bytes.size() - scan) / 2);
	return bytes;
}

// Alpha is not compared, and tolerance allows for the lossy coding.
void ExpectNear(const ARGB& expected, const ARGB& actual, int tolerance)
{
	EXPECT_NEAR(expected.r, actual.r, tolerance);
	EXPECT_NEAR(expected.g, actual.g, tolerance);
	EXPECT_NEAR(expected.b, actual.b, tolerance);
}

TEST_F(ImageConversionTest, AJPEGDecodesToRGB24TopRowLast)
{
	const std::vector<UInt8> bytes = RedOverBlueJpeg();
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(16, texture->GetDataWidth());
	ASSERT_EQ(32, texture->GetDataHeight());
	ASSERT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
	// (3, 2) lies in the red top half and (12, 29) in the blue bottom half, which also proves the
	// top row ended last in memory.
	ExpectNear(ARGB{255, 220, 20, 30}, RGBPixelFromTop(*texture, 3, 2), 4);
	ExpectNear(ARGB{255, 10, 20, 230}, RGBPixelFromTop(*texture, 12, 29), 4);
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(ImageConversionTest, AGreyJPEGFillsAllThreeChannels)
{
	std::vector<UInt8> pixels(8 * 8);
	for (int i = 0; i < 64; i++)
		pixels[i] = static_cast<UInt8>(i < 32 ? 40 : 200);
	const std::vector<UInt8> bytes = WriteTestJpeg(8, 8, 1, JCS_GRAYSCALE, pixels);
	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
	for (int y = 0; y < 8; y++)
	{
		const ARGB c = RGBPixelFromTop(*texture, 5, y);
		EXPECT_EQ(c.r, c.g);
		EXPECT_EQ(c.r, c.b);
		EXPECT_NEAR(y < 4 ? 40 : 200, c.r, 3) << y;
	}
}

TEST_F(ImageConversionTest, ATruncatedJPEGDecodesWhatItHoldsAfterAWarning)
{
	// 64 x 64, so that half the scan data still holds whole rows at the top.
	const std::vector<UInt8> bytes = CutInsideTheScan(RedOverBlueJpeg(64, 64));
	ScopedObject<Texture2D> texture;
	EXPECT_TRUE(LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Premature end of JPEG file", m_Log.Logs()[0].message);
	// The message is logged without the error bit: a warning, and the load still succeeds.
	EXPECT_EQ(0, m_Log.Logs()[0].mode & kError);
	ASSERT_EQ(64, texture->GetDataWidth());
	ASSERT_EQ(64, texture->GetDataHeight());
	// The rows decoded before the data ended are there.
	ExpectNear(ARGB{255, 220, 20, 30}, RGBPixelFromTop(*texture, 10, 1), 4);
}

TEST_F(ImageConversionTest, AJPEGEndingInsideASkippedSegmentEndsWithoutAnImage)
{
	// The start of image, then an application segment that claims 4000 bytes
	// of which only 4 are there: skipping it runs into the supplied end.
	const std::vector<UInt8> bytes = {0xFF, 0xD8, 0xFF, 0xE1, 0x0F, 0xA0, 'E', 'x', 'i', 'f'};
	ScopedObject<Texture2D> texture;
	EXPECT_FALSE(LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()));
	// The skip logs a warning, then the library ends with a fatal error; the texture is never
	// sized, so its width stays 0.
	EXPECT_EQ((std::vector<std::string>{"Premature end of JPEG file", "JPEG datastream contains no image"}), m_Log.Messages());
	EXPECT_EQ(0, texture->GetDataWidth());
}

// Four components are refused after the header is read, without any message and before the texture
// is touched.
TEST_F(ImageConversionTest, AFourComponentJPEGIsNotTaken)
{
	std::vector<UInt8> pixels(8 * 8 * 4, 100);
	const std::vector<UInt8> bytes = WriteTestJpeg(8, 8, 4, JCS_CMYK, pixels);
	ScopedObject<Texture2D> texture;
	EXPECT_FALSE(LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()));
	EXPECT_EQ(0, texture->GetDataWidth());
	EXPECT_EQ(0u, m_Log.Count());
}

// A picture wider than a texture may be is refused before any row is
// written: the texture keeps its old pixels, which are never overwritten by
// rows of the larger picture.
TEST_F(ImageConversionTest, APictureOverTheSizeLimitIsRefusedAndTheOldPixelsKept)
{
	TestPng png;
	png.width = Texture2D::kMaxTextureSide + 1;
	png.height = 2;
	png.colorType = PNG_COLOR_TYPE_GRAY;
	// Width kMaxTextureSide + 1 is still a valid PNG, so only the texture refuses it.
	png.rows.assign(static_cast<size_t>(png.width) * 2, 77);
	const std::vector<UInt8> pngBytes = WriteTestPng(png);
	const std::vector<UInt8> jpegBytes = WriteTestJpeg(Texture2D::kMaxTextureSide + 1, 1, 1, JCS_GRAYSCALE, std::vector<UInt8>(Texture2D::kMaxTextureSide + 1, 77));

	struct Case
	{
		const char* name;
		bool (*load)(Texture2D&, const UInt8*, size_t);
		const std::vector<UInt8>& bytes;
		TextureFormat format;
	};
	for (const Case& c : {Case{"PNG", LoadPngIntoTexture, pngBytes, kTexFormatARGB32}, Case{"JPEG", LoadJpegIntoTexture, jpegBytes, kTexFormatRGB24}})
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		ScopedObject<Texture2D> texture;
		ASSERT_TRUE(texture->InitTexture(4, 4, c.format, 0, 1));
		std::vector<UInt8> old(texture->GetRawImageDataSize());
		// A pattern of i x 13 that a rewrite by the refused picture would disturb.
		for (size_t i = 0; i < old.size(); i++)
			old[i] = static_cast<UInt8>(i * 13);
		std::memcpy(texture->GetRawImageData(0), old.data(), old.size());

		EXPECT_FALSE(c.load(*texture, c.bytes.data(), c.bytes.size()));
		// The one message is the texture's own, logged when it refuses the size.
		EXPECT_EQ(std::vector<std::string>{"Texture has out of range widht / height"}, m_Log.Messages());
		ASSERT_EQ(4, texture->GetDataWidth());
		ASSERT_EQ(4, texture->GetDataHeight());
		EXPECT_EQ(0, std::memcmp(old.data(), texture->GetRawImageData(0), old.size()));

		// Through the whole loader: the placeholder.
		m_Log.Clear();
		// The full loader still returns true and falls back to the 8 x 8 placeholder.
		EXPECT_TRUE(LoadMemoryBufferIntoTexture(*texture, c.bytes.data(), c.bytes.size()));
		EXPECT_EQ(8, texture->GetDataWidth());
		EXPECT_EQ(0, std::memcmp(kDummyErrorImage, texture->GetRawImageData(0), sizeof(kDummyErrorImage)));
	}
}

// When size and format already match, PrepareTexture skips InitTexture: the buffer, the mip flag
// and the second image survive, and only level 0 of image 0 is written.
TEST_F(ImageConversionTest, LoadingIntoATextureOfThePicturesSizeKeepsItsOtherImagesAndMipChain)
{
	TestPng png;
	png.width = 4;
	png.height = 4;
	png.colorType = PNG_COLOR_TYPE_GRAY;
	png.rows.assign(16, 90);
	const std::vector<UInt8> bytes = WriteTestPng(png);

	ScopedObject<Texture2D> texture;
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 1, 2));
	UInt8* data = texture->GetRawImageData(0);
	std::memset(data, 0, texture->GetRawImageDataSize());
	// Fills image 1 so that any write past image 0 would show.
	std::memset(texture->GetRawImageData(1), 0xAB, texture->GetCompleteImageSize());
	ASSERT_TRUE(LoadPngIntoTexture(*texture, bytes.data(), bytes.size()));
	EXPECT_EQ(data, texture->GetRawImageData(0));
	EXPECT_TRUE(texture->HasMipMap());
	EXPECT_EQ(2, texture->GetImageCount());
	EXPECT_EQ((ARGB{255, 90, 90, 90}), PixelFromTop(*texture, 2, 3));
	const UInt8* second = texture->GetRawImageData(1);
	for (int i = 0; i < texture->GetCompleteImageSize(); i++)
		ASSERT_EQ(0xAB, second[i]) << i;

	// Another size keeps the mip flag, but only one image.
	png.width = 2;
	png.rows.assign(8, 90);
	const std::vector<UInt8> smaller = WriteTestPng(png);
	ASSERT_TRUE(LoadPngIntoTexture(*texture, smaller.data(), smaller.size()));
	EXPECT_EQ(2, texture->GetDataWidth());
	EXPECT_TRUE(texture->HasMipMap());
	EXPECT_EQ(1, texture->GetImageCount());
}

TEST_F(ImageConversionTest, ATextureWrittenAsPNGAndReadBackIsIdentical)
{
	// A fixed seed makes the random pixels the same on every run.
	std::mt19937 random(27);
	struct Case
	{
		TextureFormat format;
		int width;
		int height;
	};
	for (const Case& c : {Case{kTexFormatARGB32, 5, 3}, Case{kTexFormatARGB32, 64, 64}, Case{kTexFormatRGB24, 7, 2}})
	{
		SCOPED_TRACE(c.format);
		ScopedObject<Texture2D> original;
		ASSERT_TRUE(original->InitTexture(c.width, c.height, c.format, 0, 1));
		UInt8* data = original->GetRawImageData(0);
		for (size_t i = 0; i < original->GetRawImageDataSize(); i++)
			data[i] = static_cast<UInt8>(random());
		std::vector<UInt8> bytes;
		ASSERT_TRUE(original->EncodeToPNG(bytes));

		ScopedObject<Texture2D> loaded;
		ASSERT_TRUE(LoadPngIntoTexture(*loaded, bytes.data(), bytes.size()));
		ASSERT_EQ(c.width, loaded->GetDataWidth());
		ASSERT_EQ(c.height, loaded->GetDataHeight());
		ASSERT_EQ(kTexFormatARGB32, loaded->GetTextureFormat());
		// ARGB32 must survive byte for byte; RGB24 comes back as ARGB32 with alpha 255 in front of
		// each pixel.
		if (c.format == kTexFormatARGB32)
			EXPECT_EQ(0, std::memcmp(data, loaded->GetRawImageData(0), original->GetRawImageDataSize()));
		else
		{
			for (int i = 0; i < c.width * c.height; i++)
			{
				const UInt8* p = loaded->GetRawImageData(0) + i * 4;
				ASSERT_EQ((ARGB{255, data[i * 3], data[i * 3 + 1], data[i * 3 + 2]}), (ARGB{p[0], p[1], p[2], p[3]})) << i;
			}
		}
	}
	EXPECT_EQ(0u, m_Log.Count());
}

// Reads a PNG with libpng's own simplified reader: RGBA bytes, top row first.
std::vector<UInt8> ReadWithLibpng(const std::vector<UInt8>& bytes, png_uint_32* width, png_uint_32* height, png_uint_32* fileFormat)
{
	// Uses libpng's simplified API as an independent reader, recording the file's own format
	// before asking for RGBA output.
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
		return {};
	*fileFormat = image.format;
	image.format = PNG_FORMAT_RGBA;
	std::vector<UInt8> pixels(PNG_IMAGE_SIZE(image));
	png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
	*width = image.width;
	*height = image.height;
	return pixels;
}

TEST_F(ImageConversionTest, EncodingWritesTheLastRowInMemoryFirst)
{
	struct Case
	{
		TextureFormat format;
		std::vector<UInt8> pixels; // 2 x 2, bottom row first
		png_uint_32 fileFormat;
		std::vector<UInt8> rgba;   // as read from the file, top row first
	};
	// Each input is bottom row first, so the expected RGBA starts with the input's second row.
	// Example for ARGB32: the top row (0, 7, 8, 9), (64, 10, 11, 12) reads as RGBA 7, 8, 9, 0 then
	// 10, 11, 12, 64.
	const std::vector<Case> cases = {
		{kTexFormatARGB32, {255, 1, 2, 3, 128, 4, 5, 6, 0, 7, 8, 9, 64, 10, 11, 12}, PNG_FORMAT_RGBA, {7, 8, 9, 0, 10, 11, 12, 64, 1, 2, 3, 255, 4, 5, 6, 128}},
		{kTexFormatRGB24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, PNG_FORMAT_RGB, {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
		// 565 expands to 8 bits while writing: full red, full green, full blue, black.
		{kTexFormatRGB565, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00}, PNG_FORMAT_RGB, {0, 0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}},
		// Anything else is written with alpha.
		{kTexFormatAlpha8, {10, 20, 30, 40}, PNG_FORMAT_RGBA, {255, 255, 255, 30, 255, 255, 255, 40, 255, 255, 255, 10, 255, 255, 255, 20}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.format);
		std::vector<UInt8> pixels = c.pixels;
		const ImageReference image(2, 2, GetRowBytesFromWidthAndFormat(2, c.format), c.format, pixels.data());
		// Starts non-empty to show the buffer is replaced, not appended to.
		std::vector<UInt8> bytes = {1, 2, 3};
		ASSERT_TRUE(ConvertImageToPNGBuffer(image, bytes));
		png_uint_32 width = 0, height = 0, fileFormat = 0;
		EXPECT_EQ(c.rgba, ReadWithLibpng(bytes, &width, &height, &fileFormat));
		EXPECT_EQ(2u, width);
		EXPECT_EQ(2u, height);
		EXPECT_EQ(c.fileFormat, fileFormat);
	}
}

TEST_F(ImageConversionTest, WhatCannotBeEncodedGivesFalseAndNoBytes)
{
	std::vector<UInt8> bytes = {1};
	// A default view is empty; the float view is refused before any blit, so nothing is logged.
	EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(), bytes));
	EXPECT_TRUE(bytes.empty());
	float pixels[4] = {};
	bytes = {1};
	EXPECT_FALSE(ConvertImageToPNGBuffer(ImageReference(1, 1, 16, kTexFormatARGBFloat, pixels), bytes));
	EXPECT_TRUE(bytes.empty());
	EXPECT_EQ(0u, m_Log.Count());

	ScopedObject<Texture2D> alpha;
	alpha->InitTexture(2, 2, kTexFormatAlpha8, 0, 1);
	// Texture2D::EncodeToPNG refuses an Alpha8 texture and an uninitialised one, each with its own
	// logged message, though the buffer function accepts Alpha8 views.
	EXPECT_FALSE(alpha->EncodeToPNG(bytes));
	ScopedObject<Texture2D> empty;
	EXPECT_FALSE(empty->EncodeToPNG(bytes));
	EXPECT_EQ((std::vector<std::string>{kUnsupportedFormatMessage2, "Unable to retrieve image reference"}), m_Log.Messages());
}

TEST_F(ImageConversionTest, APNGFileHoldsTheEncodedBytesAndWriteFailuresAreReported)
{
	TemporaryFolder folder;
	UInt8 pixels[3 * 2 * 3];
	for (size_t i = 0; i < sizeof(pixels); i++)
		pixels[i] = static_cast<UInt8>(i * 9);
	// Row pitch 9 is 3 pixels of 3 bytes.
	const ImageReference image(3, 2, 9, kTexFormatRGB24, pixels);
	std::vector<UInt8> expected;
	// The buffer encoding of the same image is the exact content the file must hold.
	ASSERT_TRUE(ConvertImageToPNGBuffer(image, expected));

	const std::string path = folder.Path() + "/shot.png";
	ASSERT_TRUE(ConvertImageToPNGFile(image, path));
	std::ifstream in(path, std::ios::binary);
	EXPECT_EQ(expected, std::vector<UInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

	std::string error;
	EXPECT_FALSE(ConvertImageToPNGFile(image, folder.Path() + "/missing/shot.png", &error));
	// The reasons come from WriteFileAtomically, through the error string.
	EXPECT_EQ(error, "the folder " + folder.Path() + "/missing does not exist");
	EXPECT_FALSE(ConvertImageToPNGFile(image, "/dev/full", &error));
	EXPECT_EQ(error, "it is not a regular file");
	// A failed encoding leaves the file that was there as it was.
	EXPECT_FALSE(ConvertImageToPNGFile(ImageReference(), path, &error));
	EXPECT_EQ(error, "the picture could not be encoded");
	std::ifstream kept(path, std::ios::binary);
	EXPECT_EQ(expected, std::vector<UInt8>((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()));
}

// The fuzz targets' corpora: small pictures of every kind the decoders take,
// and a few damaged ones. Rewritten by running the disabled test; the
// committed files are checked to decode (or fail) as their names say. The
// bytes are the libraries' own output, so they are not compared.
class ImageFuzzCorpus : public ImageConversionTest
{
protected:
	// decodes is the result the loader must return for the entry, not whether the bytes are valid.
	struct Entry
	{
		std::string name;
		std::vector<UInt8> bytes;
		bool decodes;
	};

	// Files live under Fuzz/corpus/Png and Fuzz/corpus/Jpeg in the source tree named by
	// VORLAN_SOURCE_DIR.
	static std::string Folder(const char* kind) { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/" + kind + "/"; }

	static std::vector<Entry> PngEntries()
	{
		std::vector<Entry> entries;
		for (const PngCase& c : PngCases())
		{
			std::string name = "png-";
			// Spaces become hyphens and letters lower case, so "grey 1-bit" is stored as
			// png-grey-1-bit.
			for (const char* p = c.name; *p != '\0'; p++)
				name += *p == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
			entries.push_back({name, MakePng(c), true});
		}
		TestPng gamma;
		gamma.width = 3;
		gamma.height = 2;
		gamma.colorType = PNG_COLOR_TYPE_GRAY;
		gamma.gamma = 1.0;
		gamma.rows = {0, 64, 128, 160, 200, 255};
		entries.push_back({"png-gamma", WriteTestPng(gamma), true});
		// Case 11 is "RGB 8-bit"; the copy cut 30 bytes short is taken before byte 29, the IHDR
		// CRC, is damaged.
		std::vector<UInt8> whole = MakePng(PngCases()[11]);
		entries.push_back({"png-truncated", std::vector<UInt8>(whole.begin(), whole.begin() + static_cast<long>(whole.size()) - 30), false});
		whole[29] ^= 0x5A;
		entries.push_back({"png-bad-header-checksum", whole, false});
		return entries;
	}

	static std::vector<Entry> JpegEntries()
	{
		std::vector<UInt8> grey(16 * 8);
		for (size_t i = 0; i < grey.size(); i++)
			grey[i] = static_cast<UInt8>(i * 2);
		std::vector<UInt8> rgb(24 * 16 * 3);
		for (size_t i = 0; i < rgb.size(); i++)
			rgb[i] = static_cast<UInt8>(i * 7);
		return {
			{"jpeg-rgb", RedOverBlueJpeg(), true},
			{"jpeg-rgb-quality-50", WriteTestJpeg(24, 16, 3, JCS_RGB, rgb, 50), true},
			{"jpeg-grey", WriteTestJpeg(16, 8, 1, JCS_GRAYSCALE, grey), true},
			{"jpeg-progressive", WriteTestJpeg(24, 16, 3, JCS_RGB, rgb, 90, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }), true},
			{"jpeg-restart-markers", WriteTestJpeg(24, 16, 3, JCS_RGB, rgb, 90, [](jpeg_compress_struct& c) { c.restart_interval = 1; }), true},
			{"jpeg-truncated", CutInsideTheScan(WriteTestJpeg(24, 16, 3, JCS_RGB, rgb, 90)), true},
			{"jpeg-cmyk", WriteTestJpeg(8, 8, 4, JCS_CMYK, std::vector<UInt8>(8 * 8 * 4, 100)), false},
			{"jpeg-ends-inside-a-segment", {0xFF, 0xD8, 0xFF, 0xE1, 0x0F, 0xA0, 'E', 'x', 'i', 'f'}, false},
		};
	}

	static std::vector<UInt8> ReadFile(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::vector<UInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
};

// Google Test skips it unless disabled tests are asked for; it overwrites the corpus files in the
// existing folders, which it does not create.
TEST_F(ImageFuzzCorpus, DISABLED_WriteCorpus)
{
	for (const auto& [kind, entries] : {std::make_pair("Png", PngEntries()), std::make_pair("Jpeg", JpegEntries())})
	{
		for (const Entry& entry : entries)
		{
			std::ofstream out(Folder(kind) + entry.name, std::ios::binary);
			out.write(reinterpret_cast<const char*>(entry.bytes.data()), static_cast<std::streamsize>(entry.bytes.size()));
			ASSERT_TRUE(out.good()) << entry.name;
		}
	}
}

// Runs each committed file through its decoder; an empty read, as for a missing file, fails the
// assertion first.
TEST_F(ImageFuzzCorpus, EveryCommittedInputDecodesAsItsNameSays)
{
	struct Kind
	{
		const char* folder;
		std::vector<Entry> entries;
		bool (*load)(Texture2D&, const UInt8*, size_t);
	};
	for (const Kind& kind : {Kind{"Png", PngEntries(), LoadPngIntoTexture}, Kind{"Jpeg", JpegEntries(), LoadJpegIntoTexture}})
	{
		for (const Entry& entry : kind.entries)
		{
			SCOPED_TRACE(entry.name);
			const std::vector<UInt8> bytes = ReadFile(Folder(kind.folder) + entry.name);
			ASSERT_FALSE(bytes.empty());
			ScopedObject<Texture2D> texture;
			EXPECT_EQ(entry.decodes, kind.load(*texture, bytes.data(), bytes.size()));
		}
	}
}
}
