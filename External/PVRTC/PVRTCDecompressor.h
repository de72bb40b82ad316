#pragma once
// Software decoding of PVRTC (version 1) compressed images, 4 and 2 bits per
// pixel, to 32-bit pixels with bytes red, green, blue, alpha.
//
// The format: the image is cut into blocks of 4 x 4 pixels (4-bit) or 8 x 4
// pixels (2-bit), each stored as 8 bytes: a little-endian 32-bit word of
// modulation data, then a little-endian 32-bit word holding two colours, A
// and B, and a modulation-mode bit. The colours of all blocks form two
// low-resolution images, A and B, which are upscaled bilinearly to the full
// size (each block's colour sitting at the block's centre, the image
// wrapping at its edges); each pixel then blends its upscaled A and B
// colours by its modulation value. Blocks are stored in Morton order:
// the bits of the block's y and x coordinates interleaved, y in the even
// bits, the surplus high bits of the longer side on top.
//
// A compressed image covers at least 8 x 8 pixels (4-bit) or 16 x 8 pixels
// (2-bit): the data of a smaller image is that of the larger one, of which
// its bottom-left corner is returned.
#include "Runtime/Utilities/Types.h"

namespace pvrtc
{
// The bytes of a compressed image of that size.
int CompressedSize(int width, int height, bool twoBitsPerPixel);

// Decodes CompressedSize(width, height, twoBitsPerPixel) bytes of data into
// width x height pixels at destination, rows destinationPitch pixels apart,
// bottom row first like the data. With wraps, the upscaling of the colour
// images wraps around the edges; without it, the edges are clamped. Sides
// that are not powers of two decode only the blocks that their Morton order
// places inside the data; the others read as zero.
void Decompress(const UInt8* data, bool twoBitsPerPixel, int width, int height, bool wraps, UInt8* destination, int destinationPitch);
}
