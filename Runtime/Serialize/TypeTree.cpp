/*
 * Reads, writes, copies, compares and prints type trees. The reader and WriteTypeTree walk the
 * same pre-order node layout, and fileVersion decides which integers a node carries. Because
 * children live by value in a list, copies repoint m_Father into the tree that holds them. Type
 * owns the stored and generated trees of one class and recomputes `compatible` whenever either
 * slot changes.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Serialize/BoundedReader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Limits of the stored form: the root is level 1.
const int kMaxTypeTreeDepth = 50;
// Checked before any child is read, these caps bound the recursion depth and the number of
// children a single node may claim.
const SInt32 kMaxTypeTreeChildren = 5000;

void ReportInvalidHeader()
{
	DebugStringToFile("Fatal error while reading file. Header is invalid!", 0, "Runtime/Serialize/TypeTree", 315, kError);
}

// Reads one node and its subtree; `level` is the node's depth, 1 at the root.
bool ReadTypeTreeImpl(TypeTree& tree, BoundedReader& reader, int fileVersion, int level)
{
	SInt32 skipped;
	SInt32 childCount;
	bool ok = reader.ReadString(tree.m_Type) && reader.ReadString(tree.m_Name);
	ok = ok && reader.Read(tree.m_ByteSize);
	// Version 2 stores an extra integer after the byte size, which is read and dropped; version 3
	// stores neither index nor meta flag, so those keep the node's prior values.
	if (fileVersion == 2)
		ok = ok && reader.Read(skipped);
	if (fileVersion != 3)
		ok = ok && reader.Read(tree.m_Index);
	ok = ok && reader.Read(tree.m_IsArray);
	ok = ok && reader.Read(tree.m_Version);
	if (fileVersion != 3)
		ok = ok && reader.Read(tree.m_MetaFlag);
	ok = ok && reader.Read(childCount);

	// Checked once after the whole header, because `ok` short-circuits every read after the first
	// failure. Example: the root is level 1, so a node with 50 ancestors is level 51 and fails.
	if (!ok || level > kMaxTypeTreeDepth || childCount < 0 || childCount > kMaxTypeTreeChildren)
	{
		ReportInvalidHeader();
		return false;
	}

	for (SInt32 i = 0; i < childCount; i++)
	{
		// The child is appended first and parsed in place; on failure it stays in the list, partly
		// filled.
		tree.m_Children.push_back(TypeTree());
		TypeTree& child = tree.m_Children.back();
		if (!ReadTypeTreeImpl(child, reader, fileVersion, level + 1))
			return false;
		child.m_Father = &tree;
	}
	return true;
}

void WriteInt(std::vector<UInt8>& out, SInt32 value)
{
	const size_t at = out.size();
	out.resize(at + 4);
	// Four bytes in the machine's byte order; nothing is swapped on write.
	std::memcpy(out.data() + at, &value, 4);
}

void WriteString(std::vector<UInt8>& out, const std::string& value)
{
	out.insert(out.end(), value.begin(), value.end());
	// Null-terminated, with no length prefix.
	out.push_back(0);
}

void AppendNode(const TypeTree& tree, int level, std::string& out)
{
	char numbers[160];
	std::snprintf(numbers, sizeof(numbers), " // ByteSize{%d}, Index{%d}, IsArray{%d}, Version{%d}, MetaFlag{%x}\n",
		tree.m_ByteSize, tree.m_Index, tree.m_IsArray, tree.m_Version, static_cast<unsigned>(tree.m_MetaFlag));
	// Example: the root, printed at level 0, gets no tab, and its children get one.
	out.append(static_cast<size_t>(level), '\t');
	out += tree.m_Type;
	out += ' ';
	out += tree.m_Name;
	out += numbers;
	for (const TypeTree& child : tree.m_Children)
		AppendNode(child, level + 1, out);
}
}

TypeTree::TypeTree(const TypeTree& other)
	: m_Children(other.m_Children)
	, m_Father(other.m_Father)
	, m_Type(other.m_Type)
	, m_Name(other.m_Name)
	, m_ByteSize(other.m_ByteSize)
	, m_Index(other.m_Index)
	, m_IsArray(other.m_IsArray)
	, m_Version(other.m_Version)
	, m_MetaFlag(other.m_MetaFlag)
	, m_ByteOffset(other.m_ByteOffset)
	, m_DataPointer(other.m_DataPointer)
{
	// The list copy already ran this constructor for each child, so deeper levels are fixed and
	// only the direct children need repointing.
	for (TypeTree& child : m_Children)
		child.m_Father = this;
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
	if (this == &other)
		return *this;
	// Copy first, then swap: list nodes keep their addresses, so the copied
	// subtree's father links stay valid (and `other` may lie inside this tree).
	TypeTreeList children(other.m_Children);
	// The old children move into the temporary and are destroyed when it leaves scope.
	m_Children.swap(children);
	m_Type = other.m_Type;
	m_Name = other.m_Name;
	m_ByteSize = other.m_ByteSize;
	m_Index = other.m_Index;
	m_IsArray = other.m_IsArray;
	m_Version = other.m_Version;
	m_MetaFlag = other.m_MetaFlag;
	for (TypeTree& child : m_Children)
		child.m_Father = this;
	return *this;
}

Type::~Type()
{
	delete oldType;
	delete newType;
}

Type::Type(Type&& other) noexcept
	: oldType(other.oldType)
	, newType(other.newType)
	, compatible(other.compatible)
{
	// Nulling the source keeps its destructor from deleting trees now owned here.
	other.oldType = nullptr;
	other.newType = nullptr;
	other.compatible = false;
}

Type& Type::operator=(Type&& other) noexcept
{
	if (this != &other)
	{
		delete oldType;
		delete newType;
		oldType = other.oldType;
		newType = other.newType;
		compatible = other.compatible;
		other.oldType = nullptr;
		other.newType = nullptr;
		other.compatible = false;
	}
	return *this;
}

void Type::SetOldType(TypeTree* tree)
{
	// Passing the pointer already held must not delete the tree that stays in use.
	if (tree != oldType)
		delete oldType;
	oldType = tree;
	UpdateCompatible();
}

void Type::SetNewType(TypeTree* tree)
{
	if (tree != newType)
		delete newType;
	newType = tree;
	UpdateCompatible();
}

void Type::UpdateCompatible()
{
	compatible = oldType != nullptr && newType != nullptr && IsStreamedBinaryCompatbile(*oldType, *newType);
}

bool ReadTypeTree(TypeTree& tree, BoundedReader& reader, int fileVersion)
{
	// Reading only appends children, so a non-empty tree would mix old and new nodes.
	AssertOrReturn(tree.m_Children.empty(), false);
	return ReadTypeTreeImpl(tree, reader, fileVersion, 1);
}

bool ReadTypeTree(TypeTree& tree, const unsigned char*& cursor, const unsigned char* end, int fileVersion, bool swapBytes)
{
	if (cursor == nullptr || end == nullptr || cursor > end)
	{
		ReportInvalidHeader();
		return false;
	}
	BoundedReader reader(cursor, end, swapBytes);
	const bool ok = ReadTypeTree(tree, reader, fileVersion);
	// Copied back even on failure, at wherever the reader stopped.
	cursor = reader.GetCursor();
	return ok;
}

void WriteTypeTree(const TypeTree& tree, std::vector<UInt8>& out, int fileVersion)
{
	WriteString(out, tree.m_Type);
	WriteString(out, tree.m_Name);
	WriteInt(out, tree.m_ByteSize);
	// Mirrors the reader field for field; version 2 gets a zero for the integer the reader drops.
	if (fileVersion == 2)
		WriteInt(out, 0);
	if (fileVersion != 3)
		WriteInt(out, tree.m_Index);
	WriteInt(out, tree.m_IsArray);
	WriteInt(out, tree.m_Version);
	if (fileVersion != 3)
		WriteInt(out, tree.m_MetaFlag);
	WriteInt(out, static_cast<SInt32>(tree.m_Children.size()));
	for (const TypeTree& child : tree.m_Children)
		WriteTypeTree(child, out, fileVersion);
}

// The stream is aligned after a field carrying kAlignBytesFlag: the only meta
// bit that decides streamed compatibility.
bool IsStreamedBinaryCompatbile(const TypeTree& stored, const TypeTree& current)
{
	if (stored.m_ByteSize != current.m_ByteSize || stored.m_Name != current.m_Name || stored.m_Type != current.m_Type
		|| stored.m_Version != current.m_Version
		|| (stored.m_MetaFlag & kAlignBytesFlag) != (current.m_MetaFlag & kAlignBytesFlag))
		return false;
	// Counts are compared first so the paired walk below never runs one iterator past its end.
	if (stored.m_Children.size() != current.m_Children.size())
		return false;
	TypeTree::TypeTreeList::const_iterator s = stored.m_Children.begin();
	TypeTree::TypeTreeList::const_iterator c = current.m_Children.begin();
	for (; s != stored.m_Children.end(); ++s, ++c)
	{
		if (!IsStreamedBinaryCompatbile(*s, *c))
			return false;
	}
	return true;
}

const TypeTree* FindAttributeInTypeTree(const TypeTree& root, const char* path)
{
	AssertOrReturn(path != nullptr, nullptr);

	const TypeTree* node = &root;
	const char* component = path;
	for (;;)
	{
		const char* dot = std::strchr(component, '.');
		// Example: "m_Labels.data" yields "m_Labels" (length 8), then "data". Comparing lengths
		// first keeps "m_Lab" from matching "m_Labels", and the first child with a matching name
		// wins.
		const size_t length = dot != nullptr ? static_cast<size_t>(dot - component) : std::strlen(component);
		const TypeTree* found = nullptr;
		for (const TypeTree& child : node->m_Children)
		{
			if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), component, length) == 0)
			{
				found = &child;
				break;
			}
		}
		if (found == nullptr || dot == nullptr)
			return found;
		node = found;
		component = dot + 1;
	}
}

std::string TypeTreeToString(const TypeTree& tree)
{
	std::string out;
	AppendNode(tree, 0, out);
	return out;
}
