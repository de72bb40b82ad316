/*
 * Tests reading, writing, comparing, copying, searching and printing of type trees. MakeSampleTree
 * builds a small tree by hand and numbers it in pre-order. StoredBytes serializes a tree in the
 * layout each file version uses, in either byte order, and ReadAll hands an exact-length copy of
 * those bytes to ReadTypeTree. The tests check round trips, the child-count and nesting limits,
 * and truncation at every length; each rejection must produce exactly one invalid-header entry in
 * the fixture's captured log. The remaining tests cover streamed compatibility, the Type
 * compatible flag, father links after copy and assignment, path lookup and text output.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
// The exact message that ExpectInvalidHeaderOnce compares each rejection's single log entry
// against.
const char* const kInvalidHeader = "Fatal error while reading file. Header is invalid!";

// The child's index stays at the default until NumberPreOrder runs over the finished tree.
TypeTree& AddChild(TypeTree& parent, const char* type, const char* name, SInt32 byteSize, SInt32 metaFlag = 0)
{
	parent.m_Children.push_back(TypeTree());
	TypeTree& child = parent.m_Children.back();
	child.m_Father = &parent;
	child.m_Type = type;
	child.m_Name = name;
	child.m_ByteSize = byteSize;
	child.m_MetaFlag = metaFlag;
	return child;
}

// Gives each node the next index before its children. For the sample this yields root 0,
// m_GameObject 1, m_FileID 2, m_PathID 3, m_LocalPosition 4, x 5, y 6, z 7, m_Name 8, Array 9,
// size 10 and data 11.
void NumberPreOrder(TypeTree& tree, SInt32& next)
{
	tree.m_Index = next++;
	for (TypeTree& child : tree.m_Children)
		NumberPreOrder(child, next);
}

// A class with a reference, a vector and a string, as the builder makes them.
TypeTree MakeSampleTree()
{
	TypeTree root;
	root.m_Type = "Transform";
	root.m_Name = "Base";
	root.m_Version = 2;
	root.m_MetaFlag = 0x8000;
	TypeTree& pptr = AddChild(root, "PPtr<GameObject>", "m_GameObject", 8);
	AddChild(pptr, "SInt32", "m_FileID", 4, 0x1);
	AddChild(pptr, "SInt32", "m_PathID", 4, 0x1);
	TypeTree& position = AddChild(root, "Vector3f", "m_LocalPosition", 12);
	AddChild(position, "float", "x", 4);
	AddChild(position, "float", "y", 4);
	AddChild(position, "float", "z", 4);
	TypeTree& name = AddChild(root, "string", "m_Name", -1, 0x8000);
	// The 0x4000 bit on this node is what the "align bit removed" compatibility case drops, by
	// setting this node's flag to 0x1.
	TypeTree& array = AddChild(name, "Array", "Array", -1, 0x4001);
	array.m_IsArray = 1;
	AddChild(array, "SInt32", "size", 4, 0x1);
	AddChild(array, "char", "data", 1, 0x1);
	SInt32 next = 0;
	NumberPreOrder(root, next);
	return root;
}

// Stored bytes built by hand, in either byte order.
class StoredBytes
{
public:
	// skipped: the value stored in version 2's extra slot.
	explicit StoredBytes(bool swap, SInt32 skipped = 0x7777)
		: m_Swap(swap)
		, m_Skipped(skipped)
	{
	}

	// Appends the characters followed by a terminating NUL byte.
	StoredBytes& Str(const std::string& s)
	{
		m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
		m_Bytes.push_back(0);
		return *this;
	}

	// Appends the 4 bytes in host order, or reversed when m_Swap is set.
	StoredBytes& Int(SInt32 value)
	{
		UInt32 bits = static_cast<UInt32>(value);
		if (m_Swap)
			bits = __builtin_bswap32(bits);
		const size_t at = m_Bytes.size();
		m_Bytes.resize(at + 4);
		std::memcpy(m_Bytes.data() + at, &bits, 4);
		return *this;
	}

	// One node of `tree` (not its children) with the given child count.
	StoredBytes& Node(const TypeTree& tree, int fileVersion, SInt32 childCount)
	{
		// The field order is type, name, byte size, then the extra slot (version 2 only), the
		// index (not in version 3), isArray, version, the meta flag (not in version 3) and the
		// child count. For example, the sample root takes 10 + 5 + 16 = 31 bytes in version 3, 39
		// in version 6 and 43 in version 2.
		Str(tree.m_Type).Str(tree.m_Name).Int(tree.m_ByteSize);
		if (fileVersion == 2)
			Int(m_Skipped); // ignored by the reader
		if (fileVersion != 3)
			Int(tree.m_Index);
		Int(tree.m_IsArray).Int(tree.m_Version);
		if (fileVersion != 3)
			Int(tree.m_MetaFlag);
		return Int(childCount);
	}

	StoredBytes& Tree(const TypeTree& tree, int fileVersion)
	{
		// Pre-order: each node's child count comes right before that node's subtree.
		Node(tree, fileVersion, static_cast<SInt32>(tree.m_Children.size()));
		for (const TypeTree& child : tree.m_Children)
			Tree(child, fileVersion);
		return *this;
	}

	const std::vector<UInt8>& Bytes() const { return m_Bytes; }

private:
	bool m_Swap;
	SInt32 m_Skipped;
	std::vector<UInt8> m_Bytes;
};

// Reads bytes that are exactly as long as given (so that a sanitizer sees any
// read past them). Returns the result; `consumed` is how far the cursor went.
bool ReadAll(const std::vector<UInt8>& bytes, TypeTree& tree, int fileVersion, bool swap, ptrdiff_t* consumed = nullptr)
{
	std::vector<UInt8> exact(bytes);
	exact.shrink_to_fit();
	const unsigned char* cursor = exact.data();
	const unsigned char* end = exact.data() + exact.size();
	const bool ok = ReadTypeTree(tree, cursor, end, fileVersion, swap);
	// Even on failure, the reader must not move the cursor beyond the end.
	EXPECT_LE(cursor, end);
	if (consumed != nullptr)
		*consumed = cursor - exact.data();
	return ok;
}

// The tree as a version that lacks index and meta flags reads it.
TypeTree WithoutIndexAndMetaFlags(TypeTree tree)
{
	// Version 3 stores neither field, so a tree read from it keeps an index of -1 and a meta flag
	// of 0.
	tree.m_Index = -1;
	tree.m_MetaFlag = 0;
	for (TypeTree& child : tree.m_Children)
		child = WithoutIndexAndMetaFlags(child);
	return tree;
}

// Each child's m_Father must point at the very node that holds it, so a copy that kept the
// source's pointers fails here.
void ExpectFathersLinked(const TypeTree& tree)
{
	for (const TypeTree& child : tree.m_Children)
	{
		EXPECT_EQ(child.m_Father, &tree) << child.m_Name;
		ExpectFathersLinked(child);
	}
}

class TypeTreeTest : public LogCaptureTest
{
protected:
	void ExpectInvalidHeaderOnce()
	{
		// Exactly one entry with that message, file, line and mode: a rejection that logs twice,
		// or not at all, fails.
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, kInvalidHeader);
		EXPECT_EQ(m_Log.Logs()[0].file, "Runtime/Serialize/TypeTree");
		EXPECT_EQ(m_Log.Logs()[0].line, 315);
		EXPECT_EQ(m_Log.Logs()[0].mode, kError);
	}
};
}

TEST_F(TypeTreeTest, ReadsTheMembersEachVersionStores)
{
	struct Case
	{
		int fileVersion;
		bool swap;
	};
	// Versions 2, 3 and 6 exercise the three layouts Node writes; 4 and 5 use the same layout as
	// 6.
	const Case cases[] = {{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {2, true}, {3, true}, {6, true}};
	const TypeTree sample = MakeSampleTree();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "version " << c.fileVersion << " swap " << c.swap);
		const StoredBytes stored = StoredBytes(c.swap).Tree(sample, c.fileVersion);
		TypeTree tree;
		ptrdiff_t consumed = 0;
		ASSERT_TRUE(ReadAll(stored.Bytes(), tree, c.fileVersion, c.swap, &consumed));
		// The reader must stop exactly at the tree's last byte, neither short of it nor past it.
		EXPECT_EQ(consumed, static_cast<ptrdiff_t>(stored.Bytes().size()));
		const TypeTree expected = c.fileVersion == 3 ? WithoutIndexAndMetaFlags(sample) : sample;
		EXPECT_EQ(TypeTreeToString(tree), TypeTreeToString(expected));
		// The read root has no father, while every node below it links to its parent.
		EXPECT_EQ(tree.m_Father, nullptr);
		ExpectFathersLinked(tree);
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(TypeTreeTest, WrittenTreesReadBack)
{
	const TypeTree sample = MakeSampleTree();
	for (int fileVersion : {2, 3, 5, 6})
	{
		SCOPED_TRACE(fileVersion);
		std::vector<UInt8> bytes;
		WriteTypeTree(sample, bytes, fileVersion);
		// WriteTypeTree must emit the same bytes as unswapped StoredBytes with 0 in the version-2
		// slot.
		EXPECT_EQ(bytes, StoredBytes(false, 0).Tree(sample, fileVersion).Bytes());
		TypeTree tree;
		ASSERT_TRUE(ReadAll(bytes, tree, fileVersion, false));
		const TypeTree expected = fileVersion == 3 ? WithoutIndexAndMetaFlags(sample) : sample;
		EXPECT_EQ(TypeTreeToString(tree), TypeTreeToString(expected));
	}
}

TEST_F(TypeTreeTest, ChildCountLimits)
{
	struct Case
	{
		SInt32 count;
		bool accepted;
	};
	// 5000 children is the most accepted. For 5001 all the children's bytes are present and the
	// count is still refused; for -1 and INT_MIN the loop below writes no children.
	const Case cases[] = {{0, true}, {5000, true}, {5001, false}, {-1, false}, {INT_MIN, false}};
	TypeTree child;
	child.m_Type = "int";
	child.m_Name = "data";
	child.m_ByteSize = 4;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.count);
		// Cleared so that each case checks only its own log entries.
		m_Log.Clear();
		TypeTree root;
		root.m_Type = "Root";
		root.m_Name = "Base";
		StoredBytes stored(false);
		stored.Node(root, 6, c.count);
		for (SInt32 i = 0; i < c.count; i++)
			stored.Node(child, 6, 0);
		TypeTree tree;
		EXPECT_EQ(ReadAll(stored.Bytes(), tree, 6, false), c.accepted);
		if (c.accepted)
		{
			EXPECT_EQ(tree.m_Children.size(), static_cast<size_t>(c.count));
			EXPECT_EQ(m_Log.Count(), 0u);
		}
		else
			ExpectInvalidHeaderOnce();
	}
}

TEST_F(TypeTreeTest, NestingLimitAndTheNextReadWorks)
{
	struct Case
	{
		int levels;
		bool accepted;
	};
	// 50 levels is the deepest accepted. Repeating it after the refused 51 shows that a failed
	// read does not break the next one.
	const Case cases[] = {{50, true}, {51, false}, {50, true}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.levels);
		m_Log.Clear();
		StoredBytes stored(true);
		TypeTree node;
		node.m_Type = "Level";
		node.m_Name = "child";
		for (int level = 1; level <= c.levels; level++)
			stored.Node(node, 6, level < c.levels ? 1 : 0);
		TypeTree tree;
		EXPECT_EQ(ReadAll(stored.Bytes(), tree, 6, true), c.accepted);
		if (c.accepted)
		{
			int depth = 1;
			// Follows the first child down, counting the root as depth 1.
			for (const TypeTree* n = &tree; !n->m_Children.empty(); n = &n->m_Children.front())
				depth++;
			EXPECT_EQ(depth, c.levels);
			EXPECT_EQ(m_Log.Count(), 0u);
		}
		else
			ExpectInvalidHeaderOnce();
	}
}

TEST_F(TypeTreeTest, SwappedNegativeCountIsRejected)
{
	TypeTree root;
	root.m_Type = "Root";
	root.m_Name = "Base";
	// Stored big-endian as FF FF FF FE: -2 once swapped.
	const StoredBytes stored = StoredBytes(true).Node(root, 6, -2);
	TypeTree tree;
	EXPECT_FALSE(ReadAll(stored.Bytes(), tree, 6, true));
	ExpectInvalidHeaderOnce();
}

TEST_F(TypeTreeTest, TruncatedTreeIsRefusedAtEveryLength)
{
	const TypeTree sample = MakeSampleTree();
	for (int fileVersion : {2, 3, 6})
	{
		for (bool swap : {false, true})
		{
			const std::vector<UInt8> full = StoredBytes(swap).Tree(sample, fileVersion).Bytes();
			// Every proper prefix, including the empty one, must be refused with one log entry.
			for (size_t length = 0; length < full.size(); length++)
			{
				SCOPED_TRACE(testing::Message() << "version " << fileVersion << " length " << length);
				m_Log.Clear();
				TypeTree tree;
				EXPECT_FALSE(ReadAll(std::vector<UInt8>(full.begin(), full.begin() + length), tree, fileVersion, swap));
				ExpectInvalidHeaderOnce();
				// Stops at the first failing length rather than repeating the same failure for
				// every longer prefix.
				if (HasFailure())
					return;
			}
		}
	}
}

TEST(TypeTree, StreamedCompatibility)
{
	struct Case
	{
		const char* what;
		std::function<void(TypeTree&)> change;
		bool compatible;
	};
	// In the sample this is m_Name's Array's last child, the "data" node.
	auto deep = [](TypeTree& t) -> TypeTree& { return t.m_Children.back().m_Children.front().m_Children.back(); };
	// Index, isArray, meta bits other than 0x4000, byte offset and data pointer leave trees
	// compatible; the 0x4000 bit, name, type, byte size, version and any change in children do
	// not.
	const Case cases[] = {
		{"same", [](TypeTree&) {}, true},
		{"index", [&](TypeTree& t) { deep(t).m_Index = 99; t.m_Index = 7; }, true},
		{"isArray", [&](TypeTree& t) { deep(t).m_IsArray = 1; }, true},
		{"other meta bits", [&](TypeTree& t) { deep(t).m_MetaFlag |= 0x8801; t.m_MetaFlag = 0; }, true},
		{"byte offset and pointer", [&](TypeTree& t) { deep(t).m_ByteOffset = 12; deep(t).m_DataPointer = &t; }, true},
		{"align bit", [&](TypeTree& t) { deep(t).m_MetaFlag |= 0x4000; }, false},
		{"align bit removed", [](TypeTree& t) { t.m_Children.back().m_Children.front().m_MetaFlag = 0x1; }, false},
		{"name", [&](TypeTree& t) { deep(t).m_Name = "Data"; }, false},
		{"type", [&](TypeTree& t) { deep(t).m_Type = "Char"; }, false},
		{"byte size", [&](TypeTree& t) { deep(t).m_ByteSize = 2; }, false},
		{"version", [&](TypeTree& t) { deep(t).m_Version = 2; }, false},
		{"root version", [](TypeTree& t) { t.m_Version = 3; }, false},
		{"child added", [&](TypeTree& t) { AddChild(t, "int", "m_New", 4); }, false},
		{"child removed", [](TypeTree& t) { t.m_Children.front().m_Children.pop_back(); }, false},
	};
	const TypeTree stored = MakeSampleTree();
	for (const Case& c : cases)
	{
		TypeTree current = stored;
		c.change(current);
		// Checked in both argument orders, so the result must not depend on which tree is the
		// stored one.
		EXPECT_EQ(IsStreamedBinaryCompatbile(stored, current), c.compatible) << c.what;
		EXPECT_EQ(IsStreamedBinaryCompatbile(current, stored), c.compatible) << c.what;
	}
}

TEST(TypeTree, TypeRecomputesCompatibilityOnEverySet)
{
	Type type;
	// A default Type is not compatible; here the flag turns true only once both trees are set and
	// match.
	EXPECT_FALSE(type.compatible);
	type.SetNewType(new TypeTree(MakeSampleTree()));
	EXPECT_FALSE(type.compatible);
	type.SetOldType(new TypeTree(MakeSampleTree()));
	EXPECT_TRUE(type.compatible);

	TypeTree* changed = new TypeTree(MakeSampleTree());
	changed->m_Version = 5;
	// Each set recomputes the flag: a changed old type breaks compatibility until an equal new
	// type is set.
	type.SetOldType(changed);
	EXPECT_EQ(type.oldType, changed);
	EXPECT_FALSE(type.compatible);
	type.SetNewType(new TypeTree(*changed));
	EXPECT_TRUE(type.compatible);
	// Clearing one side makes the pair incompatible again.
	type.SetNewType(nullptr);
	EXPECT_EQ(type.newType, nullptr);
	EXPECT_FALSE(type.compatible);
}

TEST(TypeTree, CopyAndAssignment)
{
	const TypeTree sample = MakeSampleTree();
	TypeTree father;

	// The copy must re-point every father to its own nodes.
	TypeTree copy(sample);
	EXPECT_EQ(TypeTreeToString(copy), TypeTreeToString(sample));
	ExpectFathersLinked(copy);

	TypeTree assigned;
	assigned.m_Father = &father;
	assigned.m_ByteOffset = 16;
	assigned.m_DataPointer = &father;
	// Assignment replaces content and children but keeps the target's own father, byte offset and
	// data pointer, as the checks below require.
	assigned = sample.m_Children.front();
	EXPECT_EQ(TypeTreeToString(assigned), TypeTreeToString(sample.m_Children.front()));
	EXPECT_EQ(assigned.m_Father, &father);
	EXPECT_EQ(assigned.m_ByteOffset, 16);
	EXPECT_EQ(assigned.m_DataPointer, &father);
	ExpectFathersLinked(assigned);

	// Assigning a part of the tree to its root.
	copy = copy.m_Children.back();
	// Assigning a node's own descendant must still yield that subtree's contents with correct
	// fathers.
	EXPECT_EQ(TypeTreeToString(copy), TypeTreeToString(sample.m_Children.back()));
	ExpectFathersLinked(copy);

	// Assigning a default tree resets the children, the name and the byte size (-1).
	copy = TypeTree();
	EXPECT_TRUE(copy.m_Children.empty());
	EXPECT_EQ(copy.m_Name, "");
	EXPECT_EQ(copy.m_ByteSize, -1);
}

TEST(TypeTree, FindAttributeByPath)
{
	TypeTree tree = MakeSampleTree();
	// An unnamed child, which the empty path finds.
	AddChild(tree, "int", "", 4);
	struct Case
	{
		const char* path;
		const char* type; // null: not found
	};
	// Each dot-separated part must equal one child's name exactly, case included. The root's own
	// name is not part of a path, and an empty part between dots or at the end matches nothing.
	const Case cases[] = {
		{"m_Name", "string"},
		{"m_LocalPosition.y", "float"},
		{"m_Name.Array.size", "SInt32"},
		{"m_GameObject.m_PathID", "SInt32"},
		{"m_Missing", nullptr},
		{"m_LocalPosition.w", nullptr},
		{"m_localposition", nullptr},
		{"m_LocalPositio", nullptr},
		{"Base", nullptr},
		{"", "int"},
		{"m_LocalPosition.", nullptr},
		{"m_LocalPosition..x", nullptr},
	};
	for (const Case& c : cases)
	{
		const TypeTree* found = FindAttributeInTypeTree(tree, c.path);
		if (c.type == nullptr)
			EXPECT_EQ(found, nullptr) << c.path;
		else
		{
			ASSERT_NE(found, nullptr) << c.path;
			EXPECT_EQ(found->m_Type, c.type) << c.path;
		}
	}
	// The node itself, not a copy.
	const TypeTree& position = *std::next(tree.m_Children.begin());
	EXPECT_EQ(FindAttributeInTypeTree(tree, "m_LocalPosition.z"), &position.m_Children.back());
}

TEST(TypeTree, PrintsOneIndentedLinePerNode)
{
	TypeTree root;
	root.m_Type = "GameObject";
	root.m_Name = "Base";
	root.m_Index = 0;
	root.m_MetaFlag = 0x8000;
	TypeTree& tag = AddChild(root, "UInt16", "m_Tag", 2, 0x4000);
	tag.m_Index = 1;
	// One line per node, indented by one tab per depth, with the meta flag in hexadecimal without
	// a prefix; Version 1 and ByteSize -1 come from the default TypeTree.
	EXPECT_EQ(TypeTreeToString(root),
		"GameObject Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tUInt16 m_Tag // ByteSize{2}, Index{1}, IsArray{0}, Version{1}, MetaFlag{4000}\n");
}
