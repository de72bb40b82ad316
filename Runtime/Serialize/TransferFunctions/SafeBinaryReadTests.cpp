/*
 * Checks how the safe reader matches a stored type tree to the fields a type asks for. Fields are
 * found by name in any order, and stored fields the type does not ask for are skipped. Golden
 * files are read in both byte orders, counts of skipped arrays are swapped, a mismatched root name
 * is logged, old field names are tried, and the standard type-name conversions are used for
 * references, containers, vector_map and Vector3f. Each test builds a tree, either from a value's
 * own layout with StoreLayout or by hand with Struct, Leaf and ArrayOf, lays out the bytes, reads
 * into a fresh value with SafeReadFromBytes, and compares fields or the captured log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/LogCapture.h"

using namespace SafeBinaryReadTesting;

namespace
{
// ---------------------------------------------------------------------------
// Layouts

// An element with a string and a byte followed by alignment.
struct Item
{
	int id = 0;
	std::string label;
	bool flag = false;
	static const char* GetTypeString() { return "Item"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(id, "id");
		transfer.Transfer(label, "label");
		transfer.Transfer(flag, "flag");
		// Pads after the bool, so each element of a vector<Item> starts on a 4-byte boundary.
		transfer.Align();
	}
	// Needed so the tests can compare vectors of Item with EXPECT_EQ.
	bool operator==(const Item& o) const { return id == o.id && label == o.label && flag == o.flag; }
};

// The stored layout: fields the current class no longer has sit between the
// ones it keeps.
struct OldLayout
{
	int m_A = 11;
	// Holds an empty string, so skipping a dropped field must also step over a zero-length string.
	std::vector<std::string> m_DroppedStrings{ "x", "yyyyy", "" };
	std::string m_B = "abc";
	// Dropped elements with strings and trailing padding, so skipping them must respect each
	// element's alignment.
	std::vector<Item> m_DroppedItems{ { 1, "one", true }, { 2, "three", false } };
	float m_C = 2.5F;
	std::vector<UInt8> m_D{ 9, 8, 7 };
	bool m_E = true;
	short m_F = -300;
	std::map<int, std::string> m_G{ { 1, "p" }, { 5, "qq" } };
	PPtr<Object> m_H = PPtr<Object>::FromInstanceID(-12);
	std::vector<Item> m_Items{ { 3, "it", true }, { 4, "", false }, { 5, "items", true } };

	static const char* GetTypeString() { return "Layout"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_A, "m_A");
		transfer.Transfer(m_DroppedStrings, "m_DroppedStrings");
		transfer.Transfer(m_B, "m_B");
		transfer.Transfer(m_DroppedItems, "m_DroppedItems");
		transfer.Transfer(m_C, "m_C");
		transfer.Transfer(m_D, "m_D");
		transfer.Transfer(m_E, "m_E");
		// Pads after m_E so m_F is stored at a 4-byte boundary.
		transfer.Align();
		transfer.Transfer(m_F, "m_F");
		transfer.Transfer(m_G, "m_G");
		transfer.Transfer(m_H, "m_H");
		transfer.Transfer(m_Items, "m_Items");
	}
};

// The current class: a subset of the stored fields plus one that is not
// stored, asked for in stored order or in reverse.
template<bool kReverse>
struct NewLayout
{
	int m_A = 0;
	std::string m_B;
	float m_C = 0;
	std::vector<UInt8> m_D;
	bool m_E = false;
	short m_F = 0;
	std::map<int, std::string> m_G;
	PPtr<Object> m_H;
	std::vector<Item> m_Items;
	// Not in the stored tree, so the read must leave it at 77.
	int m_Added = 77;

	static const char* GetTypeString() { return "Layout"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		if (!kReverse)
		{
			transfer.Transfer(m_A, "m_A");
			transfer.Transfer(m_B, "m_B");
			transfer.Transfer(m_C, "m_C");
			transfer.Transfer(m_D, "m_D");
			transfer.Transfer(m_Added, "m_Added");
			transfer.Transfer(m_E, "m_E");
			// Asks for alignment at the same point as the stored layout, after m_E.
			transfer.Align();
			transfer.Transfer(m_F, "m_F");
			transfer.Transfer(m_G, "m_G");
			transfer.Transfer(m_H, "m_H");
			transfer.Transfer(m_Items, "m_Items");
		}
		else
		{
			// Asking for fields after the reader has passed them means each one must be looked up
			// by name again, not only found by moving forward.
			transfer.Transfer(m_Items, "m_Items");
			transfer.Transfer(m_H, "m_H");
			transfer.Transfer(m_G, "m_G");
			transfer.Transfer(m_F, "m_F");
			transfer.Transfer(m_E, "m_E");
			transfer.Transfer(m_Added, "m_Added");
			transfer.Transfer(m_D, "m_D");
			transfer.Transfer(m_C, "m_C");
			transfer.Transfer(m_B, "m_B");
			transfer.Transfer(m_A, "m_A");
		}
	}
};

template<bool kReverse>
void ExpectLayoutRead()
{
	OldLayout old;
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(old, tree, bytes);

	NewLayout<kReverse> current;
	// false means the read stayed within the bytes.
	EXPECT_FALSE(SafeReadFromBytes(current, tree, bytes));
	EXPECT_EQ(old.m_A, current.m_A);
	EXPECT_EQ(old.m_B, current.m_B);
	EXPECT_EQ(old.m_C, current.m_C);
	EXPECT_EQ(old.m_D, current.m_D);
	EXPECT_EQ(old.m_E, current.m_E);
	EXPECT_EQ(old.m_F, current.m_F);
	EXPECT_EQ(old.m_G, current.m_G);
	EXPECT_EQ(old.m_H, current.m_H);
	EXPECT_EQ(old.m_Items, current.m_Items);
	EXPECT_EQ(77, current.m_Added);
}

TEST_F(SafeBinaryReadTest, FieldsAreFoundByNameInStoredAndInReverseOrder)
{
	ExpectLayoutRead<false>();
	ExpectLayoutRead<true>();
	// Skipping the dropped fields and missing m_Added must not log anything.
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(SafeBinaryReadTest, GoldenFilesReadInBothByteOrders)
{
	TransferFixture sample = TransferFixture::Sample();
	TypeTree tree = BuildTypeTree(sample);
	// Bytes stored by writers of each byte order for the same sample.
	std::vector<UInt8> native = LoadTestData("TransferFixture.bin");
	std::vector<UInt8> swapped = LoadTestData("TransferFixtureSwapped.bin");

	TransferFixture fromNative;
	EXPECT_FALSE(SafeReadFromBytes(fromNative, tree, native));
	EXPECT_TRUE(fromNative == sample);

	TransferFixture fromSwapped;
	// The swapped file is read correctly only with kSwapEndianess.
	EXPECT_FALSE(SafeReadFromBytes(fromSwapped, tree, swapped, kSwapEndianess));
	EXPECT_TRUE(fromSwapped == sample);
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(SafeBinaryReadTest, SwapFlagReversesValuesAndTheCountsOfSteppedOverArrays)
{
	// A stepped-over vector<int> of two elements, then an int.
	TypeTree tree = Struct("S", "Base", { Struct("vector", "skipped", { ArrayOf(Leaf("int", "data", 4)) }), Leaf("int", "value", 4) });
	for (bool bigEndian : { false, true })
	{
		SCOPED_TRACE(bigEndian);
		// The count 2, the elements 10 and 20, then the bytes 0, 0, 0, 1 for value, all laid out
		// in one byte order.
		std::vector<UInt8> bytes = Bytes(bigEndian).I32(2).I32(10).I32(20).Raw({ 0, 0, 0, 1 }).m_Data;
		One<int> read{ -1 };
		// Renames the root's type so it matches One<int>.
		tree.m_Type = "One";
		// If the skipped array's count were not swapped, the big-endian count 2 would be taken as
		// 0x02000000 and the skip would run past the bytes.
		SafeReadFromBytes(read, tree, bytes, bigEndian ? kSwapEndianess : 0);
		// With the swap flag, 0, 0, 0, 1 reads as 1; without it, the same bytes read least
		// significant first give 0x01000000, which is 16777216.
		EXPECT_EQ(bigEndian ? 1 : 16777216, read.value);
	}
}

TEST_F(SafeBinaryReadTest, RootNameMismatchIsReportedAndTheReadGoesOn)
{
	TypeTree tree = OneStoredAs("int", 4);
	// The requested root is named "Base", so this stored name does not match.
	tree.m_Name = "Other";
	std::vector<UInt8> bytes = Bytes().I32(42).m_Data;
	One<int> read{ 0 };
	SafeReadFromBytes(read, tree, bytes);
	EXPECT_EQ(42, read.value);
	// The mismatch is logged once with this text, and the value is still read.
	EXPECT_EQ((std::vector<std::string>{ "name != m_OldBaseType->m_Name" }), m_Log.Messages());
}

// ---------------------------------------------------------------------------
// Renamed fields and type names

struct Renamed
{
	int m_NewName = -1;
	int m_Other = -1;
	static const char* GetTypeString() { return "SafeReadRenamed"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Other, "m_Other");
		transfer.Transfer(m_NewName, "m_NewName");
	}
};

TEST_F(SafeBinaryReadTest, OldFieldNamesAreTriedOnlyWhenTheNewNameIsNotFound)
{
	// Old names are keyed by type string, and this one belongs to the type being read.
	SafeBinaryRead::RegisterAllowNameConversion("SafeReadRenamed", "m_OldName", "m_NewName");
	// Registered for another type, so it must not apply to SafeReadRenamed.
	SafeBinaryRead::RegisterAllowNameConversion("SafeReadElsewhere", "m_Elsewhere", "m_NewName");

	struct Case
	{
		const char* label;
		std::vector<const char*> stored; // names of int fields holding 1, 2, 3, ...
		int newName;
		int other;
	};
	// In the resume case m_Other is found at value 2, then m_NewName at value 3 after it, so the
	// new name wins over the earlier old name. In the case before the resume point, m_NewName is
	// still found at value 1 before m_OldName is tried. Name matching is case-sensitive.
	const Case cases[] = {
		{ "old name", { "m_OldName", "m_Other" }, 1, 2 },
		{ "new name first", { "m_NewName", "m_OldName" }, 1, -1 },
		{ "old name first, new name found from the resume point", { "m_OldName", "m_Other", "m_NewName" }, 3, 2 },
		{ "new name before the resume point", { "m_NewName", "m_Other", "m_OldName" }, 1, 2 },
		{ "name differs in case", { "m_newname", "m_Other" }, -1, 2 },
		{ "old name of another type", { "m_Elsewhere" }, -1, -1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		std::vector<TypeTree> children;
		Bytes bytes;
		for (size_t i = 0; i < c.stored.size(); ++i)
		{
			children.push_back(Leaf("int", c.stored[i], 4));
			bytes.I32(static_cast<SInt32>(i + 1));
		}
		// The tree's type matches the key under which the old names were registered.
		TypeTree tree = Struct("SafeReadRenamed", "Base", children);
		Renamed read;
		SafeReadFromBytes(read, tree, bytes.m_Data);
		EXPECT_EQ(c.newName, read.m_NewName);
		EXPECT_EQ(c.other, read.m_Other);
	}
}

// A reference requested with an explicit type string.
struct TypedReference
{
	// Supplied per case instead of taken from the traits, so any requested type name can be
	// tested.
	const char* requested;
	PPtr<Object> ref;
	static const char* GetTypeString() { return "TypedReference"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer) { transfer.TransferWithTypeString(ref, "m_Ref", requested, 0); }
};

TEST_F(SafeBinaryReadTest, StoredReferenceTypesAcceptedByTypeNameConversions)
{
	struct Case
	{
		const char* stored;
		const char* requested;
		bool accepted;
	};
	// Conversions go one way only, so Texture2D is not accepted as FileTexture. The expectations
	// accept a stored reference of another class as a requested "$"-prefixed class, but not a
	// stored int.
	const Case cases[] = {
		{ "PPtr<FileTexture>", "PPtr<Texture2D>", true },
		{ "PPtr<FileTexture>", "PPtr<Texture>", true },
		{ "PPtr<TransformComponent>", "PPtr<Transform>", true },
		{ "PPtr<Script>", "PPtr<TextAsset>", true },
		{ "PPtr<Mesh>", "PPtr<Texture2D>", false },
		{ "PPtr<Texture2D>", "PPtr<FileTexture>", false },
		{ "PPtr<Mesh>", "PPtr<$MyScript>", true },
		{ "int", "PPtr<$MyScript>", false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.stored) + " as " + c.requested);
		TypeTree tree = Struct("TypedReference", "Base",
			{ Struct(c.stored, "m_Ref", { Leaf("SInt32", "m_FileID", 4, 1), Leaf("SInt32", "m_PathID", 4, 1) }) });
		// For the int case the reference struct is replaced by a single int leaf.
		if (std::string(c.stored) == "int")
			tree.m_Children.front() = Leaf("int", "m_Ref", 4);
		std::vector<UInt8> bytes = Bytes().I32(-8).I32(0).m_Data;
		TypedReference read{ c.requested, PPtr<Object>::FromInstanceID(-2) };
		SafeReadFromBytes(read, tree, bytes);
		// An accepted read replaces the preset -2 with the stored -8; a rejected one leaves -2.
		EXPECT_EQ(c.accepted ? -8 : -2, read.ref.GetInstanceID());
	}
}

TEST_F(SafeBinaryReadTest, ContainerTypeNameConversionsAreNotChained)
{
	// A stored container of two ints {3, 4} under several type names.
	struct Case
	{
		const char* stored;
		bool intoVector;
		bool accepted;
	};
	// vector_set to set and set to vector are both registered, yet vector_set into a vector is
	// rejected, so only one conversion is applied per read. map has no conversion to vector.
	const Case cases[] = {
		{ "set", true, true },
		{ "list", true, true },
		{ "deque", true, true },
		{ "vector_set", true, false },
		{ "vector_set", false, true },
		{ "set", false, true },
		{ "map", true, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.stored) + (c.intoVector ? " as vector" : " as set"));
		TypeTree tree = Struct("Holder", "Base", { Struct(c.stored, "value", { ArrayOf(Leaf("int", "data", 4)) }) });
		// The count 2, then the elements 3 and 4.
		std::vector<UInt8> bytes = Bytes().I32(2).I32(3).I32(4).m_Data;
		if (c.intoVector)
		{
			// The preset {9} stays when the stored type is rejected.
			Holder<std::vector<int>> read{ { 9 } };
			SafeReadFromBytes(read, tree, bytes);
			EXPECT_EQ(c.accepted ? std::vector<int>({ 3, 4 }) : std::vector<int>({ 9 }), read.value);
		}
		else
		{
			Holder<std::set<int>> read{ { 9 } };
			SafeReadFromBytes(read, tree, bytes);
			EXPECT_EQ(c.accepted ? std::set<int>({ 3, 4 }) : std::set<int>({ 9 }), read.value);
		}
	}
}

TEST_F(SafeBinaryReadTest, StoredVectorMapIsReadAsMapAndVector3fAsVector2f)
{
	TypeTree mapTree = Struct("Holder", "Base",
		{ Struct("vector_map", "value", { ArrayOf(Struct("pair", "data", { Leaf("int", "first", 4), Leaf("float", "second", 4) })) }) });
	// The count 1, the key 7, then four bytes holding 1.0F least significant first.
	std::vector<UInt8> mapBytes = Bytes().I32(1).I32(7).Raw({ 0, 0, 0x80, 0x3F }).m_Data;
	Holder<std::map<int, float>> map;
	SafeReadFromBytes(map, mapTree, mapBytes);
	EXPECT_EQ((std::map<int, float>{ { 7, 1.0F } }), map.value);

	One<Vector3f> stored{ Vector3f(1.0F, 2.0F, 3.0F) };
	TypeTree vectorTree;
	std::vector<UInt8> vectorBytes;
	StoreLayout(stored, vectorTree, vectorBytes);
	One<Vector2f> read{ Vector2f(0.0F, 0.0F) };
	// Accepted through the Vector3f to Vector2f type-name conversion, which reads x and y by name
	// and drops z.
	SafeReadFromBytes(read, vectorTree, vectorBytes);
	EXPECT_EQ(1.0F, read.value.x);
	EXPECT_EQ(2.0F, read.value.y);
}
}
