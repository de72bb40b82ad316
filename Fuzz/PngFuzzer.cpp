// Feeds bytes to the PNG decoder as a downloaded picture would reach it,
// into a new texture, then once more into the same texture (which has the
// picture's size and format by then, so the rows go into its buffer as it
// is). A picture that decoded must decode the same way again, and survive
// the way back: written as PNG by the engine's encoder and read once more,
// its pixels must be the same bytes (a difference stops the run). Last, the
// texture's mip levels and copies are rebuilt and it is uploaded. Whatever
// the bytes, nothing may be written outside the texture's buffer.
//
// The library checks every chunk's checksum, so that nearly every mutation
// of a header would end at the check: each input is decoded as it is and
// then once more with the checksums of its chunks made right. Pictures of
// more than a million pixels are left out (ImageFuzzSupport.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzerOptions.h"
#include "Fuzz/ImageFuzzSupport.h"
#include "Runtime/Graphics/ImageConversion.h"

namespace
{
UInt32 ReadBigEndian(const UInt8* p)
{
	return static_cast<UInt32>(p[0]) << 24 | static_cast<UInt32>(p[1]) << 16 | static_cast<UInt32>(p[2]) << 8 | p[3];
}

UInt32 Crc32(const UInt8* data, size_t size)
{
	UInt32 crc = 0xFFFFFFFFu;
	for (size_t i = 0; i < size; i++)
	{
		crc ^= data[i];
		for (int bit = 0; bit < 8; bit++)
			crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
	}
	return ~crc;
}

// The bytes with every whole chunk's checksum recomputed.
std::vector<UInt8> WithRightChecksums(const uint8_t* data, size_t size)
{
	std::vector<UInt8> bytes(data, data + size);
	size_t at = 8;
	while (at + 12 <= bytes.size())
	{
		const size_t length = ReadBigEndian(&bytes[at]);
		if (length > bytes.size() - at - 12)
			break;
		const UInt32 crc = Crc32(&bytes[at + 4], length + 4);
		UInt8* stored = &bytes[at + 8 + length];
		stored[0] = static_cast<UInt8>(crc >> 24);
		stored[1] = static_cast<UInt8>(crc >> 16);
		stored[2] = static_cast<UInt8>(crc >> 8);
		stored[3] = static_cast<UInt8>(crc);
		at += length + 12;
	}
	return bytes;
}

void Decode(const UInt8* data, size_t size)
{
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
	if (IsLargePng(data, size))
		return 0;
	Decode(data, size);
	const std::vector<UInt8> repaired = WithRightChecksums(data, size);
	if (size > 0 && std::memcmp(repaired.data(), data, size) != 0)
		Decode(repaired.data(), repaired.size());
	return 0;
}
