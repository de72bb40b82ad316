/*
 * Builds a serialized file in memory from objects and writes it to disk. AddObject writes an
 * object's fields, reusing or generating a type tree, then walks the bytes along that tree with
 * VisitStoredData to replace each raw instance ID in a reference with a local file index and file
 * ID pair, adding external file entries on demand. WriteToMemory lays out a zero header, each
 * object's data at a 4-byte boundary in file ID order, then a metadata block of type trees, the
 * object table and externals, and fills the header last. WriteToFile writes that whole buffer in
 * one call.
 */
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kWriterSource = "Runtime/Serialize/SerializedFileWriter";
// Meta flag bit: after visiting a node carrying it, the read position is rounded up to a multiple
// of 4.
const SInt32 kAlignBytes = 0x4000;

// True only for a "PPtr<" node with exactly two 4-byte children named m_FileID then m_PathID, so
// its 8 bytes can be rewritten in place as two SInt32 values.
bool IsReferenceNode(const TypeTree& node)
{
	if (node.m_Type.compare(0, 5, "PPtr<") != 0 || node.m_Children.size() != 2)
		return false;
	const TypeTree& fileID = node.m_Children.front();
	const TypeTree& pathID = node.m_Children.back();
	return fileID.m_Name == "m_FileID" && fileID.m_ByteSize == 4 && pathID.m_Name == "m_PathID" && pathID.m_ByteSize == 4;
}

// Appends integers and strings in one byte order.
class ByteWriter
{
public:
	// Every value's bytes are reversed before appending when bigEndian is set; all appends go to
	// the caller's vector, so Size() is the absolute offset in it.
	ByteWriter(std::vector<UInt8>& out, bool bigEndian) : m_Out(out), m_Swap(bigEndian) {}

	template<class T>
	void Put(T value)
	{
		if (m_Swap)
			SwapEndianBytes(value);
		const size_t at = m_Out.size();
		m_Out.resize(at + sizeof(T));
		std::memcpy(m_Out.data() + at, &value, sizeof(T));
	}

	// No length prefix: the bytes are followed by a single zero terminator.
	void PutString(const std::string& value)
	{
		m_Out.insert(m_Out.end(), value.begin(), value.end());
		m_Out.push_back(0);
	}

	// The stored form of a type tree for a format version: the members the
	// version stores, then the child count and the children.
	void PutTypeTree(const TypeTree& tree, int version)
	{
		PutString(tree.m_Type);
		PutString(tree.m_Name);
		Put<SInt32>(tree.m_ByteSize);
		// Version 2 adds a zero word after the byte size; version 3 drops the index and meta flag,
		// so a version 3 node is type, name, byte size, array flag, version, child count.
		if (version == 2)
			Put<SInt32>(0);
		if (version != 3)
			Put<SInt32>(tree.m_Index);
		Put<SInt32>(tree.m_IsArray);
		Put<SInt32>(tree.m_Version);
		if (version != 3)
			Put<SInt32>(tree.m_MetaFlag);
		Put<SInt32>(static_cast<SInt32>(tree.m_Children.size()));
		for (const TypeTree& child : tree.m_Children)
			PutTypeTree(child, version);
	}

	size_t Size() const { return m_Out.size(); }

private:
	std::vector<UInt8>& m_Out;
	bool m_Swap;
};

// Default resolver: false when there is no persistent manager or the instance ID has no stored
// location, otherwise the path of the stored path ID and the stored file ID.
bool ResolveThroughPersistentManager(int instanceID, std::string* pathName, int* fileID)
{
	PersistentManager* manager = GetPersistentManagerPtr();
	Remapper::PathIDAndFileID stored;
	if (manager == nullptr || !manager->GetRemapper().InstanceIDToSerializedObject(instanceID, &stored))
		return false;
	*pathName = manager->PathIDToPathName(stored.pathID);
	*fileID = stored.fileID;
	return true;
}
}

// Walks the bytes from *position along the tree, calling onLeaf for each leaf and each array
// count, and onReference on a reference node before its children; returns false on a malformed
// array or when data runs out.
bool VisitStoredData(const TypeTree& type, UInt8* data, SInt64 size, SInt64* position, const StoredDataVisitor& visitor)
{
	if (type.m_IsArray != 0)
	{
		// "size" first, the element node last.
		if (type.m_Children.size() < 2)
			return false;
		const TypeTree& sizeNode = type.m_Children.front();
		const TypeTree& element = type.m_Children.back();
		if (sizeNode.m_ByteSize != 4 || size - *position < 4)
			return false;
		SInt32 count;
		std::memcpy(&count, data + *position, 4);
		// Rejects negative counts and counts above the remaining byte total. For a count of 3 over
		// 4-byte ints, position advances 4 + 12.
		if (count < 0 || count > size - *position)
			return false;
		if (visitor.onLeaf)
			visitor.onLeaf(sizeNode, data + *position);
		*position += 4;
		for (SInt32 i = 0; i < count; i++)
		{
			if (!VisitStoredData(element, data, size, position, visitor))
				return false;
		}
	}
	else if (type.m_Children.empty())
	{
		if (type.m_ByteSize < 0 || size - *position < type.m_ByteSize)
			return false;
		if (visitor.onLeaf)
			visitor.onLeaf(type, data + *position);
		*position += type.m_ByteSize;
	}
	else
	{
		if (IsReferenceNode(type) && visitor.onReference)
		{
			if (size - *position < 8)
				return false;
			// The callback sees the 8 bytes before the children are walked, so any rewrite it
			// makes is what the children then pass over.
			visitor.onReference(data + *position);
		}
		for (const TypeTree& child : type.m_Children)
		{
			if (!VisitStoredData(child, data, size, position, visitor))
				return false;
		}
	}
	if ((type.m_MetaFlag & kAlignBytes) != 0)
		*position = (*position + 3) & ~SInt64(3);
	return *position <= size;
}

SerializedFileWriter::SerializedFileWriter(const std::string& pathName, int version, bool bigEndian)
	: m_PathName(pathName)
	, m_Version(version)
	, m_BigEndian(bigEndian)
	, m_Resolver(ResolveThroughPersistentManager)
{
}

void SerializedFileWriter::SetType(int typeID, const TypeTree& tree)
{
	// Replaces any tree already stored under this ID.
	m_Types[typeID] = tree;
}

const TypeTree* SerializedFileWriter::GetType(int typeID) const
{
	std::map<int, TypeTree>::const_iterator found = m_Types.find(typeID);
	return found != m_Types.end() ? &found->second : nullptr;
}

const TypeTree* SerializedFileWriter::GetObjectType(int fileID) const
{
	std::map<int, PendingObject>::const_iterator found = m_Objects.find(fileID);
	if (found == m_Objects.end())
		return nullptr;
	// An object's own tree takes precedence; null for an unknown file ID or a type ID with no
	// stored tree.
	return found->second.ownType != nullptr ? found->second.ownType.get() : GetType(found->second.typeID);
}

void SerializedFileWriter::AddObjectData(int fileID, int classID, int typeID, const std::vector<UInt8>& data, bool destroyed)
{
	// A second call with the same file ID overwrites the earlier entry, and any own tree is
	// dropped.
	PendingObject& object = m_Objects[fileID];
	object.classID = classID;
	object.typeID = typeID;
	object.destroyed = destroyed;
	object.data = data;
	object.ownType.reset();
}

void SerializedFileWriter::AddObjectDataWithOwnType(int fileID, int classID, const TypeTree& ownType, const std::vector<UInt8>& data)
{
	AddObjectData(fileID, classID, 0, data);
	// Type ID stays 0 here; WriteToMemory assigns the own tree a negative ID.
	m_Objects[fileID].ownType = std::make_unique<TypeTree>(ownType);
}

int SerializedFileWriter::AddExternalRef(const FileIdentifier& reference)
{
	m_Externals.push_back(reference);
	// Indexes are 1-based because 0 stands for this file; duplicates are not checked here.
	return static_cast<int>(m_Externals.size());
}

// Case-insensitive: 0 for this file's own path, i + 1 for the first matching external, otherwise a
// new entry, so with two externals a new path gets 3.
int SerializedFileWriter::LocalFileIndexForPath(const std::string& pathName)
{
	if (stricmp(pathName.c_str(), m_PathName.c_str()) == 0)
		return 0;
	for (size_t i = 0; i < m_Externals.size(); i++)
	{
		if (stricmp(pathName.c_str(), m_Externals[i].pathName.c_str()) == 0)
			return static_cast<int>(i + 1);
	}
	FileIdentifier reference;
	reference.pathName = pathName;
	return AddExternalRef(reference);
}

bool SerializedFileWriter::AddObject(Object& object, int fileID)
{
	const int classID = object.GetClassID();
	// A per-object tree is regenerated on every call; a class tree is generated once per class ID,
	// and the class ID doubles as its type ID.
	const bool ownType = object.GetNeedsPerObjectTypeTree();
	TypeTree objectType;
	if (ownType)
		GenerateTypeTree(object, &objectType, SerializedFile::kTypeTreeFlags);
	else if (GetType(classID) == nullptr)
	{
		TypeTree tree;
		GenerateTypeTree(object, &tree, SerializedFile::kTypeTreeFlags);
		SetType(classID, tree);
	}
	const TypeTree& type = ownType ? objectType : *GetType(classID);

	// References are written as raw instance IDs (flags 0), then each is
	// replaced by its stored pair along the type tree.
	std::vector<UInt8> data;
	WriteObjectToVector(object, &data, 0);

	StoredDataVisitor visitor;
	visitor.onReference = [this](UInt8* bytes) {
		SInt32 instanceID;
		std::memcpy(&instanceID, bytes, 4);
		SInt32 stored[2] = { 0, 0 };
		std::string pathName;
		int storedFileID = 0;
		// The pair stays (0, 0) for a zero instance ID, no resolver, a failed lookup or a stored
		// file ID of 0.
		if (instanceID != 0 && m_Resolver && m_Resolver(instanceID, &pathName, &storedFileID) && storedFileID != 0)
		{
			stored[0] = LocalFileIndexForPath(pathName);
			stored[1] = storedFileID;
		}
		std::memcpy(bytes, stored, 8);
	};
	SInt64 position = 0;
	// Leftover bytes after the walk count as a mismatch too; on failure nothing is stored.
	if (!VisitStoredData(type, data.data(), static_cast<SInt64>(data.size()), &position, visitor) ||
		position != static_cast<SInt64>(data.size()))
	{
		DebugStringToFile(Format("The written data of an object of class %s does not follow its type tree.", object.GetClassName().c_str()), 0,
			kWriterSource, __LINE__, kError);
		return false;
	}
	if (ownType)
		AddObjectDataWithOwnType(fileID, classID, objectType, data);
	else
		AddObjectData(fileID, classID, classID, data);
	return true;
}

bool SerializedFileWriter::WriteToMemory(std::vector<UInt8>* out, Layout* layout) const
{
	Layout written;
	// Placeholder header, filled once the sizes are known.
	out->assign(SerializedFile::kHeaderSize, 0);

	// Every type table entry: the classes' trees, and each tree of one object
	// under the next negative type ID, in file ID order.
	std::map<int, const TypeTree*> types;
	std::map<int, int> objectTypeIDs; // file ID -> type ID
	for (const auto& [typeID, tree] : m_Types)
		types[typeID] = &tree;
	// Own trees get -1, -2, ... by file ID, so objects with own trees at file IDs 3 and 7 get -1
	// and -2.
	int nextOwnTypeID = -1;
	for (const auto& [fileID, object] : m_Objects)
	{
		if (object.ownType != nullptr)
		{
			types[nextOwnTypeID] = object.ownType.get();
			objectTypeIDs[fileID] = nextOwnTypeID--;
		}
		else
			objectTypeIDs[fileID] = object.typeID;
	}

	// The objects' data, each at a 4-byte boundary, in file ID order.
	std::map<int, SInt64> starts;
	for (const auto& [fileID, object] : m_Objects)
	{
		// Pads to the next 4-byte boundary, for example size 13 to 16.
		out->resize((out->size() + 3) & ~size_t(3), 0);
		const SInt64 start = static_cast<SInt64>(out->size());
		starts[fileID] = start;
		written.objectStart[fileID] = start;
		out->insert(out->end(), object.data.begin(), object.data.end());
		const TypeTree* tree = GetObjectType(fileID);
		// Little-endian files keep the data as added; an object whose tree cannot be found is
		// copied unswapped.
		if (!m_BigEndian || tree == nullptr)
			continue;
		StoredDataVisitor swap;
		swap.onLeaf = [](const TypeTree& leaf, UInt8* bytes) {
			// A 32-bit colour ("ColorRGBA" of 4 bytes) keeps its bytes in
			// r, g, b, a order in files of either byte order.
			if (leaf.m_Father != nullptr && leaf.m_Father->m_Type == "ColorRGBA" && leaf.m_Father->m_ByteSize == 4)
				return;
			// Only 2-, 4- and 8-byte leaves are reversed; other sizes keep their byte order.
			if (leaf.m_ByteSize == 2 || leaf.m_ByteSize == 4 || leaf.m_ByteSize == 8)
				std::reverse(bytes, bytes + leaf.m_ByteSize);
		};
		SInt64 position = 0;
		// Bounded by this object's own bytes, not the rest of the buffer.
		if (!VisitStoredData(*tree, out->data() + start, static_cast<SInt64>(object.data.size()), &position, swap))
		{
			DebugStringToFile(Format("The data of the object with file ID %d does not follow its type tree and cannot be byte-swapped.", fileID), 0,
				kWriterSource, __LINE__, kError);
			return false;
		}
	}
	const SInt64 dataEnd = static_cast<SInt64>(out->size());

	// The metadata block, in the file's byte order.
	ByteWriter metadata(*out, m_BigEndian);
	written.metadataStart = dataEnd;
	// First metadata byte records the byte order.
	metadata.Put<UInt8>(m_BigEndian ? 1 : 0);
	metadata.Put<SInt32>(static_cast<SInt32>(types.size()));
	// The ordered map puts the negative own type IDs before the class type IDs.
	for (const auto& [typeID, tree] : types)
	{
		metadata.Put<SInt32>(typeID);
		metadata.PutTypeTree(*tree, m_Version);
	}
	// Offsets here are absolute within out, since the writer appends to it.
	written.objectTableStart = static_cast<SInt64>(metadata.Size());
	metadata.Put<SInt32>(static_cast<SInt32>(m_Objects.size()));
	for (const auto& [fileID, object] : m_Objects)
	{
		metadata.Put<SInt32>(fileID);
		// Start and size are truncated to 32 bits and the class ID to 16 bits below; the start is
		// measured from the file's beginning.
		metadata.Put<SInt32>(static_cast<SInt32>(starts[fileID]));
		metadata.Put<SInt32>(static_cast<SInt32>(object.data.size()));
		metadata.Put<SInt32>(objectTypeIDs[fileID]);
		metadata.Put<UInt16>(static_cast<UInt16>(object.classID));
		metadata.Put<UInt16>(object.destroyed ? 1 : 0);
	}
	written.externalsStart = static_cast<SInt64>(metadata.Size());
	metadata.Put<SInt32>(static_cast<SInt32>(m_Externals.size()));
	for (const FileIdentifier& external : m_Externals)
	{
		// Version above 5 adds the auxiliary path; above 4 adds the GUID words and type; every
		// version stores the path name.
		if (m_Version > 5)
			metadata.PutString(external.auxiliaryPath);
		if (m_Version > 4)
		{
			for (UInt32 word : external.guid)
				metadata.Put<UInt32>(word);
			metadata.Put<SInt32>(external.type);
		}
		metadata.PutString(external.pathName);
	}
	if (m_Version > 4)
		metadata.PutString(m_TrailingString);

	const SInt64 fileSize = static_cast<SInt64>(out->size());
	// The header holds 32-bit sizes, so larger output is rejected and the buffer cleared.
	if (fileSize > INT_MAX)
	{
		DebugStringToFile("A serialized file cannot be larger than 2 GB.", 0, kWriterSource, __LINE__, kError);
		out->clear();
		return false;
	}
	// Metadata size, file size and version, each written most significant byte first whatever
	// m_BigEndian says; 300 metadata bytes become 00 00 01 2C. Header bytes past the twelfth stay
	// zero.
	const UInt32 header[3] = { static_cast<UInt32>(fileSize - dataEnd), static_cast<UInt32>(fileSize), static_cast<UInt32>(m_Version) };
	for (int i = 0; i < 3; i++)
	{
		for (int b = 0; b < 4; b++)
			(*out)[i * 4 + b] = static_cast<UInt8>(header[i] >> (24 - 8 * b));
	}
	// Layout is only filled on success.
	if (layout != nullptr)
		*layout = written;
	return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
	std::vector<UInt8> bytes;
	// Serializing first means no file is opened when the data cannot be built.
	if (!WriteToMemory(&bytes))
		return false;
	const std::string absolute = PathToAbsolutePath(path);
	FILE* file = std::fopen(absolute.c_str(), "wb");
	if (file == nullptr)
	{
		DebugStringToFile("Could not open '" + absolute + "' for writing.", 0, kWriterSource, __LINE__, kError);
		return false;
	}
	const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	// The fclose result is checked as well, since buffered data is flushed on close and that can
	// fail.
	const bool closed = std::fclose(file) == 0;
	if (!written || !closed)
	{
		DebugStringToFile("Could not write '" + absolute + "'.", 0, kWriterSource, __LINE__, kError);
		return false;
	}
	return true;
}
