/*
 * Checks the trees that BuildTypeTree makes, in the printed form of each node (type, name, byte
 * size, pre-order index, array mark, version, meta flags in hex), and the byte offsets recorded
 * against a live object. Further cases cover alignment, nested flags and versions, references,
 * containers of any content, typeless blocks and Align without a node. Expected trees are compared
 * as whole strings, so any change in node order, naming, sizes or flag inheritance fails the
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
// The node at index in child order, reached by walking an iterator; index must be below the child
// count.
const TypeTree& Child(const TypeTree& node, size_t index)
{
	auto it = node.m_Children.begin();
	std::advance(it, index);
	return *it;
}

TEST(ProxyTransfer, FixtureTreePrintsEveryFieldKind)
{
	TransferFixture fixture;
	const TypeTree tree = BuildTypeTree(fixture);
	// The root has 0x8000 because m_Enabled is followed by alignment (0x4000). The string's Array
	// carries 0x1, which its "size" and "data" inherit, where the vector's does not. The map's
	// pair is -1 and 0x8000 because it holds a string.
	EXPECT_EQ(
		"TransferFixture Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tbool m_Enabled // ByteSize{1}, Index{1}, IsArray{0}, Version{1}, MetaFlag{4000}\n"
		"\tint m_Count // ByteSize{4}, Index{2}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tSInt32 m_Offset // ByteSize{4}, Index{3}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tSInt16 m_Short // ByteSize{2}, Index{4}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tdouble m_Weight // ByteSize{8}, Index{5}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tstring m_Name // ByteSize{-1}, Index{6}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\tArray Array // ByteSize{-1}, Index{7}, IsArray{1}, Version{1}, MetaFlag{4001}\n"
		"\t\t\tSInt32 size // ByteSize{4}, Index{8}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\t\t\tchar data // ByteSize{1}, Index{9}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\tvector m_Bytes // ByteSize{-1}, Index{10}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\tArray Array // ByteSize{-1}, Index{11}, IsArray{1}, Version{1}, MetaFlag{4000}\n"
		"\t\t\tSInt32 size // ByteSize{4}, Index{12}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\t\t\tUInt8 data // ByteSize{1}, Index{13}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tPPtr<Object> m_Target // ByteSize{8}, Index{14}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\t\tSInt32 m_FileID // ByteSize{4}, Index{15}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\t\tSInt32 m_PathID // ByteSize{4}, Index{16}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\tmap m_Labels // ByteSize{-1}, Index{17}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\tArray Array // ByteSize{-1}, Index{18}, IsArray{1}, Version{1}, MetaFlag{8000}\n"
		"\t\t\tSInt32 size // ByteSize{4}, Index{19}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\t\t\tpair data // ByteSize{-1}, Index{20}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\t\t\tint first // ByteSize{4}, Index{21}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\t\t\t\tstring second // ByteSize{-1}, Index{22}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\t\t\t\tArray Array // ByteSize{-1}, Index{23}, IsArray{1}, Version{1}, MetaFlag{4001}\n"
		"\t\t\t\t\t\tSInt32 size // ByteSize{4}, Index{24}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\t\t\t\t\t\tchar data // ByteSize{1}, Index{25}, IsArray{0}, Version{1}, MetaFlag{1}\n",
		TypeTreeToString(tree));

	// Byte offsets: each direct field at its address in the fixture; the
	// nodes below arrays and a reference's m_PathID live on temporaries.
	const char* base = reinterpret_cast<const char*>(&fixture);
	// In Transfer order, matching children 0 to 8.
	const void* fields[] = { &fixture.m_Enabled, &fixture.m_Count, &fixture.m_Offset, &fixture.m_Short, &fixture.m_Weight,
		&fixture.m_Name, &fixture.m_Bytes, &fixture.m_Target, &fixture.m_Labels };
	EXPECT_EQ(0, tree.m_ByteOffset);
	ASSERT_EQ(9u, tree.m_Children.size());
	for (size_t i = 0; i < 9; ++i)
	{
		// Each offset is the field's distance from the fixture's start.
		EXPECT_EQ(static_cast<const char*>(fields[i]) - base, Child(tree, i).m_ByteOffset) << Child(tree, i).m_Name;
		EXPECT_EQ(fields[i], Child(tree, i).m_DataPointer);
	}
	// Child 5 is m_Name; its Array and both of that Array's children are begun inside the
	// temporary depth.
	const TypeTree& nameArray = Child(Child(tree, 5), 0);
	EXPECT_EQ(-1, nameArray.m_ByteOffset);
	EXPECT_EQ(-1, Child(nameArray, 0).m_ByteOffset);
	EXPECT_EQ(-1, Child(nameArray, 1).m_ByteOffset);
	// m_FileID is begun at the reference's own address, so it shares the PPtr node's offset.
	EXPECT_EQ(Child(tree, 7).m_ByteOffset, Child(Child(tree, 7), 0).m_ByteOffset);
	EXPECT_EQ(-1, Child(Child(tree, 7), 1).m_ByteOffset);
}

TEST(ProxyTransfer, AlignMarksTheFieldBeforeItAndItsFather)
{
	// The aligned variant marks "flag" and the root, yet the root's byte size stays 5: alignment
	// adds no bytes.
	BoolThenInt<true> aligned;
	BoolThenInt<false> packed;
	EXPECT_EQ(
		"BoolThenInt Base // ByteSize{5}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tbool flag // ByteSize{1}, Index{1}, IsArray{0}, Version{1}, MetaFlag{4000}\n"
		"\tint value // ByteSize{4}, Index{2}, IsArray{0}, Version{1}, MetaFlag{0}\n",
		TypeTreeToString(BuildTypeTree(aligned)));
	EXPECT_EQ(
		"BoolThenInt Base // ByteSize{5}, Index{0}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tbool flag // ByteSize{1}, Index{1}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tint value // ByteSize{4}, Index{2}, IsArray{0}, Version{1}, MetaFlag{0}\n",
		TypeTreeToString(BuildTypeTree(packed)));
}

struct OneString
{
	std::string text;
	static const char* GetTypeString() { return "OneString"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.Transfer(text, "text"); }
};

TEST(ProxyTransfer, StringTree)
{
	OneString s;
	EXPECT_EQ(
		"OneString Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tstring text // ByteSize{-1}, Index{1}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\t\tArray Array // ByteSize{-1}, Index{2}, IsArray{1}, Version{1}, MetaFlag{4001}\n"
		"\t\t\tSInt32 size // ByteSize{4}, Index{3}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\t\t\tchar data // ByteSize{1}, Index{4}, IsArray{0}, Version{1}, MetaFlag{1}\n",
		TypeTreeToString(BuildTypeTree(s)));
}

// Meta flags pass down to every node below a field; the alignment mark of a
// father (0x8000) is not inherited by children added after it was set.
struct Inner
{
	std::string text;
	int after = 0;
	static const char* GetTypeString() { return "Inner"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// Called once "inner" is the current node, so the version lands on "inner" and not on its
		// fields.
		transfer.SetVersion(2);
		transfer.Transfer(text, "text");
		transfer.Transfer(after, "after");
	}
};

struct Outer
{
	Inner inner;
	float last = 0;
	static const char* GetTypeString() { return "Outer"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// 0x800 reaches every node below "inner" but not "last", a sibling.
		transfer.Transfer(inner, "inner", 0x800);
		transfer.Transfer(last, "last");
	}
};

TEST(ProxyTransfer, MetaFlagsAndVersionsOfNestedFields)
{
	Outer outer;
	// "text" shows 0x8800: 0x800 inherited plus 0x8000 lifted from its Array's alignment. "inner"
	// also gets 0x8000 from "text" and passes it on to the root.
	EXPECT_EQ(
		"Outer Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tInner inner // ByteSize{-1}, Index{1}, IsArray{0}, Version{2}, MetaFlag{8800}\n"
		"\t\tstring text // ByteSize{-1}, Index{2}, IsArray{0}, Version{1}, MetaFlag{8800}\n"
		"\t\t\tArray Array // ByteSize{-1}, Index{3}, IsArray{1}, Version{1}, MetaFlag{4801}\n"
		"\t\t\t\tSInt32 size // ByteSize{4}, Index{4}, IsArray{0}, Version{1}, MetaFlag{801}\n"
		"\t\t\t\tchar data // ByteSize{1}, Index{5}, IsArray{0}, Version{1}, MetaFlag{801}\n"
		"\t\tint after // ByteSize{4}, Index{6}, IsArray{0}, Version{1}, MetaFlag{800}\n"
		"\tfloat last // ByteSize{4}, Index{7}, IsArray{0}, Version{1}, MetaFlag{0}\n",
		TypeTreeToString(BuildTypeTree(outer)));
}

// A reference at byte 24 of the object.
struct ReferenceAt24
{
	double a = 0, b = 0, c = 0;
	PPtr<Object> target;
	static const char* GetTypeString() { return "ReferenceAt24"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.Transfer(target, "target"); }
};

TEST(ProxyTransfer, ReferenceNodeHasItsOffsetOnMFileIDOnly)
{
	ReferenceAt24 object;
	const TypeTree tree = BuildTypeTree(object);
	const TypeTree& reference = Child(tree, 0);
	EXPECT_EQ("PPtr<Object>", reference.m_Type);
	EXPECT_EQ(8, reference.m_ByteSize);
	// Three 8-byte doubles come before target, and the reference's 8 bytes sum from its two SInt32
	// children.
	EXPECT_EQ(24, reference.m_ByteOffset);
	EXPECT_EQ(24, Child(reference, 0).m_ByteOffset);
	EXPECT_EQ(-1, Child(reference, 1).m_ByteOffset);

	// Without an object, or with a size that ends before the field, no offsets.
	TypeTree noObject;
	// No object pointer, so no node gets an offset.
	ProxyTransfer withoutObject(noObject, 0, nullptr, 0);
	withoutObject.Transfer(object, "Base");
	EXPECT_EQ(-1, Child(noObject, 0).m_ByteOffset);
	TypeTree shortObject;
	// A size of 24 ends exactly where target starts, so target gets none while the root at 0 still
	// does.
	ProxyTransfer withShortSize(shortObject, 0, &object, 24);
	withShortSize.Transfer(object, "Base");
	EXPECT_EQ(-1, Child(shortObject, 0).m_ByteOffset);
	EXPECT_EQ(0, shortObject.m_ByteOffset);
}

TEST(ProxyTransfer, ContainerContentsDoNotChangeTheTree)
{
	std::vector<std::string> empty;
	std::vector<std::string> full(1000, "abc");
	// The builder transfers one default element, so 0 and 1000 strings give the same tree.
	EXPECT_EQ(TypeTreeToString(BuildTypeTree(empty)), TypeTreeToString(BuildTypeTree(full)));
}

struct Typeless
{
	int before = 0;
	static const char* GetTypeString() { return "Typeless"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(before, "before");
		int byteSize = 0;
		int dataPosition = 0;
		// Flag 0x10 is inherited by "size" and "data"; the block node also gets 0x4000 from the
		// Align after it, and the root gets 0x8000.
		transfer.TransferTypeless(&byteSize, &dataPosition, "image data", 0x10);
		// Does nothing in the builder; here only so the Transfer reads as it does for the other
		// transfers.
		transfer.TransferTypelessData(dataPosition, 0, byteSize, nullptr);
	}
};

TEST(ProxyTransfer, TypelessBlockIsAnAlignedArrayOfBytes)
{
	Typeless object;
	EXPECT_EQ(
		"Typeless Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tint before // ByteSize{4}, Index{1}, IsArray{0}, Version{1}, MetaFlag{0}\n"
		"\tTypelessData image data // ByteSize{-1}, Index{2}, IsArray{1}, Version{1}, MetaFlag{4010}\n"
		"\t\tSInt32 size // ByteSize{4}, Index{3}, IsArray{0}, Version{1}, MetaFlag{10}\n"
		"\t\tUInt8 data // ByteSize{1}, Index{4}, IsArray{0}, Version{1}, MetaFlag{10}\n",
		TypeTreeToString(BuildTypeTree(object)));
}

TEST(ProxyTransfer, AlignWithoutChildrenOrNodeMarksNothing)
{
	TypeTree tree;
	ProxyTransfer proxy(tree, 0, nullptr, 0);
	// No current node yet, so this Align returns at once.
	proxy.Align();
	proxy.BeginTransfer("Base", "Empty", nullptr, 0);
	// The node has no children, so nothing is marked; the tree stays byte size 0 and flags 0.
	proxy.Align();
	proxy.EndTransfer();
	EXPECT_EQ("Empty Base // ByteSize{0}, Index{0}, IsArray{0}, Version{1}, MetaFlag{0}\n", TypeTreeToString(tree));
}
}
