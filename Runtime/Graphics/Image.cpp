/*
 * ImageReference is a view over rows of pixels, described by width, height, row pitch and format;
 * it owns nothing. Blits, clears and flips convert the view into a blitter surface and let the
 * Blitter library do the work. Image adds ownership of a malloc'd buffer and frees it on
 * destruction or reformat. The free functions build mip chains in one buffer, extend an image's
 * edge texels outward, and copy DXT block rows between buffers of different widths.
 */
#include "Runtime/Graphics/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "External/Blitter/Blitter.h"

namespace
{
// Only formats in the enumerator range from Alpha8 to RGB24Alt get pixels. For any other format a
// reference holds none, and AllocateImage returns null.
bool IsViewFormat(TextureFormat format)
{
	return format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alt;
}

blitter::Surface ToSurface(const ImageReference& image)
{
	blitter::Surface surface;
	surface.width = image.GetWidth();
	surface.height = image.GetHeight();
	surface.pitch = image.GetRowBytes();
	// The surface points at the same pixels and pitch, so blitter writes land directly in the
	// referenced memory.
	surface.format = GetProphecyPixelFormat(image.GetFormat());
	surface.pixels = image.GetImageData();
	return surface;
}

blitter::PixelFormat MakePixelFormat(int bits, UInt32 red, UInt32 green, UInt32 blue, UInt32 alpha)
{
	blitter::PixelFormat format;
	format.bits = bits;
	format.redMask = red;
	format.greenMask = green;
	format.blueMask = blue;
	format.alphaMask = alpha;
	return format;
}
}

blitter::PixelFormat GetProphecyPixelFormat(TextureFormat format)
{
	// Masks are given for the value read from memory. For example, RGBA32 has red in the lowest
	// byte, while ARGB32 has alpha there. Formats not listed get a default-constructed pixel
	// format.
	switch (format)
	{
		case kTexFormatAlpha8:
			return MakePixelFormat(8, 0, 0, 0, 0xFF);
		case kTexFormatARGB4444:
			return MakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
		case kTexFormatRGB24:
		case kTexFormatRGB24Alt:
			return MakePixelFormat(24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
		case kTexFormatRGBA32:
			return MakePixelFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
		case kTexFormatARGB32:
			return MakePixelFormat(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF);
		case kTexFormatARGBFloat:
		{
			blitter::PixelFormat floats = MakePixelFormat(128, 0, 0, 0, 0);
			floats.isFloat = true;
			return floats;
		}
		case kTexFormatRGB565:
			return MakePixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
		default:
			return blitter::PixelFormat();
	}
}

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
	: m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
	// If any condition fails, the reference keeps its size and format but holds no pixels, and the
	// operations below return early.
	if (pixels != nullptr && width > 0 && height > 0 && IsViewFormat(format))
		m_Image = static_cast<UInt8*>(pixels);
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
	if (m_Image == nullptr)
		return ImageReference(0, 0, 0, m_Format, nullptr);
	// The origin is clamped into the image, and the size is then cut at the right and top edges.
	// For a 10 x 8 image, (8, 2, 5, 3) gives 2 x 3. A negative x moves to 0 without shortening the
	// width.
	x = std::clamp(x, 0, m_Width);
	y = std::clamp(y, 0, m_Height);
	const int clippedWidth = std::max(0, std::min(x + width, m_Width) - x);
	const int clippedHeight = std::max(0, std::min(y + height, m_Height) - y);
	UInt8* start = m_Image + static_cast<ptrdiff_t>(x) * GetBytesFromTextureFormat(m_Format) + static_cast<ptrdiff_t>(y) * m_RowBytes;
	// The clip shares the parent's row pitch, so its rows stay strided through the parent's
	// memory.
	return ImageReference(clippedWidth, clippedHeight, m_RowBytes, m_Format, clippedWidth > 0 && clippedHeight > 0 ? start : nullptr);
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
	if (m_Image == nullptr || source.m_Image == nullptr)
		return;
	// A blit does nothing when either side has no pixels. Format conversion and scaling are left
	// to the blitter mode.
	blitter::Blit(ToSurface(*this), ToSurface(source), static_cast<blitter::BlitMode>(mode));
}

void ImageReference::ClearImage(const ColorRGBA32& color, ClearMode mode)
{
	if (m_Image == nullptr)
		return;
	const UInt8 rgba[4] = { color.r, color.g, color.b, color.a };
	blitter::Clear(ToSurface(*this), rgba, mode);
}

void ImageReference::FlipImageY()
{
	if (m_Image == nullptr)
		return;
	blitter::FlipY(ToSurface(*this));
}

namespace
{
// Reserves one pixel beyond width x height.
UInt8* AllocateImage(int width, int height, TextureFormat format)
{
	if (width < 1 || height < 1 || !IsViewFormat(format))
		return nullptr;
	const int bytesPerPixel = GetBytesFromTextureFormat(format);
	return static_cast<UInt8*>(std::malloc(static_cast<size_t>(height) * width * bytesPerPixel + bytesPerPixel));
}
}

Image::Image(int width, int height, TextureFormat format)
	: ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format, AllocateImage(width, height, format))
{
}

Image::~Image()
{
	std::free(m_Image);
}

void Image::ReformatImage(int width, int height, TextureFormat format, BlitMode mode)
{
	if (width == m_Width && height == m_Height && format == m_Format)
		return;
	// The new buffer is filled from the old one before the old one is freed. If the new size or
	// format is invalid, the replacement holds no pixels and the image ends up empty.
	ImageReference replacement(width, height, GetRowBytesFromWidthAndFormat(width, format), format, AllocateImage(width, height, format));
	replacement.BlitImage(*this, mode);
	std::free(m_Image);
	static_cast<ImageReference&>(*this) = replacement;
}

void CreateMipMap(UInt8* pixels, int width, int height, int depth, TextureFormat format)
{
	const int bytesPerPixel = GetBytesFromTextureFormat(format);
	const int levels = CalculateMipMapCount3D(width, height, depth);
	for (int level = 1; level < levels; level++)
	{
		// Each dimension halves but never drops below 1, so a 4 x 1 image goes to 2 x 1 and then 1
		// x 1.
		const int nextWidth = std::max(1, width / 2);
		const int nextHeight = std::max(1, height / 2);
		UInt8* next = pixels + static_cast<ptrdiff_t>(width) * height * depth * bytesPerPixel;
		const ImageReference source(width, height, width * bytesPerPixel, format, pixels);
		ImageReference destination(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next);
		destination.BlitImage(source, ImageReference::kBlitBilinearScale);
		pixels = next;
		width = nextWidth;
		height = nextHeight;
	}
}

void PadImageBorder(const ImageReference& image, int width, int height)
{
	// Treats the lower-left width x height texels as content and copies the edge texels outward
	// over the rest of the image.
	UInt8* pixels = image.GetImageData();
	if (pixels == nullptr || width < 1 || height < 1)
		return;
	width = std::min(width, image.GetWidth());
	height = std::min(height, image.GetHeight());
	const int bytesPerPixel = GetBytesFromTextureFormat(image.GetFormat());
	// Columns are padded first, so the row copied upward below already includes its padding. For 5
	// x 3 content in 8 x 8, columns 5 to 7 of rows 0 to 2 take column 4, then rows 3 to 7 take row
	// 2.
	for (int y = 0; y < height; y++)
	{
		UInt8* row = image.GetRowPtr(y);
		const UInt8* last = row + (width - 1) * bytesPerPixel;
		for (int x = width; x < image.GetWidth(); x++)
			std::memcpy(row + x * bytesPerPixel, last, bytesPerPixel);
	}
	const UInt8* top = image.GetRowPtr(height - 1);
	const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * bytesPerPixel;
	for (int y = height; y < image.GetHeight(); y++)
		std::memcpy(image.GetRowPtr(y), top, rowBytes);
}

void BlitCopyCompressedImage(TextureFormat format, const UInt8* source, int width, int height, UInt8* destination, int destWidth, int destHeight, bool pad)
{
	// DXT1 blocks are 8 bytes and every other format is treated as 16-byte blocks. A row of blocks
	// covers four pixel rows, so a 10-pixel width gives 3 blocks, which is 48 bytes at 16 bytes
	// per block.
	const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
	const int sourceRowBytes = (width + 3) / 4 * blockBytes;
	const int destRowBytes = (destWidth + 3) / 4 * blockBytes;
	const int copyBytes = std::min(sourceRowBytes, destRowBytes);
	const int destRows = (destHeight + 3) / 4;
	const int copyRows = std::min((height + 3) / 4, destRows);
	// Only the overlap of the two sizes is copied. With pad set, the rest of each row and any
	// further block rows are zeroed; without it, they are left as they were.
	for (int row = 0; row < copyRows; row++)
	{
		UInt8* out = destination + static_cast<ptrdiff_t>(row) * destRowBytes;
		std::memcpy(out, source + static_cast<ptrdiff_t>(row) * sourceRowBytes, copyBytes);
		if (pad)
			std::memset(out + copyBytes, 0, destRowBytes - copyBytes);
	}
	if (pad && destRows > copyRows)
		std::memset(destination + static_cast<ptrdiff_t>(copyRows) * destRowBytes, 0, static_cast<size_t>(destRows - copyRows) * destRowBytes);
}

// Each 8-byte DXT1 block becomes a 16-byte block: an alpha half of all 0xFF bytes, which decodes
// as alpha 255, followed by the unchanged colour half. Source rows are packed by width, and
// destination rows are strided by destWidth.
void BlitCopyCompressedDXT1ToDXT5(const UInt8* source, int width, int height, UInt8* destination, int destWidth)
{
	const int blocksX = (width + 3) / 4;
	const int blocksY = (height + 3) / 4;
	const int destRowBytes = (destWidth + 3) / 4 * 16;
	for (int by = 0; by < blocksY; by++)
	{
		UInt8* out = destination + static_cast<ptrdiff_t>(by) * destRowBytes;
		for (int bx = 0; bx < blocksX; bx++, source += 8, out += 16)
		{
			std::memset(out, 0xFF, 8);
			std::memcpy(out + 8, source, 8);
		}
	}
}
