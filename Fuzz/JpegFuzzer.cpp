// Feeds bytes to the engine's image loader as a downloaded picture would
// reach it: the JPEG decoder over the memory source first (truncated data
// ends with a supplied end-of-image marker), the PNG decoder next, the
// placeholder picture last; the texture's mip levels and copies are rebuilt
// and it is uploaded. The same bytes then go to the JPEG decoder once more
// into the same texture (which has the picture's size and format by then, so
// the rows go into its buffer as it is). Whatever the bytes, nothing may be
// written outside the texture's buffer, and a truncated file must not make
// the decoder wait for data forever.
//
// A few hundred bytes cut short may declare a picture of 10000 x 10000
// pixels, which the decoder then completes: inputs with a frame header (or a
// PNG header) of more than a million pixels are left out
// (ImageFuzzSupport.h).
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzerOptions.h"
#include "Fuzz/ImageFuzzSupport.h"
#include "Runtime/Graphics/ImageConversion.h"

namespace
{
// Whether any frame header (start-of-frame markers 0xC0 to 0xCF but for
// 0xC4, 0xC8 and 0xCC) in the bytes declares more than kLargestFuzzPicture
// pixels.
bool IsLarge(const uint8_t* data, size_t size)
{
	for (size_t i = 0; i + 9 <= size; i++)
	{
		if (data[i] != 0xFF || data[i + 1] < 0xC0 || data[i + 1] > 0xCF || data[i + 1] == 0xC4 || data[i + 1] == 0xC8 || data[i + 1] == 0xCC)
			continue;
		const unsigned height = data[i + 5] << 8 | data[i + 6];
		const unsigned width = data[i + 7] << 8 | data[i + 8];
		if (static_cast<UInt64>(width) * height > kLargestFuzzPicture)
			return true;
	}
	return false;
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=8192" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeImageFuzzing();
	if (IsLarge(data, size) || IsLargePng(data, size))
		return 0;
	Texture2D* texture = MakeFuzzTexture();
	LoadMemoryBufferIntoTexture(*texture, data, size);
	LoadJpegIntoTexture(*texture, data, size);
	DestroyObject(texture);
	return 0;
}
