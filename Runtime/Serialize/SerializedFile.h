#pragma once
// One serialized file (a scene, the built-in resources, an asset bundle)
// opened for reading.
//
// Layout: a 12-byte big-endian header (metadata size, file size, format
// version), the objects' data, and the metadata block at the end of the file:
// the byte order of everything after the header, the type trees of the stored
// classes, the object table and the references to other files. Opening reads
// the header and parses the whole metadata block from memory; an object is
// produced and filled from its byte range only when it is asked for.
//
// The metadata is never trusted: every count and record is checked against
// the bytes left in the block before anything is allocated for it, the block
// must end where its last record does, file IDs and type entries must be
// unique, and an object is read only when its byte range lies inside the
// object data and its stored layout is its own class's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Types.h"

class BoundedReader;
class CacheBase;

// A reference to another file. Only pathName is used to find the file; the
// other members are kept as read.
struct FileIdentifier
{
	std::string pathName;
	SInt32 type = 0;
	UInt32 guid[4] = { 0, 0, 0, 0 };
	std::string auxiliaryPath;
};

class SerializedFile
{
public:
	// The newest format version the reader accepts.
	enum { kCurrentFileVersion = 6 };
	// Header size in bytes: three big-endian 32-bit words.
	enum { kHeaderSize = 12 };
	// The flags under which the current type tree of a class is generated
	// for comparison with stored trees (and stored by the writer).
	enum { kTypeTreeFlags = 0x2000 };

	// One entry of the object table.
	struct ObjectInfo
	{
		SInt32 byteStart = 0;   // offset from the start of the file
		SInt32 byteSize = 0;
		SInt32 typeID = 0;      // the class ID of the type table entry describing the data
		UInt16 classID = 0;     // produced as a signed 16-bit value
		UInt16 isDestroyed = 0; // 0 for a live object
	};

	typedef std::map<SInt32, Type> TypeMap;
	typedef std::map<SInt32, ObjectInfo> ObjectMap;

	SerializedFile();
	// Deletes the cache, the type trees and the tables.
	~SerializedFile();
	SerializedFile(const SerializedFile&) = delete;
	SerializedFile& operator=(const SerializedFile&) = delete;

	// Opens the file at path through a block cache of cacheBlockCount blocks
	// of cacheBlockSize bytes. read false is refused with a logged error and
	// leaves an empty file object (returns true). False when the header or
	// metadata is invalid; GetReadError then says why.
	bool Initialize(const std::string& path, int cacheBlockSize, int cacheBlockCount, bool read, int options);
	// Opens a file held in the caller's buffer, which must outlive this object.
	bool InitializeMemory(const std::string& path, unsigned char* data, int size, int options);

	// Why the file was refused, for people: one line naming the first fault
	// of the header or metadata ("the header gives a file size of 100 bytes,
	// but the file has 99", "the metadata block is damaged: two objects have
	// the file ID 3"). Empty while the file is sound.
	const std::string& GetReadError() const { return m_ReadError; }

	// Produces the object stored under fileID with the given instance ID and
	// creation mode and fills it from its stored bytes; not woken. Null when
	// the file ID is absent or destroyed, and (logged) when the object cannot
	// be produced or is damaged (GetObjectDamage). storedType receives the
	// stored tree (owned by this file), readSafely whether it was read by
	// name.
	Object* ReadObject(int fileID, int instanceID, ObjectCreationMode mode, TypeTree** storedType, bool* readSafely);

	// The largest file ID in the object table, or 0 when it is empty.
	int GetHighestID() const;
	// Appends in ascending order the file IDs of the live objects whose class
	// is registered and not abstract.
	void GetAllFileIDs(std::vector<long>* ids) const;
	// The file ID is in the table and not destroyed.
	bool IsAvailable(int fileID) const;
	// The stored class ID (signed); the caller checks availability first.
	int GetClassID(int fileID) const;
	// Marks the entry destroyed and returns true; an unknown file ID gets a
	// new destroyed entry and returns false.
	bool DestroyObject(int fileID);
	void AddExternalRef(const FileIdentifier& reference);

	// Why the stored object cannot be read, for people ("no type tree is
	// stored for its type ID 9", "its bytes 12 to 90 lie outside the object
	// data", "it is of class 4 (Transform) but stored by the type tree of
	// class 1 (GameObject)"); empty when it can. Its fields are not looked at.
	std::string GetObjectDamage(int fileID) const;
	// The class whose layout the type entry typeID describes: typeID itself
	// when it is a registered class ID, else the class its tree's root names;
	// -1 when neither tells.
	int GetTypeClassID(int typeID) const;

	const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
	const TypeMap& GetTypes() const { return m_Types; }
	const ObjectMap& GetObjects() const { return m_Objects; }
	int GetFileVersion() const { return m_FileVersion; }
	int GetDataEnd() const { return m_DataEnd; }
	bool IsFileBigEndian() const { return m_FileIsBigEndian != 0; }
	const std::string& GetTrailingString() const { return m_TrailingString; }

private:
	bool FinalizeInit(int options);
	// The header tests and the metadata; false on the first failure, whose
	// reason is kept.
	bool ReadHeader();
	// Parses the metadata block; every record must lie inside it, and it must
	// end where its last record does.
	bool ReadMetadata(BoundedReader& reader);
	// Keeps the reason and returns false.
	bool Refuse(const std::string& reason);
	template<class Reader>
	Object* ReadStreamed(Object& object, const ObjectInfo& info, int flags, int sourceLine);
	Object* ReadSafely(Object& object, const Type& type, const ObjectInfo& info, int flags);

	SInt32 m_FileVersion;
	SInt32 m_DataEnd; // offset of the metadata block
	UInt8 m_FileIsBigEndian;
	TypeMap m_Types;
	ObjectMap m_Objects;
	std::vector<FileIdentifier> m_Externals;
	std::string m_TrailingString;
	std::unique_ptr<CacheBase> m_ReadCache; // null when opened for writing
	int m_Options;
	std::string m_ReadError;
};
