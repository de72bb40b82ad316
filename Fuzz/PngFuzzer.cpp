// Feeds bytes to the PNG decoder as a downloaded picture would reach it,
// into a new texture, then once more into the same texture (which has the
// picture's size and format by then, so the rows go into its buffer as it
// is). A picture that decoded must decode the same way again, and survive
// the way back: written as PNG by the engine's encoder and read once more,
// its pixels must be the same bytes (a difference stops the run). Last, the
// texture's mip levels and copies are rebuilt and it is uploaded. Whatever
// the bytes, nothing may be written outside the texture's buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzerOptions.h"
#include "Fuzz/ImageFuzzSupport.h"
#include "Runtime/Graphics/ImageConversion.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=8192" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeImageFuzzing();
	Texture2D* texture = MakeFuzzTexture();
	if (LoadPngIntoTexture(*texture, data, size))
	{
		if (!LoadPngIntoTexture(*texture, data, size))
			std::abort();
		std::vector<UInt8> encoded;
		if (!texture->EncodeToPNG(encoded))
			std::abort();
		Texture2D* again = MakeFuzzTexture();
		if (!LoadPngIntoTexture(*again, encoded.data(), encoded.size()) || again->GetDataWidth() != texture->GetDataWidth() ||
			again->GetDataHeight() != texture->GetDataHeight() ||
			std::memcmp(again->GetRawImageData(0), texture->GetRawImageData(0), static_cast<size_t>(texture->GetDataWidth()) * texture->GetDataHeight() * 4) != 0)
			std::abort();
		DestroyObject(again);
	}
	texture->UpdateImageData();
	DestroyObject(texture);
	return 0;
}
