// The picture codecs and the atlas packer, in pixels per second
// (items_per_second) on one core, each codec beside the library called
// directly on the same bytes in the same binary:
// - PNG decoding of a 256 x 256 RGBA picture into a texture (ARGB32, rows
//   turned over), beside libpng's simplified reader into RGBA memory;
// - JPEG decoding of a 256 x 256 picture into a texture (RGB24), beside
//   libjpeg reading the scanlines into memory;
// - PNG encoding of a 320 x 480 RGB565 screen (widened to RGB while written),
//   beside libpng writing the same screen, widened beforehand, from RGB
//   memory at the same compression level;
// - packing sixteen 64 x 64 ARGB32 textures into a 256 x 256 atlas, beside
//   memcpy of the atlas's bytes.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TexturePacker.h"

namespace
{
// Side of each decoded picture, so every decode counts 256 * 256 = 65,536 pixels as its items.
const int kSide = 256;

// A picture that compresses like a photograph more than like a flat fill:
// smooth gradients with a little noise.
std::vector<UInt8> Picture(int width, int height, int channels)
{
	// A fixed seed, so every run and every benchmark builds the same bytes from Picture.
	std::mt19937 random(27);
	std::vector<UInt8> pixels(static_cast<size_t>(width) * height * channels);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			for (int c = 0; c < channels; c++)
				pixels[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<UInt8>((x * (c + 1) + y * (3 - c)) / 2 + random() % 8);
		}
	}
	return pixels;
}

// The object model is prepared before each texture is produced; the caller owns the texture and
// frees it with DestroyObject.
Texture2D* MakeTexture()
{
	InitializeObjectModelForTests();
	return static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
}

std::vector<UInt8> PngOfPicture()
{
	// Encoded by the engine's own PNG writer, so the engine decoder and libpng decode the very
	// same file.
	std::vector<UInt8> pixels = Picture(kSide, kSide, 4);
	std::vector<UInt8> bytes;
	ConvertImageToPNGBuffer(ImageReference(kSide, kSide, kSide * 4, kTexFormatRGBA32, pixels.data()), bytes);
	return bytes;
}

std::vector<UInt8> JpegOfPicture()
{
	const std::vector<UInt8> pixels = Picture(kSide, kSide, 3);
	jpeg_compress_struct compressor;
	jpeg_error_mgr errors;
	compressor.err = jpeg_std_error(&errors);
	jpeg_create_compress(&compressor);
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	// libjpeg allocates and grows the output buffer itself, so it is copied into a vector before
	// the compressor is destroyed and only then freed.
	jpeg_mem_dest(&compressor, &buffer, &size);
	compressor.image_width = kSide;
	compressor.image_height = kSide;
	compressor.input_components = 3;
	compressor.in_color_space = JCS_RGB;
	// Defaults are chosen after in_color_space is set, because libjpeg picks its defaults from
	// that colour space.
	jpeg_set_defaults(&compressor);
	jpeg_set_quality(&compressor, 85, TRUE);
	jpeg_start_compress(&compressor, TRUE);
	while (compressor.next_scanline < compressor.image_height)
	{
		// Row start is next_scanline * 256 * 3 bytes; one scanline per call until all 256 are
		// written.
		JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(compressor.next_scanline) * kSide * 3);
		jpeg_write_scanlines(&compressor, &row, 1);
	}
	jpeg_finish_compress(&compressor);
	std::vector<UInt8> bytes(buffer, buffer + size);
	jpeg_destroy_compress(&compressor);
	free(buffer);
	return bytes;
}

void BM_DecodePngIntoTexture(benchmark::State& state)
{
	const std::vector<UInt8> bytes = PngOfPicture();
	Texture2D* texture = MakeTexture();
	for (auto _ : state)
	{
		if (!LoadPngIntoTexture(*texture, bytes.data(), bytes.size()))
			state.SkipWithError("not decoded");
		// Keeps the decoded pixels observable so the decode is not optimised away.
		benchmark::DoNotOptimize(texture->GetRawImageData(0));
	}
	DestroyObject(texture);
	state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodePngIntoTexture);

void BM_DecodePngWithLibpng(benchmark::State& state)
{
	const std::vector<UInt8> bytes = PngOfPicture();
	std::vector<UInt8> pixels(static_cast<size_t>(kSide) * kSide * 4);
	for (auto _ : state)
	{
		png_image image;
		// png_image must be zeroed with its version set before each read; it is rebuilt every
		// iteration and released by finish_read.
		std::memset(&image, 0, sizeof(image));
		image.version = PNG_IMAGE_VERSION;
		png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
		// The output format is set after the header read and gives 4 bytes a pixel, matching the
		// 256 * 256 * 4 buffer; a row stride of 0 lets libpng derive rows from width and format.
		image.format = PNG_FORMAT_ARGB;
		png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodePngWithLibpng);

void BM_DecodeJpegIntoTexture(benchmark::State& state)
{
	const std::vector<UInt8> bytes = JpegOfPicture();
	Texture2D* texture = MakeTexture();
	for (auto _ : state)
	{
		if (!LoadJpegIntoTexture(*texture, bytes.data(), bytes.size()))
			state.SkipWithError("not decoded");
		benchmark::DoNotOptimize(texture->GetRawImageData(0));
	}
	DestroyObject(texture);
	state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodeJpegIntoTexture);

void BM_DecodeJpegWithLibjpeg(benchmark::State& state)
{
	const std::vector<UInt8> bytes = JpegOfPicture();
	std::vector<UInt8> pixels(static_cast<size_t>(kSide) * kSide * 3);
	for (auto _ : state)
	{
		jpeg_decompress_struct decompressor;
		jpeg_error_mgr errors;
		decompressor.err = jpeg_std_error(&errors);
		// Each iteration creates and destroys a full decompressor, so setup cost is timed along
		// with the scanlines.
		jpeg_create_decompress(&decompressor);
		jpeg_mem_src(&decompressor, bytes.data(), bytes.size());
		jpeg_read_header(&decompressor, TRUE);
		jpeg_start_decompress(&decompressor);
		while (decompressor.output_scanline < decompressor.output_height)
		{
			// Assumes 3 output components of 256 pixels, as the RGB JPEG was written.
			JSAMPROW row = pixels.data() + static_cast<size_t>(decompressor.output_scanline) * kSide * 3;
			jpeg_read_scanlines(&decompressor, &row, 1);
		}
		jpeg_finish_decompress(&decompressor);
		jpeg_destroy_decompress(&decompressor);
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodeJpegWithLibjpeg);

const int kScreenWidth = 320;
const int kScreenHeight = 480;

void BM_EncodeScreenToPng(benchmark::State& state)
{
	// Two bytes a pixel taken as raw RGB565, since the picture generator only fills bytes.
	std::vector<UInt8> screen = Picture(kScreenWidth, kScreenHeight, 2);
	const ImageReference image(kScreenWidth, kScreenHeight, kScreenWidth * 2, kTexFormatRGB565, screen.data());
	std::vector<UInt8> bytes;
	for (auto _ : state)
	{
		// The output vector is reused across iterations; the screen is 320 * 480 = 153,600 pixels
		// per encode.
		ConvertImageToPNGBuffer(image, bytes);
		benchmark::DoNotOptimize(bytes.data());
	}
	state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_EncodeScreenToPng);

void AppendBytes(png_structp png, png_bytep data, png_size_t count)
{
	std::vector<UInt8>* out = static_cast<std::vector<UInt8>*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + count);
}

// Output goes to memory, so there is nothing to flush.
void FlushNothing(png_structp)
{
}

void BM_EncodeRGBWithLibpng(benchmark::State& state)
{
	// The same screen, widened to RGB once beforehand, so that both compress
	// the same pixels.
	std::vector<UInt8> screen = Picture(kScreenWidth, kScreenHeight, 2);
	Image widened(kScreenWidth, kScreenHeight, kTexFormatRGB24);
	widened.BlitImage(ImageReference(kScreenWidth, kScreenHeight, kScreenWidth * 2, kTexFormatRGB565, screen.data()), ImageReference::kBlitCopy);
	// 320 * 480 * 3 = 460,800 bytes of widened RGB, converted outside the loop.
	const std::vector<UInt8> pixels(widened.GetImageData(), widened.GetImageData() + kScreenWidth * kScreenHeight * 3);
	std::vector<UInt8> bytes;
	for (auto _ : state)
	{
		// Cleared so that each iteration's bytes hold exactly one PNG file.
		bytes.clear();
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
		png_set_compression_level(png, 1);
		png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		// Rows go from the last in memory to the first, so the file's top row is the bottom row of
		// the buffer.
		for (int y = kScreenHeight - 1; y >= 0; y--)
			png_write_row(png, pixels.data() + static_cast<size_t>(y) * kScreenWidth * 3);
		png_write_end(png, info);
		png_destroy_write_struct(&png, &info);
		benchmark::DoNotOptimize(bytes.data());
	}
	state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_EncodeRGBWithLibpng);

const int kAtlasInputs = 16;
const int kAtlasSide = 256;

void BM_PackAtlas(benchmark::State& state)
{
	std::vector<Texture2D*> inputs;
	const std::vector<UInt8> pixels = Picture(64, 64, 4);
	// Sixteen 64 * 64 inputs make 65,536 pixels, exactly the 256 * 256 atlas, so with padding 0
	// they fill it without gaps.
	for (int i = 0; i < kAtlasInputs; i++)
	{
		Texture2D* input = MakeTexture();
		input->InitTexture(64, 64, kTexFormatARGB32, 0, 1);
		// 64 * 64 * 4 = 16,384 bytes, the size of one ARGB32 input; every input holds the same
		// pixels.
		std::memcpy(input->GetRawImageData(0), pixels.data(), pixels.size());
		inputs.push_back(input);
	}
	Texture2D* atlas = MakeTexture();
	std::vector<Rectf> rects(kAtlasInputs);
	for (auto _ : state)
	{
		// 1024 is the largest atlas allowed; the check also requires that packing chose a 256-wide
		// atlas, the size the items count.
		if (!PackTextureAtlas(atlas, 1024, kAtlasInputs, inputs.data(), rects.data(), 0) || atlas->GetDataWidth() != kAtlasSide)
			state.SkipWithError("not packed");
		benchmark::DoNotOptimize(atlas->GetRawImageData(0));
	}
	for (Texture2D* input : inputs)
		DestroyObject(input);
	DestroyObject(atlas);
	state.SetItemsProcessed(state.iterations() * kAtlasSide * kAtlasSide);
}
BENCHMARK(BM_PackAtlas);

void BM_MemcpyAtlas(benchmark::State& state)
{
	const std::vector<UInt8> source = Picture(kAtlasSide, kAtlasSide, 4);
	std::vector<UInt8> destination(source.size());
	for (auto _ : state)
	{
		// Copies the 262,144 bytes of a 256 * 256 ARGB atlas.
		std::memcpy(destination.data(), source.data(), source.size());
		benchmark::DoNotOptimize(destination.data());
		// Forces the copied bytes to count as written memory so the copy is not dropped.
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kAtlasSide * kAtlasSide);
}
BENCHMARK(BM_MemcpyAtlas);
}
