#pragma once
// Views of pixel memory and the CPU-side pixel operations on them: copying
// between formats, scaling, clearing, flipping, clipping, mip building and
// border padding, through the blitter (External/Blitter); and the block-wise
// copy of DXT data, which no view can hold.
//
// A view exists only for the uncompressed formats 1 to 8 (Alpha8 to
// RGB24Alt); any other format, a null pointer or a side below 1 makes an
// empty view, on which every operation does nothing. Rows are stored bottom
// row first.
#include <cstddef>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Types.h"

namespace blitter
{
struct PixelFormat;
}

// The blitter's pixel description of a format (masks over the pixel read as
// a little-endian value); a zero description for the formats it cannot
// handle.
blitter::PixelFormat GetProphecyPixelFormat(TextureFormat format);

// A non-owning view of pixels: format, size, row pitch and the first
// (bottom) row.
class ImageReference
{
public:
	enum BlitMode
	{
		kBlitCopy = 0,         // no scaling: the overlapping area from the first pixel, converted
		kBlitScale = 1,        // to the destination's size, nearest sample
		kBlitBilinearScale = 2 // to the destination's size, filtered
	};
	// Bit 0 the colour channels, bit 1 alpha.
	enum ClearMode
	{
		kClearColor = 1,
		kClearAlpha = 2,
		kClearColorAlpha = 3
	};

	ImageReference() = default;
	// Keeps pixels only when it is non-null, both sides are above 0 and the
	// format is 1 to 8; otherwise the view is empty.
	ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

	TextureFormat GetFormat() const { return m_Format; }
	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }
	int GetRowBytes() const { return m_RowBytes; }
	UInt8* GetImageData() const { return m_Image; }
	bool IsEmpty() const { return m_Image == nullptr; }
	// The first byte of row y.
	UInt8* GetRowPtr(int y) const { return m_Image + static_cast<ptrdiff_t>(y) * m_RowBytes; }

	// The view of the rectangle: x clamped to 0 .. width, y to 0 .. height,
	// the sides cut at the image's edges (negative results 0). Same format
	// and row pitch; empty when nothing is left.
	ImageReference ClipImage(int x, int y, int width, int height) const;
	// Copies source into this view with the mode, converting the format.
	// Float images are refused by the blitter (logged).
	void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);
	// Sets the channels that mode selects to the colour's; float images are
	// refused (logged).
	void ClearImage(const ColorRGBA32& color, ClearMode mode = kClearColorAlpha);
	// Reverses the row order in place.
	void FlipImageY();

protected:
	TextureFormat m_Format = 0;
	int m_Width = 0;
	int m_Height = 0;
	int m_RowBytes = 0;
	UInt8* m_Image = nullptr;
};

// A view that owns its pixels: height x row bytes plus a margin of one pixel,
// allocated uncleared; row bytes = width x bytes per pixel.
class Image : public ImageReference
{
public:
	Image() = default;
	Image(int width, int height, TextureFormat format);
	~Image();
	Image(const Image&) = delete;
	Image& operator=(const Image&) = delete;

	// Nothing when size and format are already these; otherwise the pixels
	// are blitted with mode into a new buffer of the new size and format,
	// which replaces the old.
	void ReformatImage(int width, int height, TextureFormat format, BlitMode mode = kBlitBilinearScale);
};

// Builds levels 1 to CalculateMipMapCount3D(width, height, depth) - 1 after
// level 0 at pixels: each level halves the sides of the one before (down to
// 1), follows it directly (width x height x depth pixels later) and is made
// from it by bilinear scaling. format must be 1 to 8.
void CreateMipMap(UInt8* pixels, int width, int height, int depth, TextureFormat format);

// The picture in the first width x height pixels of image is extended to the
// whole image: each of its rows repeats its last pixel to the right edge,
// then every row above it repeats its top row (with that repetition).
void PadImageBorder(const ImageReference& image, int width, int height);

// Copies the DXT blocks of a width x height picture into a destination of
// destWidth x destHeight: block row r of the source to the start of block row
// r of the destination. With pad, the rest of each copied block row and the
// block rows above up to (destHeight + 3) / 4 are zeroed. Blocks are 8 bytes
// for DXT1 and 16 for any other format.
void BlitCopyCompressedImage(TextureFormat format, const UInt8* source, int width, int height, UInt8* destination, int destWidth, int destHeight, bool pad);

// The same walk from DXT1 into DXT5: each 8-byte DXT1 block becomes a 16-byte
// DXT5 block whose alpha decodes to 255 everywhere.
void BlitCopyCompressedDXT1ToDXT5(const UInt8* source, int width, int height, UInt8* destination, int destWidth);
