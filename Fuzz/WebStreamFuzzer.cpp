// Feeds arbitrary bytes to a web stream the way a download does: every call
// is given all bytes received so far, growing by a chunk size, the last call
// marked finished. The header is parsed, the LZMA body decompressed
// incrementally and the file table rebuilt as entries complete. A stream
// that ends ready and without error is then asked for its asset bundle (its
// files opened as in-memory serialized files), the bundle's assets are read,
// and the bundle is unloaded with everything loaded from it.
//
// The first byte chooses how the rest is taken: its low 7 bits give the chunk
// size (1 + 32 x n bytes); with its high bit clear the rest is the stream as
// downloaded, with it set the rest is the stream's decompressed body (the
// file table and the files), which the target compresses and wraps in a
// header of one entry itself. Mutations of a body keep the compression
// valid, so they reach the file table, the bundle and the tolerant reader of
// its files rather than end in the LZMA decoder. Seeds: streams and bodies
// that hold asset bundles (corpus/WebStream).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzerOptions.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"

namespace
{
// Dictionary sizes above this only exercise the allocator (a dictionary of up
// to 2 GB, allocated and never touched); such inputs are skipped to keep each
// run small. The stream's own bound on the decompressed size is set to the
// same figure, so a body that declares more is refused by the stream (with
// nothing allocated for it) rather than skipped here.
const uint32_t kLargestDeclaredSize = 16u << 20;
const uint8_t kBodyMode = 0x80;

uint32_t ReadLittleEndian(const unsigned char* p)
{
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool DeclaresHugeDictionary(const std::vector<unsigned char>& bytes)
{
	VorlanWebStreamHeader header;
	if (ParseStreamHeader(header, bytes.data(), bytes.data() + bytes.size()) != 0)
		return false;
	const int64_t body = header.headerSize;
	if (body < 0 || body + 13 > static_cast<int64_t>(bytes.size()))
		return false;
	const unsigned char* lzma = bytes.data() + body;
	return ReadLittleEndian(lzma + 1) > kLargestDeclaredSize;
}

void PutBigEndian(std::vector<unsigned char>& out, int32_t value)
{
	const uint32_t bits = static_cast<uint32_t>(value);
	for (int shift = 24; shift >= 0; shift -= 8)
		out.push_back(static_cast<unsigned char>(bits >> shift));
}

// A stream of one entry, complete with the whole body: the header, then the
// body compressed (the fastest preset: the fuzzer makes one per input).
bool WrapBody(const unsigned char* body, size_t size, std::vector<unsigned char>* stream)
{
	std::vector<UInt8> compressed;
	if (!CompressLZMAAlone(body, size, 0, &compressed))
		return false;
	static const char kSignature[] = "VorlanWeb";
	stream->assign(kSignature, kSignature + sizeof(kSignature));
	PutBigEndian(*stream, 0); // first number
	stream->push_back(0);     // first text
	stream->push_back(0);     // second text
	PutBigEndian(*stream, 0); // second number
	const int32_t headerSize = static_cast<int32_t>(stream->size()) + 4 * 3 + 8;
	PutBigEndian(*stream, headerSize);
	PutBigEndian(*stream, 1); // entries required
	PutBigEndian(*stream, 1); // entry count
	PutBigEndian(*stream, 0);
	PutBigEndian(*stream, static_cast<int32_t>(size));
	stream->insert(stream->end(), compressed.begin(), compressed.end());
	return true;
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	// The bodies of the built data run to some 30 KB.
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=65536" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeObjectModelForTests();
	if (size < 1 || size > (1u << 20))
		return 0;
	const size_t chunk = 1 + size_t(data[0] & ~kBodyMode) * 32;
	std::vector<unsigned char> bytes;
	if ((data[0] & kBodyMode) != 0)
	{
		if (!WrapBody(data + 1, size - 1, &bytes))
			return 0;
	}
	else
		bytes.assign(data + 1, data + size);
	if (bytes.empty() || DeclaresHugeDictionary(bytes))
		return 0;

	PathNamePersistentManager manager(0, 2);
	VorlanWebStream* stream = new VorlanWebStream(kLargestDeclaredSize);
	stream->Retain();
	for (size_t length = std::min(chunk, bytes.size());; length = std::min(length + chunk, bytes.size()))
	{
		const bool last = length == bytes.size();
		stream->UpdateProgress(bytes.data(), static_cast<int>(length), last);
		if (last)
			break;
	}
	// A failed stream always says why; one refused for its decompressed size
	// holds no buffer for it.
	if (stream->GetError() != nullptr && stream->GetErrorReason().empty())
		__builtin_trap();
	if (stream->GetError() == VorlanWebStream::kTooLarge && stream->GetCompressedFile() != nullptr)
		__builtin_trap();

	const DecompressedLZMAFile* file = stream->GetCompressedFile();
	if (stream->IsReady() && stream->GetError() == nullptr && file != nullptr && !file->GetFiles().empty())
	{
		if (AssetBundle* bundle = GetAssetBundleFromWebStream(*stream))
		{
			// Reading each asset loads it from the bundle's files.
			for (AssetBundle::range r = bundle->GetAll(); r.first != r.second; ++r.first)
				InstanceIDToObject(r.first->second.asset.GetInstanceID());
			InstanceIDToObject(bundle->m_MainAsset.asset.GetInstanceID());
			UnloadAssetBundle(*bundle, true);
		}
	}
	stream->Release();

	// Objects loaded outside the bundle's files (through references to other
	// paths) go with the manager.
	DestroyLoadedObjects(manager);
	return 0;
}
