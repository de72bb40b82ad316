// Feeds arbitrary bytes to the serialized-file reader as a file held in
// memory under the persistent manager: the header and metadata are parsed,
// then every producible object is read (streamed or by name, whichever its
// stored type tree asks for), its references converted and followed as its
// wake-up does, and everything loaded is deleted again. Any object the table
// lists is also read once more straight from the file, without waking. Last,
// the dump tool describes the bytes (its printing walks every object's stored
// fields by its own reader).
//
// Inputs may be as large as 64 KB (the built mainData is about 20 KB; seed
// with it: corpus/SerializedFile holds a copy, and the built Data folder can
// be given as a second corpus folder).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzerOptions.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/Dump/SerializedFileDump.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=65536" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeObjectModelForTests();
	if (size > (1u << 24))
		return 0;
	std::vector<unsigned char> bytes(data, data + size);

	{
		PathNamePersistentManager manager(0, 2);
		manager.LoadMemoryStream("fuzz", bytes.data(), static_cast<int>(bytes.size()));
		manager.LoadFileCompletely("fuzz", nullptr, -1);
		DestroyLoadedObjects(manager);
	}

	SerializedFile file;
	if (file.InitializeMemory("fuzz", bytes.data(), static_cast<int>(bytes.size()), 0))
	{
		std::vector<int> fileIDs;
		for (const auto& entry : file.GetObjects())
			fileIDs.push_back(entry.first);
		for (int fileID : fileIDs)
		{
			TypeTree* storedType = nullptr;
			bool readSafely = false;
			Object* object = file.ReadObject(fileID, 0, kCreateObjectDefault, &storedType, &readSafely);
			delete object;
		}
	}

	std::string text;
	std::string error;
	const bool sound = DumpSerializedFile(bytes, &text, &error);
	// A file the dump calls sound has nothing to report; one it refuses says
	// why.
	if (sound != error.empty())
		__builtin_trap();
	return 0;
}
