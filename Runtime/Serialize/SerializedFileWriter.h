#pragma once
// Writes serialized files in the format SerializedFile reads: the big-endian
// header, each object's data at a 4-byte-aligned offset with its exact size
// recorded, then the metadata block (byte order, type trees, object table,
// external references, trailing string) in the file's byte order.
//
// Objects are added either live (written with the streamed writer, their
// class's current type tree stored once per class) or as ready bytes laid out
// by a type tree given for them, which is how files of older layouts are made.
//
// An object whose class needs a type tree per object (its layout differs from
// object to object, as a script component's fields follow its script) is
// stored with a tree of its own: a type table entry that only it uses, under
// a negative type ID (-1, -2, ... in file ID order) that no class ID can take.
// The reader reads such an object by name against that tree.
// Object data is kept in the machine's byte order until the file is written;
// a big-endian file has every value reversed along the object's stored type
// tree then (typeless blocks, whose layout no tree describes, stay as given,
// and so do the four bytes of a 32-bit colour, which every file stores in
// r, g, b, a order).
//
// The writer owns copies of everything given to it; nothing is written to
// disk before WriteToFile.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Types.h"

class Object;

class SerializedFileWriter
{
public:
	// Where an object reference points: the path of the file that stores the
	// referenced object and its file ID there. False for an object that no
	// file stores; the reference is then stored as null.
	typedef std::function<bool(int instanceID, std::string* pathName, int* fileID)> ReferenceResolver;

	// Offsets in the written file, for tools and tests that inspect it.
	struct Layout
	{
		SInt64 metadataStart = 0;    // the byte-order byte
		SInt64 objectTableStart = 0; // the object count; entries follow, 20 bytes each, in file ID order
		SInt64 externalsStart = 0;   // the external reference count
		std::map<int, SInt64> objectStart; // file ID -> offset of its data
	};

	// pathName is the path under which the file will be known: references to
	// objects of that path are stored with local file index 0.
	explicit SerializedFileWriter(const std::string& pathName, int version = SerializedFile::kCurrentFileVersion, bool bigEndian = false);

	// The stored type tree of type entry typeID (a class ID); replaces any
	// tree given before.
	void SetType(int typeID, const TypeTree& tree);
	// Null when the entry has no tree.
	const TypeTree* GetType(int typeID) const;
	// The tree the data of the object under fileID is laid out by: its own,
	// or its type entry's; null when it has none.
	const TypeTree* GetObjectType(int fileID) const;

	// An object given as bytes in the machine's byte order, laid out as the
	// tree of type entry typeID describes (the entry may be missing, which
	// makes a file the reader must refuse the object of; such data is never
	// byte-swapped). Replaces an object of the same file ID.
	void AddObjectData(int fileID, int classID, int typeID, const std::vector<UInt8>& data, bool destroyed = false);
	// An object given as bytes laid out by a type tree of its own.
	void AddObjectDataWithOwnType(int fileID, int classID, const TypeTree& ownType, const std::vector<UInt8>& data);

	// Writes a live object's fields with the streamed writer under fileID.
	// Its class's current type tree becomes the type entry of its class ID,
	// unless that entry already has a tree; an object that needs a type tree
	// of its own (GetNeedsPerObjectTypeTree) is stored with its own current
	// tree instead. Each object reference is stored as the (local file index,
	// file ID) the resolver gives for it; a file path seen for the first time
	// becomes a new external reference. False (logged) when the written data
	// does not follow the type tree.
	bool AddObject(Object& object, int fileID);

	// Appends an external reference and returns its local file index (from 1).
	int AddExternalRef(const FileIdentifier& reference);
	const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
	void SetTrailingString(const std::string& trailing) { m_TrailingString = trailing; }
	// Replaces the resolver; by default references resolve through the
	// persistent manager's mapping of instance IDs to stored objects.
	void SetReferenceResolver(const ReferenceResolver& resolver) { m_Resolver = resolver; }

	// The whole file. False (logged) when it would pass the 2 GB the format's
	// sizes can describe, or an object's data cannot be byte-swapped along its
	// tree.
	bool WriteToMemory(std::vector<UInt8>* out, Layout* layout = nullptr) const;
	bool WriteToFile(const std::string& path) const;

private:
	struct PendingObject
	{
		int classID = 0;
		int typeID = 0; // unused while ownType is set
		bool destroyed = false;
		std::vector<UInt8> data;
		std::unique_ptr<TypeTree> ownType; // the object's own tree, or null
	};

	// The local file index for an object of pathName, adding an external
	// reference when the path is new.
	int LocalFileIndexForPath(const std::string& pathName);

	std::string m_PathName;
	int m_Version;
	bool m_BigEndian;
	std::map<int, TypeTree> m_Types;
	std::map<int, PendingObject> m_Objects;
	std::vector<FileIdentifier> m_Externals;
	std::string m_TrailingString;
	ReferenceResolver m_Resolver;
};

// Visits the stored data of one value of `type` at *position of data, in the
// machine's byte order: onLeaf for every basic value (array counts included,
// before their elements are visited) and onReference for every object
// reference (the 8 bytes of "m_FileID" and "m_PathID"), then moves *position
// past the value and its alignment. Positions are relative to the start of
// the object, which lies on a 4-byte boundary. False when the data ends
// before the tree does or a count is invalid.
struct StoredDataVisitor
{
	std::function<void(const TypeTree& leaf, UInt8* bytes)> onLeaf;
	std::function<void(UInt8* bytes)> onReference;
};
bool VisitStoredData(const TypeTree& type, UInt8* data, SInt64 size, SInt64* position, const StoredDataVisitor& visitor);
