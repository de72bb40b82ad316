/*
 * Tests the pixel blitter through the Image and ImageReference wrappers: format conversion on copy
 * for every pair of view formats, nearest and bilinear scaling, channel-selective clearing, row
 * flipping, and the refusal of float images. LayoutOf, Pack and Unpack encode each format's byte
 * layout by hand, apart from the blitter, so the copy test writes source pixels and reads results
 * without relying on the code under test. Each test runs in the log-capturing fixture, whose m_Log
 * is checked either for no messages or for the exact refusal messages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "External/Blitter/Blitter.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/LogCapture.h"

namespace
{
typedef LogCaptureTest BlitterTest;

// The eight formats a view can hold.
const TextureFormat kViewFormats[] = { kTexFormatAlpha8, kTexFormatARGB4444, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGB565, kTexFormatRGB24Alt };

// A format's channels as stored: red, green, blue, alpha, each with its bit
// count (0: the format has no such channel), packed and unpacked by hand
// from the formats' byte layouts.
struct Stored
{
	// Indexed red, green, blue, alpha; each value is in the format's own precision, not widened to
	// a byte.
	int value[4];
};

// bits gives each channel's width in the same channel order as Stored; bytes is the pixel's size,
// used to step along a row.
struct FormatLayout
{
	int bits[4];
	int bytes;
};

// The default branch covers both 32-bit layouts, RGBA32 and ARGB32, which differ only in byte
// order.
FormatLayout LayoutOf(TextureFormat format)
{
	switch (format)
	{
		case kTexFormatAlpha8:
			return { { 0, 0, 0, 8 }, 1 };
		case kTexFormatARGB4444:
			return { { 4, 4, 4, 4 }, 2 };
		case kTexFormatRGB565:
			return { { 5, 6, 5, 0 }, 2 };
		case kTexFormatRGB24:
		case kTexFormatRGB24Alt:
			return { { 8, 8, 8, 0 }, 3 };
		default:
			return { { 8, 8, 8, 8 }, 4 };
	}
}

// Every value must already fit its channel's bits, because the 16-bit words are built by unmasked
// shifts; those words are written low byte first.
void Pack(TextureFormat format, const Stored& s, UInt8* p)
{
	const int r = s.value[0], g = s.value[1], b = s.value[2], a = s.value[3];
	switch (format)
	{
		case kTexFormatAlpha8:
			p[0] = static_cast<UInt8>(a);
			break;
		case kTexFormatARGB4444:
		{
			const int word = (a << 12) | (r << 8) | (g << 4) | b;
			p[0] = static_cast<UInt8>(word);
			p[1] = static_cast<UInt8>(word >> 8);
			break;
		}
		case kTexFormatRGB565:
		{
			const int word = (r << 11) | (g << 5) | b;
			p[0] = static_cast<UInt8>(word);
			p[1] = static_cast<UInt8>(word >> 8);
			break;
		}
		case kTexFormatRGB24:
		case kTexFormatRGB24Alt:
			p[0] = static_cast<UInt8>(r), p[1] = static_cast<UInt8>(g), p[2] = static_cast<UInt8>(b);
			break;
		case kTexFormatRGBA32:
			p[0] = static_cast<UInt8>(r), p[1] = static_cast<UInt8>(g), p[2] = static_cast<UInt8>(b), p[3] = static_cast<UInt8>(a);
			break;
		case kTexFormatARGB32:
			p[0] = static_cast<UInt8>(a), p[1] = static_cast<UInt8>(r), p[2] = static_cast<UInt8>(g), p[3] = static_cast<UInt8>(b);
			break;
	}
}

// Channels the format lacks come back as 0. The default branch reads the ARGB32 order, alpha
// first.
Stored Unpack(TextureFormat format, const UInt8* p)
{
	switch (format)
	{
		case kTexFormatAlpha8:
			return { { 0, 0, 0, p[0] } };
		case kTexFormatARGB4444:
		{
			const int word = p[0] | (p[1] << 8);
			return { { (word >> 8) & 15, (word >> 4) & 15, word & 15, word >> 12 } };
		}
		case kTexFormatRGB565:
		{
			const int word = p[0] | (p[1] << 8);
			return { { word >> 11, (word >> 5) & 63, word & 31, 0 } };
		}
		case kTexFormatRGB24:
		case kTexFormatRGB24Alt:
			return { { p[0], p[1], p[2], 0 } };
		case kTexFormatRGBA32:
			return { { p[0], p[1], p[2], p[3] } };
		default:
			return { { p[1], p[2], p[3], p[0] } };
	}
}

// The largest value of a channel with that many bits: 4 gives 15, 5 gives 31. A 0-bit channel
// gives 0, so callers check for 0 bits before dividing by it.
int Max(int bits)
{
	return (1 << bits) - 1;
}

// Each pair of the formats: a 4 x 4 picture of distinct stored values in the
// first, copied into the second. Every channel arrives as its byte value
// (stored value widened to 0..255, rounded; 255 for a channel the source
// lacks) narrowed to the destination's bits, rounded; channels the
// destination lacks are dropped.
TEST_F(BlitterTest, CopyConvertsBetweenEveryPairOfFormats)
{
	for (TextureFormat from : kViewFormats)
	{
		for (TextureFormat to : kViewFormats)
		{
			SCOPED_TRACE(::testing::Message() << "from " << from << " to " << to);
			const FormatLayout a = LayoutOf(from);
			const FormatLayout b = LayoutOf(to);
			Image source(4, 4, from);
			Image destination(4, 4, to);
			Stored stored[4][4];
			for (int y = 0; y < 4; y++)
			{
				for (int x = 0; x < 4; x++)
				{
					for (int c = 0; c < 4; c++)
						stored[y][x].value[c] = a.bits[c] == 0 ? 0 : (37 * x + 91 * y + 53 * c + 11) % (Max(a.bits[c]) + 1);
					Pack(from, stored[y][x], source.GetRowPtr(y) + x * a.bytes);
				}
			}
			destination.BlitImage(source, ImageReference::kBlitCopy);

			for (int y = 0; y < 4; y++)
			{
				for (int x = 0; x < 4; x++)
				{
					const Stored out = Unpack(to, destination.GetRowPtr(y) + x * b.bytes);
					for (int c = 0; c < 4; c++)
					{
						if (b.bits[c] == 0)
							continue;
						// Widening rounds to nearest. A 4-bit 7 becomes (1785 + 7) / 15 = 119,
						// which equals 7 × 17, the repeated-nibble byte.
						const int byte = a.bits[c] == 0 ? 255 : (stored[y][x].value[c] * 255 + Max(a.bits[c]) / 2) / Max(a.bits[c]);
						// Narrowing rounds too. Byte 119 into 5 bits gives (3689 + 127) / 255 =
						// 14.
						const int expected = (byte * Max(b.bits[c]) + 127) / 255;
						EXPECT_EQ(expected, out.value[c]) << "pixel " << x << "," << y << " channel " << c;
					}
				}
			}
		}
	}
	// A conversion between byte formats must log nothing; only float surfaces log.
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(BlitterTest, ScalingNearestAndBilinear)
{
	// A 2 x 1 picture of black and white, widened to 4 x 1.
	UInt8 source[2] = { 0, 255 };
	const ImageReference from(2, 1, 2, kTexFormatAlpha8, source);
	UInt8 nearest[4] = {};
	// Each source pixel covers two destination pixels.
	ImageReference(4, 1, 4, kTexFormatAlpha8, nearest).BlitImage(from, ImageReference::kBlitScale);
	EXPECT_EQ((std::vector<UInt8>{ 0, 0, 255, 255 }), std::vector<UInt8>(nearest, nearest + 4));
	// Pixel centres at 0.25, 0.75, 1.25, 1.75 source pixels: clamped at the
	// edges, a quarter and three quarters between.
	UInt8 bilinear[4] = {};
	ImageReference(4, 1, 4, kTexFormatAlpha8, bilinear).BlitImage(from, ImageReference::kBlitBilinearScale);
	// The 64 and 191 come from 63.75 and 191.25, so the result is rounded to the nearest value
	// rather than truncated.
	EXPECT_EQ((std::vector<UInt8>{ 0, 64, 191, 255 }), std::vector<UInt8>(bilinear, bilinear + 4));

	// Halving averages each 2 x 2 block.
	UInt8 square[4] = { 0, 100, 200, 40 };
	UInt8 half = 0;
	ImageReference(1, 1, 1, kTexFormatAlpha8, &half).BlitImage(ImageReference(2, 2, 2, kTexFormatAlpha8, square), ImageReference::kBlitBilinearScale);
	// The single output centre lands midway between all four source centres, so each weighs a
	// quarter: 340 / 4 = 85.
	EXPECT_EQ(85, half);
}

TEST_F(BlitterTest, ClearSetsOnlyTheChosenChannels)
{
	UInt8 pixels[8] = { 1, 2, 3, 4, 5, 6, 7, 8 }; // two ARGB32 pixels
	ImageReference image(2, 1, 8, kTexFormatARGB32, pixels);
	// In ARGB32 byte 0 is alpha, so a colour-only clear rewrites bytes 1 to 3 and keeps the 1 and
	// the 5.
	image.ClearImage(ColorRGBA32(10, 20, 30, 40), ImageReference::kClearColor);
	EXPECT_EQ((std::vector<UInt8>{ 1, 10, 20, 30, 5, 10, 20, 30 }), std::vector<UInt8>(pixels, pixels + 8));
	image.ClearImage(ColorRGBA32(10, 20, 30, 40), ImageReference::kClearAlpha);
	EXPECT_EQ((std::vector<UInt8>{ 40, 10, 20, 30, 40, 10, 20, 30 }), std::vector<UInt8>(pixels, pixels + 8));
}

TEST_F(BlitterTest, FlipReversesTheRows)
{
	UInt8 pixels[6] = { 1, 2, 3, 4, 5, 6 }; // 2 x 3 Alpha8
	// The pitch equals the width, so the rows are packed with no padding.
	ImageReference(2, 3, 2, kTexFormatAlpha8, pixels).FlipImageY();
	EXPECT_EQ((std::vector<UInt8>{ 5, 6, 3, 4, 1, 2 }), std::vector<UInt8>(pixels, pixels + 6));
}

TEST_F(BlitterTest, FloatImagesAreRefusedWithTheirMessages)
{
	float floats[4] = { 1, 2, 3, 4 };
	UInt8 bytes[4] = { 9, 9, 9, 9 };
	// A pitch of 16 bytes holds one pixel of four floats.
	ImageReference floatImage(1, 1, 16, kTexFormatARGBFloat, floats);
	ImageReference byteImage(1, 1, 4, kTexFormatRGBA32, bytes);
	// Each direction is refused with one message, and the clear logs a different one. Both buffers
	// must stay untouched.
	byteImage.BlitImage(floatImage);
	floatImage.BlitImage(byteImage);
	floatImage.ClearImage(ColorRGBA32(0, 0, 0, 0));
	EXPECT_EQ((std::vector<std::string>{ "Float blitting is not supported in the standalone player", "Float blitting is not supported in the standalone player",
				  "Clearing float images not supported in player" }),
		m_Log.Messages());
	EXPECT_EQ((std::vector<UInt8>{ 9, 9, 9, 9 }), std::vector<UInt8>(bytes, bytes + 4));
	EXPECT_EQ(1.0F, floats[0]);
}
}
