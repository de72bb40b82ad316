#pragma once
// The pixel blitter: copies between surfaces of different pixel layouts,
// with nearest or bilinear scaling, clears selected channels and flips rows.
// A surface is a view of pixel memory described by its size, its row pitch
// and a pixel description: the pixel's bit count and one mask per channel
// over the pixel read as a little-endian value (8, 16, 24 or 32 bits). A
// channel without a mask reads as 255 (colour channels read as white, a
// missing alpha as opaque) and is dropped on writing.
//
// Float pixels (128 bits) are refused: the blit and the clear log their
// refusal and leave the destination unchanged. Surfaces of any other bit
// count, or with a null pointer or no area, are ignored.
#include "Runtime/Utilities/Types.h"

namespace blitter
{
struct PixelFormat
{
	int bits = 0;          // 8, 16, 24 or 32; 128 for float pixels; 0: no format
	UInt32 redMask = 0;
	UInt32 greenMask = 0;
	UInt32 blueMask = 0;
	UInt32 alphaMask = 0;
	bool isFloat = false;

	bool operator==(const PixelFormat& other) const
	{
		return bits == other.bits && redMask == other.redMask && greenMask == other.greenMask && blueMask == other.blueMask &&
			alphaMask == other.alphaMask && isFloat == other.isFloat;
	}
};

// A view of pixels; the memory is not owned. Row 0 is the first row in
// memory.
struct Surface
{
	int width = 0;
	int height = 0;
	int pitch = 0;         // bytes from one row to the next
	PixelFormat format;
	UInt8* pixels = nullptr;
};

enum BlitMode
{
	// No scaling: the overlapping area min(widths) x min(heights) from the
	// first pixel of both surfaces is copied, converting the pixels.
	kBlitCopy = 0,
	// Scaled to the destination's size, each pixel from the nearest source
	// pixel.
	kBlitScaleNearest = 1,
	// Scaled to the destination's size, each pixel filtered from the four
	// source pixels around its centre (edges clamped).
	kBlitScaleBilinear = 2,
};

// Channel selection of Clear: bit 0 the colour channels, bit 1 alpha.
enum ClearMask
{
	kClearColor = 1,
	kClearAlpha = 2,
	kClearAll = 3,
};

// Copies source into destination with the mode. False when nothing was
// copied (a float surface, logged; an unusable surface).
bool Blit(const Surface& destination, const Surface& source, BlitMode mode);
// Sets the selected channels of every pixel to the colour's (bytes r, g, b,
// a), keeping the others. False when nothing was cleared (a float surface,
// logged).
bool Clear(const Surface& surface, const UInt8 rgba[4], int clearMask);
// Reverses the order of the rows in place.
void FlipY(const Surface& surface);
}
