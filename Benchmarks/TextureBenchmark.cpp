// The software texture paths of a 256 x 256 image, in pixels per second
// (items_per_second) on one core, each beside memcpy of the bytes it writes
// in the same binary: DXT1 and DXT5 decoding and PVRTC 4- and 2-bit decoding
// (into RGBA32), the blitter's format conversion (ARGB32 to RGB565) and
// bilinear halving (one mip level), and the upload's reordering of an ARGB32
// level into BGRA bytes over a GL that does nothing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "External/PVRTC/PVRTCDecompressor.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/Image.h"

namespace
{
const int kSide = 256;
const int kPixels = kSide * kSide;

std::vector<UInt8> RandomBytes(size_t count)
{
	std::mt19937 random(256);
	std::vector<UInt8> bytes(count);
	for (UInt8& b : bytes)
		b = static_cast<UInt8>(random());
	return bytes;
}

void SetPixelsProcessed(benchmark::State& state)
{
	state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_Memcpy(benchmark::State& state)
{
	const size_t bytes = static_cast<size_t>(state.range(0));
	std::vector<UInt8> source = RandomBytes(bytes);
	std::vector<UInt8> destination(bytes);
	for (auto _ : state)
	{
		std::memcpy(destination.data(), source.data(), bytes);
		benchmark::DoNotOptimize(destination.data());
		benchmark::ClobberMemory();
	}
	SetPixelsProcessed(state);
}
// The bytes each path below writes: RGBA32, RGB565, a quarter of ARGB32.
BENCHMARK(BM_Memcpy)->Arg(kPixels * 4)->Arg(kPixels * 2)->Arg(kPixels);

void BM_DecodeDXT(benchmark::State& state)
{
	const TextureFormat format = static_cast<TextureFormat>(state.range(0));
	std::vector<UInt8> blocks = RandomBytes(static_cast<size_t>(CalculateImageSize(kSide, kSide, format)));
	std::vector<UInt32> pixels(kPixels);
	for (auto _ : state)
	{
		DecompressNativeTextureFormat(format, kSide, kSide, blocks.data(), kSide, kSide, pixels.data());
		benchmark::DoNotOptimize(pixels.data());
	}
	SetPixelsProcessed(state);
}
BENCHMARK(BM_DecodeDXT)->Arg(kTexFormatDXT1)->Arg(kTexFormatDXT5);

void BM_DecodePVRTC(benchmark::State& state)
{
	const bool twoBit = state.range(0) == 2;
	std::vector<UInt8> data = RandomBytes(static_cast<size_t>(pvrtc::CompressedSize(kSide, kSide, twoBit)));
	std::vector<UInt8> pixels(static_cast<size_t>(kPixels) * 4);
	for (auto _ : state)
	{
		pvrtc::Decompress(data.data(), twoBit, kSide, kSide, true, pixels.data(), kSide);
		benchmark::DoNotOptimize(pixels.data());
	}
	SetPixelsProcessed(state);
}
BENCHMARK(BM_DecodePVRTC)->Arg(4)->Arg(2);

void BM_BlitConvertARGB32ToRGB565(benchmark::State& state)
{
	std::vector<UInt8> source = RandomBytes(static_cast<size_t>(kPixels) * 4);
	std::vector<UInt8> destination(static_cast<size_t>(kPixels) * 2);
	const ImageReference from(kSide, kSide, kSide * 4, kTexFormatARGB32, source.data());
	ImageReference to(kSide, kSide, kSide * 2, kTexFormatRGB565, destination.data());
	for (auto _ : state)
	{
		to.BlitImage(from, ImageReference::kBlitCopy);
		benchmark::DoNotOptimize(destination.data());
	}
	SetPixelsProcessed(state);
}
BENCHMARK(BM_BlitConvertARGB32ToRGB565);

void BM_BlitBilinearHalving(benchmark::State& state)
{
	std::vector<UInt8> source = RandomBytes(static_cast<size_t>(kPixels) * 4);
	std::vector<UInt8> destination(static_cast<size_t>(kPixels));
	const ImageReference from(kSide, kSide, kSide * 4, kTexFormatARGB32, source.data());
	ImageReference to(kSide / 2, kSide / 2, kSide * 2, kTexFormatARGB32, destination.data());
	for (auto _ : state)
	{
		to.BlitImage(from, ImageReference::kBlitBilinearScale);
		benchmark::DoNotOptimize(destination.data());
	}
	SetPixelsProcessed(state);
}
BENCHMARK(BM_BlitBilinearHalving);

void BM_UploadARGB32(benchmark::State& state)
{
	gGraphicsCaps.InitGLES();
	GfxDevice device(GetNullGLESFunctions());
	std::vector<UInt8> level = RandomBytes(static_cast<size_t>(kPixels) * 4);
	for (auto _ : state)
		device.UploadTexture2D(1, kTexDim2D, level.data(), kSide, kSide, kTexFormatARGB32, 1, false, 0);
	SetPixelsProcessed(state);
}
BENCHMARK(BM_UploadARGB32);
}
