// Feeds arbitrary bytes to the serialized-file reader as a file held in
// memory under the persistent manager: the header and metadata are parsed,
// then every producible object is read (streamed or by name, whichever its
// stored type tree asks for), its references converted and followed as its
// wake-up does, and everything loaded is deleted again. Any object the table
// lists is also read once more straight from the file, without waking.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
void DeleteLoadedObjects(PersistentManager& manager)
{
	std::vector<int> live;
	for (const auto& entry : manager.GetRemapper().m_SerializedObjectToInstanceID)
	{
		if (Object::IDToPointer(entry.second) != nullptr)
			live.push_back(entry.second);
	}
	for (int id : live)
		delete Object::IDToPointer(id);
}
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
		DeleteLoadedObjects(manager);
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
	return 0;
}
