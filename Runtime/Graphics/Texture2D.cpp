/*
 * Implements Texture2D: raw pixel data for one or more images, each with an optional mip chain,
 * plus the GL copies built from it. InitTexture checks size, format and total bytes, allocates the
 * data and calls InitTextureRepresentations. For power-of-two (or empty) sides, both copies alias
 * the data; otherwise each copy gets its own buffer at the next power of two.
 * ComputeTextureRepresentations fills that buffer, and UploadTexture sends it to GL names id and
 * id + 1. The pixel accessors edit only the raw data; UpdateImageData then rebuilds mips,
 * recomputes the copies and uploads.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

const char* const kUnsupportedFormatMessage = "Unsupported texture format - needs to be ARGB32, RGB24 or Alpha8";
const char* const kUnsupportedFormatMessage2 = "Unsupported texture format - needs to be ARGB32 or RGB24";

namespace
{
const ColorRGBAf kWhite(1.0F, 1.0F, 1.0F, 1.0F);

// The only formats ReadPixel and WritePixel decode; any other format reads as white and writes
// nothing.
bool IsPixelAccessFormat(TextureFormat format)
{
	return format == kTexFormatARGB32 || format == kTexFormatRGB24 || format == kTexFormatAlpha8;
}

// A float channel as a byte: clamped to 0..1, times 255, plus 0.5, truncated.
UInt8 ToByte(float value)
{
	// The negated test sends NaN and negatives to 0; for example, 0.5 gives 0.5 * 255 + 0.5 = 128.
	if (!(value > 0.0F))
		return 0;
	if (value > 1.0F)
		value = 1.0F;
	return static_cast<UInt8>(value * 255.0F + 0.5F);
}

float ToFloat(UInt8 value)
{
	return static_cast<float>(value) / 255.0F;
}

ColorRGBAf Lerp(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
	return ColorRGBAf(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// A floored texel coordinate as an int. Coordinates far outside the image
// are first brought near it, so that the conversion is defined; wrapping and
// clamping give the same texel either way. NaN reads texel 0.
int FloorToTexel(float value)
{
	// NaN is the only value unequal to itself.
	if (!(value == value))
		return 0;
	// 2^24 is exact in float and fits in int, so the clamped value converts without overflow.
	const float limit = 1 << 24;
	return static_cast<int>(std::clamp(value, -limit, limit));
}

int RoundUpToMultipleOf4(int value)
{
	// For example, 1 gives 4, 5 gives 8 and 8 stays 8; the bit mask works because 4 is a power of
	// two.
	return (value + 3) & ~3;
}
}

int RepeatInt(int x, int n)
{
	// A zero or negative period has no texel, so 0 is returned.
	if (n <= 0)
		return 0;
	// The remainder takes the sign of x: one period brings a negative one
	// into 0..n-1 without leaving the int range, whatever x is.
	const int remainder = x % n;
	// For example, x = -1 and n = 4: -1 % 4 is -1, plus 4 gives 3.
	return remainder < 0 ? remainder + n : remainder;
}

int SourceMipLevelForBlit(int sourceWidth, int sourceHeight, int destWidth, int destHeight)
{
	// Compares the power-of-two exponents of source and destination. For example, 1024 x 512 into
	// 128 x 128 gives dx = 10 - 7 = 3 and dy = 9 - 7 = 2, so level 3. A larger destination gives a
	// negative difference, which becomes level 0.
	const int dx = HighestBit(static_cast<unsigned>(NextPowerOfTwo(sourceWidth))) - HighestBit(static_cast<unsigned>(NextPowerOfTwo(destWidth)));
	const int dy = HighestBit(static_cast<unsigned>(NextPowerOfTwo(sourceHeight))) - HighestBit(static_cast<unsigned>(NextPowerOfTwo(destHeight)));
	const int level = std::max(dx, dy);
	return level < 1 ? 0 : level;
}

Texture2D::Texture2D(ObjectCreationMode mode)
	: Texture(mode)
{
}

Texture2D::~Texture2D()
{
	DestroyTexture();
}

void Texture2D::Reset()
{
	Super::Reset();
	m_TextureSettings.Reset();
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Uploads the loaded data at once with the current image index; without a device,
	// UploadTexture returns early.
	UploadTexture(m_TextureUploadIndex, false);
}

int Texture2D::CountDataMipmaps() const
{
	// Counted from the data's own size, while CountMipmaps counts from the GL-size copy. With
	// mipmaps, a 300 x 200 texture has 9 data levels but its 512 x 256 copy has 10.
	return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

int Texture2D::CountMipmaps() const
{
	return m_MipMap ? CalculateMipMapCount3D(m_TexData.width, m_TexData.height, 1) : 1;
}

int Texture2D::ImageSizeWithMipChain(int width, int height, TextureFormat format) const
{
	if (m_MipMap)
		return CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1));
	return CalculateImageSize(width, height, format);
}

bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount)
{
	AssertOrReturn(imageCount >= 0, false);
	if (width < 0 || width > kMaxTextureSide || height < 0 || height > kMaxTextureSide)
	{
		ErrorStringObject("Texture has out of range widht / height", this);
		return false;
	}
	if (!IsValidTextureFormat(format))
	{
		ErrorString("TextureFormat is invalid!");
		return false;
	}
	// Empty textures are exempt from the power-of-two rule for PVRTC.
	if (IsCompressedPVRTCTextureFormat(format) && width > 0 && height > 0 && !(IsPowerOfTwo(width) && IsPowerOfTwo(height)))
	{
		ErrorStringObject("PVRTC textures must have power of two sides", this);
		return false;
	}
	// Bit 0 of flags requests a mip chain; no other bit is read.
	const bool mipMap = (flags & 1) != 0;
	const int completeImageSize = mipMap ? CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1)) : CalculateImageSize(width, height, format);
	// Computed in 64 bits, so imageCount times the per-image size cannot overflow before the
	// INT_MAX check.
	const SInt64 dataSize = static_cast<SInt64>(completeImageSize) * imageCount;
	if (dataSize > INT_MAX)
	{
		ErrorStringObject("Texture has out of range widht / height", this);
		return false;
	}

	// Old data and GL textures are released only after every check has passed, so a failing call
	// leaves the texture as it was.
	DestroyTexture();
	m_TextureDimension = kTexDim2D;
	m_Width = width;
	m_Height = height;
	m_TextureFormat = format;
	m_MipMap = mipMap;
	m_ImageCount = imageCount;
	m_CompleteImageSize = completeImageSize;
	m_ImageData = static_cast<UInt8*>(std::malloc(static_cast<size_t>(dataSize) + GetBytesFromTextureFormat(format)));
	// Empty sides count as power of two, so a 0 x N texture gets aliased copies.
	m_IsNonPowerOfTwo = width > 0 && height > 0 && !(IsPowerOfTwo(width) && IsPowerOfTwo(height));
	InitTextureRepresentations();
	m_TextureUploadIndex = 0;
	SetDirty();
	return true;
}

void Texture2D::DestroyTexture()
{
	if (m_ImageData != nullptr)
	{
		// The GL name id is deleted only when data existed; DestroyTextureRepresentations deletes
		// id + 1.
		GetGfxDevice().DeleteTexture(GetTextureName());
		std::free(m_ImageData);
		m_ImageData = nullptr;
	}
	DestroyTextureRepresentations();
}

void Texture2D::DestroyTextureRepresentations()
{
	// Only owned buffers are freed; aliased ones point into m_ImageData, which DestroyTexture
	// frees.
	if (m_TexData.owned)
		std::free(m_TexData.data);
	if (m_UnscaledTexData.owned)
	{
		GetGfxDevice().DeleteTexture(GetTextureName() + 1);
		std::free(m_UnscaledTexData.data);
	}
	m_TexData.data = nullptr;
	m_TexData.owned = false;
	m_UnscaledTexData.data = nullptr;
	m_UnscaledTexData.owned = false;
}

void Texture2D::InitTextureRepresentations()
{
	if (m_TextureDimension == kTexDim1D)
		m_TextureDimension = kTexDim2D;
	DestroyTextureRepresentations();

	// Power-of-two data is uploaded as stored, so both copies share m_ImageData and its sizes.
	if (!m_IsNonPowerOfTwo)
	{
		for (TextureRepresentation* copy : { &m_TexData, &m_UnscaledTexData })
		{
			copy->data = m_ImageData;
			copy->width = m_Width;
			copy->height = m_Height;
			copy->format = m_TextureFormat;
			copy->imageSize = m_CompleteImageSize;
			copy->owned = false;
		}
	}
	else
	{
		const int width = NextPowerOfTwo(m_Width);
		const int height = NextPowerOfTwo(m_Height);
		// Compressed data is decoded to RGBA32 for the scaled copy, because that copy is
		// resampled. The unscaled copy keeps the compressed format and is filled by block copy.
		m_TexData.format = IsCompressedTextureFormat(m_TextureFormat) ? static_cast<TextureFormat>(kTexFormatRGBA32) : m_TextureFormat;
		m_UnscaledTexData.format = m_TextureFormat;
		for (TextureRepresentation* copy : { &m_TexData, &m_UnscaledTexData })
		{
			copy->width = width;
			copy->height = height;
			copy->imageSize = ImageSizeWithMipChain(width, height, copy->format);
			// Each buffer holds m_ImageCount images at the padded size; for example, 300 x 200
			// becomes 512 x 256.
			const size_t bytes = static_cast<size_t>(copy->imageSize) * m_ImageCount + GetBytesFromTextureFormat(copy->format);
			copy->data = static_cast<UInt8*>(std::malloc(bytes));
			copy->owned = true;
		}
	}
	// Texel size follows the GL-size copy, so a 300 x 200 texture gets 1/512 by 1/256; an empty
	// texture keeps its previous texel size.
	if (m_TexData.width > 0 && m_TexData.height > 0)
		SetTexelSize(1.0F / m_TexData.width, 1.0F / m_TexData.height);
}

int Texture2D::SourceLevelFor(int destWidth, int destHeight) const
{
	// Clamped to the data's last level, since the blit heuristic can ask for a level the data
	// chain does not hold.
	return std::min(SourceMipLevelForBlit(m_Width, m_Height, destWidth, destHeight), CountDataMipmaps() - 1);
}

bool Texture2D::ExtractImageInternal(const ImageReference& destination, bool scale, int imageIndex) const
{
	if (m_ImageData == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount || destination.IsEmpty() || m_Width <= 0 || m_Height <= 0)
		return false;
	const int level = std::max(0, SourceLevelFor(destination.GetWidth(), destination.GetHeight()));
	const int width = std::max(1, m_Width >> level);
	const int height = std::max(1, m_Height >> level);
	// Images lie one after another, with each image's levels packed in order, so the level offset
	// is added to the image's base.
	const UInt8* source = GetRawImageData(imageIndex) + CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level);

	ImageReference destinationView = destination;
	auto blit = [&](const ImageReference& view) {
		if (scale)
			destinationView.BlitImage(view, ImageReference::kBlitBilinearScale);
		else
		{
			destinationView.BlitImage(view, ImageReference::kBlitCopy);
			// Copies at the source size, then pads the part of the destination past the copied
			// width and height.
			PadImageBorder(destinationView, view.GetWidth(), view.GetHeight());
		}
	};

	if (IsCompressedTextureFormat(m_TextureFormat))
	{
		// The decode buffer is rounded up to whole 4 x 4 blocks, then clipped back to the level
		// size for the blit.
		Image decoded(RoundUpToMultipleOf4(width), RoundUpToMultipleOf4(height), kTexFormatRGBA32);
		// A failed allocation gives an empty image, and the extraction fails.
		if (decoded.IsEmpty())
			return false;
		DecompressNativeTextureFormat(m_TextureFormat, width, height, source, decoded.GetWidth(), decoded.GetHeight(), reinterpret_cast<UInt32*>(decoded.GetImageData()));
		blit(decoded.ClipImage(0, 0, width, height));
		return true;
	}
	const ImageReference view(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat), m_TextureFormat, const_cast<UInt8*>(source));
	blit(view);
	return true;
}

void Texture2D::ExtractCompressedImageInternal(UInt8* destination, int destWidth, int destHeight, int imageIndex) const
{
	if (m_ImageData == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount || destination == nullptr)
		return;
	const int level = std::max(0, SourceLevelFor(destWidth, destHeight));
	const int width = std::max(1, m_Width >> level);
	const int height = std::max(1, m_Height >> level);
	const UInt8* source = GetRawImageData(imageIndex) + CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level);
	BlitCopyCompressedImage(m_TextureFormat, source, width, height, destination, destWidth, destHeight, true);
}

bool Texture2D::ExtractImage(ImageReference* image, int imageIndex) const
{
	return image != nullptr && ExtractImageInternal(*image, true, imageIndex);
}

void Texture2D::ComputeTextureRepresentations()
{
	// Only non-power-of-two textures own separate copies; otherwise both alias m_ImageData and
	// there is nothing to compute.
	if (!m_IsNonPowerOfTwo || m_ImageData == nullptr || m_TexData.data == nullptr || m_UnscaledTexData.data == nullptr)
		return;
	// Levels are counted on the GL-size copy, so its extra level (see CountDataMipmaps) reads from
	// the data's last level through the clamp in SourceLevelFor.
	const int levels = CountMipmaps();
	const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
	for (int image = 0; image < m_ImageCount; image++)
	{
		for (int level = 0; level < levels; level++)
		{
			const int width = std::max(1, m_TexData.width >> level);
			const int height = std::max(1, m_TexData.height >> level);

			UInt8* scaled = m_TexData.data + static_cast<size_t>(image) * m_TexData.imageSize + CalculateMipMapOffset(m_TexData.width, m_TexData.height, m_TexData.format, level);
			const ImageReference scaledView(width, height, GetRowBytesFromWidthAndFormat(width, m_TexData.format), m_TexData.format, scaled);
			// Each level of the scaled copy is resampled from the nearest data level that is at
			// least its size.
			ExtractImageInternal(scaledView, true, image);

			UInt8* unscaled = m_UnscaledTexData.data + static_cast<size_t>(image) * m_UnscaledTexData.imageSize +
				CalculateMipMapOffset(m_UnscaledTexData.width, m_UnscaledTexData.height, m_UnscaledTexData.format, level);
			// Compressed data goes to the unscaled copy by block copy, without decoding.
			if (compressed)
				ExtractCompressedImageInternal(unscaled, width, height, image);
			else
			{
				const ImageReference unscaledView(width, height, GetRowBytesFromWidthAndFormat(width, m_UnscaledTexData.format), m_UnscaledTexData.format, unscaled);
				ExtractImageInternal(unscaledView, false, image);
			}
		}
	}
}

void Texture2D::UploadTexture(int imageIndex, bool reupload)
{
	// Nothing is sent without a device, data, a valid image index or positive sides, so
	// device-less tools keep their pixels only.
	if (!CanUpload() || m_ImageData == nullptr || m_TexData.data == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount || m_Width <= 0 || m_Height <= 0)
		return;
	GfxDevice& device = GetGfxDevice();
	const unsigned name = GetTextureName();
	const int levels = CountMipmaps();
	// The master texture limit goes to the device, which skips that many top levels.
	device.UploadTexture2D(name, GetDimension(), m_TexData.data + static_cast<size_t>(imageIndex) * m_TexData.imageSize, m_TexData.width, m_TexData.height,
		m_TexData.format, levels, reupload, GetMasterTextureLimit());
	m_TextureSettings.Apply(name, GetDimension(), m_MipMap, false);
	// Non-power-of-two textures also upload the unscaled copy under name + 1, with the same
	// sampler settings.
	if (m_IsNonPowerOfTwo)
	{
		device.UploadTexture2D(name + 1, GetDimension(), m_UnscaledTexData.data + static_cast<size_t>(imageIndex) * m_UnscaledTexData.imageSize,
			m_UnscaledTexData.width, m_UnscaledTexData.height, m_UnscaledTexData.format, levels, reupload, GetMasterTextureLimit());
		m_TextureSettings.Apply(name + 1, GetDimension(), m_MipMap, false);
	}
}

void Texture2D::ApplySettings()
{
	// Applies the settings to the second GL name as well whenever an unscaled copy exists.
	m_TextureSettings.Apply(GetTextureName(), GetDimension(), m_MipMap, false);
	if (m_IsNonPowerOfTwo)
		m_TextureSettings.Apply(GetTextureName() + 1, GetDimension(), m_MipMap, false);
	NotifyMipBiasChanged();
}

void Texture2D::Reload()
{
	// Deletes the old GL textures so that the reupload recreates them at the new master texture
	// limit.
	GetGfxDevice().DeleteTexture(GetTextureName());
	if (m_IsNonPowerOfTwo)
		GetGfxDevice().DeleteTexture(GetTextureName() + 1);
	UploadTexture(m_TextureUploadIndex, true);
}

void Texture2D::UpdateImageData()
{
	// Mips are rebuilt from level 0 first, because the copies are resampled from those levels.
	RebuildMipMap();
	UpdateImageDataDontTouchMipmap();
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
	ComputeTextureRepresentations();
	UploadTexture(m_TextureUploadIndex, false);
	SetDirty();
}

void Texture2D::RebuildMipMap()
{
	if (m_ImageData == nullptr || !m_MipMap)
		return;
	if (IsCompressedTextureFormat(m_TextureFormat))
	{
		ErrorString("Rebuilding mipmaps of compressed textures is not supported");
		return;
	}
	if (m_Width <= 0 || m_Height <= 0)
		return;
	// Rebuilds each image's chain in place from its level 0.
	for (int image = 0; image < m_ImageCount; image++)
		CreateMipMap(GetRawImageData(image), m_Width, m_Height, 1, m_TextureFormat);
}

bool Texture2D::GetWriteImageReference(ImageReference* image, int imageIndex, int level)
{
	// Compressed data has no per-pixel layout, so no writable view is given.
	if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || m_Width <= 0 || m_Height <= 0)
		return false;
	if (imageIndex < 0 || imageIndex >= m_ImageCount || level < 0 || level >= CountDataMipmaps())
		return false;
	const int width = std::max(1, m_Width >> level);
	const int height = std::max(1, m_Height >> level);
	*image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat), m_TextureFormat,
		GetRawImageData(imageIndex) + CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level));
	return !image->IsEmpty();
}

ColorRGBAf Texture2D::ReadPixel(const ImageReference& image, int x, int y)
{
	// Steps the format's byte size across the row; callers keep x and y inside the image.
	const UInt8* p = image.GetRowPtr(y) + x * GetBytesFromTextureFormat(image.GetFormat());
	switch (image.GetFormat())
	{
		case kTexFormatARGB32:
			// ARGB32 stores alpha first, as bytes A, R, G, B.
			return ColorRGBAf(ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]), ToFloat(p[0]));
		case kTexFormatRGB24:
			return ColorRGBAf(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), 1.0F);
		case kTexFormatAlpha8:
			return ColorRGBAf(1.0F, 1.0F, 1.0F, ToFloat(p[0]));
		default:
			return kWhite;
	}
}

void Texture2D::WritePixel(const ImageReference& image, int x, int y, const ColorRGBAf& color)
{
	UInt8* p = image.GetRowPtr(y) + x * GetBytesFromTextureFormat(image.GetFormat());
	switch (image.GetFormat())
	{
		case kTexFormatARGB32:
			p[0] = ToByte(color.a);
			p[1] = ToByte(color.r);
			p[2] = ToByte(color.g);
			p[3] = ToByte(color.b);
			break;
		case kTexFormatRGB24:
			p[0] = ToByte(color.r);
			p[1] = ToByte(color.g);
			p[2] = ToByte(color.b);
			break;
		case kTexFormatAlpha8:
			p[0] = ToByte(color.a);
			break;
		default:
			break;
	}
}

// Any mode other than repeat clamps. With size 4, x = 5 gives 3 when clamped and 1 when repeated;
// x = -1 gives 0 when clamped and 3 when repeated.
int Texture2D::WrapCoordinate(int value, int size) const
{
	if (m_TextureSettings.m_WrapMode == kTexWrapRepeat)
		return RepeatInt(value, size);
	return std::clamp(value, 0, size - 1);
}

bool Texture2D::GetPixelImage(const char* caller, int imageIndex, ImageReference* image)
{
	if (imageIndex < 0 || imageIndex >= m_ImageCount)
	{
		ErrorString(Format("%s called on an undefined image (valid values are 0 - %d", caller, m_ImageCount - 1));
		return false;
	}
	if (IsCompressedTextureFormat(m_TextureFormat))
	{
		ErrorString(kUnsupportedFormatMessage);
		return false;
	}
	if (!GetWriteImageReference(image, imageIndex, 0))
	{
		ErrorString("Unable to retrieve image reference");
		return false;
	}
	return true;
}

ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y)
{
	ImageReference image;
	if (!GetPixelImage("GetPixel", imageIndex, &image))
		return kWhite;
	if (!IsPixelAccessFormat(m_TextureFormat))
	{
		ErrorString(kUnsupportedFormatMessage);
		return kWhite;
	}
	return ReadPixel(image, WrapCoordinate(x, image.GetWidth()), WrapCoordinate(y, image.GetHeight()));
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v)
{
	ImageReference image;
	if (!GetPixelImage("GetPixel", imageIndex, &image))
		return kWhite;
	// u and v span 0..1 across the image. For example, u = 0.625 on width 4 gives fu = 2.5, so x0
	// = 2 and fx = 0.5.
	const float fu = u * image.GetWidth();
	const float fv = v * image.GetHeight();
	const float x0f = std::floor(fu);
	const float y0f = std::floor(fv);
	const int x0 = FloorToTexel(x0f);
	const int y0 = FloorToTexel(y0f);
	const float fx = fu - x0f;
	const float fy = fv - y0f;

	ColorRGBAf texels[4];
	for (int i = 0; i < 4; i++)
	{
		if (!IsPixelAccessFormat(m_TextureFormat))
		{
			ErrorString(kUnsupportedFormatMessage);
			texels[i] = kWhite;
			continue;
		}
		// i & 1 selects the right neighbour and i >> 1 the next row, giving (x0, y0), (x0 + 1,
		// y0), (x0, y0 + 1) and (x0 + 1, y0 + 1); neighbours past an edge wrap or clamp.
		texels[i] = ReadPixel(image, WrapCoordinate(x0 + (i & 1), image.GetWidth()), WrapCoordinate(y0 + (i >> 1), image.GetHeight()));
	}
	if (!IsPixelAccessFormat(m_TextureFormat))
		return kWhite;
	// Blends each row by fx, then the two rows by fy.
	return Lerp(Lerp(texels[0], texels[1], fx), Lerp(texels[2], texels[3], fx), fy);
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
	ImageReference image;
	if (!GetPixelImage("GetPixel", imageIndex, &image))
		return;
	if (!IsPixelAccessFormat(m_TextureFormat))
	{
		ErrorString(kUnsupportedFormatMessage);
		return;
	}
	WritePixel(image, WrapCoordinate(x, image.GetWidth()), WrapCoordinate(y, image.GetHeight()), color);
}

bool Texture2D::GetPixelsImage(int x, int y, int width, int height, int level, ImageReference* image)
{
	// The data holds no level beyond its own chain, although the chain of
	// the GL size of a non-power-of-two texture may be one longer.
	if (level < 0 || level >= CountMipmaps() || level >= CountDataMipmaps())
	{
		ErrorString("Invalid mip level");
		return false;
	}
	if (!GetWriteImageReference(image, 0, level))
	{
		ErrorString(IsCompressedTextureFormat(m_TextureFormat) ? kUnsupportedFormatMessage : "Unable to retrieve image reference");
		return false;
	}
	if (!IsPixelRectInside(x, y, width, height, level))
	{
		ErrorString("Texture rectangle is out of bounds");
		return false;
	}
	if (!IsPixelAccessFormat(m_TextureFormat))
	{
		ErrorString(kUnsupportedFormatMessage);
		return false;
	}
	return true;
}

bool Texture2D::IsPixelRectInside(int x, int y, int width, int height, int level) const
{
	if (width < 0 || height < 0)
		return false;
	// An empty rectangle counts as inside at any x and y.
	if (width == 0 || height == 0)
		return true;
	if (level < 0 || level >= CountMipmaps() || level >= CountDataMipmaps() || m_Width <= 0 || m_Height <= 0)
		return false;
	const int levelWidth = std::max(1, m_Width >> level);
	const int levelHeight = std::max(1, m_Height >> level);
	// Summed in 64 bits, so x + width cannot overflow; for example, width 100 at x = 200 on a
	// 256-wide level fails because 300 > 256.
	return x >= 0 && y >= 0 && static_cast<SInt64>(x) + width <= levelWidth && static_cast<SInt64>(y) + height <= levelHeight;
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int level, ColorRGBAf* colors)
{
	// An empty rectangle succeeds before any other check and leaves colors untouched.
	if (width == 0 || height == 0)
		return true;
	if (width < 0 || height < 0)
	{
		ErrorString("Width and height must be positive");
		return false;
	}
	ImageReference image;
	if (!GetPixelsImage(x, y, width, height, level, &image))
		return false;
	for (int row = 0; row < height; row++)
	{
		for (int column = 0; column < width; column++)
			*colors++ = ReadPixel(image, x + column, y + row);
	}
	return true;
}

bool Texture2D::SetPixels(int x, int y, int width, int height, int arrayLength, const ColorRGBAf* colors, int level)
{
	if (width == 0 || height == 0)
		return true;
	if (width < 0 || height < 0)
	{
		ErrorString("Width and height must be positive");
		return false;
	}
	// The product is taken in 64 bits, so a large width * height cannot wrap below arrayLength.
	if (arrayLength < static_cast<SInt64>(width) * height)
	{
		ErrorString("Array size must be at least width*height");
		return false;
	}
	ImageReference image;
	if (!GetPixelsImage(x, y, width, height, level, &image))
		return false;
	for (int row = 0; row < height; row++)
	{
		for (int column = 0; column < width; column++)
			WritePixel(image, x + column, y + row, *colors++);
	}
	return true;
}

bool Texture2D::ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flip, bool rebuildMipMaps)
{
	if (imageIndex < 0 || imageIndex >= m_ImageCount)
	{
		ErrorString(Format("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex, m_ImageCount - 1));
		return false;
	}
	if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
	{
		ErrorString(kUnsupportedFormatMessage2);
		return false;
	}
	ImageReference image;
	if (!GetWriteImageReference(&image, imageIndex, 0))
	{
		ErrorString("Unable to retrieve image reference");
		return false;
	}
	// A negative source origin shrinks the rectangle by the part left of 0; for example, x = -10
	// with width 100 gives x = 0 and width 90.
	if (x < 0)
	{
		width += x;
		x = 0;
	}
	if (y < 0)
	{
		height += y;
		y = 0;
	}
	// The room right of and above the destination, in 64 bits: a script's
	// destination may lie anywhere in the int range.
	const SInt64 roomX = static_cast<SInt64>(m_Width) - destX;
	const SInt64 roomY = static_cast<SInt64>(m_Height) - destY;
	// Width and height are cut to the room left in the texture; for example, destX = 200 on width
	// 256 allows at most 56 columns.
	if (width > roomX)
		width = static_cast<int>(roomX);
	if (height > roomY)
		height = static_cast<int>(roomY);
	// The device may have no pixels to give: then the image is left as it
	// was, neither flipped nor rebuilt.
	if (!GetGfxDevice().ReadbackImage(image, x, y, width, height, destX, destY))
		return false;
	if (flip)
		image.FlipImageY();
	// Mips are rebuilt only when asked and only if the texture has them.
	if (rebuildMipMaps && m_MipMap)
		RebuildMipMap();
	return true;
}

bool Texture2D::EncodeToPNG(std::vector<UInt8>& bytes)
{
	// Cleared first, so every failure leaves bytes empty.
	bytes.clear();
	if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
	{
		ErrorString(kUnsupportedFormatMessage2);
		return false;
	}
	ImageReference image;
	if (!GetWriteImageReference(&image, 0, 0))
	{
		ErrorString("Unable to retrieve image reference");
		return false;
	}
	if (!ConvertImageToPNGBuffer(image, bytes))
	{
		ErrorString("Failed to encode to PNG");
		return false;
	}
	return true;
}

bool Texture2D::Resize(int width, int height, TextureFormat format, bool hasMipMap)
{
	if (IsCompressedTextureFormat(format))
	{
		ErrorStringObject("Can't resize to a compressed texture format", this);
		return false;
	}
	// Always exactly one image; hasMipMap becomes bit 0 of the flags.
	return InitTexture(width, height, format, hasMipMap ? 1 : 0, 1);
}

void Texture2D::MakeEmpty()
{
	DestroyTexture();
	m_Width = 0;
	m_Height = 0;
	m_TextureFormat = kTexFormatARGB32;
	m_CompleteImageSize = 0;
	m_ImageCount = 0;
	m_MipMap = false;
	m_IsNonPowerOfTwo = false;
	m_TextureDimension = kTexDim2D;
	// After the reset, no sides are non-power-of-two, so both copies alias the null data with size
	// 0.
	InitTextureRepresentations();
}

bool Texture2D::ValidateLoadedData(int dataSize) const
{
	// Ranges are checked first, so the size computation below only sees valid sides and format.
	bool valid = IsValidTextureFormat(m_TextureFormat) && m_Width >= 0 && m_Width <= kMaxTextureSide && m_Height >= 0 && m_Height <= kMaxTextureSide &&
		m_ImageCount >= 0 && m_CompleteImageSize >= 0 && m_TextureDimension >= kTexDimNone && m_TextureDimension <= kTexDimAny;
	if (valid)
		valid = m_CompleteImageSize == ImageSizeWithMipChain(m_Width, m_Height, m_TextureFormat) &&
			static_cast<SInt64>(dataSize) == static_cast<SInt64>(m_ImageCount) * m_CompleteImageSize;
	if (valid && IsCompressedPVRTCTextureFormat(m_TextureFormat) && m_Width > 0 && m_Height > 0)
		valid = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
	if (!valid)
	{
		ErrorStringObject(Format("Texture '%s' has invalid data (%d x %d, format %u, dimension %d, %d images of %d bytes, %d bytes stored) and is left empty",
			GetName().c_str(), m_Width, m_Height, m_TextureFormat, m_TextureDimension, m_ImageCount, m_CompleteImageSize, dataSize), this);
	}
	return valid;
}

void Texture2D::SwapPixelBytes()
{
	// Reverses the byte order within each 4-byte float of ARGBFloat and each 2-byte pixel of the
	// 16-bit formats; trailing bytes short of a full group, and all other formats, are left as
	// they are.
	const size_t size = GetRawImageDataSize();
	switch (m_TextureFormat)
	{
		case kTexFormatARGBFloat:
			for (size_t i = 0; i + 4 <= size; i += 4)
			{
				std::swap(m_ImageData[i], m_ImageData[i + 3]);
				std::swap(m_ImageData[i + 1], m_ImageData[i + 2]);
			}
			break;
		case kTexFormatARGB4444:
		case kTexFormatRGB565:
			for (size_t i = 0; i + 2 <= size; i += 2)
				std::swap(m_ImageData[i], m_ImageData[i + 1]);
			break;
		default:
			break;
	}
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)
