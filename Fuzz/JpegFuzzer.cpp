// Feeds bytes to the engine's image loader as a downloaded picture would
// reach it: the JPEG decoder over the memory source first (truncated data
// ends with a supplied end-of-image marker), the PNG decoder next, the
// placeholder picture last; the texture's mip levels and copies are rebuilt
// and it is uploaded. The same bytes then go to the JPEG decoder once more
// into the same texture (which has the picture's size and format by then, so
// the rows go into its buffer as it is). Whatever the bytes, nothing may be
// written outside the texture's buffer, and a truncated file must not make
// the decoder wait for data forever.
#include <cstddef>
#include <cstdint>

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
	LoadMemoryBufferIntoTexture(*texture, data, size);
	LoadJpegIntoTexture(*texture, data, size);
	DestroyObject(texture);
	return 0;
}
