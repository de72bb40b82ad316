/*
 * Copies, scales, clears and flips integer pixel surfaces whose channels are described by bit
 * masks. A pixel of 1 to 4 bytes is read little-endian into a word, and each channel is taken out
 * by its mask as a byte. Converting between formats passes through a row of r, g, b, a bytes per
 * pixel, which is then packed into the destination's layout. When both surfaces share a format,
 * raw bytes are copied instead. Blit checks both surfaces and then dispatches on the mode, Clear
 * merges a packed colour under a channel mask, and FlipY swaps rows in place.
 */
#include "External/Blitter/Blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

namespace blitter
{
namespace
{
// One channel of a pixel description: where its bits lie and how many.
struct Channel
{
	int shift = 0;
	int bits = 0; // 0: the pixel has no such channel
	UInt32 max = 0;

	// Counts the trailing zeros into shift, then the run of ones above them into bits; a mask with
	// gaps keeps only its lowest run. For example, 0xF800 gives shift 11, bits 5, max 31.
	explicit Channel(UInt32 mask)
	{
		if (mask == 0)
			return;
		while ((mask & 1u) == 0)
		{
			mask >>= 1;
			shift++;
		}
		while ((mask & 1u) != 0 && bits < 32)
		{
			mask >>= 1;
			bits++;
		}
		// A shift by 32 is undefined, so a full 32-bit run is special-cased.
		max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
	}

	// The channel of a pixel value as a byte, rounded; 255 when absent.
	UInt8 Read(UInt32 pixel) const
	{
		// An absent channel reads as 255, so a format without alpha unpacks as opaque.
		if (bits == 0)
			return 255;
		const UInt32 value = (pixel >> shift) & max;
		// Channels of 8 bits or more keep their top 8 bits. Narrower ones scale to 0..255 with
		// rounding: 5-bit 16 gives (4080 + 15) / 31 = 132.
		if (bits >= 8)
			return static_cast<UInt8>(value >> (bits - 8));
		return static_cast<UInt8>((value * 255u + max / 2u) / max);
	}

	// The byte as this channel's bits in place; 0 when absent.
	UInt32 Pack(UInt8 byte) const
	{
		if (bits == 0)
			return 0;
		UInt32 value;
		// Wide channels get the byte in their top bits with zeros below. Narrow ones scale down
		// with rounding: 132 in 5 bits gives (4092 + 127) / 255 = 16, so a round trip returns the
		// original value.
		if (bits >= 8)
			value = static_cast<UInt32>(byte) << (bits - 8);
		else
			value = (static_cast<UInt32>(byte) * max + 127u) / 255u;
		return (value & max) << shift;
	}

	UInt32 Mask() const { return bits == 0 ? 0 : max << shift; }
};

struct Layout
{
	Channel red;
	Channel green;
	Channel blue;
	Channel alpha;
	int bytes;

	explicit Layout(const PixelFormat& format)
		: red(format.redMask), green(format.greenMask), blue(format.blueMask), alpha(format.alphaMask), bytes(format.bits / 8)
	{
	}
};

// Only 1 to 4 whole-byte integer pixels with memory and a nonzero size pass.
bool IsUsable(const Surface& surface)
{
	const int bits = surface.format.bits;
	return surface.pixels != nullptr && surface.width > 0 && surface.height > 0 && !surface.format.isFloat &&
		(bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

// Byte order is little-endian whatever the host, matching WritePixel.
UInt32 ReadPixel(const UInt8* p, int bytes)
{
	UInt32 value = 0;
	for (int i = 0; i < bytes; i++)
		value |= static_cast<UInt32>(p[i]) << (8 * i);
	return value;
}

void WritePixel(UInt8* p, int bytes, UInt32 value)
{
	for (int i = 0; i < bytes; i++)
		p[i] = static_cast<UInt8>(value >> (8 * i));
}

UInt8* Row(const Surface& surface, int y)
{
	// The pitch is the byte stride between rows and may exceed the width times the pixel size.
	// Widening y first keeps large products from overflowing int.
	return surface.pixels + static_cast<ptrdiff_t>(y) * surface.pitch;
}

// count pixels of row y from the first one, as bytes r, g, b, a.
void UnpackRow(const Surface& surface, const Layout& layout, int y, int count, UInt8* rgba)
{
	const UInt8* p = Row(surface, y);
	for (int x = 0; x < count; x++, p += layout.bytes, rgba += 4)
	{
		const UInt32 pixel = ReadPixel(p, layout.bytes);
		rgba[0] = layout.red.Read(pixel);
		rgba[1] = layout.green.Read(pixel);
		rgba[2] = layout.blue.Read(pixel);
		rgba[3] = layout.alpha.Read(pixel);
	}
}

UInt32 PackPixel(const Layout& layout, const UInt8* rgba)
{
	return layout.red.Pack(rgba[0]) | layout.green.Pack(rgba[1]) | layout.blue.Pack(rgba[2]) | layout.alpha.Pack(rgba[3]);
}

void PackRow(const Surface& surface, const Layout& layout, int y, int count, const UInt8* rgba)
{
	UInt8* p = Row(surface, y);
	for (int x = 0; x < count; x++, p += layout.bytes, rgba += 4)
		WritePixel(p, layout.bytes, PackPixel(layout, rgba));
}

bool RefuseFloat(const Surface& destination, const Surface& source)
{
	if (destination.format.isFloat || source.format.isFloat)
	{
		ErrorString("Float blitting is not supported in the standalone player");
		return true;
	}
	return false;
}

void BlitCopy(const Surface& destination, const Surface& source)
{
	// Only the overlapping rectangle is copied; destination pixels outside it are left as they
	// were.
	const int width = std::min(destination.width, source.width);
	const int height = std::min(destination.height, source.height);
	if (destination.format == source.format)
	{
		// Same format: each row is moved as raw bytes with no per-channel work.
		const size_t rowBytes = static_cast<size_t>(width) * (source.format.bits / 8);
		for (int y = 0; y < height; y++)
			std::memmove(Row(destination, y), Row(source, y), rowBytes);
		return;
	}
	const Layout from(source.format);
	const Layout to(destination.format);
	std::vector<UInt8> row(static_cast<size_t>(width) * 4);
	for (int y = 0; y < height; y++)
	{
		UnpackRow(source, from, y, width, row.data());
		PackRow(destination, to, y, width, row.data());
	}
}

// The source pixel nearest to the centre of destination pixel i.
int NearestSource(int i, int destinationSize, int sourceSize)
{
	// Maps the destination pixel centre into source pixels with integer arithmetic. For
	// destination 3 and source 4, i = 1 gives 3 * 4 / 6 = 2.
	const SInt64 index = (static_cast<SInt64>(2 * i + 1) * sourceSize) / (2 * static_cast<SInt64>(destinationSize));
	return static_cast<int>(std::min<SInt64>(index, sourceSize - 1));
}

void BlitNearest(const Surface& destination, const Surface& source)
{
	const Layout from(source.format);
	const Layout to(destination.format);
	const bool sameFormat = destination.format == source.format;
	std::vector<UInt8> row(static_cast<size_t>(source.width) * 4);
	// Holds the last source row unpacked, so when upscaling repeats a source row, that row is not
	// unpacked again.
	int unpackedRow = -1;
	for (int y = 0; y < destination.height; y++)
	{
		const int sy = NearestSource(y, destination.height, source.height);
		UInt8* out = Row(destination, y);
		if (sameFormat)
		{
			const UInt8* in = Row(source, sy);
			for (int x = 0; x < destination.width; x++)
				std::memcpy(out + x * to.bytes, in + NearestSource(x, destination.width, source.width) * from.bytes, to.bytes);
			continue;
		}
		if (sy != unpackedRow)
		{
			UnpackRow(source, from, sy, source.width, row.data());
			unpackedRow = sy;
		}
		for (int x = 0; x < destination.width; x++)
			WritePixel(out + x * to.bytes, to.bytes, PackPixel(to, &row[static_cast<size_t>(NearestSource(x, destination.width, source.width)) * 4]));
	}
}

// The two source pixels around the centre of destination pixel i and the
// weight of the second, in 256ths; edges clamp.
struct Tap
{
	int first;
	int second;
	int weight;
};

void ComputeTaps(int destinationSize, int sourceSize, std::vector<Tap>& taps)
{
	taps.resize(static_cast<size_t>(destinationSize));
	const double scale = static_cast<double>(sourceSize) / destinationSize;
	for (int i = 0; i < destinationSize; i++)
	{
		// Centre-aligned sample position. For source 2 and destination 4, i = 1 gives 1.5 * 0.5 -
		// 0.5 = 0.25, so first is 0, second is 1 and weight is 64. For i = 0 the position -0.25
		// clamps to 0 with weight 0.
		double position = (i + 0.5) * scale - 0.5;
		position = std::clamp(position, 0.0, static_cast<double>(sourceSize - 1));
		const int first = static_cast<int>(std::floor(position));
		Tap& tap = taps[static_cast<size_t>(i)];
		tap.first = first;
		// At the last source pixel both taps are the same pixel, so the edge repeats rather than
		// reading past it.
		tap.second = std::min(first + 1, sourceSize - 1);
		tap.weight = static_cast<int>(std::lround((position - first) * 256.0));
	}
}

void BlitBilinear(const Surface& destination, const Surface& source)
{
	const Layout from(source.format);
	const Layout to(destination.format);
	std::vector<Tap> columns;
	std::vector<Tap> rows;
	ComputeTaps(destination.width, source.width, columns);
	ComputeTaps(destination.height, source.height, rows);

	std::vector<UInt8> lower(static_cast<size_t>(source.width) * 4);
	std::vector<UInt8> upper(static_cast<size_t>(source.width) * 4);
	std::vector<UInt8> out(static_cast<size_t>(destination.width) * 4);
	int lowerRow = -1;
	int upperRow = -1;
	for (int y = 0; y < destination.height; y++)
	{
		const Tap& ty = rows[static_cast<size_t>(y)];
		// Moving down one source row turns the old upper row into the lower one by a swap, so each
		// source row is usually unpacked once.
		if (ty.first != lowerRow)
		{
			if (ty.first == upperRow)
			{
				lower.swap(upper);
				std::swap(lowerRow, upperRow);
			}
			else
				UnpackRow(source, from, ty.first, source.width, lower.data());
			lowerRow = ty.first;
		}
		if (ty.second != upperRow)
		{
			UnpackRow(source, from, ty.second, source.width, upper.data());
			upperRow = ty.second;
		}
		for (int x = 0; x < destination.width; x++)
		{
			const Tap& tx = columns[static_cast<size_t>(x)];
			const UInt8* c00 = &lower[static_cast<size_t>(tx.first) * 4];
			const UInt8* c10 = &lower[static_cast<size_t>(tx.second) * 4];
			const UInt8* c01 = &upper[static_cast<size_t>(tx.first) * 4];
			const UInt8* c11 = &upper[static_cast<size_t>(tx.second) * 4];
			for (int c = 0; c < 4; c++)
			{
				const int bottom = c00[c] * (256 - tx.weight) + c10[c] * tx.weight;
				const int top = c01[c] * (256 - tx.weight) + c11[c] * tx.weight;
				// Each axis's weights sum to 256, so the total weight is 65536. Adding 32768
				// rounds before the shift by 16, and the largest sum, 255 * 65536, fits in int.
				out[static_cast<size_t>(x) * 4 + c] = static_cast<UInt8>((bottom * (256 - ty.weight) + top * ty.weight + 32768) >> 16);
			}
		}
		PackRow(destination, to, y, destination.width, out.data());
	}
}
}

// Returns false for float surfaces (logged), unusable surfaces or an unknown mode. Copy fills only
// the overlap, while the scaling modes fill the whole destination.
bool Blit(const Surface& destination, const Surface& source, BlitMode mode)
{
	if (RefuseFloat(destination, source))
		return false;
	if (!IsUsable(destination) || !IsUsable(source))
		return false;
	switch (mode)
	{
		case kBlitCopy:
			BlitCopy(destination, source);
			return true;
		case kBlitScaleNearest:
			BlitNearest(destination, source);
			return true;
		case kBlitScaleBilinear:
			BlitBilinear(destination, source);
			return true;
	}
	return false;
}

bool Clear(const Surface& surface, const UInt8 rgba[4], int clearMask)
{
	if (surface.format.isFloat)
	{
		ErrorString("Clearing float images not supported in player");
		return false;
	}
	if (!IsUsable(surface))
		return false;
	const Layout layout(surface.format);
	UInt32 mask = 0;
	// A channel the format lacks has a zero mask, so asking to clear it changes nothing.
	if ((clearMask & kClearColor) != 0)
		mask |= layout.red.Mask() | layout.green.Mask() | layout.blue.Mask();
	if ((clearMask & kClearAlpha) != 0)
		mask |= layout.alpha.Mask();
	const UInt32 value = PackPixel(layout, rgba) & mask;
	for (int y = 0; y < surface.height; y++)
	{
		UInt8* p = Row(surface, y);
		for (int x = 0; x < surface.width; x++, p += layout.bytes)
			WritePixel(p, layout.bytes, (ReadPixel(p, layout.bytes) & ~mask) | value);
	}
	return true;
}

void FlipY(const Surface& surface)
{
	// Float formats are not refused here; rows are swapped as plain bytes, and the middle row of
	// an odd height stays where it is.
	if (surface.pixels == nullptr || surface.width <= 0 || surface.height <= 0 || surface.format.bits <= 0)
		return;
	const size_t rowBytes = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.format.bits / 8);
	for (int y = 0; y < surface.height / 2; y++)
	{
		UInt8* low = Row(surface, y);
		UInt8* high = Row(surface, surface.height - 1 - y);
		std::swap_ranges(low, low + rowBytes, high);
	}
}
}
