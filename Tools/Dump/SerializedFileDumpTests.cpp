/*
 * Checks the dump against several kinds of file: the engine's real main data built from the first
 * scene's recipes, small files from SerializedFileWriter in either byte order and in format
 * versions 4, 5 and the current one, an object carrying its own type tree, an animation clip, and
 * copies of a sound file damaged on purpose. Each test looks for expected lines as substrings of
 * the text, so the order of other lines is left free. The damage cases patch single words at
 * offsets taken from the writer's Layout, so they follow the real positions of the object table
 * and object data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/Content/Clips.h"
#include "Tests/Content/Content.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/Dump/SerializedFileDump.h"

namespace
{
// Holds both outputs of one DumpSerializedFile call; sound is its return value, so false means
// either an unreadable file with empty text or a described file with a damaged object.
struct DumpResult
{
	bool sound = false;
	std::string text;
	std::string error;
};

// Starts from empty strings on each call, so a test can tell whether anything was appended.
DumpResult Dump(const std::vector<UInt8>& bytes)
{
	DumpResult result;
	result.sound = DumpSerializedFile(bytes, &result.text, &result.error);
	return result;
}

// The text from the first object's heading on.
std::string ObjectsPart(const std::string& text)
{
	// The header lines differ between byte orders, so comparing from the first heading on lets two
	// dumps of the same objects match; with no heading both sides become empty.
	const size_t start = text.find("\nObject file ID ");
	return start == std::string::npos ? std::string() : text.substr(start);
}

// Builds the object model before each test so Object::Produce and the writer can create and store
// the engine classes used below.
class SerializedFileDumpTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }

	// A small file: a game object named "hello" (file ID 1) and a transform
	// whose parent is an object of another file (file ID 2).
	std::vector<UInt8> SmallFile(bool bigEndian, int version = SerializedFile::kCurrentFileVersion, SerializedFileWriter::Layout* layout = nullptr)
	{
		Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
		go->SetName("hello");
		Transform* transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		Transform* parent = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		// The parent is never added to the writer, so its reference can only be written through
		// the resolver below, as an external reference.
		transform->SetParent(parent, 0);
		transform->SetLocalPosition(Vector3f(1.5f, -2.0f, 3.0f));

		SerializedFileWriter writer("small", version, bigEndian);
		// Only the parent is mapped, to file ID 10202 in the given path; for any other instance ID
		// the resolver returns false.
		writer.SetReferenceResolver([&](int instanceID, std::string* path, int* fileID) {
			if (instanceID != parent->GetInstanceID())
				return false;
			*path = "Library/vorlan default resources";
			*fileID = 10202;
			return true;
		});
		EXPECT_TRUE(writer.AddObject(*go, 1));
		EXPECT_TRUE(writer.AddObject(*transform, 2));
		DestroyObject(go);
		DestroyObject(transform);
		DestroyObject(parent);
		return WriteFileBytes(writer, layout);
	}
};

// Builds the real first-scene main data and expects format version 6, little-endian order,
// Transform's stored type tree and named fields of several managers.
TEST_F(SerializedFileDumpTest, DescribesTheBuiltMainData)
{
	std::vector<UInt8> mainData;
	{
		DataBuilder builder;
		BuildAllContent(builder, GetFirstSceneFileRecipes());
		ASSERT_TRUE(builder.Write(*builder.FindFile(kMainData), &mainData));
	}
	RegisterDefaultTagsAndLayerMasks();
	const DumpResult dump = Dump(mainData);
	EXPECT_TRUE(dump.sound) << dump.error;
	// Each piece is matched as a substring, so the Transform type tree line is checked only up to
	// its Version field and the m_Component pair only up to "file ID ", leaving the target's ID
	// open.
	for (const char* line : {
			 "  format version: 6\n",
			 "  byte order: little-endian\n",
			 "  class 4 (Transform)\n",
			 "  class 4 (Transform)\n    Transform Base // ByteSize{-1}, Index{0}, IsArray{0}, Version{1}, ",
			 "  file ID 1: class 129 (PlayerSettings), type 129, ",
			 "External references: 2\n  1: \"sharedassets.assets\"",
			 "\n  2: \"resources.assets\"",
			 "\nObject file ID 1: PlayerSettings (class 129)\n  companyName (string) = \"Vorlan\"\n",
			 "\nObject file ID 3: TagManager (class 78)\n  tags (vector) [4]\n    [0] (string) = \"Zombie\"\n",
			 "  User Layer 9 (string) = \"Props\"\n",
			 "  m_Name (string) = \"Street Lamp\"\n",
			 "\nObject file ID 2: InputManager (class 13)\n  m_Axes (vector) [17]\n    [0] (InputAxis)\n      m_Name (string) = \"Horizontal\"\n",
			 "  Fixed Timestep (float) = 0.02\n",
			 "  m_Father (PPtr<Transform>) = null\n",
			 "  m_LocalPosition (Vector3f)\n    x (float) = 0\n    y (float) = 0\n    z (float) = 6.5\n",
			 "  m_Component (vector) [1]\n    [0] (pair)\n      first (SInt32) = 4\n      second (PPtr<Component>) = file ID ",
		 })
		EXPECT_NE(std::string::npos, dump.text.find(line)) << line;
	// The first scene's script is the first of the shared assets.
	const std::string firstSceneScript = "  m_Script (PPtr<MonoScript>) = file ID 1 in \"sharedassets.assets\"\n";
	EXPECT_NE(std::string::npos, dump.text.find(firstSceneScript)) << firstSceneScript;
	// A reference into the same file names "this file" and the target's class.
	EXPECT_NE(std::string::npos, dump.text.find("(this file, Transform)"));
	// Neither building nor dumping may log anything.
	EXPECT_EQ(0u, m_Log.Count());
}

// A big-endian file reads as the same values, and references into other
// files name the file.
TEST_F(SerializedFileDumpTest, ShowsTheSameValuesInEitherByteOrder)
{
	const DumpResult little = Dump(SmallFile(false));
	const DumpResult big = Dump(SmallFile(true));
	ASSERT_TRUE(little.sound) << little.error;
	ASSERT_TRUE(big.sound) << big.error;
	EXPECT_NE(std::string::npos, big.text.find("  byte order: big-endian\n"));
	// Equal text from the first object on means every value read from the big-endian bytes matches
	// its little-endian reading.
	EXPECT_EQ(ObjectsPart(little.text), ObjectsPart(big.text));
	EXPECT_NE(std::string::npos, little.text.find("  m_Name (string) = \"hello\"\n"));
	// Floats print without trailing zeros: -2.0f shows as -2.
	EXPECT_NE(std::string::npos, little.text.find("    x (float) = 1.5\n    y (float) = -2\n"));
	EXPECT_NE(std::string::npos, little.text.find("  m_Father (PPtr<Transform>) = file ID 10202 in \"Library/vorlan default resources\"\n"));
	// At the current version the external reference also carries type, GUID and an auxiliary path;
	// the versions 4 and 5 test expects less.
	EXPECT_NE(std::string::npos, little.text.find(
		"  1: \"Library/vorlan default resources\" (type 0, GUID 00000000000000000000000000000000, auxiliary path \"\")\n"));
}

namespace
{
// The stored fields of one script component: its name, then its script's.
struct ScriptFields
{
	std::string name = "Lamp";
	int speed = 7;
	static const char* GetTypeString() { return "MonoBehaviour"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// The order of these calls is the order the test expects in the dump: m_Name first, then
		// speed.
		transfer.Transfer(name, "m_Name");
		transfer.Transfer(speed, "speed");
	}
};
}

// An object stored with a type tree of its own is shown along that tree; a
// script component's own fields under their heading.
TEST_F(SerializedFileDumpTest, ShowsAnObjectByItsOwnTypeTree)
{
	// The data is stored with the type tree built from ScriptFields rather than a shared one,
	// which the dump lists as type -1; m_Name stays at the object's level and speed goes under
	// "script fields:".
	ScriptFields fields;
	SerializedFileWriter writer("scripts");
	writer.AddObjectDataWithOwnType(1, ClassID::kMonoBehaviour, BuildTypeTree(fields), WriteToBytes(fields));
	const DumpResult dumped = Dump(WriteFileBytes(writer));
	ASSERT_TRUE(dumped.sound) << dumped.error;
	EXPECT_NE(std::string::npos, dumped.text.find("  type -1 (one object's own)\n"));
	EXPECT_NE(std::string::npos, dumped.text.find("  file ID 1: class 114 (MonoBehaviour), type -1,"));
	EXPECT_NE(std::string::npos, dumped.text.find("  (stored by its own type tree, type -1)\n  m_Name (string) = \"Lamp\"\n  script fields:\n    speed (int) = 7\n"))
		<< dumped.text;
}

TEST_F(SerializedFileDumpTest, ShowsTheExternalReferencesOfEachVersion)
{
	struct Case
	{
		int version;
		const char* line;
	};
	// Version 4 shows only the path; version 5 adds type and GUID.
	const Case cases[] = {
		{ 4, "  1: \"Library/vorlan default resources\"\n" },
		{ 5, "  1: \"Library/vorlan default resources\" (type 0, GUID 00000000000000000000000000000000)\n" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.version);
		const DumpResult dump = Dump(SmallFile(false, c.version));
		ASSERT_TRUE(dump.sound) << dump.error;
		EXPECT_NE(std::string::npos, dump.text.find(Format("  format version: %d\n", c.version)));
		EXPECT_NE(std::string::npos, dump.text.find(c.line));
	}
}

TEST_F(SerializedFileDumpTest, DamagedFilesGiveAClearReason)
{
	SerializedFileWriter::Layout layout;
	const std::vector<UInt8> sound = SmallFile(false, SerializedFile::kCurrentFileVersion, &layout);
	// The game object's name follows its component count and layer.
	const SInt64 nameLength = layout.objectStart.at(1) + 8;
	// Object table row 0 is file ID 1; as the cases' messages show, field 1 is the object's
	// offset, field 2 its size and field 3 its type ID. The size read here is 23: the last case
	// grows it by one and expects "24 bytes", and 23 less the 8 bytes before the name and its
	// 4-byte length word leaves the 11 bytes the string case names.
	const UInt32 objectSize = ReadWord(sound, ObjectTableField(layout, 0, 2), false);
	typedef std::function<void(std::vector<UInt8>&)> Damage;
	struct Case
	{
		const char* name;
		Damage damage;
		bool described; // the header and tables are still shown
		const char* error;
	};
	// Header words at offsets 0 and 8 are patched as big-endian (true), table and object words in
	// the small file's little-endian order (false).
	const Case cases[] = {
		{ "empty", [](std::vector<UInt8>& b) { b.clear(); }, false, "the file has 0 bytes, fewer than the 12-byte header" },
		{ "one byte short", [](std::vector<UInt8>& b) { b.pop_back(); }, false, "the header gives a file size of" },
		{ "version 7", [](std::vector<UInt8>& b) { PatchWord(b, 8, 7, true); }, false, "format version 7 is not one that can be read" },
		{ "metadata larger than the file", [](std::vector<UInt8>& b) { PatchWord(b, 0, 0x10000, true); }, false, "more than the whole file" },
		{ "object count past the metadata", [&](std::vector<UInt8>& b) { PatchWord(b, layout.objectTableStart, 0x7FFFFFFF, false); }, false,
			"the metadata block is damaged" },
		{ "object outside the data", [&](std::vector<UInt8>& b) { PatchWord(b, ObjectTableField(layout, 0, 1), static_cast<UInt32>(b.size()), false); },
			true, "the object with file ID 1 is damaged: its bytes" },
		{ "no type tree for the object", [&](std::vector<UInt8>& b) { PatchWord(b, ObjectTableField(layout, 0, 3), 999, false); }, true,
			"no type tree is stored for its type ID 999" },
		{ "string longer than the object", [&](std::vector<UInt8>& b) { PatchWord(b, nameLength, 0x7FFFFFF0, false); }, true,
			"the array count 2147483632 does not fit in the 11 bytes left (at m_Name)" },
		{ "object size past its fields", [&](std::vector<UInt8>& b) { PatchWord(b, ObjectTableField(layout, 0, 2), objectSize + 1, false); }, true,
			"1 of its 24 bytes follow the last field" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<UInt8> damaged = sound;
		c.damage(damaged);
		const DumpResult dump = Dump(damaged);
		EXPECT_FALSE(dump.sound);
		EXPECT_NE(std::string::npos, dump.error.find(c.error)) << dump.error;
		// An unreadable file appends nothing while a damaged object still gets the full
		// description, so whether the text is empty tells the two kinds apart.
		EXPECT_EQ(c.described, !dump.text.empty());
		if (c.described)
		{
			// A damaged object is marked where it stands with "  !! ".
			EXPECT_NE(std::string::npos, dump.text.find("  !! ")) << dump.text;
		}
	}
}

// Data that ends inside the padding after a string: the reader would read
// past the object.
TEST_F(SerializedFileDumpTest, AnObjectEndingInsideItsPaddingIsDamaged)
{
	SerializedFileWriter writer("padding");
	std::string text = "hi";
	AddStoredLayout(writer, 1, ClassID::kTextAsset, text);
	SerializedFileWriter::Layout layout;
	// The 2-character string is stored as a 4-byte length, 2 bytes and 2 of padding, so the object
	// is 8 bytes.
	std::vector<UInt8> bytes = WriteFileBytes(writer, &layout);
	ASSERT_EQ(8u, ReadWord(bytes, ObjectTableField(layout, 0, 2), false));
	EXPECT_TRUE(Dump(bytes).sound);
	// Size 7 cuts off one padding byte: every field is still whole, yet the object counts as
	// damaged.
	PatchWord(bytes, ObjectTableField(layout, 0, 2), 7, false);
	const DumpResult dump = Dump(bytes);
	EXPECT_FALSE(dump.sound);
	EXPECT_EQ("the object with file ID 1 is damaged: its 7 bytes end inside the padding after its last field", dump.error);
}

// Whatever byte of a file is broken, the dump ends with a description or a
// reason (the sanitizer build checks that it never reads out of bounds).
TEST_F(SerializedFileDumpTest, AnyBrokenByteGivesADescriptionOrAReason)
{
	const std::vector<UInt8> sound = SmallFile(false);
	for (UInt8 value : { UInt8(0x00), UInt8(0x7F), UInt8(0xFF) })
	{
		// Each byte is set to 0x00, 0x7F and 0xFF in turn, skipping a byte that already holds the
		// value, so every run really changes the file.
		for (size_t at = 0; at < sound.size(); ++at)
		{
			std::vector<UInt8> damaged = sound;
			if (damaged[at] == value)
				continue;
			damaged[at] = value;
			const DumpResult dump = Dump(damaged);
			// Some bytes change only a value, so a sound result is accepted too; what must never
			// happen is a failure with no reason.
			EXPECT_TRUE(dump.sound || !dump.error.empty()) << at;
		}
	}
}
}

namespace
{
// A clip is summed up after its fields: its curves by kind, path and key
// count, and its events; in either byte order.
TEST_F(SerializedFileDumpTest, SumsUpAClipsCurvesAndEvents)
{
	// The same summary lines are expected in both byte orders.
	for (bool bigEndian : { false, true })
	{
		DataBuilder builder;
		Content::ClipChannel arm = { "Hips/Arm", Content::ClipChannel::kRotation, { { 0.0f, Vector3f(0, 0, 0) }, { 0.5f, Vector3f(0, 0, 45) }, { 1.0f, Vector3f(0, 0, 0) } } };
		Content::ClipChannel hips = { "Hips", Content::ClipChannel::kPosition, { { 0.0f, Vector3f(0, 0, 0) }, { 1.0f, Vector3f(0, 1, 0) } } };
		// Hips/Arm has three keys and Hips two, with one event at 0.5 carrying "left", matching
		// the summary lines checked below.
		AnimationClip& clip = Content::AuthorClip(builder, "Wave", { arm, hips }, { { 0.5f, "Step", "left" } });
		SerializedFileWriter writer("clips", SerializedFile::kCurrentFileVersion, bigEndian);
		ASSERT_TRUE(writer.AddObject(clip, 1));
		std::string text;
		std::string error;
		ASSERT_TRUE(DumpSerializedFile(WriteFileBytes(writer), &text, &error)) << error;
		// The sample rate of 60 is not set in this test.
		EXPECT_NE(std::string::npos, text.find("  clip: sample rate 60\n"
											   "    rotation curve \"Hips/Arm\": 3 keys\n"
											   "    position curve \"Hips\": 2 keys\n"
											   "    event at 0.5: \"Step\" (data \"left\")\n"))
			<< text;
	}
}
}
