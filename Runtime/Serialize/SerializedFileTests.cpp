#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// Deletes an object read by a test (no persistent manager is installed).
struct ObjectDeleter
{
	void operator()(Object* object) const { DestroyObject(object); }
};
typedef std::unique_ptr<Object, ObjectDeleter> ObjectHandle;

// GameObject as an older build stored it: the fields in another order, the
// name under an old field name, a field the class no longer has, other basic
// types for the layer, tag and active flag, and no component list.
struct OldGameObject
{
	std::string m_Label;
	int m_Obsolete = 0;
	short m_Layer = 0;       // now "UInt32"
	int m_Tag = 0;           // now "UInt16"
	bool m_IsActive = false; // now "UInt8"

	static const char* GetTypeString() { return "GameObject"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(3);
		transfer.Transfer(m_IsActive, "m_IsActive");
		transfer.Align();
		transfer.Transfer(m_Label, "m_Label");
		transfer.Transfer(m_Obsolete, "m_Obsolete");
		transfer.Transfer(m_Tag, "m_Tag");
		transfer.Transfer(m_Layer, "m_Layer");
	}
};

struct DoubleVector3
{
	double x = 0.0, y = 0.0, z = 0.0;

	static const char* GetTypeString() { return "Vector3f"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(x, "x");
		transfer.Transfer(y, "y");
		transfer.Transfer(z, "z");
	}
};

// Transform stored before its scale existed, with a position of doubles and
// no links.
struct OldTransform
{
	Quaternionf m_LocalRotation = Quaternionf(0.f, 0.6f, 0.f, 0.8f);
	DoubleVector3 m_LocalPosition;

	static const char* GetTypeString() { return "Transform"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_LocalPosition, "m_LocalPosition");
		transfer.Transfer(m_LocalRotation, "m_LocalRotation");
	}
};

// A stand-in for a script component: what it stores follows its kind, as a
// script component's fields follow its script, so objects of the one class
// are laid out differently and each needs a type tree of its own.
class KindedComponent : public Behaviour
{
public:
	static const char* GetTypeString() { return "MonoBehaviour"; }
	explicit KindedComponent(ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(mode) {}
	static Object* Produce(ObjectCreationMode mode) { return new KindedComponent(mode); }
	int GetClassID() const override { return ClassID::kMonoBehaviour; }
	bool GetNeedsPerObjectTypeTree() const override { return true; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		Behaviour::Transfer(transfer);
		transfer.Transfer(m_Kind, "m_Kind");
		if (m_Kind == 1)
		{
			transfer.Transfer(m_Speed, "speed");
			transfer.Transfer(m_Title, "title");
		}
		else if (m_Kind == 2)
		{
			transfer.Transfer(m_Target, "target");
			transfer.Transfer(m_Health, "health");
			transfer.Transfer(m_Armoured, "armoured");
			transfer.Align();
		}
	}
	DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE()

	int m_Kind = 0;
	float m_Speed = 0.f;
	std::string m_Title;
	PPtr<Object> m_Target;
	SInt16 m_Health = 0;
	bool m_Armoured = false;
};

class SerializedFileTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		InitializeObjectModelForTests();
		InitializeStdConverters();
		static const bool registered = [] {
			SafeBinaryRead::RegisterAllowNameConversion("GameObject", "m_Label", "m_Name");
			return true;
		}();
		(void)registered;
	}

	static ObjectHandle Read(SerializedFile& file, int fileID, bool* readSafely = nullptr, TypeTree** storedType = nullptr)
	{
		bool safe = false;
		TypeTree* stored = nullptr;
		ObjectHandle object(file.ReadObject(fileID, 0, kCreateObjectDefault, &stored, &safe));
		if (readSafely != nullptr)
			*readSafely = safe;
		if (storedType != nullptr)
			*storedType = stored;
		return object;
	}

	// A file with a named text asset (file ID 1) and a transform (file ID 2).
	static SerializedFileWriter SampleWriter(bool bigEndian, int version = SerializedFile::kCurrentFileVersion)
	{
		SerializedFileWriter writer("sample", version, bigEndian);
		ObjectHandle text(Object::Produce(TextAsset::kClassID));
		text->SetName("hello");
		EXPECT_TRUE(writer.AddObject(*text, 1));
		ObjectHandle transform(Object::Produce(Transform::kClassID));
		Transform& t = static_cast<Transform&>(*transform);
		t.Reset();
		t.SetLocalPosition(Vector3f(1.f, 2.f, 3.f));
		t.SetLocalRotationSafe(Quaternionf(0.f, 0.6f, 0.f, 0.8f));
		t.SetLocalScale(Vector3f(2.f, 0.5f, 4.f));
		EXPECT_TRUE(writer.AddObject(t, 2));
		return writer;
	}
};

class SerializedFileByteOrderTest : public SerializedFileTest, public ::testing::WithParamInterface<bool>
{
};

// What the writer writes, the reader reads back field by field in order:
// the header is big-endian in both byte orders, each object sits at a
// 4-byte boundary with its exact size recorded.
TEST_P(SerializedFileByteOrderTest, WrittenObjectsReadBackThroughTheStreamedReader)
{
	const bool bigEndian = GetParam();
	SerializedFileWriter::Layout layout;
	MemoryFile memory(WriteFileBytes(SampleWriter(bigEndian), &layout));
	ASSERT_TRUE(memory.opened);
	SerializedFile& file = memory.file;

	const std::vector<UInt8>& bytes = memory.bytes;
	EXPECT_EQ(bytes.size(), ReadWord(bytes, 4, true));
	EXPECT_EQ(bytes.size() - layout.metadataStart, ReadWord(bytes, 0, true));
	EXPECT_EQ(6u, ReadWord(bytes, 8, true));
	EXPECT_EQ(layout.metadataStart, file.GetDataEnd());
	EXPECT_EQ(bigEndian, file.IsFileBigEndian());
	EXPECT_EQ(bigEndian ? 1 : 0, bytes[layout.metadataStart]);
	// The name's length leads the text asset's data, in the file's order.
	EXPECT_EQ(5u, ReadWord(bytes, layout.objectStart[1], bigEndian));

	std::vector<UInt8> written;
	ObjectHandle probe(Object::Produce(TextAsset::kClassID));
	probe->SetName("hello");
	WriteObjectToVector(*probe, &written, 0);
	for (const auto& [fileID, info] : file.GetObjects())
	{
		EXPECT_EQ(0, info.byteStart % 4) << fileID;
		EXPECT_EQ(layout.objectStart[fileID], info.byteStart);
	}
	EXPECT_EQ(static_cast<SInt32>(written.size()), file.GetObjects().at(1).byteSize);

	bool readSafely = true;
	TypeTree* stored = nullptr;
	ObjectHandle text = Read(file, 1, &readSafely, &stored);
	ASSERT_TRUE(text != nullptr);
	EXPECT_EQ("hello", text->GetName());
	EXPECT_FALSE(readSafely);
	ASSERT_TRUE(stored != nullptr);
	EXPECT_EQ("TextAsset", stored->m_Type);

	ObjectHandle transform = Read(file, 2, &readSafely);
	ASSERT_TRUE(transform != nullptr);
	EXPECT_FALSE(readSafely);
	Transform& t = static_cast<Transform&>(*transform);
	EXPECT_EQ(Vector3f(1.f, 2.f, 3.f), t.GetLocalPosition());
	EXPECT_EQ(Vector3f(2.f, 0.5f, 4.f), t.GetLocalScale());
	EXPECT_FLOAT_EQ(0.6f, t.GetLocalRotation().y);
	EXPECT_FLOAT_EQ(0.8f, t.GetLocalRotation().w);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Stored layouts that differ from the running class are read by name: the
// fields in another order, under an old name, with other basic types, with
// a field the class lost and without one it gained (which keeps its reset
// value).
TEST_P(SerializedFileByteOrderTest, ChangedLayoutsAreReadSafelyByName)
{
	const bool bigEndian = GetParam();
	SerializedFileWriter writer("old", SerializedFile::kCurrentFileVersion, bigEndian);
	OldGameObject oldGameObject;
	oldGameObject.m_Label = "Lamp";
	oldGameObject.m_Obsolete = 77;
	oldGameObject.m_Layer = 5;
	oldGameObject.m_Tag = 70000;
	oldGameObject.m_IsActive = true;
	AddStoredLayout(writer, 1, ClassID::kGameObject, oldGameObject);
	OldTransform oldTransform;
	oldTransform.m_LocalPosition.x = 1.5;
	oldTransform.m_LocalPosition.y = -2.25;
	oldTransform.m_LocalPosition.z = 0.1;
	AddStoredLayout(writer, 2, ClassID::kTransform, oldTransform);
	MemoryFile memory(WriteFileBytes(writer));
	ASSERT_TRUE(memory.opened);

	bool readSafely = false;
	ObjectHandle object = Read(memory.file, 1, &readSafely);
	ASSERT_TRUE(object != nullptr);
	EXPECT_TRUE(readSafely);
	Vorlan::GameObject& go = static_cast<Vorlan::GameObject&>(*object);
	EXPECT_EQ("Lamp", go.GetName());
	EXPECT_EQ(5, go.GetLayer());
	EXPECT_EQ(70000 & 0xFFFF, go.GetTag()); // low bits kept
	EXPECT_TRUE(go.IsActive());
	EXPECT_EQ(0, go.GetComponentCount());

	ObjectHandle transform = Read(memory.file, 2, &readSafely);
	ASSERT_TRUE(transform != nullptr);
	EXPECT_TRUE(readSafely);
	Transform& t = static_cast<Transform&>(*transform);
	EXPECT_EQ(Vector3f(1.5f, -2.25f, static_cast<float>(0.1)), t.GetLocalPosition());
	EXPECT_FLOAT_EQ(0.6f, t.GetLocalRotation().y);
	EXPECT_EQ(Vector3f(1.f, 1.f, 1.f), t.GetLocalScale()); // from Reset
	EXPECT_EQ(nullptr, t.GetParent());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Objects of one class laid out differently are each stored with a type tree
// of their own, under type IDs no class takes, and read back by name against
// it; references inside them are stored and resolved along that tree.
TEST_P(SerializedFileByteOrderTest, ObjectsWithATypeTreeOfTheirOwnReadBack)
{
	const bool bigEndian = GetParam();
	BehaviourTesting::ScopedFactory factory(ClassID::kMonoBehaviour, &KindedComponent::Produce);
	std::vector<UInt8> bytes;
	{
		std::vector<ObjectHandle> sources;
		ObjectHandle target(Object::Produce(TextAsset::kClassID));
		target->SetName("target");
		auto make = [&sources](int kind, float speed, const char* title, SInt16 health) {
			KindedComponent* component = new KindedComponent();
			component->m_Kind = kind;
			component->m_Speed = speed;
			component->m_Title = title;
			component->m_Health = health;
			component->m_Armoured = kind == 2;
			sources.emplace_back(component);
			return component;
		};
		KindedComponent* fast = make(1, 2.5f, "fast", 0);
		KindedComponent* guard = make(2, 0.f, "", -300);
		guard->m_Target = PPtr<Object>(target.get());
		KindedComponent* slow = make(1, -0.25f, "slow", 0);

		const std::map<int, int> fileIDs = { { target->GetInstanceID(), 1 }, { fast->GetInstanceID(), 2 }, { guard->GetInstanceID(), 3 }, { slow->GetInstanceID(), 4 } };
		SerializedFileWriter writer("scene", SerializedFile::kCurrentFileVersion, bigEndian);
		writer.SetReferenceResolver([&fileIDs](int instanceID, std::string* path, int* fileID) {
			*path = "scene";
			*fileID = fileIDs.at(instanceID);
			return true;
		});
		for (const auto& [instanceID, fileID] : fileIDs)
			ASSERT_TRUE(writer.AddObject(*Object::IDToPointer(instanceID), fileID));
		ASSERT_NE(nullptr, writer.GetObjectType(3));
		EXPECT_EQ("health", std::next(writer.GetObjectType(3)->m_Children.rbegin(), 1)->m_Name);
		EXPECT_EQ("title", writer.GetObjectType(4)->m_Children.back().m_Name);
		EXPECT_EQ(nullptr, writer.GetType(ClassID::kMonoBehaviour));
		bytes = WriteFileBytes(writer);
	}

	MemoryFile memory(bytes);
	ASSERT_TRUE(memory.opened);
	std::vector<int> typeIDs;
	for (const auto& entry : memory.file.GetTypes())
		typeIDs.push_back(entry.first);
	EXPECT_EQ((std::vector<int>{ -3, -2, -1, TextAsset::kClassID }), typeIDs);
	const std::map<int, int> expectedTypeIDs = { { 1, TextAsset::kClassID }, { 2, -1 }, { 3, -2 }, { 4, -3 } };
	for (const auto& [fileID, info] : memory.file.GetObjects())
	{
		EXPECT_EQ(expectedTypeIDs.at(fileID), info.typeID) << fileID;
		EXPECT_EQ(fileID == 1 ? TextAsset::kClassID : ClassID::kMonoBehaviour, info.classID) << fileID;
	}

	// Read by name against the object's own tree; such a read does not count
	// as a safe read of a changed layout.
	bool readSafely = true;
	TypeTree* stored = nullptr;
	ObjectHandle read = Read(memory.file, 4, &readSafely, &stored);
	ASSERT_TRUE(read != nullptr);
	EXPECT_FALSE(readSafely);
	ASSERT_TRUE(stored != nullptr);
	EXPECT_EQ("title", stored->m_Children.back().m_Name);
	EXPECT_EQ("slow", static_cast<KindedComponent&>(*read).m_Title);
	EXPECT_EQ(-0.25f, static_cast<KindedComponent&>(*read).m_Speed);
	read.reset();

	// Through the persistent manager, with the reference resolved.
	PathNamePersistentManager manager(0, 2);
	manager.LoadMemoryStream("scene", memory.bytes.data(), static_cast<int>(memory.bytes.size()));
	KindedComponent* fast = PPtr<KindedComponent>::FromInstanceID(manager.GetInstanceIDFromPathAndFileID("scene", 2));
	KindedComponent* guard = PPtr<KindedComponent>::FromInstanceID(manager.GetInstanceIDFromPathAndFileID("scene", 3));
	ASSERT_TRUE(fast != nullptr && guard != nullptr);
	EXPECT_EQ(1, fast->m_Kind);
	EXPECT_EQ(2.5f, fast->m_Speed);
	EXPECT_EQ("fast", fast->m_Title);
	EXPECT_EQ(2, guard->m_Kind);
	EXPECT_EQ(-300, guard->m_Health);
	EXPECT_TRUE(guard->m_Armoured);
	EXPECT_EQ(manager.GetInstanceIDFromPathAndFileID("scene", 1), guard->m_Target.GetInstanceID());
	Object* target = guard->m_Target;
	ASSERT_TRUE(target != nullptr);
	EXPECT_EQ("target", target->GetName());
	for (Object* object : { static_cast<Object*>(fast), static_cast<Object*>(guard), target })
		DestroyObject(object);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, SerializedFileByteOrderTest, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool>& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// Every accepted version stores its own form of the type trees and of the
// external references; version 1, versions above 6 and versions of 0 or
// below (the sign bit set) are refused.
TEST_F(SerializedFileTest, VersionsAndTheirExternalReferences)
{
	FileIdentifier reference;
	reference.pathName = "library/assets";
	reference.type = 3;
	reference.guid[0] = 0x01020304;
	reference.guid[3] = 0xA0B0C0D0;
	reference.auxiliaryPath = "aux";

	for (int version : { 2, 3, 4, 5, 6 })
	{
		SCOPED_TRACE(version);
		SerializedFileWriter writer = SampleWriter(false, version);
		writer.AddExternalRef(reference);
		writer.SetTrailingString("trail");
		MemoryFile memory(WriteFileBytes(writer));
		ASSERT_TRUE(memory.opened);
		EXPECT_EQ(version, memory.file.GetFileVersion());
		ASSERT_EQ(1u, memory.file.GetExternalRefs().size());
		const FileIdentifier& read = memory.file.GetExternalRefs()[0];
		EXPECT_EQ("library/assets", read.pathName);
		EXPECT_EQ(version > 4 ? 3 : 0, read.type);
		EXPECT_EQ(version > 4 ? 0x01020304u : 0u, read.guid[0]);
		EXPECT_EQ(version > 4 ? 0xA0B0C0D0u : 0u, read.guid[3]);
		EXPECT_EQ(version > 5 ? "aux" : "", read.auxiliaryPath);
		EXPECT_EQ(version > 4 ? "trail" : "", memory.file.GetTrailingString());

		ObjectHandle text = Read(memory.file, 1);
		ASSERT_TRUE(text != nullptr);
		EXPECT_EQ("hello", text->GetName());
		ObjectHandle transform = Read(memory.file, 2);
		ASSERT_TRUE(transform != nullptr);
		EXPECT_EQ(Vector3f(2.f, 0.5f, 4.f), static_cast<Transform&>(*transform).GetLocalScale());
	}

	for (UInt32 version : { 1u, 7u, 0x7FFFFFFFu, 0u, 0xFFFFFFFFu, 0x80000000u, 0x80000006u })
	{
		std::vector<UInt8> bytes = WriteFileBytes(SampleWriter(false));
		PatchWord(bytes, 8, version, true);
		MemoryFile memory(bytes);
		EXPECT_FALSE(memory.opened) << version;
		EXPECT_EQ("format version " + std::to_string(static_cast<SInt32>(version)) + " is not one that can be read", memory.file.GetReadError());
	}
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A damaged header or metadata block refuses the whole file without reading
// outside it, and the reader says why. The metadata must be consistent: no
// negative count, no file ID or type entry twice, no byte after its last
// record.
TEST_F(SerializedFileTest, DamagedFilesAreRefusedWithTheirReason)
{
	typedef std::function<void(std::vector<UInt8>&, const SerializedFileWriter::Layout&)> Apply;
	// Appends bytes to the metadata block, keeping the header consistent.
	auto appendToMetadata = [](size_t count) {
		return [count](std::vector<UInt8>& b, const SerializedFileWriter::Layout&) {
			const UInt32 metadataSize = ReadWord(b, 0, true);
			b.resize(b.size() + count, 0);
			PatchWord(b, 0, metadataSize + static_cast<UInt32>(count), true);
			PatchWord(b, 4, static_cast<UInt32>(b.size()), true);
		};
	};
	struct Damage
	{
		const char* name;
		Apply apply;
		const char* reason; // null: the file opens
	};
	const Damage damages[] = {
		{ "intact", [](auto&, auto&) {}, nullptr },
		{ "11 bytes", [](auto& b, auto&) { b.resize(11); }, "the file has 11 bytes, fewer than the 12-byte header" },
		{ "12-byte header, no metadata", [](auto& b, auto&) { b.resize(12); PatchWord(b, 0, 0, true); PatchWord(b, 4, 12, true); }, "the metadata block is empty" },
		{ "12-byte header, 1 byte of metadata", [](auto& b, auto&) { b.resize(13); b[12] = 0; PatchWord(b, 0, 1, true); PatchWord(b, 4, 13, true); },
			"the metadata block is damaged: it ends before the type count" },
		{ "truncated by one byte", [](auto& b, auto&) { b.pop_back(); }, "the header gives a file size of" },
		{ "truncated to half", [](auto& b, auto&) { b.resize(b.size() / 2); }, "the header gives a file size of" },
		{ "file size one too large", [](auto& b, auto&) { PatchWord(b, 4, static_cast<UInt32>(b.size() + 1), true); }, "the header gives a file size of" },
		{ "file size one too small", [](auto& b, auto&) { PatchWord(b, 4, static_cast<UInt32>(b.size() - 1), true); }, "the header gives a file size of" },
		{ "metadata size 0xFFFFFFFF", [](auto& b, auto&) { PatchWord(b, 0, 0xFFFFFFFFu, true); }, "the header gives a metadata size of 0xFFFFFFFF" },
		{ "metadata size past the start", [](auto& b, auto&) { PatchWord(b, 0, static_cast<UInt32>(b.size() + 4), true); }, "the header gives a metadata size of " },
		{ "metadata size 0", [](auto& b, auto&) { PatchWord(b, 0, 0, true); }, "the metadata block is empty" },
		{ "metadata one byte short", [](auto& b, auto&) { PatchWord(b, 0, ReadWord(b, 0, true) - 1, true); },
			"the metadata block is damaged: its byte order is" },
		{ "byte order 2", [](auto& b, auto& l) { b[l.metadataStart] = 2; }, "the metadata block is damaged: its byte order is 2, neither 0" },
		{ "type count past the block", [](auto& b, auto& l) { PatchWord(b, l.metadataStart + 1, 1000, false); },
			"the metadata block is damaged: " },
		{ "type count 0x7FFFFFFF", [](auto& b, auto& l) { PatchWord(b, l.metadataStart + 1, 0x7FFFFFFF, false); }, "the metadata block is damaged: " },
		{ "negative type count", [](auto& b, auto& l) { PatchWord(b, l.metadataStart + 1, 0xFFFFFFFEu, false); },
			"the metadata block is damaged: the type count -2 is negative" },
		// The first entry (Transform, 4) made a second TextAsset (49).
		{ "a class with two type trees", [](auto& b, auto& l) { PatchWord(b, l.metadataStart + 5, TextAsset::kClassID, false); },
			"the metadata block is damaged: class 49 (TextAsset) has two type trees" },
		{ "object count past the block", [](auto& b, auto& l) { PatchWord(b, l.objectTableStart, 50, false); },
			"the metadata block is damaged: its object table (50 objects) runs past its end" },
		{ "object count 0x7FFFFFFF", [](auto& b, auto& l) { PatchWord(b, l.objectTableStart, 0x7FFFFFFF, false); },
			"the metadata block is damaged: its object table (2147483647 objects) runs past its end" },
		{ "negative object count", [](auto& b, auto& l) { PatchWord(b, l.objectTableStart, 0x80000000u, false); },
			"the metadata block is damaged: the object count -2147483648 is negative" },
		{ "one object count fewer", [](auto& b, auto& l) { PatchWord(b, l.objectTableStart, 1, false); }, "the metadata block is damaged: " },
		{ "two objects with one file ID", [](auto& b, auto& l) { PatchWord(b, ObjectTableField(l, 1, 0), 1, false); },
			"the metadata block is damaged: two objects have the file ID 1" },
		{ "external count -1", [](auto& b, auto& l) { PatchWord(b, l.externalsStart, 0xFFFFFFFFu, false); },
			"the metadata block is damaged: the external reference count -1 does not fit in it" },
		{ "external count 0x10000000", [](auto& b, auto& l) { PatchWord(b, l.externalsStart, 0x10000000, false); },
			"the metadata block is damaged: the external reference count 268435456 does not fit in it" },
		{ "trailing string without terminator", [](auto& b, auto&) { b.back() = 'x'; }, "the metadata block is damaged: it ends inside the trailing string" },
		{ "one byte after the last record", appendToMetadata(1), "the metadata block is damaged: 1 bytes follow its last record" },
		{ "eight bytes after the last record", appendToMetadata(8), "the metadata block is damaged: 8 bytes follow its last record" },
	};
	for (const Damage& damage : damages)
	{
		SCOPED_TRACE(damage.name);
		SerializedFileWriter::Layout layout;
		std::vector<UInt8> bytes = WriteFileBytes(SampleWriter(false), &layout);
		damage.apply(bytes, layout);
		MemoryFile memory(bytes);
		EXPECT_EQ(damage.reason == nullptr, memory.opened);
		if (damage.reason == nullptr)
			EXPECT_EQ("", memory.file.GetReadError());
		else
			EXPECT_EQ(0u, memory.file.GetReadError().find(damage.reason)) << memory.file.GetReadError();
	}
	// Only the broken type trees say more (in the type tree's own words).
	for (const std::string& message : m_Log.Messages())
		EXPECT_EQ("Fatal error while reading file. Header is invalid!", message);
}

// An object is read only by its own class's stored layout: an object whose
// type entry is another class's (by its class ID, or, for a type ID that is
// no class ID, by the class its tree's root names) is skipped with a log
// line; the rest of the file reads.
TEST_F(SerializedFileTest, AnObjectStoredByAnotherClasssLayoutIsSkipped)
{
	ObjectHandle text(Object::Produce(TextAsset::kClassID));
	text->SetName("words");
	std::vector<UInt8> textData;
	WriteObjectToVector(*text, &textData, 0);
	TypeTree textTree;
	GenerateTypeTree(*text, &textTree, 0x2000);
	ObjectHandle transform(Object::Produce(Transform::kClassID));
	static_cast<Transform&>(*transform).Reset();
	std::vector<UInt8> transformData;
	WriteObjectToVector(*transform, &transformData, 0);
	TypeTree transformTree;
	GenerateTypeTree(*transform, &transformTree, 0x2000);

	struct Case
	{
		const char* name;
		int classID;
		int typeID;
		const char* damage; // null: read
	};
	const char* const kStoredAsText = "it is of class 4 (Transform) but stored by the type tree of class 49 (TextAsset)";
	const Case cases[] = {
		{ "its own class's entry", Transform::kClassID, Transform::kClassID, nullptr },
		{ "another class's entry", Transform::kClassID, TextAsset::kClassID, kStoredAsText },
		{ "a keyed entry naming another class", Transform::kClassID, 5000, kStoredAsText },
		{ "a keyed entry naming its own class", TextAsset::kClassID, 5000, nullptr },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		SerializedFileWriter writer("classes");
		writer.SetType(TextAsset::kClassID, textTree);
		writer.SetType(Transform::kClassID, transformTree);
		writer.SetType(5000, textTree);
		writer.AddObjectData(1, TextAsset::kClassID, TextAsset::kClassID, textData);
		writer.AddObjectData(2, c.classID, c.typeID, c.classID == TextAsset::kClassID ? textData : transformData);
		MemoryFile memory(WriteFileBytes(writer));
		ASSERT_TRUE(memory.opened);
		ObjectHandle other = Read(memory.file, 1);
		ASSERT_TRUE(other != nullptr);
		EXPECT_EQ("words", other->GetName());
		EXPECT_EQ(c.damage == nullptr ? "" : c.damage, memory.file.GetObjectDamage(2));
		ObjectHandle object = Read(memory.file, 2);
		if (c.damage == nullptr)
		{
			ASSERT_TRUE(object != nullptr);
			EXPECT_EQ(c.classID, object->GetClassID());
			EXPECT_EQ(0u, m_Log.Count());
		}
		else
		{
			EXPECT_EQ(nullptr, object);
			ASSERT_EQ(1u, m_Log.Count());
			EXPECT_EQ(std::string("The object with file ID 2 cannot be read: ") + c.damage + ".", m_Log.Messages()[0]);
		}
	}
}

// Destroyed objects and objects of classes that cannot be produced are not
// listed; reading them gives null, the unproducible ones with a log line.
TEST_F(SerializedFileTest, ObjectTableQueries)
{
	SerializedFileWriter writer("table");
	ObjectHandle text(Object::Produce(TextAsset::kClassID));
	text->SetName("x");
	std::vector<UInt8> data;
	WriteObjectToVector(*text, &data, 0);
	TypeTree tree;
	GenerateTypeTree(*text, &tree, 0x2000);
	writer.SetType(TextAsset::kClassID, tree);
	writer.SetType(4000, tree);
	writer.SetType(ClassID::kNamedObject, tree);
	writer.AddObjectData(3, TextAsset::kClassID, TextAsset::kClassID, data);
	writer.AddObjectData(5, TextAsset::kClassID, TextAsset::kClassID, data, true);
	writer.AddObjectData(8, 4000, 4000, data);
	writer.AddObjectData(9, ClassID::kNamedObject, ClassID::kNamedObject, data);
	writer.AddObjectData(-4, 0xFFFF, TextAsset::kClassID, data); // class ID -1
	MemoryFile memory(WriteFileBytes(writer));
	ASSERT_TRUE(memory.opened);
	SerializedFile& file = memory.file;

	std::vector<long> ids = { 100 };
	file.GetAllFileIDs(&ids);
	EXPECT_EQ((std::vector<long>{ 100, 3 }), ids);
	EXPECT_EQ(9, file.GetHighestID());
	EXPECT_TRUE(file.IsAvailable(3));
	EXPECT_FALSE(file.IsAvailable(5));
	EXPECT_TRUE(file.IsAvailable(8));
	EXPECT_FALSE(file.IsAvailable(6));
	EXPECT_EQ(4000, file.GetClassID(8));
	EXPECT_EQ(-1, file.GetClassID(-4));

	EXPECT_EQ(nullptr, Read(file, 5));
	EXPECT_EQ(nullptr, Read(file, 6));
	EXPECT_EQ(0u, m_Log.Count());
	// Each class that cannot be produced is reported once, by the reader.
	const std::pair<int, int> unproducible[] = { { 8, 4000 }, { 9, ClassID::kNamedObject }, { -4, -1 } };
	for (const auto& [fileID, classID] : unproducible)
	{
		m_Log.Clear();
		EXPECT_EQ(nullptr, Read(file, fileID));
		ASSERT_EQ(1u, m_Log.Count()) << fileID;
		EXPECT_EQ("Could not produce class with ID " + std::to_string(classID), m_Log.Messages()[0]);
	}
	ObjectHandle read = Read(file, 3);
	ASSERT_TRUE(read != nullptr);
	EXPECT_EQ("x", read->GetName());

	EXPECT_TRUE(file.DestroyObject(3));
	EXPECT_FALSE(file.IsAvailable(3));
	EXPECT_EQ(nullptr, Read(file, 3));
	EXPECT_FALSE(file.DestroyObject(20));
	EXPECT_FALSE(file.IsAvailable(20));
	EXPECT_EQ(20, file.GetHighestID());
	EXPECT_EQ(0, file.GetObjects().at(20).classID);

	SerializedFile empty;
	EXPECT_EQ(0, empty.GetHighestID());
}

// A damaged object is skipped with a log line, or read as far as its data
// reaches with a log line; nothing is read outside its byte range.
TEST_F(SerializedFileTest, DamagedObjectsAreSkippedOrReportedWithALogLine)
{
	struct Case
	{
		const char* name;
		bool storedLayoutDiffers;
		int extraBytes; // written beyond the object's fields
		std::function<void(std::vector<UInt8>&, const SerializedFileWriter::Layout&)> damage;
		bool read;
		const char* message; // expected in the log; null: nothing logged
	};
	auto field = [](int f, SInt32 value) {
		return [f, value](std::vector<UInt8>& b, const SerializedFileWriter::Layout& l) { PatchWord(b, ObjectTableField(l, 0, f), static_cast<UInt32>(value), false); };
	};
	auto none = [](std::vector<UInt8>&, const SerializedFileWriter::Layout&) {};
	const Case cases[] = {
		{ "intact", false, 0, none, true, nullptr },
		{ "no type entry", false, 0, field(3, 999), false, "cannot be read: no type tree is stored for its type ID 999." },
		{ "negative start", false, 0, field(1, -8), false, "cannot be read: its bytes -8 to " },
		{ "start inside the header", false, 0, field(1, 8), false, "cannot be read: its bytes 8 to " },
		{ "start past the data", false, 0, field(1, 0x7FFFFFF0), false, "lie outside the object data." },
		{ "negative size", false, 0, field(2, -1), false, "lie outside the object data." },
		{ "size past the data", false, 0, field(2, 0x7FFFFFFF), false, "lie outside the object data." },
		{ "size 4 too large, streamed", false, 4, none, true, "position - info.byteStart != info.byteSize" },
		{ "size 4 too large, safe", true, 4, none, true, nullptr },
		{ "size too small, streamed", false, 0, field(2, 6), true, "position - info.byteStart != info.byteSize" },
		{ "size 0, safe", true, 0, field(2, 0), true, "is corrupted" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Log.Clear();
		SerializedFileWriter writer("damaged");
		ObjectHandle text(Object::Produce(TextAsset::kClassID));
		text->SetName("abcdefgh");
		std::vector<UInt8> data;
		WriteObjectToVector(*text, &data, 0);
		data.resize(data.size() + c.extraBytes, 0);
		TypeTree tree;
		GenerateTypeTree(*text, &tree, 0x2000);
		if (c.storedLayoutDiffers)
			tree.m_Version = 2;
		writer.SetType(TextAsset::kClassID, tree);
		writer.AddObjectData(1, TextAsset::kClassID, TextAsset::kClassID, data);
		SerializedFileWriter::Layout layout;
		std::vector<UInt8> bytes = WriteFileBytes(writer, &layout);
		c.damage(bytes, layout);
		MemoryFile memory(bytes);
		ASSERT_TRUE(memory.opened);

		bool readSafely = false;
		ObjectHandle object = Read(memory.file, 1, &readSafely);
		EXPECT_EQ(c.read, object != nullptr);
		if (object != nullptr)
		{
			EXPECT_EQ(c.storedLayoutDiffers, readSafely);
		}
		if (c.message != nullptr)
			EXPECT_TRUE(m_Log.Contains(c.message)) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "nothing logged");
		else
			EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
	}
}

// Files on disk go through the block cache; a write open is refused.
TEST_F(SerializedFileTest, FilesOnDisk)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("scene");
	ASSERT_TRUE(SampleWriter(true).WriteToFile(path));

	SerializedFile file;
	ASSERT_TRUE(file.Initialize(path, 16, 2, true, 0));
	ObjectHandle transform = Read(file, 2);
	ASSERT_TRUE(transform != nullptr);
	EXPECT_EQ(Vector3f(1.f, 2.f, 3.f), static_cast<Transform&>(*transform).GetLocalPosition());

	SerializedFile missing;
	EXPECT_FALSE(missing.Initialize(folder.Path("none"), 16384, 2, true, 0));

	SerializedFile writing;
	EXPECT_TRUE(writing.Initialize(path, 16384, 2, false, 0));
	EXPECT_TRUE(m_Log.Contains("Write serialize not supported"));
	EXPECT_TRUE(writing.GetObjects().empty());
	EXPECT_EQ(nullptr, Read(writing, 2));
}
}
