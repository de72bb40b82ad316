#pragma once
// The image texture: one or more images of one size and format, each with an
// optional full mip chain, kept in memory beside the GL texture made from
// them. It is also the base of Cubemap, Texture3D and TextureRect, which
// reuse its storage and stored form.
//
// Image layout: image i starts at i x m_CompleteImageSize; inside an image
// mip level L starts at CalculateMipMapOffset(width, height, format, L) and
// measures max(1, width >> L) x max(1, height >> L); rows bottom first,
// without padding. The buffer ends with a margin of one pixel (none for
// compressed formats).
//
// GL textures always have power-of-two sides. A texture whose width or
// height is not a power of two keeps two copies at the next power-of-two
// size: a scaled copy (the image stretched; compressed images decoded to
// RGBA32) uploaded under the texture's name, and an unscaled copy (the image
// in the corner, its border pixels repeated outward; compressed blocks
// copied, the rest zero) uploaded under the name + 1. For a power-of-two
// texture both copies are the data itself. An empty texture (a side 0) has
// no copies of its own and uploads nothing.
//
// Pixel access works on the image data; nothing reaches GL until
// UpdateImageData. Main thread only.
#include <cstdlib>
#include <vector>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"

// The errors of pixel access on a format it cannot read or write.
extern const char* const kUnsupportedFormatMessage;
extern const char* const kUnsupportedFormatMessage2;

// x modulo n in 0 .. n - 1, for negative x as well.
int RepeatInt(int x, int n);

// The data mip level to scale from to fill a destination: the difference of
// the power-of-two exponents of the sides, the larger one, at least 0.
int SourceMipLevelForBlit(int sourceWidth, int sourceHeight, int destWidth, int destHeight);

class Texture2D : public Texture
{
	REGISTER_DERIVED_CLASS(Texture2D, Texture)
	DECLARE_OBJECT_SERIALIZE(Texture2D)

	// Sides beyond this are refused by InitTexture and on load.
	static const int kMaxTextureSide = 10000;

	// Empty: no data, size 0, ARGB32, no images.
	explicit Texture2D(ObjectCreationMode mode);
	// Releases the data, the copies and their GL textures.
	~Texture2D() override;

	void Reset() override;
	// Uploads image 0.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	TextureDimension GetDimension() const override { return static_cast<TextureDimension>(m_TextureDimension); }
	// Image imageIndex scaled to the view (compressed images decoded first);
	// false when there is no such image or the view is empty.
	bool ExtractImage(ImageReference* image, int imageIndex = 0) const override;
	int GetDataWidth() const override { return m_Width; }
	int GetDataHeight() const override { return m_Height; }
	unsigned GetUnscaledGLTextureName() const override { return m_IsNonPowerOfTwo ? GetTextureName() + 1 : GetTextureName(); }
	int GetGLWidth() const override { return m_TexData.width; }
	int GetGLHeight() const override { return m_TexData.height; }
	// The sampler settings for the name and, for a non-power-of-two texture,
	// the name + 1; then the mip bias to the environments.
	void ApplySettings() override;
	bool HasMipMap() const override { return m_MipMap; }
	// Deletes the GL textures and uploads image 0 again.
	void Reload() override;

	// Sends image imageIndex of the scaled copy to the device under the name
	// (with the master texture limit) and applies the settings; a
	// non-power-of-two texture then does the same for the unscaled copy
	// under the name + 1. Nothing for an empty texture or a missing image.
	virtual void UploadTexture(int imageIndex, bool reupload);
	TextureFormat GetTextureFormat() const { return m_TextureFormat; }
	// Sizes the texture: imageCount images of width x height in format, with
	// a full mip chain when bit 0 of flags is set; the pixels are not
	// cleared and nothing is uploaded. Refuses (false, logged, texture
	// unchanged) a side below 0 or above 10000 ("Texture has out of range
	// widht / height"), an invalid format ("TextureFormat is invalid!") and a
	// PVRTC format with a side that is not a power of two.
	virtual bool InitTexture(int width, int height, TextureFormat format, int flags = 0, int imageCount = 1);
	// After pixels were written: rebuilds the mip chain, the copies, uploads
	// and marks the texture changed.
	virtual void UpdateImageData();
	// The same without rebuilding the mip chain.
	virtual void UpdateImageDataDontTouchMipmap();

	// Releases the GL texture and the data, then the copies.
	void DestroyTexture();
	// Frees the copies of a non-power-of-two texture (deleting the GL texture
	// under the name + 1); a power-of-two texture's copies are only cleared.
	void DestroyTextureRepresentations();
	// Sizes the copies and the texel size (a stored dimension 1 becomes 2).
	void InitTextureRepresentations();
	// Fills the copies of a non-power-of-two texture from the data.
	void ComputeTextureRepresentations();

	int GetImageCount() const { return m_ImageCount; }
	int GetCompleteImageSize() const { return m_CompleteImageSize; }
	bool IsNonPowerOfTwo() const { return m_IsNonPowerOfTwo; }
	UInt8* GetRawImageData(int imageIndex = 0) { return m_ImageData != nullptr ? m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize : nullptr; }
	const UInt8* GetRawImageData(int imageIndex = 0) const { return const_cast<Texture2D*>(this)->GetRawImageData(imageIndex); }
	// The bytes of the image data (image count x complete image size).
	size_t GetRawImageDataSize() const { return static_cast<size_t>(m_ImageCount) * static_cast<size_t>(m_CompleteImageSize); }
	// The copies: data, size and format of the scaled (GL) and unscaled ones.
	const UInt8* GetScaledImageData() const { return m_TexData.data; }
	TextureFormat GetScaledFormat() const { return m_TexData.format; }
	const UInt8* GetUnscaledImageData() const { return m_UnscaledTexData.data; }
	TextureFormat GetUnscaledFormat() const { return m_UnscaledTexData.format; }
	int GetUnscaledImageSize() const { return m_UnscaledTexData.imageSize; }

	// The data's mip levels (1 without a mip chain).
	int CountDataMipmaps() const;
	// The mip levels of the GL size (1 without a mip chain).
	int CountMipmaps() const;

	// A view of level `level` of image `imageIndex`; false without data,
	// for a compressed format, or for an image or level the data lacks.
	bool GetWriteImageReference(ImageReference* image, int imageIndex, int level);

	// One pixel of an image, level 0. Coordinates outside wrap (wrap mode 0)
	// or clamp (otherwise). Failures log and return white.
	ColorRGBAf GetPixel(int imageIndex, int x, int y);
	// Filtered between the four texels around (u, v) x size.
	ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v);
	void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
	// A rectangle of image 0, level `level`, row by row from the bottom into
	// colors (width x height values). True for an empty rectangle.
	bool GetPixels(int x, int y, int width, int height, int level, ColorRGBAf* colors);
	// Whether a width x height rectangle at (x, y) of image 0 lies inside an
	// existing level `level` of the data, answered without a message: the
	// test by which GetPixels and SetPixels report a rectangle out of bounds
	// before they touch a pixel. An empty rectangle is inside wherever it
	// is; a negative side never is.
	bool IsPixelRectInside(int x, int y, int width, int height, int level) const;
	// The same from colors (at least width x height of arrayLength values).
	bool SetPixels(int x, int y, int width, int height, int arrayLength, const ColorRGBAf* colors, int level);

	// Rebuilds levels 1 and up of every image from level 0.
	void RebuildMipMap();
	// Copies a rectangle of the current render target into image
	// imageIndex at (destX, destY); flips and rebuilds the mip chain only
	// when the device returned the pixels. False when nothing was read.
	bool ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flip, bool rebuildMipMaps);
	// Level 0 of image 0 as PNG bytes (replacing bytes): ARGB32 as RGBA,
	// RGB24 as RGB. Other formats, a texture without data and a failed
	// encoding are logged and give false.
	bool EncodeToPNG(std::vector<UInt8>& bytes);
	// InitTexture with the new size and format (one image); the pixels are
	// dropped. A compressed format is refused.
	bool Resize(int width, int height, TextureFormat format, bool hasMipMap);
	bool Resize(int width, int height) { return Resize(width, height, m_TextureFormat, m_MipMap); }

protected:
	// A power-of-two copy of the images.
	struct TextureRepresentation
	{
		UInt8* data = nullptr;
		int width = 0;
		int height = 0;
		TextureFormat format = kTexFormatARGB32;
		int imageSize = 0;  // bytes of one image with its mip chain
		bool owned = false; // false: data is the texture's own
	};

	// Fills the view from image i: the data level nearest in size, scaled
	// (bilinear) or copied and padded; compressed levels decoded first.
	bool ExtractImageInternal(const ImageReference& destination, bool scale, int imageIndex) const;
	// Copies the compressed blocks of image i's level nearest in size into
	// the corner of a dstWidth x dstHeight destination, zeroing the rest.
	void ExtractCompressedImageInternal(UInt8* destination, int destWidth, int destHeight, int imageIndex) const;

	// The level of the data that fills a destWidth x destHeight level.
	int SourceLevelFor(int destWidth, int destHeight) const;
	// The bytes of one image with its mip chain at that size.
	int ImageSizeWithMipChain(int width, int height, TextureFormat format) const;
	// Empties the texture after refusing stored data.
	void MakeEmpty();
	// Checks stored fields and the stored data length; logs and returns
	// false when they do not describe a loadable texture.
	bool ValidateLoadedData(int dataSize) const;
	// After reading: reverses the byte order of 16-bit and float pixels.
	void SwapPixelBytes();

	UInt8* m_ImageData = nullptr;
	int m_Width = 0;
	int m_Height = 0;
	TextureFormat m_TextureFormat = kTexFormatARGB32;
	int m_CompleteImageSize = 0;
	TextureRepresentation m_TexData;
	TextureRepresentation m_UnscaledTexData;
	int m_ImageCount = 0;
	int m_TextureDimension = kTexDimNone;
	int m_TextureUploadIndex = 0; // the image AwakeFromLoad, Reload and the updates upload; always 0
	bool m_MipMap = false;
	bool m_IsNonPowerOfTwo = false;

private:
	// Reads or writes one pixel of a view of a supported format.
	static ColorRGBAf ReadPixel(const ImageReference& image, int x, int y);
	static void WritePixel(const ImageReference& image, int x, int y, const ColorRGBAf& color);
	// The checks shared by GetPixel, GetPixelBilinear and SetPixel: the image
	// index, then a view of level 0 in a supported format. False (logged)
	// when a check fails.
	bool GetPixelImage(const char* caller, int imageIndex, ImageReference* image);
	// Wraps or clamps a coordinate by the wrap mode.
	int WrapCoordinate(int value, int size) const;
	// The checks shared by GetPixels and SetPixels after the size checks.
	bool GetPixelsImage(int x, int y, int width, int height, int level, ImageReference* image);
};

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Width, "m_Width", 16);
	transfer.Transfer(m_Height, "m_Height", 16);
	transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
	int format = static_cast<int>(m_TextureFormat);
	transfer.Transfer(format, "m_TextureFormat", 1);
	m_TextureFormat = static_cast<TextureFormat>(format);
	transfer.Transfer(m_MipMap, "m_MipMap", 16);
	transfer.Align();
	transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
	transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
	transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);

	int dataSize = static_cast<int>(GetRawImageDataSize());
	int dataPosition = 0;
	transfer.TransferTypeless(&dataSize, &dataPosition, "image data", 1);
	if (!transfer.IsReading())
	{
		transfer.TransferTypelessData(dataPosition, 0, dataSize, m_ImageData, 1);
		return;
	}

	DestroyTexture();
	if (!ValidateLoadedData(dataSize))
	{
		MakeEmpty();
		return;
	}
	const int margin = GetBytesFromTextureFormat(m_TextureFormat);
	m_ImageData = static_cast<UInt8*>(std::malloc(static_cast<size_t>(dataSize) + margin));
	transfer.TransferTypelessData(dataPosition, 0, dataSize, m_ImageData, 1);
	if (transfer.ConvertEndianess())
		SwapPixelBytes();
	m_IsNonPowerOfTwo = m_Width > 0 && m_Height > 0 && !(IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height));
	InitTextureRepresentations();
	ComputeTextureRepresentations();
}
