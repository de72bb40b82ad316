/*
 * Drives classes through the transfer entry points that SerializeObject.h defines. WriteObject and
 * ReadObject run the streamed writer and reader over a byte vector. The type-tree builder checks
 * each root, and the remap transfer runs with a functor that keeps every ID. The tests cover every
 * producible class, then trace one text asset's exact bytes, tree and field offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"

namespace
{
std::vector<UInt8> WriteObject(Object& object)
{
	std::vector<UInt8> bytes;
	MemoryCacher cacher(&bytes, 0);
	StreamedBinaryWrite<false> writer;
	// Flags 0 leave kReadWriteFromSerializedFile clear, so references are written as raw instance
	// IDs and no persistent manager is involved.
	writer.Init(0);
	writer.m_Cache.InitWrite(cacher, 0);
	object.VirtualRedirectTransfer(writer);
	// End trims the buffer to what was written.
	const int end = writer.m_Cache.End();
	// The buffer must hold exactly what the object wrote, so a read can be checked against
	// bytes.size().
	EXPECT_EQ(static_cast<int>(bytes.size()), end);
	return bytes;
}

// kSwap picks the StreamedBinaryRead<true> or <false> override; with true, multibyte values are
// read in the opposite byte order.
template<bool kSwap>
ReadResult ReadObject(Object& object, std::vector<UInt8>& bytes)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<kSwap> reader;
	reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
	object.VirtualRedirectTransfer(reader);
	ReadResult result;
	result.endPosition = reader.m_Cache.End();
	result.failed = reader.m_Cache.IsOutOfBounds();
	return result;
}

class IdentityFunctor : public GenerateIDFunctor
{
public:
	// Returning each ID unchanged lets the remap transfer visit every reference of an object
	// without altering it.
	long GenerateInstanceID(long instanceID, int) override { return instanceID; }
};

class SerializeObjectTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }
};

// Every class enters its own Transfer: its tree is rooted at "Base" with the
// class's type name, and what it writes reads back whole into a new object.
TEST_F(SerializeObjectTest, EveryRegisteredClassIsDescribedWrittenAndRead)
{
	// Every registered class that can be produced.
	std::vector<int> classIDs;
	Object::FindAllDerivedClasses(ClassID::kObject, &classIDs, true);
	for (int classID : classIDs)
	{
		SCOPED_TRACE(Object::ClassIDToString(classID));
		Object* source = Object::Produce(classID);
		Object* target = Object::Produce(classID);
		ASSERT_TRUE(source != nullptr && target != nullptr);

		TypeTree tree;
		GenerateTypeTree(*source, &tree, 0);
		// These follow from IMPLEMENT_OBJECT_SERIALIZE entering Transfer as "Base" with the
		// class's type string; offset 0 is the object itself.
		EXPECT_EQ("Base", tree.m_Name);
		EXPECT_EQ(Object::ClassIDToString(classID), tree.m_Type);
		EXPECT_EQ(0, tree.m_ByteOffset);

		std::vector<UInt8> bytes = WriteObject(*source);
		ReadResult result = ReadObject<false>(*target, bytes);
		EXPECT_EQ(static_cast<int>(bytes.size()), result.endPosition);
		EXPECT_FALSE(result.failed);
		// Writing the freshly read object again must give the same bytes, so a read neither loses
		// nor changes a field.
		EXPECT_EQ(bytes, WriteObject(*target));

		IdentityFunctor identity;
		RemapPPtrTransfer remap(0);
		remap.SetGenerateIDFunctor(&identity);
		source->VirtualRedirectTransfer(remap);
		DestroyObject(source);
		DestroyObject(target);
	}
	EXPECT_GT(classIDs.size(), 80u);
	// Any message logged while visiting a class fails the test, and the first one is printed.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(SerializeObjectTest, NamedObjectStoresItsNameAfterItsBases)
{
	TextAsset* source = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID));
	TextAsset* target = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID));
	source->SetName("hello");
	std::vector<UInt8> bytes = WriteObject(*source);
	// A text asset stores the name first, then its own (empty) fields.
	ASSERT_GE(bytes.size(), 12u);
	// Worked: the length 5 as a 4-byte count (5,0,0,0 in native order), then the five characters,
	// then three zero bytes from the string's Align, since 4 + 5 = 9 rounds up to 12.
	EXPECT_EQ((std::vector<UInt8>{ 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0 }), std::vector<UInt8>(bytes.begin(), bytes.begin() + 12));
	ReadObject<false>(*target, bytes);
	EXPECT_EQ("hello", target->GetName());

	std::vector<UInt8> swapped = bytes;
	// Swapping bytes 0 and 3 turns the count into 0,0,0,5, which the swapping reader reads as 5;
	// characters are single bytes, and zero counts read the same in either order.
	std::swap(swapped[0], swapped[3]);
	TextAsset* swappedTarget = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID));
	ReadObject<true>(*swappedTarget, swapped);
	EXPECT_EQ("hello", swappedTarget->GetName());

	TypeTree tree;
	// If this child survived, the expected text below would not match, so GenerateTypeTree must
	// replace the tree whole.
	tree.m_Children.push_back(TypeTree()); // replaced whole
	GenerateTypeTree(*source, &tree, 0);
	const std::string expectedStart =
		"TextAsset Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, MetaFlag{8000}\n"
		"\tstring m_Name // ByteSize{-1}, Index{1}, IsArray{0}, Version{1}, MetaFlag{8001}\n"
		"\t\tArray Array // ByteSize{-1}, Index{2}, IsArray{1}, Version{1}, MetaFlag{4001}\n"
		"\t\t\tSInt32 size // ByteSize{4}, Index{3}, IsArray{0}, Version{1}, MetaFlag{1}\n"
		"\t\t\tchar data // ByteSize{1}, Index{4}, IsArray{0}, Version{1}, MetaFlag{1}\n";
	EXPECT_EQ(expectedStart, TypeTreeToString(tree).substr(0, expectedStart.size()));
	const TypeTree* name = FindAttributeInTypeTree(tree, "m_Name");
	ASSERT_TRUE(name != nullptr);
	const char* base = reinterpret_cast<const char*>(source);
	// The offset recorded for m_Name must equal its real address difference from the object and
	// lie inside the class's size.
	EXPECT_EQ(reinterpret_cast<const char*>(&source->GetName()) - base, name->m_ByteOffset);
	EXPECT_LT(name->m_ByteOffset, Object::ClassIDToRTTI(TextAsset::kClassID)->size);

	DestroyObject(source);
	DestroyObject(target);
	DestroyObject(swappedTarget);
}

TEST_F(SerializeObjectTest, LevelGameManagerIsStoredAsGameManager)
{
	EXPECT_STREQ("GameManager", SerializeTraits<LevelGameManager>::GetTypeString());
	EXPECT_STREQ("GlobalGameManager", SerializeTraits<GlobalGameManager>::GetTypeString());
}
}
