/*
 * Reads one serialized file, opened from disk through a block cache or from a memory buffer.
 * Opening resets the state, checks the 12-byte big-endian header and parses the metadata block at
 * the end of the file through a BoundedReader into the type map, the object table, the external
 * references and the trailing string. The first failure is kept by Refuse for GetReadError.
 * ReadObject later checks an entry with GetObjectDamage, produces the object, and fills it from
 * its byte range: streamed when its type entry is marked compatible, otherwise by name against the
 * stored tree. The table queries and DestroyObject work on the object table alone.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <bit>
#include <cstring>

#include "Runtime/Serialize/BoundedReader.h"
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
// Passed as the source file name of every message this reader logs.
const char* const kSerializedFileSource = "Runtime/Serialize/SerializedFile";

// Transfer flag of a read whose object was produced without an instance ID
// (creation mode 1).
const int kReadWithoutInstanceIDFlag = 0x800000;

// Fewest bytes one external reference takes in the metadata of a version: the
// terminators of its strings, plus the GUID and type from version 5 on.
SInt64 MinimumExternalRefSize(int version)
{
	// Version 6 is 22 bytes: auxiliary path terminator 1, GUID 16, type 4, path terminator 1;
	// version 5 is 21; older versions store only the path's terminator.
	if (version > 5)
		return 1 + 16 + 4 + 1;
	if (version > 4)
		return 16 + 4 + 1;
	return 1;
}

UInt32 ReadBigEndianWord(const UInt8* bytes)
{
	// Bytes 00 00 01 00 give 256, on either host byte order.
	return (static_cast<UInt32>(bytes[0]) << 24) | (static_cast<UInt32>(bytes[1]) << 16) | (static_cast<UInt32>(bytes[2]) << 8) | bytes[3];
}

std::string ClassDescription(int classID)
{
	const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
	// "49 (TextAsset)" for a registered class, plain "4000" for one that is not.
	return rtti != nullptr ? Format("%d (%s)", classID, rtti->className.c_str()) : Format("%d", classID);
}

// Metadata reasons all begin alike, so that any of them reads as what it is.
std::string DamagedMetadata(const std::string& what)
{
	return "the metadata block is damaged: " + what;
}
}

// Until a file is opened there is no cache and the data ends at the header, so the tables are
// empty and GetHighestID is 0.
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
	std::string openError;
	if (read)
	{
		// The open error is taken before ownership passes to m_ReadCache, so it can be reported
		// after the header is read.
		FileCacherRead* cache = new FileCacherRead(path, cacheBlockSize, cacheBlockCount);
		openError = cache->GetOpenError();
		m_ReadCache.reset(cache);
	}
	else
		DebugStringToFile("Write serialize not supported", 0, kSerializedFileSource, 37, kError);
	// Runs even when the open failed; the header read then refuses with a size reason, which is
	// replaced by the open error just below. With read false there is no cache, and FinalizeInit
	// returns true.
	const bool initialized = FinalizeInit(options);
	// A file that cannot be opened reads as empty: its reason is the real one.
	if (!openError.empty())
		return Refuse(openError);
	return initialized;
}

bool SerializedFile::InitializeMemory(const std::string&, unsigned char* data, int size, int options)
{
	m_ReadCache.reset(new MemoryCacherRead(data, size));
	return FinalizeInit(options);
}

bool SerializedFile::FinalizeInit(int options)
{
	// Resets version, data end and error so that a second open does not report the first one's
	// values.
	m_FileVersion = kCurrentFileVersion;
	m_DataEnd = kHeaderSize;
	m_Options = options;
	m_ReadError.clear();
	// Only the write path leaves no cache; it opens as an empty file.
	if (m_ReadCache == nullptr)
		return true;
	return ReadHeader();
}

bool SerializedFile::Refuse(const std::string& reason)
{
	m_ReadError = reason;
	return false;
}

bool SerializedFile::ReadHeader()
{
	const SInt64 storeLength = m_ReadCache->GetFileLength();
	if (storeLength < kHeaderSize)
		return Refuse(Format("the file has %lld bytes, fewer than the %d-byte header", static_cast<long long>(storeLength), int(kHeaderSize)));

	UInt8 header[kHeaderSize];
	ReadFileCache(*m_ReadCache, header, 0, kHeaderSize);
	// The three header words are always big-endian, whatever byte order the metadata uses.
	const UInt32 metadataSize = ReadBigEndianWord(header);
	const UInt32 fileSize = ReadBigEndianWord(header + 4);
	m_FileVersion = static_cast<SInt32>(ReadBigEndianWord(header + 8));
	// In 64 bits: no size from the file can wrap around.
	const SInt64 dataEnd = static_cast<SInt64>(fileSize) - static_cast<SInt64>(metadataSize);

	if (metadataSize == 0xFFFFFFFFu)
		return Refuse("the header gives a metadata size of 0xFFFFFFFF");
	if (storeLength != static_cast<SInt64>(fileSize))
		return Refuse(Format("the header gives a file size of %u bytes, but the file has %lld", fileSize, static_cast<long long>(storeLength)));
	// A negative data end means the metadata size exceeds the file size, as when it is file size +
	// 4.
	if (dataEnd < 0 || dataEnd > storeLength)
		return Refuse(Format("the header gives a metadata size of %u bytes, more than the whole file", metadataSize));
	m_DataEnd = static_cast<SInt32>(dataEnd);
	// Versions count from 2 (1 was never a format); 0 and below, the sign bit
	// included, are no version at all.
	if (m_FileVersion <= 1 || m_FileVersion > kCurrentFileVersion)
		return Refuse(Format("format version %d is not one that can be read", m_FileVersion));
	// No byte is left for the byte order.
	if (metadataSize == 0)
		return Refuse("the metadata block is empty");

	// The block lies inside the store: its size is bounded by the real data.
	std::vector<UInt8> block(metadataSize);
	// Safe to cast: metadataSize is at most the file size, which the cache reports as a length
	// that fits the block.
	ReadFileCache(*m_ReadCache, block.data(), m_DataEnd, static_cast<int>(metadataSize));
	// Every integer of the block is in the byte order of its first byte.
	const bool swap = (block[0] != 0) != (std::endian::native == std::endian::big);
	BoundedReader reader(block.data(), block.data() + block.size(), swap);
	return ReadMetadata(reader);
}

bool SerializedFile::ReadMetadata(BoundedReader& reader)
{
	// Read as one byte, so only values 0 and 1 pass.
	if (!reader.Read(m_FileIsBigEndian) || m_FileIsBigEndian > 1)
		return Refuse(DamagedMetadata(Format("its byte order is %u, neither 0 (little-endian) nor 1 (big-endian)", unsigned(m_FileIsBigEndian))));

	// Counts are checked before anything is allocated for them; a large one
	// runs out of bytes.
	SInt32 typeCount;
	if (!reader.Read(typeCount))
		return Refuse(DamagedMetadata("it ends before the type count"));
	if (typeCount < 0)
		return Refuse(DamagedMetadata(Format("the type count %d is negative", typeCount)));
	for (SInt32 i = 0; i < typeCount; i++)
	{
		SInt32 classID;
		if (!reader.Read(classID))
			return Refuse(DamagedMetadata(Format("it ends inside the type table (type %d of %d)", i + 1, typeCount)));
		// Held in a unique_ptr so the tree is freed when the type tree or duplicate check refuses.
		std::unique_ptr<TypeTree> tree(new TypeTree());
		if (!ReadTypeTree(*tree, reader, m_FileVersion))
			return Refuse(DamagedMetadata(Format("the type tree of class %s does not fit in it", ClassDescription(classID).c_str())));
		// operator[] creates the entry on first sight; a second tree for the same class ID finds
		// oldType already set.
		Type& type = m_Types[classID];
		if (type.oldType != nullptr)
			return Refuse(DamagedMetadata(Format("class %s has two type trees", ClassDescription(classID).c_str())));
		type.SetOldType(tree.release());
	}

	SInt32 objectCount;
	if (!reader.Read(objectCount))
		return Refuse(DamagedMetadata("it ends before the object count"));
	if (objectCount < 0)
		return Refuse(DamagedMetadata(Format("the object count %d is negative", objectCount)));
	for (SInt32 i = 0; i < objectCount; i++)
	{
		SInt32 fileID;
		ObjectInfo info;
		// Each record takes 20 bytes (five 32-bit words less two 16-bit fields). A huge count
		// therefore fails here when the bytes run out, before any large allocation.
		if (!reader.Read(fileID) || !reader.Read(info.byteStart) || !reader.Read(info.byteSize) || !reader.Read(info.typeID) ||
			!reader.Read(info.classID) || !reader.Read(info.isDestroyed))
			return Refuse(DamagedMetadata(Format("its object table (%d objects) runs past its end", objectCount)));
		if (!m_Objects.insert(ObjectMap::value_type(fileID, info)).second)
			return Refuse(DamagedMetadata(Format("two objects have the file ID %d", fileID)));
	}

	SInt32 externalCount;
	if (!reader.Read(externalCount))
		return Refuse(DamagedMetadata("it ends before the external reference count"));
	// The product is 64-bit, since MinimumExternalRefSize returns SInt64. Example: count
	// 0x10000000 × 22 is far larger than any block, so it is refused before resize.
	if (externalCount < 0 || externalCount * MinimumExternalRefSize(m_FileVersion) > reader.BytesLeft())
		return Refuse(DamagedMetadata(Format("the external reference count %d does not fit in it", externalCount)));
	m_Externals.resize(static_cast<size_t>(externalCount));
	for (size_t i = 0; i < m_Externals.size(); i++)
	{
		FileIdentifier& external = m_Externals[i];
		// The auxiliary path exists only from version 6, GUID and type from version 5; version 4
		// and below store just the path.
		bool ok = m_FileVersion <= 5 || reader.ReadString(external.auxiliaryPath);
		if (m_FileVersion > 4)
		{
			for (UInt32& word : external.guid)
				ok = ok && reader.Read(word);
			ok = ok && reader.Read(external.type);
		}
		ok = ok && reader.ReadString(external.pathName);
		if (!ok)
			return Refuse(DamagedMetadata(Format("it ends inside external reference %zu", i + 1)));
	}

	// The trailing string exists from version 5 on.
	if (m_FileVersion > 4 && !reader.ReadString(m_TrailingString))
		return Refuse(DamagedMetadata("it ends inside the trailing string"));
	// Refusing leftover bytes catches a count that is too small, such as an object count of 1 for
	// two records.
	if (reader.BytesLeft() != 0)
		return Refuse(DamagedMetadata(Format("%lld bytes follow its last record", static_cast<long long>(reader.BytesLeft()))));
	return true;
}

int SerializedFile::GetTypeClassID(int typeID) const
{
	// A registered class ID stands for itself; any other type ID, such as 5000, is resolved by the
	// class name at its tree's root.
	if (Object::ClassIDToRTTI(typeID) != nullptr)
		return typeID;
	TypeMap::const_iterator type = m_Types.find(typeID);
	if (type == m_Types.end() || type->second.oldType == nullptr)
		return -1;
	return Object::StringToClassID(type->second.oldType->m_Type);
}

std::string SerializedFile::GetObjectDamage(int fileID) const
{
	ObjectMap::const_iterator found = m_Objects.find(fileID);
	if (found == m_Objects.end())
		return Format("the file has no object with file ID %d", fileID);
	const ObjectInfo& info = found->second;

	TypeMap::const_iterator type = m_Types.find(info.typeID);
	if (type == m_Types.end() || type->second.oldType == nullptr)
		return Format("no type tree is stored for its type ID %d", info.typeID);
	const SInt64 start = info.byteStart;
	// Computed in 64 bits, so a start of 0x7FFFFFF0 plus a large size cannot wrap past the check.
	const SInt64 end = start + info.byteSize;
	// Object data must lie between the header and the metadata block; a start of 8 falls inside
	// the header.
	if (info.byteSize < 0 || start < kHeaderSize || end > m_DataEnd)
		return Format("its bytes %lld to %lld lie outside the object data", static_cast<long long>(start), static_cast<long long>(end));
	// Bytes laid out for one class are never read into another. (An object
	// of a class that is not registered cannot be produced at all, which is
	// reported as such.)
	const int classID = static_cast<SInt16>(info.classID);
	const int treeClassID = GetTypeClassID(info.typeID);
	// Reported only when both classes are known: an unregistered class fails later in Produce, and
	// an unresolvable tree is not compared.
	if (Object::ClassIDToRTTI(classID) != nullptr && treeClassID != -1 && treeClassID != classID)
		return Format("it is of class %s but stored by the type tree of class %s", ClassDescription(classID).c_str(), ClassDescription(treeClassID).c_str());
	return std::string();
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
	// A copy of the entry, used for the rest of the read.
	const ObjectInfo info = found->second;

	// Nothing is produced for an object that cannot be read: an object with
	// no stored tree to read it by, whose bytes lie outside the object data,
	// or whose stored layout is another class's.
	if (m_ReadCache == nullptr)
		return nullptr;
	const std::string damage = GetObjectDamage(fileID);
	if (!damage.empty())
	{
		DebugStringToFile(Format("The object with file ID %d cannot be read: %s.", fileID, damage.c_str()), 0, kSerializedFileSource, __LINE__, kError);
		return nullptr;
	}
	// GetObjectDamage has already ensured this entry exists and has an old type, so it is
	// dereferenced below without a check.
	TypeMap::iterator typeEntry = m_Types.find(info.typeID);

	// Unknown class IDs are reported here, once: Produce itself reports
	// nothing.
	const int classID = static_cast<SInt16>(info.classID);
	Object* object = Object::Produce(classID, instanceID, mode);
	if (object == nullptr)
	{
		DebugStringToFile("Could not produce class with ID " + std::to_string(classID), 0, kSerializedFileSource, 665, kError);
		return nullptr;
	}

	Type& type = typeEntry->second;
	// The current tree is generated once per type entry, on its first read. Classes that need a
	// tree per object skip this, so their entry is never marked with a new type.
	if (type.newType == nullptr && !object->GetNeedsPerObjectTypeTree())
	{
		TypeTree* current = new TypeTree();
		GenerateTypeTree(*object, current, kTypeTreeFlags);
		type.SetNewType(current);
	}

	int flags = kReadWriteFromSerializedFile;
	if (m_FileIsBigEndian != 0)
		flags |= kSwapEndianess;
	// Objects produced without an instance ID are read under the extra flag.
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
		// Objects with a tree of their own are always read by name, but this is not reported as a
		// safe read of a changed layout.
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
	// The reader is limited to the object's own byte range.
	reader.m_Cache.InitRead(*m_ReadCache, info.byteStart, info.byteSize);
	object.VirtualRedirectTransfer(reader);
	const int position = reader.m_Cache.End();
	// Example: start 64, size 40, reader ends at 100. The reader used 36 bytes, which differs from
	// 40, so a line is logged, but the object is still returned.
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
	// Only over-reading is logged: a read by name may leave trailing stored bytes unused.
	if (static_cast<SInt64>(position) - info.byteStart > info.byteSize)
		DebugStringToFile("position - info.byteStart > info.byteSize", 0, kSerializedFileSource, 741, kError);
	return &object;
}

int SerializedFile::GetHighestID() const
{
	// The map is ordered, so rbegin holds the largest ID; destroyed entries count too.
	return m_Objects.empty() ? 0 : m_Objects.rbegin()->first;
}

void SerializedFile::GetAllFileIDs(std::vector<long>* ids) const
{
	// Appends without clearing, in ascending file ID order.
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
	AssertOrReturn(found != m_Objects.end(), -1);
	// A stored 0xFFFF gives -1.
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
	// An unknown ID gets a default entry (start 0, size 0, class 0) marked destroyed, which can
	// raise GetHighestID.
	ObjectInfo info;
	info.isDestroyed = 1;
	m_Objects[fileID] = info;
	return false;
}

void SerializedFile::AddExternalRef(const FileIdentifier& reference)
{
	m_Externals.push_back(reference);
}
