#pragma once
// Test helpers for serialized files: objects stored in a layout of the test's
// choosing (a structure whose type string names the class), files written to
// memory or disk, and patches of single words of a written file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

// Stores `layout` as the object fileID of classID: the structure's own tree
// (rooted at "Base" with its type string) becomes the type entry of classID.
template<class Layout>
void AddStoredLayout(SerializedFileWriter& writer, int fileID, int classID, Layout& layout)
{
	writer.SetType(classID, BuildTypeTree(layout));
	writer.AddObjectData(fileID, classID, classID, WriteToBytes(layout));
}

inline std::vector<UInt8> WriteFileBytes(const SerializedFileWriter& writer, SerializedFileWriter::Layout* layout = nullptr)
{
	std::vector<UInt8> bytes;
	EXPECT_TRUE(writer.WriteToMemory(&bytes, layout));
	return bytes;
}

// Writes a 32-bit word at offset, big-endian when asked (the header always is).
inline void PatchWord(std::vector<UInt8>& bytes, SInt64 offset, UInt32 value, bool bigEndian)
{
	ASSERT_LE(offset + 4, static_cast<SInt64>(bytes.size()));
	if (bigEndian)
		value = __builtin_bswap32(value);
	std::memcpy(bytes.data() + offset, &value, 4);
}

inline UInt32 ReadWord(const std::vector<UInt8>& bytes, SInt64 offset, bool bigEndian)
{
	UInt32 value;
	std::memcpy(&value, bytes.data() + offset, 4);
	return bigEndian ? __builtin_bswap32(value) : value;
}

// The offset of a field of the object table entry at index (fields: 0 file
// ID, 1 byte start, 2 byte size, 3 type ID).
inline SInt64 ObjectTableField(const SerializedFileWriter::Layout& layout, int index, int field)
{
	return layout.objectTableStart + 4 + 20 * index + 4 * field;
}

// A file opened from bytes the helper keeps alive as long as the file.
struct MemoryFile
{
	explicit MemoryFile(std::vector<UInt8> data) : bytes(std::move(data))
	{
		opened = file.InitializeMemory("memory", bytes.data(), static_cast<int>(bytes.size()), 0);
	}
	std::vector<UInt8> bytes;
	SerializedFile file;
	bool opened = false;
};
