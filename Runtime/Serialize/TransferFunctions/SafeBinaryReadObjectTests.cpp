/*
 * Reads every class that can be produced back through the safe reader from its own generated tree
 * and written bytes, checks a named object stored with an extra field, and writes and checks the
 * fuzz target's corpus. The object tests create instances with Object::Produce after SetUp has
 * initialized the object model, then drive SafeBinaryRead by hand with CacheBegin,
 * VirtualRedirectTransfer and CacheEnd. The corpus writer turns the sample fixture, a byte-swapped
 * copy made by SwapStoredBytes, an older layout and two objects into fuzz inputs with
 * MakeSafeReadFuzzInput. A second test reads the same fixture inputs back, so the corpus stays
 * what its file names say.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Fuzz/SafeBinaryReadFuzzFixture.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"

using namespace SafeBinaryReadTesting;

namespace
{
// ---------------------------------------------------------------------------
// Registered classes

class SafeBinaryReadObjectTest : public SafeBinaryReadTest
{
protected:
	// The base SetUp registers the converters first, then the object model is set up, so both are
	// ready before any class is produced.
	void SetUp() override
	{
		SafeBinaryReadTest::SetUp();
		InitializeObjectModelForTests();
	}
};

// The same bytes serve as the reader's input and as the round-trip reference.
std::vector<UInt8> WriteObject(Object& object)
{
	std::vector<UInt8> bytes;
	WriteObjectToVector(object, &bytes, 0);
	return bytes;
}

TEST_F(SafeBinaryReadObjectTest, EveryRegisteredClassReadsItsOwnLayout)
{
	// Every registered class that can be produced.
	std::vector<int> classIDs;
	Object::FindAllDerivedClasses(ClassID::kObject, &classIDs, true);
	for (int classID : classIDs)
	{
		SCOPED_TRACE(Object::ClassIDToString(classID));
		Object* source = Object::Produce(classID);
		Object* target = Object::Produce(classID);
		// The ASSERT ends the whole test at the first class that produces null.
		ASSERT_TRUE(source != nullptr && target != nullptr);
		// A non-default name makes the round trip check that a string really comes back.
		source->SetName("stored name");

		TypeTree tree;
		GenerateTypeTree(*source, &tree, 0);
		std::vector<UInt8> bytes = WriteObject(*source);
		MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
		SafeBinaryRead reader;
		// Reads the whole buffer from offset 0 with no flags, so no byte swap.
		reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, 0);
		target->VirtualRedirectTransfer(reader);
		// Checked before CacheEnd, while the reader's cache still holds the read's state.
		EXPECT_FALSE(reader.GetCache().IsOutOfBounds());
		reader.CacheEnd();
		// Equal rewritten bytes mean every field the source wrote was read into the target.
		EXPECT_EQ(bytes, WriteObject(*target));
		DestroyObject(source);
		DestroyObject(target);
	}
	// Guards against a near-empty class list, which would let the loop pass without covering
	// anything.
	EXPECT_GT(classIDs.size(), 80u);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(SafeBinaryReadObjectTest, NamedObjectStoredWithAnExtraFieldKeepsItsName)
{
	// The stored TextAsset has an int the class never asks for, placed before m_Name.
	TypeTree tree = Struct("TextAsset", "Base",
		{ Leaf("int", "m_Dropped", 4), Struct("string", "m_Name", { ArrayOf(Leaf("char", "data", 1, 1)) }) });
	// The alignment flag pads the two chars of the name up to four bytes.
	FindNode(tree, "m_Name.Array")->m_MetaFlag |= kAlignBytesFlag;
	// -1 for the dropped field, the count 2, then 'h', 'i' and two padding bytes: 12 bytes in all.
	std::vector<UInt8> bytes = Bytes().I32(-1).I32(2).Raw({ 'h', 'i', 0, 0 }).m_Data;
	TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID));
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, 0);
	// m_Name is found by name, so the unknown m_Dropped in front of it is stepped over.
	asset->VirtualRedirectTransfer(reader);
	reader.CacheEnd();
	EXPECT_EQ("hi", asset->GetName());
	DestroyObject(asset);
}

// ---------------------------------------------------------------------------
// The fuzz target's corpus: run with --gtest_also_run_disabled_tests to
// rewrite Fuzz/corpus/SafeBinaryRead.

// Reverses the byte order of every stored value of the node in place (counts
// included; single bytes, typeless blocks and the bytes of a ColorRGBA32
// stay), as a writer of the opposite byte order would have stored them.
void SwapStoredBytes(const TypeTree& node, std::vector<UInt8>& bytes, size_t& position)
{
	// A 4-byte ColorRGBA is four single bytes, so all four are skipped without reversing.
	if (node.m_Type == "ColorRGBA" && node.m_ByteSize == 4)
		position += 4;
	else if (node.m_IsArray != 0)
	{
		// The count is read before it is reversed, because the input bytes are still in native
		// order.
		SInt32 count;
		std::memcpy(&count, bytes.data() + position, 4);
		std::reverse(bytes.begin() + position, bytes.begin() + position + 4);
		position += 4;
		// The element node is the array's last child, after its size node, and it is walked once
		// per stored element.
		for (SInt32 i = 0; i < count; ++i)
			SwapStoredBytes(node.m_Children.back(), bytes, position);
	}
	else if (node.m_Children.empty())
	{
		// Single-byte leaves are only stepped over.
		if (node.m_ByteSize > 1)
			std::reverse(bytes.begin() + position, bytes.begin() + position + node.m_ByteSize);
		position += static_cast<size_t>(node.m_ByteSize);
	}
	else
	{
		for (const TypeTree& child : node.m_Children)
			SwapStoredBytes(child, bytes, position);
	}
	// Rounds up to a multiple of four as the writer pads, so 5 becomes 8; the padding bytes are
	// skipped, not reversed.
	if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
		position = (position + 3) & ~size_t(3);
}

// An older layout of the fuzz fixture: other field order, old names, other
// basic types, a field since dropped, version 1 of the versioned part.
struct SafeReadFuzzFixtureOld
{
	// Read into m_Name only through the name conversion registered in the read-back test.
	std::string m_OldName = "old name";
	// Stored as SInt16, so reading it into m_Int goes through an integer converter.
	short m_Int = -3;
	std::vector<SafeReadFuzzItem> m_Dropped{ { 1, "dropped", true, { 1 } } };
	// Read as Vector2f: x and y are kept and z is dropped.
	Vector3f m_Uv = Vector3f(0.25F, 0.5F, 0.75F);
	// Its UInt8 elements are converted to int on read.
	std::vector<UInt8> m_Ints{ 4, 5, 6 };
	std::map<int, std::string> m_Labels{ { 1, "a" }, { 2, "b" } };
	// A UInt8 read into a bool through the converter grid.
	UInt8 m_Enabled = 1;
	SafeReadFuzzVersioned m_Versioned;
	std::vector<SafeReadFuzzItem> m_Items{ { 7, "item", false, { 8, 9 } } };

	// The same type string as the current fixture, so the root matches and the registered name
	// conversion for that type applies.
	static const char* GetTypeString() { return "SafeReadFuzzFixture"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_OldName, "m_OldName");
		transfer.Transfer(m_Int, "m_Int");
		transfer.Transfer(m_Dropped, "m_Dropped");
		transfer.Transfer(m_Uv, "m_Uv");
		transfer.Transfer(m_Ints, "m_Ints");
		transfer.Transfer(m_Labels, "m_Labels");
		transfer.Transfer(m_Enabled, "m_Enabled");
		transfer.Transfer(m_Versioned, "m_Versioned");
		transfer.Transfer(m_Items, "m_Items");
	}
};

// Fills each field with a non-default value, including an empty string, an empty nested vector and
// values outside the 32-bit signed range. A field lost on the round trip therefore changes the
// rewritten bytes.
SafeReadFuzzFixture FuzzFixtureSample()
{
	SafeReadFuzzFixture f;
	f.m_Enabled = true;
	f.m_Int = -7;
	f.m_Long = 123456;
	f.m_ULong = 4000000000UL;
	f.m_Short = -2;
	f.m_UShort = 65000;
	f.m_Byte = 200;
	f.m_Char = 'c';
	f.m_Float = 1.5F;
	f.m_Double = -0.25;
	f.m_Wide = -5000000000LL;
	f.m_Name = "fixture";
	f.m_Bytes = { 1, 2, 3, 4, 5 };
	f.m_Ints = { 10, -20 };
	f.m_Strings = { "", "ab", "cdefg" };
	f.m_Points = { Vector3f(1, 2, 3) };
	f.m_Uv = Vector2f(0.5F, 0.75F);
	f.m_Color = ColorRGBA32(1, 2, 3, 4);
	f.m_Rect = Rectf(1, 2, 3, 4);
	f.m_Labels = { { 1, "one" }, { 3, "three" } };
	f.m_Pairs = { { 1, 1 }, { 1, 2 } };
	f.m_Tags = { "t1", "t2" };
	f.m_Pair = std::make_pair(3, 0.5F);
	f.m_PairList = { { 1, 1.0F }, { 2, 2.0F } };
	f.m_Nested = { { 1 }, {}, { 2, 3 } };
	f.m_Items = { { 1, "x", true, { 5 } }, { 2, "yy", false, {} } };
	f.m_Ref = PPtr<Object>::FromInstanceID(-4);
	f.m_Versioned.value = 9;
	f.m_Image = { 9, 8, 7 };
	return f;
}

class SafeBinaryReadFuzzCorpus : public SafeBinaryReadObjectTest
{
protected:
	// Packs the options, tree and data into one input file under the source tree's corpus folder;
	// the ASSERT returns early when the file cannot be opened.
	void Write(const char* name, int options, const TypeTree& tree, const std::vector<UInt8>& data)
	{
		const std::string path = std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/SafeBinaryRead/" + name;
		std::ofstream file(path, std::ios::binary);
		ASSERT_TRUE(file.good()) << path;
		const std::vector<UInt8> input = MakeSafeReadFuzzInput(options, tree, data);
		file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
	}

	template<class T>
	void WriteValue(const char* name, int options, T& value)
	{
		TypeTree tree;
		std::vector<UInt8> bytes;
		StoreLayout(value, tree, bytes);
		Write(name, options, tree, bytes);
	}

	// The target class is shifted into the options, and ::WriteObject names the free function that
	// this member hides.
	void WriteObject(const char* name, int target, Object& object)
	{
		TypeTree tree;
		GenerateTypeTree(object, &tree, 0);
		Write(name, target << kSafeReadFuzzTargetShift, tree, ::WriteObject(object));
	}
};

// The DISABLED_ prefix means gtest runs this only on request, so the corpus is rewritten only when
// asked.
TEST_F(SafeBinaryReadFuzzCorpus, DISABLED_WriteCorpus)
{
	SafeReadFuzzFixture sample = FuzzFixtureSample();
	WriteValue("fixture", 0, sample);
	WriteValue("fixture-references", kSafeReadFuzzFileReferences, sample);

	TypeTree tree = BuildTypeTree(sample);
	std::vector<UInt8> swapped = WriteToBytes(sample);
	size_t position = 0;
	SwapStoredBytes(tree, swapped, position);
	// The walk must consume every byte, so the tree and bytes agree before the swapped input is
	// written.
	ASSERT_EQ(swapped.size(), position);
	Write("fixture-swapped", kSafeReadFuzzSwap, tree, swapped);

	SafeReadFuzzFixtureOld old;
	// Makes the versioned part store version 1 with its own value.
	old.m_Versioned.storedVersion = 1;
	old.m_Versioned.value = 11;
	TypeTree oldTree = BuildTypeTree(old);
	// Retyping m_Labels makes the read use the vector_map to map type-name conversion.
	FindNode(oldTree, "m_Labels")->m_Type = "vector_map";
	Write("fixture-old-layout", 0, oldTree, WriteToBytes(old));

	TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID));
	asset->SetName("asset");
	WriteObject("textasset", kSafeReadFuzzTargetTextAsset, *asset);
	DestroyObject(asset);
	Object* transform = Object::Produce(Transform::kClassID);
	WriteObject("transform", kSafeReadFuzzTargetTransform, *transform);
	DestroyObject(transform);
}

// The corpus inputs are what their names say: the fixture reads back whole
// from both byte orders, and the old layout through the conversions.
TEST_F(SafeBinaryReadFuzzCorpus, FixtureReadsBackFromBothByteOrdersAndTheOldLayout)
{
	// Without this, the old layout's m_OldName would not reach m_Name.
	SafeBinaryRead::RegisterAllowNameConversion("SafeReadFuzzFixture", "m_OldName", "m_Name");
	SafeReadFuzzFixture sample = FuzzFixtureSample();
	TypeTree tree = BuildTypeTree(sample);
	std::vector<UInt8> native = WriteToBytes(sample);
	std::vector<UInt8> swapped = native;
	size_t position = 0;
	SwapStoredBytes(tree, swapped, position);

	for (bool swap : { false, true })
	{
		SafeReadFuzzFixture read;
		// false means the cache never went out of bounds while reading.
		EXPECT_FALSE(SafeReadFromBytes(read, tree, swap ? swapped : native, swap ? kSwapEndianess : 0));
		// Comparing rewritten bytes checks every field at once.
		EXPECT_EQ(WriteToBytes(sample), WriteToBytes(read));
	}

	SafeReadFuzzFixtureOld old;
	old.m_Versioned.storedVersion = 1;
	old.m_Versioned.value = 11;
	TypeTree oldTree = BuildTypeTree(old);
	FindNode(oldTree, "m_Labels")->m_Type = "vector_map";
	std::vector<UInt8> oldBytes = WriteToBytes(old);
	SafeReadFuzzFixture read;
	// The old layout has no m_Double, so this preset must survive the read.
	read.m_Double = 8.0;
	EXPECT_FALSE(SafeReadFromBytes(read, oldTree, oldBytes));
	EXPECT_EQ("old name", read.m_Name);
	EXPECT_EQ(-3, read.m_Int);
	// x and y come from the stored Vector3f; its z has no place in a Vector2f.
	EXPECT_EQ(0.25F, read.m_Uv.x);
	EXPECT_EQ(0.5F, read.m_Uv.y);
	// The stored UInt8 elements 4, 5 and 6, each converted to int.
	EXPECT_EQ((std::vector<int>{ 4, 5, 6 }), read.m_Ints);
	EXPECT_EQ(old.m_Labels, read.m_Labels);
	// The stored UInt8 1 becomes true.
	EXPECT_TRUE(read.m_Enabled);
	EXPECT_EQ(11, read.m_Versioned.value);
	ASSERT_EQ(1u, read.m_Items.size());
	EXPECT_EQ((std::vector<int>{ 8, 9 }), read.m_Items[0].values);
	EXPECT_EQ(8.0, read.m_Double);
	EXPECT_EQ(0u, m_Log.Count());
}
}
