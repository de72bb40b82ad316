// Feeds arbitrary bytes to a web stream the way a download does: every call
// is given all bytes received so far, growing by a chunk size taken from the
// input's first byte, the last call marked finished. The header is parsed,
// the LZMA body decompressed incrementally and the file table rebuilt as
// entries complete. A stream that ends ready and without error is then asked
// for its asset bundle (its files opened as in-memory serialized files), the
// bundle's assets are read, and the bundle is unloaded with everything loaded
// from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/VorlanWebStream.h"

namespace
{
// Declared sizes above this only exercise the allocator (an output buffer or
// dictionary of up to 2 GB, allocated and never touched); such inputs are
// skipped to keep each run small.
const uint32_t kLargestDeclaredSize = 16u << 20;

uint32_t ReadLittleEndian(const unsigned char* p)
{
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool DeclaresHugeSizes(const std::vector<unsigned char>& bytes)
{
	VorlanWebStreamHeader header;
	if (ParseStreamHeader(header, bytes.data(), bytes.data() + bytes.size()) != 0)
		return false;
	const int64_t body = header.headerSize;
	if (body < 0 || body + 13 > static_cast<int64_t>(bytes.size()))
		return false;
	const unsigned char* lzma = bytes.data() + body;
	return ReadLittleEndian(lzma + 1) > kLargestDeclaredSize || ReadLittleEndian(lzma + 5) > kLargestDeclaredSize;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeObjectModelForTests();
	if (size < 1 || size > (1u << 20))
		return 0;
	const size_t chunk = 1 + size_t(data[0]) * 16;
	std::vector<unsigned char> bytes(data + 1, data + size);
	if (bytes.empty() || DeclaresHugeSizes(bytes))
		return 0;

	PathNamePersistentManager manager(0, 2);
	VorlanWebStream* stream = new VorlanWebStream();
	stream->Retain();
	for (size_t length = std::min(chunk, bytes.size());; length = std::min(length + chunk, bytes.size()))
	{
		const bool last = length == bytes.size();
		stream->UpdateProgress(bytes.data(), static_cast<int>(length), last);
		if (last)
			break;
	}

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
	std::vector<int> live;
	for (const auto& entry : manager.GetRemapper().m_SerializedObjectToInstanceID)
	{
		if (Object::IDToPointer(entry.second) != nullptr)
			live.push_back(entry.second);
	}
	for (int id : live)
		DestroyObject(Object::IDToPointer(id));
	return 0;
}
