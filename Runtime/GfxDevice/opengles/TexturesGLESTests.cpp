/*
 * Exercises the OpenGL ES device's 2-D texture upload through a test fixture, checking the
 * recorded GL calls (Take, CallsOf), the captured level uploads (Uploads) and the log (m_Log). The
 * tests cover plain formats that go up as stored, reordered or widened; DXT and PVRTC data decoded
 * to RGBA before upload; mip levels, including cropping and skipping; and the refusals. Each
 * looped case clears the captured uploads or log first, so index 0 always refers to that case's
 * own upload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureTestSupport.h"

namespace
{
// Every upload in these tests goes through Upload, so the texture name and the fixed arguments
// stay the same across all cases.
class TexturesGLESTest : public TextureDeviceTest
{
protected:
	// The texture name is always 5, which is why the bind expectations name 5; mipCount and skip
	// go straight to the device, and the bool argument is always false.
	void Upload(const std::vector<UInt8>& data, int width, int height, TextureFormat format, int mipCount = 1, int skip = 0, TextureDimension dimension = kTexDim2D)
	{
		GetGfxDevice().UploadTexture2D(5, dimension, data.data(), width, height, format, mipCount, false, skip);
	}
};

TEST_F(TexturesGLESTest, ALevelIsBoundOnUnitZeroAndSentUnpadded)
{
	// 3 x 2 RGB24 is 18 bytes, all 7; a row is 9 bytes, not a multiple of 4, so the upload must
	// lower the unpack alignment to 1.
	Upload(std::vector<UInt8>(3 * 2 * 3, 7), 3, 2, kTexFormatRGB24);
	// The bind happens on unit 0 and comes before the alignment change, which in turn comes before
	// the single level-0 glTexImage2D.
	EXPECT_EQ((std::vector<std::string>{ "glActiveTexture(GL_TEXTURE0)", "glEnable(GL_TEXTURE_2D)", "glBindTexture(GL_TEXTURE_2D, 5)",
				  "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)", "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, ptr)" }),
		Take());
	// The 18 bytes arrive unchanged, with no row padding added.
	EXPECT_EQ(std::vector<UInt8>(18, 7), Uploads()[0].pixels);
}

// Each case is a single 1 x 1 pixel, so stored holds exactly one pixel and sent is exactly what
// reaches glTexImage2D.
TEST_F(TexturesGLESTest, FormatsGoUpAsStoredReorderedOrExpanded)
{
	const struct
	{
		const char* what;
		TextureFormat format;
		std::vector<UInt8> stored;
		GLenum internalFormat;
		GLenum glFormat;
		GLenum type;
		std::vector<UInt8> sent;
	} cases[] = {
		{ "Alpha8", kTexFormatAlpha8, { 9 }, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, { 9 } },
		{ "RGBA32", kTexFormatRGBA32, { 1, 2, 3, 4 }, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, { 1, 2, 3, 4 } },
		{ "RGB565", kTexFormatRGB565, { 0x1F, 0xF8 }, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, { 0x1F, 0xF8 } },
		// A R G B reversed into B G R A.
		{ "ARGB32", kTexFormatARGB32, { 0x11, 0x22, 0x33, 0x44 }, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, { 0x44, 0x33, 0x22, 0x11 } },
		// Each nibble widened to the high half of a byte: blue, green, red, alpha.
		{ "ARGB4444", kTexFormatARGB4444, { 0x21, 0x43 }, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, { 0x10, 0x20, 0x30, 0x40 } },
	};
	for (const auto& c : cases)
	{
		// Names the failing format in assertion output.
		SCOPED_TRACE(c.what);
		Uploads().clear();
		// One level and no skip, so exactly one upload is expected.
		Upload(c.stored, 1, 1, c.format);
		ASSERT_EQ(1u, Uploads().size());
		EXPECT_EQ(c.internalFormat, Uploads()[0].internalFormat);
		EXPECT_EQ(c.glFormat, Uploads()[0].format);
		EXPECT_EQ(c.type, Uploads()[0].type);
		EXPECT_EQ(c.sent, Uploads()[0].pixels);
	}
	// None of these formats may log anything, refusals included.
	EXPECT_EQ(0u, m_Log.Count());
}

// A colour block: c0 red, c1 blue, the 2 x 2 corner taking indices 0, 1
// (bottom row) and 2, 3.
const UInt8 kRedBlueBlock[8] = { 0x00, 0xF8, 0x1F, 0x00, 0x04, 0x0E, 0, 0 };

// 4 x 4 is one block, so only the first block's pixels are checked, and no compressed upload may
// happen.
TEST_F(TexturesGLESTest, DXTIsDecodedToRGBAInTheDecodersByteOrder)
{
	// DXT5: alpha 16 everywhere, red pixel 0. DXT3: alpha 15 x 17 in the
	// first pixel. The pixels go up as the decoder wrote them: r, g, b, a.
	std::vector<UInt8> dxt5(16, 0);
	// Both DXT5 alpha endpoints are 16 and all alpha indices are 0, which gives alpha 16 for every
	// pixel.
	dxt5[0] = dxt5[1] = 16;
	std::copy(kRedBlueBlock, kRedBlueBlock + 8, dxt5.begin() + 8);
	std::vector<UInt8> dxt3(16, 0);
	// The low nibble 0x0F is pixel 0's DXT3 alpha: 15 x 17 = 255.
	dxt3[0] = 0x0F;
	std::copy(kRedBlueBlock, kRedBlueBlock + 8, dxt3.begin() + 8);
	const struct
	{
		TextureFormat format;
		const std::vector<UInt8>& data;
		std::vector<UInt8> firstPixel;
	} cases[] = {
		{ kTexFormatDXT5, dxt5, { 255, 0, 0, 16 } },
		{ kTexFormatDXT3, dxt3, { 255, 0, 0, 255 } },
		{ kTexFormatDXT1, std::vector<UInt8>(kRedBlueBlock, kRedBlueBlock + 8), { 255, 0, 0, 255 } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.format);
		Uploads().clear();
		Upload(c.data, 4, 4, c.format);
		ASSERT_EQ(1u, Uploads().size());
		EXPECT_EQ(static_cast<GLenum>(GL_RGBA), Uploads()[0].internalFormat);
		EXPECT_EQ(static_cast<GLenum>(GL_RGBA), Uploads()[0].format);
		// Compares only pixel 0's four bytes: red from colour index 0, with the alpha that each
		// format produces.
		EXPECT_EQ(c.firstPixel, std::vector<UInt8>(Uploads()[0].pixels.begin(), Uploads()[0].pixels.begin() + 4));
		// Pixel 1 takes index 1: blue.
		EXPECT_EQ(255, Uploads()[0].pixels[6]);
	}
	// Decoded uploads must never fall back to a compressed upload.
	EXPECT_TRUE(CallsOf("glCompressedTexImage2D").empty());
}

// Levels under 4 pixels are decoded from whole blocks and then sent as tight
// rows of their own size.
TEST_F(TexturesGLESTest, DXTLevelsUnderFourPixelsAreCropped)
{
	// Three identical blocks, one for each of the levels 4 x 4, 2 x 2 and 1 x 1; the smaller
	// levels still occupy a whole block.
	std::vector<UInt8> chain;
	for (int level = 0; level < 3; level++)
		chain.insert(chain.end(), kRedBlueBlock, kRedBlueBlock + 8);
	// The 3 here is the mip count, so three uploads are expected.
	Upload(chain, 4, 4, kTexFormatDXT1, 3);
	ASSERT_EQ(3u, Uploads().size());
	const std::vector<UInt8> red = { 255, 0, 0, 255 };
	const std::vector<UInt8> blue = { 0, 0, 255, 255 };
	// Indices 2 and 3 are the blends of red and blue: 255 x 2 / 3 = 170 and 255 / 3 = 85.
	const std::vector<UInt8> twoThirds = { 170, 0, 85, 255 };
	const std::vector<UInt8> oneThird = { 85, 0, 170, 255 };
	std::vector<UInt8> level1;
	for (const auto* pixel : { &red, &blue, &twoThirds, &oneThird })
		level1.insert(level1.end(), pixel->begin(), pixel->end());
	// Level 1 is sent 2 pixels wide, not at the 4-pixel block width.
	EXPECT_EQ(2, Uploads()[1].width);
	// 16 bytes: the two pixels of the bottom row, then the two of the next row, in the block's
	// index order.
	EXPECT_EQ(level1, Uploads()[1].pixels);
	// Level 2 keeps only pixel 0, which is red.
	EXPECT_EQ(red, Uploads()[2].pixels);
}

TEST_F(TexturesGLESTest, PVRTCIsDecodedToRGBABeforeUpload)
{
	// 8 x 8, 4 bits per pixel, every block opaque green as colour A and B.
	std::vector<UInt8> data(32, 0);
	// 8 x 8 at 4 bits per pixel is 32 bytes, which makes four 8-byte blocks.
	for (size_t block = 0; block < 4; block++)
	{
		data[block * 8 + 5] = 0x83; // A: opaque, green 31 (bits 5-9 of the low half)
		data[block * 8 + 4] = 0xE0;
		data[block * 8 + 7] = 0x83; // B: opaque, green 31
		data[block * 8 + 6] = 0xE0;
	}
	Upload(data, 8, 8, kTexFormatPVRTC_RGBA4);
	ASSERT_EQ(1u, Uploads().size());
	EXPECT_EQ(static_cast<GLenum>(GL_RGBA), Uploads()[0].format);
	// ASSERT stops at the first wrong pixel and streams its index i.
	for (size_t i = 0; i < 64; i++)
		ASSERT_EQ((std::vector<UInt8>{ 0, 255, 0, 255 }), std::vector<UInt8>(Uploads()[0].pixels.begin() + 4 * i, Uploads()[0].pixels.begin() + 4 * i + 4)) << i;
	EXPECT_TRUE(CallsOf("glCompressedTexImage2D").empty());
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(TexturesGLESTest, SkippedLevelsMoveTheRestUp)
{
	// 16 x 16 Alpha8 with 5 levels: 256 + 64 + 16 + 4 + 1 bytes.
	std::vector<UInt8> chain(341);
	const struct
	{
		int skip;
		std::vector<int> sentWidths;
	} cases[] = { { 0, { 16, 8, 4, 2, 1 } }, { 2, { 4, 2, 1 } }, { 9, { 1 } }, { -1, { 16, 8, 4, 2, 1 } } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.skip);
		Uploads().clear();
		Upload(chain, 16, 16, kTexFormatAlpha8, 5, c.skip);
		ASSERT_EQ(c.sentWidths.size(), Uploads().size());
		for (size_t i = 0; i < Uploads().size(); i++)
		{
			// The levels left after skipping are renumbered from 0.
			EXPECT_EQ(static_cast<int>(i), Uploads()[i].level);
			EXPECT_EQ(c.sentWidths[i], Uploads()[i].width);
		}
	}
}

TEST_F(TexturesGLESTest, RefusalsStopTheUploadWithTheirMessage)
{
	const struct
	{
		const char* what;
		int width;
		int height;
		TextureFormat format;
		TextureDimension dimension;
		const char* message;
	} cases[] = {
		{ "too wide", 2048, 16, kTexFormatAlpha8, kTexDim2D, "Texture is too big!" },
		{ "too high", 16, 1025, kTexFormatAlpha8, kTexDim2D, "Texture is too big!" },
		{ "3-D", 4, 4, kTexFormatAlpha8, kTexDim3D, "Incorrect texture dimension!" },
		{ "cube", 4, 4, kTexFormatAlpha8, kTexDimCUBE, "Incorrect texture dimension!" },
		{ "RGB24Alt", 4, 4, kTexFormatRGB24Alt, kTexDim2D, "Format not supported!" },
		{ "Alpha16", 4, 4, kTexFormatAlpha16, kTexDim2D, "Format not supported!" },
		{ "ARGBFloat", 4, 4, kTexFormatARGBFloat, kTexDim2D, "Format not supported!" },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Log.Clear();
		// Room for two levels, matching the mip count of 2 passed below.
		std::vector<UInt8> data(static_cast<size_t>(CalculateImageSize(c.width, c.height, c.format)) * 2);
		// Each case also asks for 2 levels and skip 9, yet must still produce exactly one message.
		Upload(data, c.width, c.height, c.format, 2, 9, c.dimension);
		// The refusal message is the only log entry, and no level is uploaded.
		EXPECT_EQ(std::vector<std::string>{ c.message }, m_Log.Messages());
		EXPECT_TRUE(CallsOf("glTexImage2D").empty());
	}
}

TEST_F(TexturesGLESTest, CompressedSizesOfThePVRTCFormats)
{
	const struct
	{
		int format;
		int width;
		int height;
		int internalFormat;
		int size;
	} cases[] = {
		{ kTexFormatPVRTC_RGB4, 4, 4, 0x8C00, 32 },
		{ kTexFormatPVRTC_RGBA2, 4, 4, 0x8C03, 32 },
		{ kTexFormatPVRTC_RGBA4, 32, 32, 0x8C02, 512 },
		{ kTexFormatPVRTC_RGB2, 32, 8, 0x8C01, 64 },
	};
	for (const auto& c : cases)
	{
		int internalFormat = 0;
		int size = 0;
		// Fills internalFormat and size for one level; 32 x 32 at 4 bits is 32 x 32 x 4 / 8 = 512
		// bytes, and 32 x 8 at 2 bits is 64, while a 4 x 4 level comes out as 32 at either rate.
		GetCompressedTextureFormat(c.format, c.width, c.height, &internalFormat, &size);
		EXPECT_EQ(c.internalFormat, internalFormat) << c.format;
		EXPECT_EQ(c.size, size) << c.format;
	}
}

TEST_F(TexturesGLESTest, CubeAnd3DUploadsAreLoggedAndRectanglesKeepNoImage)
{
	const UInt8 data[16] = {};
	// The cube and 3-D uploads each log one message; the rectangle upload logs nothing; and none
	// of the three makes a GL call.
	GetGfxDevice().UploadTextureCube(5, data, 4, 1, kTexFormatAlpha8, 1, false);
	GetGfxDevice().UploadTexture3D(5, data, 2, 2, 2, kTexFormatAlpha8, 1, false);
	GetGfxDevice().UploadTextureRect(5, data, 2, 2, kTexFormatAlpha8, false);
	EXPECT_EQ((std::vector<std::string>{ "Cube textures are not supported by OpenGLES!", "3D textures are not supported by OpenGLES!" }), m_Log.Messages());
	EXPECT_TRUE(Take().empty());
	ImageReference image;
	// Readback is refused.
	EXPECT_FALSE(GetGfxDevice().ReadbackImage(image, 0, 0, 1, 1, 0, 0));
}
}
