#pragma once
// The self-describing layout of one serialized class: a tree of field
// descriptions in the order in which the class's Transfer visits its fields.
// Serialized files store one tree per class in their metadata; the running
// program generates the current one. Comparing the two decides whether stored
// bytes can be read in field order or must be matched by name.
#include <list>
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

class BoundedReader;

class TypeTree
{
public:
	typedef std::list<TypeTree> TypeTreeList;

	TypeTree() {}
	// Copies every member and the whole subtree; the copied children's
	// m_Father point into the copy.
	TypeTree(const TypeTree& other);
	// Copies the subtree and the stored members (type, name, byte size,
	// index, array mark, version, meta flags) and points the direct children's
	// m_Father at this node. This node's own m_Father, m_ByteOffset and
	// m_DataPointer stay as they were. Assigning a default node empties a tree.
	TypeTree& operator=(const TypeTree& other);

	TypeTreeList m_Children;        // in transfer order; a list so that nodes never move
	TypeTree* m_Father = nullptr;   // not owned; null at the root
	std::string m_Type;
	std::string m_Name;
	SInt32 m_ByteSize = -1;         // -1 when variable (arrays, strings, anything containing them)
	SInt32 m_Index = -1;            // pre-order position in the whole tree, or -1
	SInt32 m_IsArray = 0;           // 1: first child is the count ("size"), last the element ("data")
	SInt32 m_Version = 1;
	SInt32 m_MetaFlag = 0;
	SInt32 m_ByteOffset = -1;       // offset in the object the tree was generated for; never stored
	void* m_DataPointer = nullptr;  // field address at generation time; never stored
};

// The type table entry of one class ID in a serialized file. Owns both trees.
class Type
{
public:
	Type() {}
	~Type();
	Type(const Type&) = delete;
	Type& operator=(const Type&) = delete;
	Type(Type&& other) noexcept;
	Type& operator=(Type&& other) noexcept;

	// Take ownership of tree (null allowed), delete the tree held before in
	// that slot and recompute `compatible`.
	void SetOldType(TypeTree* tree);
	void SetNewType(TypeTree* tree);

	TypeTree* oldType = nullptr; // read from the file
	TypeTree* newType = nullptr; // generated from the running class
	bool compatible = false;     // both present and streamed-compatible

private:
	void UpdateCompatible();
};

// Parses one tree in the stored form from [cursor, end) into an empty tree and
// advances cursor past it. fileVersion selects the stored members, swapBytes
// reverses every integer. A node nested deeper than 50 levels, a child count
// below 0 or above 5000, or a node running past end fails with "Fatal error
// while reading file. Header is invalid!"; the tree is then partial and the
// cursor undefined.
bool ReadTypeTree(TypeTree& tree, const unsigned char*& cursor, const unsigned char* end, int fileVersion, bool swapBytes);
// The same from a reader over the metadata, in the reader's byte order.
bool ReadTypeTree(TypeTree& tree, BoundedReader& reader, int fileVersion);

// Appends tree in the stored form of fileVersion, in the machine's byte
// order. Members the version does not store are left out.
void WriteTypeTree(const TypeTree& tree, std::vector<UInt8>& out, int fileVersion);

// True when stored data of layout `stored` can be read in field order by a
// class of layout `current`: equal names, types, byte sizes, versions and
// alignment bits, and the same number of children, all compatible in order.
bool IsStreamedBinaryCompatbile(const TypeTree& stored, const TypeTree& current);

// Finds the node at a '.'-separated path of field names below root (the
// root's own name is not part of the path); null when a component is missing.
const TypeTree* FindAttributeInTypeTree(const TypeTree& root, const char* path);

// One line per node, indented one tab per level:
// "<type> <name> // ByteSize{<n>}, Index{<n>}, IsArray{<n>}, Version{<n>}, MetaFlag{<hex>}".
std::string TypeTreeToString(const TypeTree& tree);
