#include "Runtime/Serialize/SerializedFile.h"

#include <cstring>

#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kSerializedFileSource = "Runtime/Serialize/SerializedFile";

// Transfer flag of a read whose object was produced without an instance ID
// (creation mode 1).
const int kReadWithoutInstanceIDFlag = 0x800000;

// Fewest bytes one external reference takes in the metadata of a version: the
// terminators of its strings, plus the GUID and type from version 5 on.
SInt64 MinimumExternalRefSize(int version)
{
	if (version > 5)
		return 1 + 16 + 4 + 1;
	if (version > 4)
		return 16 + 4 + 1;
	return 1;
}

UInt32 ReadBigEndianWord(const UInt8* bytes)
{
	return (static_cast<UInt32>(bytes[0]) << 24) | (static_cast<UInt32>(bytes[1]) << 16) | (static_cast<UInt32>(bytes[2]) << 8) | bytes[3];
}

// Bounded reads from the metadata block; every read fails instead of passing
// the end.
template<bool kSwap>
class MetadataReader
{
public:
	MetadataReader(const UInt8* begin, const UInt8* end) : m_Cursor(begin), m_End(end) {}

	bool ReadByte(UInt8& value)
	{
		if (m_End - m_Cursor < 1)
			return false;
		value = *m_Cursor++;
		return true;
	}

	template<class T>
	bool ReadValue(T& value)
	{
		if (m_End - m_Cursor < static_cast<ptrdiff_t>(sizeof(T)))
			return false;
		std::memcpy(&value, m_Cursor, sizeof(T));
		if constexpr (kSwap)
			SwapEndianBytes(value);
		m_Cursor += sizeof(T);
		return true;
	}

	// Bytes up to and including a NUL that lies inside the block.
	bool ReadString(std::string& value)
	{
		const void* nul = m_Cursor < m_End ? std::memchr(m_Cursor, 0, static_cast<size_t>(m_End - m_Cursor)) : nullptr;
		if (nul == nullptr)
			return false;
		const UInt8* terminator = static_cast<const UInt8*>(nul);
		value.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(terminator - m_Cursor));
		m_Cursor = terminator + 1;
		return true;
	}

	SInt64 BytesLeft() const { return m_End - m_Cursor; }
	const UInt8*& Cursor() { return m_Cursor; }
	const UInt8* End() const { return m_End; }

private:
	const UInt8* m_Cursor;
	const UInt8* m_End;
};
}

SerializedFile::SerializedFile()
	: m_FileVersion(kCurrentFileVersion)
	, m_DataEnd(kHeaderSize)
	, m_FileIsBigEndian(0)
	, m_Options(0)
{
}

SerializedFile::~SerializedFile()
{
}

bool SerializedFile::Initialize(const std::string& path, int cacheBlockSize, int cacheBlockCount, bool read, int options)
{
	if (read)
		m_ReadCache.reset(new FileCacherRead(path, cacheBlockSize, cacheBlockCount));
	else
		DebugStringToFile("Write serialize not supported", 0, kSerializedFileSource, 37, kError);
	return FinalizeInit(options);
}

bool SerializedFile::InitializeMemory(const std::string&, unsigned char* data, int size, int options)
{
	m_ReadCache.reset(new MemoryCacherRead(data, size));
	return FinalizeInit(options);
}

bool SerializedFile::FinalizeInit(int options)
{
	m_FileVersion = kCurrentFileVersion;
	m_DataEnd = kHeaderSize;
	m_Options = options;
	if (m_ReadCache == nullptr)
		return true;
	return ReadHeader();
}

bool SerializedFile::ReadHeader()
{
	const SInt64 storeLength = m_ReadCache->GetFileLength();
	if (storeLength <= 11)
		return false;

	UInt8 header[kHeaderSize];
	ReadFileCache(*m_ReadCache, header, 0, kHeaderSize);
	const UInt32 metadataSize = ReadBigEndianWord(header);
	const UInt32 fileSize = ReadBigEndianWord(header + 4);
	m_FileVersion = static_cast<SInt32>(ReadBigEndianWord(header + 8));
	// In 64 bits: no size from the file can wrap around.
	const SInt64 dataEnd = static_cast<SInt64>(fileSize) - static_cast<SInt64>(metadataSize);

	if (metadataSize == 0xFFFFFFFFu)
		return false;
	if (storeLength != static_cast<SInt64>(fileSize))
		return false;
	if (dataEnd < 0 || dataEnd > storeLength)
		return false;
	m_DataEnd = static_cast<SInt32>(dataEnd);
	if (m_FileVersion == 1 || m_FileVersion > kCurrentFileVersion)
		return false;
	// No byte is left for the byte order.
	if (metadataSize == 0)
		return false;

	// The block lies inside the store: its size is bounded by the real data.
	std::vector<UInt8> block(metadataSize);
	ReadFileCache(*m_ReadCache, block.data(), m_DataEnd, static_cast<int>(metadataSize));
	if (block[0] == 0)
		return ReadHeaderImpl<false>(block.data(), block.size());
	return ReadHeaderImpl<true>(block.data(), block.size());
}

template<bool kSwap>
bool SerializedFile::ReadHeaderImpl(const UInt8* block, size_t size)
{
	MetadataReader<kSwap> reader(block, block + size);
	if (!reader.ReadByte(m_FileIsBigEndian) || m_FileIsBigEndian > 1)
		return false;

	// A negative count reads as no entries; a large one runs out of bytes.
	SInt32 typeCount;
	if (!reader.ReadValue(typeCount))
		return false;
	for (SInt32 i = 0; i < typeCount; i++)
	{
		SInt32 classID;
		if (!reader.ReadValue(classID))
			return false;
		std::unique_ptr<TypeTree> tree(new TypeTree());
		if (!ReadTypeTree(*tree, reader.Cursor(), reader.End(), m_FileVersion, kSwap))
			return false;
		m_Types[classID].SetOldType(tree.release());
	}

	SInt32 objectCount;
	if (!reader.ReadValue(objectCount))
		return false;
	for (SInt32 i = 0; i < objectCount; i++)
	{
		SInt32 fileID;
		ObjectInfo info;
		if (!reader.ReadValue(fileID) || !reader.ReadValue(info.byteStart) || !reader.ReadValue(info.byteSize) || !reader.ReadValue(info.typeID) ||
			!reader.ReadValue(info.classID) || !reader.ReadValue(info.isDestroyed))
			return false;
		m_Objects[fileID] = info;
	}

	SInt32 externalCount;
	if (!reader.ReadValue(externalCount))
		return false;
	if (externalCount < 0 || externalCount * MinimumExternalRefSize(m_FileVersion) > reader.BytesLeft())
		return false;
	m_Externals.resize(static_cast<size_t>(externalCount));
	for (FileIdentifier& external : m_Externals)
	{
		if (m_FileVersion > 5 && !reader.ReadString(external.auxiliaryPath))
			return false;
		if (m_FileVersion > 4)
		{
			for (UInt32& word : external.guid)
			{
				if (!reader.ReadValue(word))
					return false;
			}
			if (!reader.ReadValue(external.type))
				return false;
		}
		if (!reader.ReadString(external.pathName))
			return false;
	}

	if (m_FileVersion > 4 && !reader.ReadString(m_TrailingString))
		return false;
	return true;
}

Object* SerializedFile::ReadObject(int fileID, int instanceID, ObjectCreationMode mode, TypeTree** storedType, bool* readSafely)
{
	if (storedType != nullptr)
		*storedType = nullptr;
	if (readSafely != nullptr)
		*readSafely = false;

	ObjectMap::const_iterator found = m_Objects.find(fileID);
	if (found == m_Objects.end() || found->second.isDestroyed != 0)
		return nullptr;
	const ObjectInfo info = found->second;

	// Nothing is produced for an object that cannot be read: an object with
	// no stored tree to read it by, or whose bytes lie outside the object data.
	TypeMap::iterator typeEntry = m_Types.find(info.typeID);
	if (typeEntry == m_Types.end() || typeEntry->second.oldType == nullptr)
	{
		DebugStringToFile(Format("The object with file ID %d has no type tree (type ID %d) and is skipped.", fileID, info.typeID), 0,
			kSerializedFileSource, __LINE__, kError);
		return nullptr;
	}
	const SInt64 byteStart = info.byteStart;
	const SInt64 byteSize = info.byteSize;
	if (byteStart < 0 || byteSize < 0 || byteStart + byteSize > m_DataEnd || m_ReadCache == nullptr)
	{
		DebugStringToFile(Format("The object with file ID %d has an invalid byte range (start %d, size %d) and is skipped.", fileID, info.byteStart, info.byteSize), 0,
			kSerializedFileSource, __LINE__, kError);
		return nullptr;
	}

	const int classID = static_cast<SInt16>(info.classID);
	Object* object = Object::Produce(classID, instanceID, mode);
	if (object == nullptr)
	{
		DebugStringToFile("Could not produce class with ID " + std::to_string(classID), 0, kSerializedFileSource, 665, kError);
		return nullptr;
	}

	Type& type = typeEntry->second;
	if (type.newType == nullptr && !object->GetNeedsPerObjectTypeTree())
	{
		TypeTree* current = new TypeTree();
		GenerateTypeTree(*object, current, kTypeTreeFlags);
		type.SetNewType(current);
	}

	int flags = kReadWriteFromSerializedFile;
	if (m_FileIsBigEndian != 0)
		flags |= kSwapEndianess;
	if (mode == kCreateObjectWithoutInstanceID)
		flags |= kReadWithoutInstanceIDFlag;

	Object* result;
	bool safe = false;
	if (type.compatible)
	{
		if (m_FileIsBigEndian != 0)
			result = ReadStreamed<StreamedBinaryRead<true>>(*object, info, flags, 727);
		else
			result = ReadStreamed<StreamedBinaryRead<false>>(*object, info, flags, 716);
	}
	else
	{
		result = ReadSafely(*object, type, info, flags);
		safe = !object->GetNeedsPerObjectTypeTree();
	}
	if (result == nullptr)
		return nullptr;

	if (storedType != nullptr)
		*storedType = type.oldType;
	if (readSafely != nullptr)
		*readSafely = safe;
	return result;
}

template<class Reader>
Object* SerializedFile::ReadStreamed(Object& object, const ObjectInfo& info, int flags, int sourceLine)
{
	Reader reader;
	reader.m_Flags = flags;
	reader.m_Cache.InitRead(*m_ReadCache, info.byteStart, info.byteSize);
	object.VirtualRedirectTransfer(reader);
	const int position = reader.m_Cache.End();
	if (static_cast<SInt64>(position) - info.byteStart != info.byteSize)
		DebugStringToFile("position - info.byteStart != info.byteSize", 0, kSerializedFileSource, sourceLine, kError);
	return &object;
}

Object* SerializedFile::ReadSafely(Object& object, const Type& type, const ObjectInfo& info, int flags)
{
	SafeBinaryRead reader;
	reader.CacheBegin(*m_ReadCache, info.byteStart, info.byteSize, *type.oldType, flags);
	// Fields the stored data does not hold keep their defaults.
	object.Reset();
	object.VirtualRedirectTransfer(reader);
	const int position = reader.CacheEnd();
	if (static_cast<SInt64>(position) - info.byteStart > info.byteSize)
		DebugStringToFile("position - info.byteStart > info.byteSize", 0, kSerializedFileSource, 741, kError);
	return &object;
}

int SerializedFile::GetHighestID() const
{
	return m_Objects.empty() ? 0 : m_Objects.rbegin()->first;
}

void SerializedFile::GetAllFileIDs(std::vector<long>* ids) const
{
	for (ObjectMap::const_iterator i = m_Objects.begin(); i != m_Objects.end(); ++i)
	{
		if (i->second.isDestroyed != 0)
			continue;
		const Object::RTTI* rtti = Object::ClassIDToRTTI(static_cast<SInt16>(i->second.classID));
		if (rtti == nullptr || rtti->factory == nullptr || rtti->isAbstract)
			continue;
		ids->push_back(i->first);
	}
}

bool SerializedFile::IsAvailable(int fileID) const
{
	ObjectMap::const_iterator found = m_Objects.find(fileID);
	return found != m_Objects.end() && found->second.isDestroyed == 0;
}

int SerializedFile::GetClassID(int fileID) const
{
	ObjectMap::const_iterator found = m_Objects.find(fileID);
	Assert(found != m_Objects.end());
	if (found == m_Objects.end())
		return -1;
	return static_cast<SInt16>(found->second.classID);
}

bool SerializedFile::DestroyObject(int fileID)
{
	ObjectMap::iterator found = m_Objects.find(fileID);
	if (found != m_Objects.end())
	{
		found->second.isDestroyed = 1;
		return true;
	}
	ObjectInfo info;
	info.isDestroyed = 1;
	m_Objects[fileID] = info;
	return false;
}

void SerializedFile::AddExternalRef(const FileIdentifier& reference)
{
	m_Externals.push_back(reference);
}
