#include "Runtime/Graphics/ImageConversion.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jerror.h>
#include <png.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/JpegMemorySource.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/OutputFile.h"

// Both libraries report fatal errors by a long jump back into the decoder or
// encoder. Each function below that calls setjmp keeps everything with a
// destructor, and everything it changes after setjmp and needs after the
// jump, in a state record that lives in its caller's frame.

#define W 255, 255, 255
#define R 255, 0, 0
const UInt8 kDummyErrorImage[8 * 8 * 3] = {
	W, W, W, R, R, W, W, W, // row 0 (bottom)
	W, W, W, R, R, W, W, W,
	W, W, W, W, W, W, W, W,
	W, W, W, R, R, W, W, W,
	W, W, W, W, R, R, W, W,
	W, R, R, W, W, R, R, W,
	W, R, R, W, W, R, R, W,
	W, W, R, R, R, R, W, W, // row 7 (top)
};
#undef W
#undef R

namespace
{
// Sizes the texture to width x height in format, keeping its mip flag, unless
// it has that size and format already; then gives the view of image 0, level
// 0. False (nothing to write into) when the texture refuses the size or its
// view is not exactly the picture's: rows are never written into memory
// sized for another picture.
bool PrepareTexture(Texture2D& texture, int width, int height, TextureFormat format, ImageReference* view)
{
	if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format)
	{
		if (!texture.InitTexture(width, height, format, texture.HasMipMap() ? 1 : 0, 1))
			return false;
	}
	return texture.GetWriteImageReference(view, 0, 0) && view->GetWidth() == width && view->GetHeight() == height && view->GetFormat() == format;
}

// ---- JPEG ----

struct JpegErrorManager
{
	jpeg_error_mgr pub;
	std::jmp_buf jump;
	bool fatal; // the message being output ends the decoding
};

// The library's message, formatted by the library, into the engine's log.
void OutputJpegMessage(j_common_ptr info)
{
	char text[JMSG_LENGTH_MAX];
	(*info->err->format_message)(info, text);
	if (reinterpret_cast<JpegErrorManager*>(info->err)->fatal)
		ErrorString(text);
	else
		WarningString(text);
}

// The library's exit on a fatal error: the message is output, then the
// decoder is left for the loader, which destroys it.
[[noreturn]] void vorlan_jpeg_error_exit(j_common_ptr info)
{
	JpegErrorManager* errors = reinterpret_cast<JpegErrorManager*>(info->err);
	errors->fatal = true;
	(*info->err->output_message)(info);
	std::longjmp(errors->jump, 1);
}

struct JpegDecodeState
{
	jpeg_decompress_struct decompressor;
	JpegErrorManager errors;
};

// The order in which a scanline of this library delivers red and blue: a
// libjpeg configured with RGB_RED and RGB_BLUE swapped delivers blue first;
// libjpeg-turbo's JCS_RGB always delivers red first.
#if defined(RGB_RED) && defined(RGB_BLUE)
constexpr bool kJpegDeliversBlueFirst = RGB_RED == 2 && RGB_BLUE == 0;
#else
constexpr bool kJpegDeliversBlueFirst = false;
#endif

bool DecodeJpeg(JpegDecodeState& state, Texture2D& texture, const UInt8* bytes, size_t length)
{
	std::memset(&state.decompressor, 0, sizeof(state.decompressor));
	state.decompressor.err = jpeg_std_error(&state.errors.pub);
	state.errors.pub.error_exit = vorlan_jpeg_error_exit;
	state.errors.pub.output_message = OutputJpegMessage;
	state.errors.fatal = false;
	if (setjmp(state.errors.jump) != 0)
	{
		jpeg_destroy_decompress(&state.decompressor);
		return false;
	}

	jpeg_create_decompress(&state.decompressor);
	jpeg_memory_src(&state.decompressor, bytes, length);
	jpeg_read_header(&state.decompressor, TRUE);
	// The output size and components are known before decompression starts:
	// a picture the texture refuses is refused before the library sets up
	// its buffers for it (a progressive picture's take several bytes per
	// pixel).
	jpeg_calc_output_dimensions(&state.decompressor);
	const int components = state.decompressor.output_components;
	if (components != 3 && components != 1)
	{
		jpeg_destroy_decompress(&state.decompressor);
		return false;
	}
	const int width = static_cast<int>(state.decompressor.output_width);
	const int height = static_cast<int>(state.decompressor.output_height);
	ImageReference view;
	if (!PrepareTexture(texture, width, height, kTexFormatRGB24, &view))
	{
		jpeg_destroy_decompress(&state.decompressor);
		return false;
	}

	jpeg_start_decompress(&state.decompressor);
	if (static_cast<int>(state.decompressor.output_width) != width || static_cast<int>(state.decompressor.output_height) != height ||
		state.decompressor.output_components != components)
	{
		jpeg_destroy_decompress(&state.decompressor);
		return false;
	}
	JSAMPARRAY scanline = (*state.decompressor.mem->alloc_sarray)(
		reinterpret_cast<j_common_ptr>(&state.decompressor), JPOOL_IMAGE, state.decompressor.output_width * components, 1);

	while (state.decompressor.output_scanline < state.decompressor.output_height)
	{
		UInt8* row = view.GetRowPtr(height - 1 - static_cast<int>(state.decompressor.output_scanline));
		if (jpeg_read_scanlines(&state.decompressor, scanline, 1) != 1)
		{
			jpeg_destroy_decompress(&state.decompressor);
			return false;
		}
		const JSAMPLE* in = scanline[0];
		for (int x = 0; x < width; x++, row += 3)
		{
			if (components == 1)
				row[0] = row[1] = row[2] = in[x];
			else if (kJpegDeliversBlueFirst)
			{
				row[0] = in[x * 3 + 2];
				row[1] = in[x * 3 + 1];
				row[2] = in[x * 3 + 0];
			}
			else
				std::memcpy(row, in + x * 3, 3);
		}
	}
	jpeg_finish_decompress(&state.decompressor);
	jpeg_destroy_decompress(&state.decompressor);
	return true;
}

// ---- PNG ----

// The library's fatal message into the engine's log, then the jump back.
[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
	ErrorString(std::string("libpng error: ") + message);
	png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

struct PngSource
{
	const UInt8* bytes;
	size_t remaining;
};

// Reads from the bytes in memory. A file that ends early is a read error:
// the library's buffer is never left partly unwritten.
void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
	PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
	if (count > source->remaining)
		png_error(png, "Read Error");
	std::memcpy(out, source->bytes, count);
	source->bytes += count;
	source->remaining -= count;
}

struct PngDecodeState
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	PngSource source = {nullptr, 0};
	std::vector<png_bytep> rows;
};

bool DecodePng(PngDecodeState& state, Texture2D& texture)
{
	state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
	if (state.png == nullptr)
		return false;
	state.info = png_create_info_struct(state.png);
	if (state.info == nullptr)
	{
		png_destroy_read_struct(&state.png, nullptr, nullptr);
		return false;
	}
	if (setjmp(png_jmpbuf(state.png)) != 0)
	{
		png_destroy_read_struct(&state.png, &state.info, nullptr);
		return false;
	}

	png_set_read_fn(state.png, &state.source, ReadPngBytes);
	png_read_info(state.png, state.info);
	png_uint_32 width = 0;
	png_uint_32 height = 0;
	int bitDepth = 0;
	int colorType = 0;
	png_get_IHDR(state.png, state.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

	// Every picture becomes 8-bit alpha, red, green, blue.
	png_set_strip_16(state.png);
	png_set_packing(state.png);
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(state.png);
	if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
		png_set_expand_gray_1_2_4_to_8(state.png);
	const bool hasTransparencyChunk = png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0;
	if (hasTransparencyChunk)
		png_set_tRNS_to_alpha(state.png);
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(state.png);
	png_set_swap_alpha(state.png);
	if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparencyChunk)
		png_set_filler(state.png, 0xFF, PNG_FILLER_BEFORE);
	double fileGamma = 0.0;
	if (png_get_gAMA(state.png, state.info, &fileGamma) != 0)
		png_set_gamma(state.png, 2.0, fileGamma);
	png_set_interlace_handling(state.png);
	png_read_update_info(state.png, state.info);

	// The library refuses sides above its user limit (a million pixels), so
	// both fit an int; the texture refuses sides above its own limit.
	ImageReference view;
	if (png_get_rowbytes(state.png, state.info) != static_cast<size_t>(width) * 4 || width > INT_MAX / 4 || height > INT_MAX / 4 ||
		!PrepareTexture(texture, static_cast<int>(width), static_cast<int>(height), kTexFormatARGB32, &view))
	{
		png_destroy_read_struct(&state.png, &state.info, nullptr);
		return false;
	}

	state.rows.resize(height);
	for (png_uint_32 i = 0; i < height; i++)
		state.rows[i] = view.GetRowPtr(static_cast<int>(height - 1 - i));
	png_read_image(state.png, state.rows.data());
	png_read_end(state.png, nullptr);
	png_destroy_read_struct(&state.png, &state.info, nullptr);
	return true;
}

struct PngEncodeState
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	std::optional<Image> converted;
};

void WritePngBytes(png_structp png, png_bytep data, png_size_t count)
{
	std::vector<UInt8>* bytes = static_cast<std::vector<UInt8>*>(png_get_io_ptr(png));
	bytes->insert(bytes->end(), data, data + count);
}

void FlushPngBytes(png_structp)
{
}

bool EncodePng(PngEncodeState& state, std::vector<UInt8>& bytes)
{
	const Image& image = *state.converted;
	state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
	if (state.png == nullptr)
		return false;
	state.info = png_create_info_struct(state.png);
	if (state.info == nullptr)
	{
		png_destroy_write_struct(&state.png, nullptr);
		return false;
	}
	if (setjmp(png_jmpbuf(state.png)) != 0)
	{
		png_destroy_write_struct(&state.png, &state.info);
		return false;
	}

	png_set_write_fn(state.png, &bytes, WritePngBytes, FlushPngBytes);
	png_set_compression_level(state.png, 1);
	const int colorType = image.GetFormat() == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
	png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8, colorType,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(state.png, state.info);
	for (int y = image.GetHeight() - 1; y >= 0; y--)
		png_write_row(state.png, image.GetRowPtr(y));
	png_write_end(state.png, state.info);
	png_destroy_write_struct(&state.png, &state.info);
	return true;
}
}

bool LoadJpegIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length)
{
	JpegDecodeState state;
	return DecodeJpeg(state, texture, bytes, length);
}

bool LoadPngIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length)
{
	if (bytes == nullptr || length < 8 || png_sig_cmp(bytes, 0, 8) != 0)
		return false;
	PngDecodeState state;
	state.source = {bytes, length};
	return DecodePng(state, texture);
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length)
{
	if (!LoadJpegIntoTexture(texture, bytes, length) && !LoadPngIntoTexture(texture, bytes, length))
	{
		ImageReference view;
		if (PrepareTexture(texture, 8, 8, kTexFormatRGB24, &view))
		{
			for (int y = 0; y < 8; y++)
				std::memcpy(view.GetRowPtr(y), kDummyErrorImage + y * 8 * 3, 8 * 3);
		}
	}
	texture.UpdateImageData();
	return true;
}

bool ConvertImageToPNGBuffer(const ImageReference& image, std::vector<UInt8>& bytes)
{
	bytes.clear();
	// A float image cannot be converted: its pixels would stay unwritten.
	if (image.IsEmpty() || image.GetFormat() == kTexFormatARGBFloat)
		return false;
	bytes.reserve(4096);

	PngEncodeState state;
	const bool threeChannels = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
	state.converted.emplace(image.GetWidth(), image.GetHeight(), threeChannels ? kTexFormatRGB24 : kTexFormatRGBA32);
	if (state.converted->IsEmpty())
		return false;
	state.converted->BlitImage(image, ImageReference::kBlitCopy);
	if (!EncodePng(state, bytes))
		bytes.clear();
	return !bytes.empty();
}

bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path, std::string* error)
{
	std::vector<UInt8> bytes;
	if (!ConvertImageToPNGBuffer(image, bytes))
	{
		if (error != nullptr)
			*error = "the picture could not be encoded";
		return false;
	}
	return WriteFileAtomically(PathToAbsolutePath(path), bytes.data(), bytes.size(), OutputFile::kKeepInCache, 0666, error);
}
