/*
 * Tests for SafeBinaryRead that build stored layouts, either with StoreLayout from a written
 * object or by hand with Struct, Leaf, ArrayOf and Bytes, and then read them into objects whose
 * starting values differ from the stored ones, so every field that changes must have been read.
 * They cover nested and deep arrays, emptied containers, maps against multimaps, version queries,
 * typeless blocks in both byte orders, and damaged counts and sizes. Some tests edit the stored
 * tree before reading to make the stored layout differ from the requested one. The damage cases
 * also check what was logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Tests/LogCapture.h"

using namespace SafeBinaryReadTesting;

namespace
{
// ---------------------------------------------------------------------------
// Arrays, maps, versions, typeless data

struct Inner
{
	// Stored before "after", so finding "after" depends on stepping over an array whose length
	// varies per element.
	std::vector<int> values;
	int after = 0;
	static const char* GetTypeString() { return "Inner"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(values, "values");
		transfer.Transfer(after, "after");
	}
	// Needed so EXPECT_EQ can compare whole vectors of Inner.
	bool operator==(const Inner& o) const { return values == o.values && after == o.after; }
};

// Every element holds its own array, so the inner lookups must not move the outer element index;
// otherwise one element's "after" would come from another element's data.
TEST_F(SafeBinaryReadTest, NestedArraysKeepTheOuterElementIndex)
{
	One<std::vector<Inner>> stored{ { { { 1, 2, 3 }, 10 }, { {}, 20 }, { { 4 }, 30 } } };
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);
	// Starts with one element and different values, so resizing to three and every stored value
	// show up in the comparison.
	One<std::vector<Inner>> read{ { { { 9 }, 9 } } };
	EXPECT_FALSE(SafeReadFromBytes(read, tree, bytes));
	EXPECT_EQ(stored.value, read.value);

	// The empty middle vector and the empty string give zero counts between non-empty ones.
	One<std::vector<std::vector<std::string>>> strings{ { { "a", "bcdef" }, {}, { "", "gh" } } };
	StoreLayout(strings, tree, bytes);
	One<std::vector<std::vector<std::string>>> readStrings{};
	EXPECT_FALSE(SafeReadFromBytes(readStrings, tree, bytes));
	EXPECT_EQ(strings.value, readStrings.value);
}

// Vectors nested kDepth deep around an int: the stored tree is two levels
// deeper per vector and holds an array per vector, so nine of them take the
// reader past its inline stack storage (16 fields, 8 arrays).
template<int kDepth>
struct NestedVectors
{
	// Each level is a vector of the level below.
	typedef std::vector<typename NestedVectors<kDepth - 1>::Type> Type;
	// Two elements per level, each level numbering its leaves from seed.
	static Type Make(int seed) { return Type{ NestedVectors<kDepth - 1>::Make(seed * 2), NestedVectors<kDepth - 1>::Make(seed * 2 + 1) }; }
};

// Ends the recursion with the seed itself as the leaf; Make(1) at depth 9 numbers its 512 leaves
// from 512 to 1023.
template<>
struct NestedVectors<0>
{
	typedef int Type;
	static Type Make(int seed) { return seed; }
};

// Depth 9 needs more than the 16 inline field entries and the 8 inline array entries, so both
// stacks must grow onto the heap while a read is in progress.
TEST_F(SafeBinaryReadTest, TreesDeeperThanTheInlineStacksReadCompletely)
{
	typedef NestedVectors<9> Nested;
	One<Nested::Type> stored{ Nested::Make(1) };
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);
	One<Nested::Type> read{};
	EXPECT_FALSE(SafeReadFromBytes(read, tree, bytes));
	EXPECT_EQ(stored.value, read.value);
}

TEST_F(SafeBinaryReadTest, StoredEmptyArrayEmptiesTheContainer)
{
	One<std::vector<int>> stored{};
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);
	// Starts non-empty, so the stored count of zero must clear it.
	One<std::vector<int>> read{ { 1, 2, 3 } };
	SafeReadFromBytes(read, tree, bytes);
	EXPECT_TRUE(read.value.empty());
	// Zero capacity shows that resizing to an empty count also gives back the storage.
	EXPECT_EQ(0u, read.value.capacity());
}

TEST_F(SafeBinaryReadTest, MapKeepsTheFirstOfEqualKeysAndMultimapKeepsAll)
{
	// Stored as pairs with a repeated key.
	One<std::vector<std::pair<int, std::string>>> stored{ { { 1, "a" }, { 1, "b" }, { 2, "c" } } };
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);
	// A vector of pairs is stored as an array of pairs, as a map is; renaming the stored type lets
	// a map field take the node.
	FindNode(tree, "value")->m_Type = "map";

	One<std::map<int, std::string>> map{};
	SafeReadFromBytes(map, tree, bytes);
	// The second pair with key 1 is dropped, because a map keeps the first of equal keys.
	EXPECT_EQ((std::map<int, std::string>{ { 1, "a" }, { 2, "c" } }), map.value);

	One<std::multimap<int, std::string>> multimap{};
	SafeReadFromBytes(multimap, tree, bytes);
	// All three are kept, in their stored order.
	EXPECT_EQ((std::multimap<int, std::string>{ { 1, "a" }, { 1, "b" }, { 2, "c" } }), multimap.value);
}

// Records what the version queries returned during the read; declare decides whether SetVersion(2)
// is called.
struct Versioned
{
	bool declare = true;
	bool isOld1 = false;
	bool isCurrent = false;
	bool compare2 = false;
	int value = 0;
	static const char* GetTypeString() { return "Versioned"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		if (declare)
			transfer.SetVersion(2);
		// Only the reader is asked, since these queries are called only when reading.
		if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
		{
			isOld1 = transfer.IsOldVersion(1);
			isCurrent = transfer.IsCurrentVersion();
			compare2 = transfer.CompareVersion(2);
		}
		transfer.Transfer(value, "value");
	}
};

TEST_F(SafeBinaryReadTest, VersionQueriesCompareWithTheStoredVersion)
{
	struct Case
	{
		int storedVersion;
		bool declare;
		bool isOld1;
		bool isCurrent;
		bool compare2;
	};
	// Without SetVersion the declared version stays 1, so a stored 1 counts as current and a
	// stored 2 does not; with version 2 declared, only a stored 2 is current.
	const Case cases[] = {
		{ 1, true, true, false, false },
		{ 2, true, false, true, true },
		{ 1, false, true, true, false },
		{ 2, false, false, false, true },
	};
	for (const Case& c : cases)
	{
		// The label combines both inputs, for example 21 for stored version 2 with a declared
		// version.
		SCOPED_TRACE(c.storedVersion * 10 + c.declare);
		TypeTree tree = Struct("Versioned", "Base", { Leaf("int", "value", 4) });
		// The version is set on the root node, which the Versioned object is read from.
		tree.m_Version = c.storedVersion;
		std::vector<UInt8> bytes = Bytes().I32(3).m_Data;
		Versioned read;
		read.declare = c.declare;
		SafeReadFromBytes(read, tree, bytes);
		EXPECT_EQ(c.isOld1, read.isOld1);
		EXPECT_EQ(c.isCurrent, read.isCurrent);
		EXPECT_EQ(c.compare2, read.compare2);
		// The version changes only the answers to the queries; the value is still read by name in
		// every case.
		EXPECT_EQ(3, read.value);
	}
}

// A raw block named "image data" between two ints; the reader reports where
// it found the block.
struct Blob
{
	int before = 0;
	std::vector<UInt8> bytes;
	int after = 0;
	// Set to -1 so the test can see that the reader overwrites both.
	int byteSize = -1;
	int dataPosition = -1;
	static const char* GetTypeString() { return "Blob"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(before, "before");
		// The current size is passed in; the reader replaces it with the stored count.
		byteSize = static_cast<int>(bytes.size());
		transfer.TransferTypeless(&byteSize, &dataPosition, "image data", 0);
		// Sized from the count the reader reported; std::max keeps a negative count from reaching
		// resize.
		if (transfer.IsReading())
			bytes.resize(static_cast<size_t>(std::max(byteSize, 0)));
		// A null pointer for an empty block, so that nothing is copied.
		transfer.TransferTypelessData(dataPosition, 0, byteSize, bytes.empty() ? nullptr : bytes.data(), 0);
		transfer.Transfer(after, "after");
	}
};

TEST_F(SafeBinaryReadTest, TypelessDataIsLocatedAndCopiedAsStored)
{
	Blob stored;
	stored.before = 5;
	stored.bytes = { 1, 2, 3, 4, 5 };
	stored.after = 6;
	TypeTree tree;
	std::vector<UInt8> bytes;
	StoreLayout(stored, tree, bytes);

	// The same data in the opposite byte order: the ints and the count are
	// swapped, the block's bytes are not.
	std::vector<UInt8> swapped = bytes;
	// Before sits at 0, the count at 4, the five bytes at 8 to 12, and after at 16 once the block
	// is aligned to four bytes. Only these three ints are reversed.
	for (size_t at : { 0, 4, 16 })
		std::reverse(swapped.begin() + at, swapped.begin() + at + 4);
	for (bool swap : { false, true })
	{
		Blob read;
		SafeReadFromBytes(read, tree, swap ? swapped : bytes, swap ? kSwapEndianess : 0);
		EXPECT_EQ(5, read.before);
		EXPECT_EQ(5, read.byteSize);
		// The block's first byte follows the 4-byte int and its 4-byte count.
		EXPECT_EQ(8, read.dataPosition);
		EXPECT_EQ(stored.bytes, read.bytes);
		EXPECT_EQ(6, read.after);
	}

	// A block the stored tree does not hold.
	TypeTree without = Struct("Blob", "Base", { Leaf("int", "before", 4) });
	Blob absent;
	absent.bytes = { 7 };
	SafeReadFromBytes(absent, without, bytes);
	EXPECT_EQ(0, absent.byteSize);
	EXPECT_EQ(-6666, absent.dataPosition);
	// The reported size of 0 makes the resize empty the one byte the block held before.
	EXPECT_TRUE(absent.bytes.empty());
}

// ---------------------------------------------------------------------------
// Damaged data

struct Damaged
{
	// Starting values that the stored data never holds, so a field that is kept can be told apart
	// from one that was read.
	std::vector<int> ints{ 1, 2 };
	std::string text = "keep";
	std::map<int, int> map{ { 1, 1 } };
	int value = -5;
	int byteSize = -1;
	int dataPosition = -1;
	static const char* GetTypeString() { return "Damaged"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(ints, "ints");
		transfer.Transfer(text, "text");
		transfer.Transfer(map, "map");
		transfer.TransferTypeless(&byteSize, &dataPosition, "blob", 0);
		transfer.Transfer(value, "value");
	}
};

TEST_F(SafeBinaryReadTest, DamagedCountsAndPositionsNeverReadOutOfBoundsOrAllocateHugely)
{
	const TypeTree intArray = Struct("vector", "ints", { ArrayOf(Leaf("int", "data", 4)) });
	const TypeTree text = Struct("string", "text", { ArrayOf(Leaf("char", "data", 1)) });
	const TypeTree map = Struct("map", "map", { ArrayOf(Struct("pair", "data", { Leaf("int", "first", 4), Leaf("int", "second", 4) })) });
	const TypeTree blob = ArrayOf(Leaf("UInt8", "data", 1), "TypelessData", "blob");
	const TypeTree value = Leaf("int", "value", 4);
	// Elements that occupy no bytes, in an array nobody asks for.
	const TypeTree emptyElements = Struct("vector", "skipped", { ArrayOf(Leaf("Empty", "data", -1)) });
	const TypeTree strings = Struct("vector", "skipped", { ArrayOf(Struct("string", "data", { ArrayOf(Leaf("char", "data", 1)) })) });
	// Larger than any object, so stepping over it goes past the data.
	const TypeTree huge = Leaf("Huge", "skipped", 0x7fffffff);
	const TypeTree hugeArray = Struct("vector", "skipped", { ArrayOf(Leaf("Huge", "data", 0x7fffffff)) });
	const TypeTree negative = Leaf("Odd", "skipped", -5);
	const char* const kCorrupt = "The file 'none' is corrupted! Remove it and launch vorlan again!\n[Position out of bounds!]";

	struct Case
	{
		const char* label;
		std::vector<TypeTree> stored;
		std::vector<UInt8> bytes;
		const char* log; // null: nothing logged
		int value;       // the int "value" afterwards
		bool intsKept;
		bool textKept;
		bool mapKept;
	};
	// The count checks compare against the bytes left after the count. For example, three ints
	// need 12 bytes but only 8 remain, and two 8-byte pairs need 16 bytes but only 12 remain. A
	// refused count fails the read, so "value" keeps -5 even though its bytes follow. A node of
	// size -5 advances nothing, so "value" is read from position 0 and is 4. In the last case the
	// ints take count 1 and value 6, and the text's count then lies past the 8 bytes.
	const Case cases[] = {
		{ "negative count", { intArray, value }, Bytes().I32(-1).I32(3).m_Data,
			"Invalid array size -1 while reading serialized data at position 0 (4 bytes left).", -5, true, true, true },
		{ "count beyond the bytes left", { intArray, value }, Bytes().I32(3).I32(7).I32(8).m_Data,
			"Invalid array size 3 while reading serialized data at position 0 (8 bytes left).", -5, true, true, true },
		{ "string count", { text, value }, Bytes().I32(0x7fffffff).I32(9).m_Data,
			"Invalid array size 2147483647 while reading serialized data at position 0 (4 bytes left).", -5, true, true, true },
		{ "map count", { map, value }, Bytes().I32(2).I32(1).I32(2).I32(3).m_Data,
			"Invalid array size 2 while reading serialized data at position 0 (12 bytes left).", -5, true, true, true },
		{ "typeless count", { blob, value }, Bytes().I32(100).I32(9).m_Data,
			"Invalid typeless data size 100 while reading serialized data at position 0 (4 bytes left).", -5, true, true, true },
		{ "elements without bytes, stepped over", { emptyElements, value }, Bytes().I32(0x7fffffff).I32(9).m_Data, nullptr, 9, true, true, true },
		{ "strings past the data, stepped over", { strings, value }, Bytes().I32(0x7fffffff).I32(1).U8('a').m_Data, kCorrupt, -5, true, true, true },
		{ "field larger than the data, stepped over", { huge, value }, Bytes().I32(1).m_Data, kCorrupt, -5, true, true, true },
		{ "array of huge elements, stepped over", { hugeArray, value }, Bytes().I32(0x7fffffff).I32(1).m_Data, kCorrupt, -5, true, true, true },
		{ "negative byte size", { negative, value }, Bytes().I32(4).m_Data, nullptr, 4, true, true, true },
		{ "fields past the data", { intArray, text, value }, Bytes().I32(1).I32(6).m_Data, kCorrupt, -5, false, true, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		m_Log.Clear();
		TypeTree tree = Struct("Damaged", "Base", c.stored);
		std::vector<UInt8> bytes = c.bytes;
		Damaged read;
		SafeReadFromBytes(read, tree, bytes);
		EXPECT_EQ(c.value, read.value);
		EXPECT_EQ(c.intsKept, read.ints == std::vector<int>({ 1, 2 }));
		EXPECT_EQ(c.textKept, read.text == "keep");
		EXPECT_EQ(c.mapKept, read.map == (std::map<int, int>{ { 1, 1 } }));
		if (c.log == nullptr)
			EXPECT_EQ(0u, m_Log.Count());
		else
			EXPECT_TRUE(m_Log.Contains(c.log)) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "nothing logged");
	}
}

struct SizeAndData
{
	int size = 0;
	int data = 0;
	static const char* GetTypeString() { return "Pair"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(size, "size");
		transfer.Transfer(data, "data");
	}
};

TEST_F(SafeBinaryReadTest, StoredNodeMarkedAsArrayIsReadAsAPlainField)
{
	// A structure whose stored node claims to be an array: its "data" child
	// is a plain field, not an element.
	TypeTree tree = Struct("Holder", "Base", { Struct("Pair", "value", { Leaf("int", "size", 4), Leaf("int", "data", 4) }) });
	// Sets the array flag on the "value" node, the Pair, whose "data" child must still be looked
	// up by name.
	tree.m_Children.front().m_IsArray = 1;
	std::vector<UInt8> bytes = Bytes().I32(3).I32(4).m_Data;
	Holder<SizeAndData> read{};
	SafeReadFromBytes(read, tree, bytes);
	EXPECT_EQ(3, read.value.size);
	EXPECT_EQ(4, read.value.data);
}
}
