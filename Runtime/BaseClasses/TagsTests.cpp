/*
 * Tests for the tag and layer tables and for the TagManager's stored form. TagsTest resets the
 * process-wide tables before and after each test, so registrations never leak between tests.
 * TagManagerTest adds a produced TagManager. It compares the bytes the manager writes with those
 * of StoredTags, a struct that writes the same fields by hand, and reads StoredTags bytes back
 * into the manager. The last test reads an older layout through a type tree and checks which
 * fields keep their current values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
class TagsTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
	// The tables are shared by the whole process, so every test starts from the defaults and
	// leaves them behind.
	void SetUp() override { RegisterDefaultTagsAndLayerMasks(); }
	void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }
};

TEST_F(TagsTest, BuiltInTagsAndLayersConvertBothWays)
{
	struct Tag
	{
		const char* name;
		int number;
	};
	const Tag tags[] = {{"Untagged", 0}, {"Respawn", 1}, {"Finish", 2}, {"EditorOnly", 3}, {"MainCamera", 5}, {"Player", 6}, {"GameController", 7}};
	for (const Tag& tag : tags)
	{
		EXPECT_EQ(StringToTag(tag.name), tag.number) << tag.name;
		EXPECT_EQ(TagToString(static_cast<unsigned long>(tag.number)), tag.name);
	}
	struct Layer
	{
		const char* name;
		int number;
	};
	const Layer layers[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}};
	for (const Layer& layer : layers)
	{
		EXPECT_EQ(StringToLayer(layer.name), layer.number) << layer.name;
		EXPECT_EQ(LayerToString(static_cast<unsigned long>(layer.number)), layer.name);
	}

	// Unknown names and numbers.
	EXPECT_EQ(StringToTag("Enemy"), -1);
	EXPECT_EQ(StringToTag(""), -1);
	// Lookups are case-sensitive.
	EXPECT_EQ(StringToTag("player"), -1);
	EXPECT_EQ(TagToString(4), "");
	EXPECT_EQ(TagToString(20000), "");
	EXPECT_EQ(StringToLayer("Enemies"), -1);
	// The empty name finds no layer until some layer is registered with an empty name.
	EXPECT_EQ(StringToLayer(""), -1);
	for (unsigned long unnamed : {3ul, 5ul, 6ul, 7ul, 8ul, 31ul})
		EXPECT_EQ(LayerToString(unnamed), "") << unnamed;
	EXPECT_EQ(GetDefaultLayer(), 0);
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(TagsTest, LayerNumbersOutsideTheMaskAreRefused)
{
	const unsigned long outside[] = {32, 33, 1000, ULONG_MAX, static_cast<unsigned long>(-1)};
	for (unsigned long layer : outside)
	{
		m_Log.Clear();
		EXPECT_EQ(LayerToString(layer), "") << layer;
		RegisterLayer(layer, "Beyond");
		EXPECT_EQ(m_Log.Count(), 1u) << layer;
		// The refused name is not registered either.
		EXPECT_EQ(StringToLayer("Beyond"), -1);
	}
}

TEST_F(TagsTest, TheFirstRegistrationWinsAndClashesAreLogged)
{
	struct Case
	{
		bool isTag;
		unsigned long number;
		const char* name;
		std::vector<std::string> messages;
	};
	// The cases run in order and build on each other. The first 20001 case registers the empty
	// name without a log; the second clashes on the number only.
	const Case cases[] = {
		{true, 20000, "Player", {"Default GameObject Tag: Player already registered"}},
		{true, 5, "Boss", {"Default GameObject Tag for name: Boss already registered"}},
		{true, 2, "Finish", {"Default GameObject Tag: Finish already registered", "Default GameObject Tag for name: Finish already registered"}},
		// A second empty name is no clash; a second number is, named or not.
		{true, 20001, "", {}},
		{true, 20001, "", {"Default GameObject Tag for name:  already registered"}},
		{false, 9, "Water", {"Default GameObject BitMask: Water already registered"}},
		{false, 4, "Sea", {"Default GameObject BitMask for name: Sea already registered"}},
		{false, 10, "Enemies", {}},
		{false, 11, "Enemies", {"Default GameObject BitMask: Enemies already registered"}},
	};
	for (const Case& c : cases)
	{
		m_Log.Clear();
		if (c.isTag)
			RegisterTag(c.number, c.name);
		else
			RegisterLayer(c.number, c.name);
		// Messages are compared in order: a name clash is logged before a number clash.
		EXPECT_EQ(m_Log.Messages(), c.messages) << c.number << " " << c.name;
		for (const CapturedLog& log : m_Log.Logs())
			EXPECT_EQ(log.mode, kLog);
	}
	// The two directions are stored apart: 20000 is named "Player" while "Player" still maps to 6.
	EXPECT_EQ(StringToTag("Player"), 6);
	EXPECT_EQ(TagToString(20000), "Player");
	EXPECT_EQ(TagToString(5), "MainCamera");
	EXPECT_EQ(StringToTag("Boss"), 5);
	// The empty name was first registered at 20001.
	EXPECT_EQ(StringToTag(""), 20001);
	EXPECT_EQ(StringToLayer("Water"), 4);
	EXPECT_EQ(LayerToString(9), "Water");
	EXPECT_EQ(LayerToString(4), "Water");
	// "Sea" got a name entry for 4 but no slot, because layer 4 was already named "Water".
	EXPECT_EQ(StringToLayer("Sea"), 4);
	// Both layers keep their name; the name leads to the lower number.
	EXPECT_EQ(LayerToString(10), "Enemies");
	EXPECT_EQ(LayerToString(11), "Enemies");
	EXPECT_EQ(StringToLayer("Enemies"), 10);
}

TEST_F(TagsTest, DefaultsReplaceEverything)
{
	RegisterTag(20000, "Enemy");
	RegisterLayer(8, "Enemies");
	RegisterDefaultTagsAndLayerMasks();
	EXPECT_EQ(StringToTag("Enemy"), -1);
	EXPECT_EQ(TagToString(20000), "");
	EXPECT_EQ(StringToLayer("Enemies"), -1);
	EXPECT_EQ(LayerToString(8), "");
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(TagsTest, StoredTagListsEndWithOneEmptyName)
{
	struct Case
	{
		std::vector<std::pair<unsigned long, std::string>> registered;
		std::vector<std::string> stored;
	};
	const Case cases[] = {
		{{}, {""}},
		{{{20000, "A"}, {20001, "B"}}, {"A", "B", ""}},
		{{{20000, "A"}, {20001, "B"}, {20002, ""}}, {"A", "B", ""}},
		// Only 20000-30000 are stored, in ascending number.
		{{{30001, "Late"}, {20005, "E"}, {19999, "Early"}, {30000, "Last"}, {20000, "A"}}, {"A", "E", "Last", ""}},
	};
	for (const Case& c : cases)
	{
		// Reset per case, because the cases reuse the same numbers.
		RegisterDefaultTagsAndLayerMasks();
		for (const auto& tag : c.registered)
			RegisterTag(tag.first, tag.second);
		EXPECT_EQ(TagManager::GetUserTagsForStorage(), c.stored);
	}
}

TEST_F(TagsTest, ReadingRegistersStoredTagsAndUserLayers)
{
	std::string layers[kLayerCount];
	layers[0] = "Renamed";
	layers[3] = "Three";
	layers[9] = "Nine";
	layers[12] = "Twin";
	layers[13] = "Twin";
	// Stored "Player" becomes tag 20001 by number but keeps 6 by name. The second "Twin" logs only
	// the name clash and still names its slot.
	TagManager::RegisterStoredTagsAndLayers({"A", "Player", ""}, layers);

	EXPECT_EQ(m_Log.Messages(), (std::vector<std::string>{"Default GameObject Tag: Player already registered", "Default GameObject BitMask: Twin already registered"}));
	struct Tag
	{
		unsigned long number;
		const char* name;
	};
	// 20002 is the stored empty terminator. 20003 was never registered and also reads as empty.
	const Tag tags[] = {{20000, "A"}, {20001, "Player"}, {20002, ""}, {20003, ""}};
	for (const Tag& tag : tags)
		EXPECT_EQ(TagToString(tag.number), tag.name) << tag.number;
	EXPECT_EQ(StringToTag("Player"), 6);
	EXPECT_EQ(StringToTag("A"), 20000);

	// Built-in layer names come from the defaults.
	EXPECT_EQ(LayerToString(0), "Default");
	EXPECT_EQ(LayerToString(3), "");
	EXPECT_EQ(StringToLayer("Three"), -1);
	EXPECT_EQ(LayerToString(9), "Nine");
	EXPECT_EQ(LayerToString(12), "Twin");
	EXPECT_EQ(LayerToString(13), "Twin");
	EXPECT_EQ(StringToLayer("Twin"), 12);
	// The first unnamed user layer answers for the empty name.
	EXPECT_EQ(StringToLayer(""), 8);

	EXPECT_EQ(TagManager::GetLayerFieldName(7), "Builtin Layer 7");
	EXPECT_EQ(TagManager::GetLayerFieldName(8), "User Layer 8");
	EXPECT_EQ(TagManager::GetLayerFieldName(31), "User Layer 31");
}
}

// The TagManager's stored form

namespace
{
// The stored fields of the TagManager, written independently of the class.
struct StoredTags
{
	// The field names and order match TagManager::Transfer, so the bytes of the two can be
	// compared directly.
	std::vector<std::string> tags;
	std::string layers[kLayerCount];

	// This matches the class's type string, so type trees built from this struct line up with the
	// manager's.
	static const char* GetTypeString() { return "TagManager"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(tags, "tags");
		for (int i = 0; i < kLayerCount; ++i)
			transfer.Transfer(layers[i], TagManager::GetLayerFieldName(i).c_str());
	}
};

class TagManagerTest : public TagsTest
{
protected:
	void SetUp() override
	{
		TagsTest::SetUp();
		// A fresh manager per test, destroyed in TearDown before the tables are reset.
		m_Manager = static_cast<TagManager*>(Object::Produce(ClassID::kTagManager));
	}
	void TearDown() override
	{
		DestroyObject(m_Manager);
		TagsTest::TearDown();
	}

	// Reads stored into the manager, as the loader does.
	void Read(const StoredTags& stored)
	{
		StoredTags copy = stored;
		std::vector<UInt8> bytes = WriteToBytes(copy);
		// Reading into the manager runs its Transfer in read mode, which replaces the tables.
		EXPECT_FALSE(ReadFromBytes<false>(*m_Manager, bytes).failed);
	}

	StoredTags DefaultLayers()
	{
		StoredTags stored;
		// Starts from the current layer names, so a test sets only what differs.
		TagManager::GetLayerNames(stored.layers);
		return stored;
	}

	TagManager* m_Manager = nullptr;
};

TEST_F(TagManagerTest, WritingStoresUserTagsAndEveryLayerName)
{
	RegisterTag(20000, "A");
	RegisterTag(20001, "B");
	// 19999 lies below the stored range, so it is absent from the expected list.
	RegisterTag(19999, "NotStored");
	RegisterLayer(9, "Nine");
	StoredTags expected = DefaultLayers();
	expected.tags = {"A", "B", ""};
	EXPECT_EQ(expected.layers[4], "Water");
	EXPECT_EQ(expected.layers[9], "Nine");
	EXPECT_EQ(WriteToBytes(*m_Manager), WriteToBytes(expected));

	// Without user tags the list holds one empty name.
	RegisterDefaultTagsAndLayerMasks();
	StoredTags none = DefaultLayers();
	none.tags = {""};
	EXPECT_EQ(WriteToBytes(*m_Manager), WriteToBytes(none));
}

TEST_F(TagManagerTest, ReadingReplacesTheTablesAndWritesBackTheSame)
{
	StoredTags stored = DefaultLayers();
	// These stale entries are registered after DefaultLayers was taken; reading must drop them.
	RegisterTag(20003, "Stale");
	RegisterLayer(20, "Stale");
	stored.tags = {"A", "B", ""};
	// The stored names of built-in layers 0 and 3 are ignored when reading.
	stored.layers[0] = "Renamed";
	stored.layers[3] = "Three";
	stored.layers[9] = "Nine";
	Read(stored);

	const std::pair<unsigned long, const char*> tags[] = {{20000, "A"}, {20001, "B"}, {20002, ""}, {20003, ""}};
	for (const auto& tag : tags)
		EXPECT_EQ(TagToString(tag.first), tag.second) << tag.first;
	EXPECT_EQ(StringToTag("Stale"), -1);
	EXPECT_EQ(LayerToString(0), "Default");
	EXPECT_EQ(LayerToString(3), "");
	EXPECT_EQ(LayerToString(9), "Nine");
	EXPECT_EQ(LayerToString(20), "");

	// Written again: the same three tags, not a second empty name.
	StoredTags expected = DefaultLayers();
	expected.tags = {"A", "B", ""};
	// The terminator was read as tag 20002 with an empty name, so the list already ends empty and
	// gets nothing added.
	EXPECT_EQ(WriteToBytes(*m_Manager), WriteToBytes(expected));
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(TagManagerTest, ReadingKeepsTheBuiltInsOverStoredNames)
{
	struct Case
	{
		std::vector<std::string> tags;
		std::vector<std::string> messages;
		int playerTag;
		const char* tag20000;
	};
	// An empty stored list registers nothing at 20000.
	const Case cases[] = {
		{{"Player", ""}, {"Default GameObject Tag: Player already registered"}, 6, "Player"},
		{{}, {}, 6, ""},
	};
	for (const Case& c : cases)
	{
		m_Log.Clear();
		StoredTags stored = DefaultLayers();
		stored.tags = c.tags;
		Read(stored);
		EXPECT_EQ(m_Log.Messages(), c.messages);
		EXPECT_EQ(StringToTag("Player"), c.playerTag);
		EXPECT_EQ(TagToString(20000), c.tag20000);
	}
	// The empty list registered no user tag.
	EXPECT_EQ(StringToTag(""), -1);
}

TEST_F(TagManagerTest, TypeTreesAndRemappingChangeNoTable)
{
	RegisterTag(20000, "A");
	RegisterLayer(9, "Nine");
	TypeTree tree;
	GenerateTypeTree(*m_Manager, &tree, 0);
	// One tag list plus 32 layer fields.
	ASSERT_EQ(tree.m_Children.size(), 33u);
	int layer = -1;
	for (const TypeTree& node : tree.m_Children)
	{
		// 0x8000 only says that a string inside aligns.
		const int flags = node.m_MetaFlag & ~0x8000;
		// layer starts at -1 so that the first child is checked as the tag list.
		if (layer < 0)
		{
			EXPECT_EQ(node.m_Name, "tags");
			EXPECT_EQ(node.m_Type, "vector");
			EXPECT_EQ(flags, 0x800);
		}
		else
		{
			EXPECT_EQ(node.m_Name, TagManager::GetLayerFieldName(layer));
			EXPECT_EQ(node.m_Type, "string");
			EXPECT_EQ(flags, layer < 8 ? 0x810 : 0x800) << node.m_Name;
		}
		++layer;
	}

	// The remapper sees an empty tag list but registers nothing, so the tables keep their values.
	RemapPPtrTransfer remap(0);
	m_Manager->VirtualRedirectTransfer(remap);
	EXPECT_EQ(TagToString(20000), "A");
	EXPECT_EQ(LayerToString(9), "Nine");
	EXPECT_EQ(m_Log.Count(), 0u);
}
}

namespace
{
// An older stored layout: the tag list and one user layer only.
struct PartialStoredTags
{
	std::vector<std::string> tags;
	std::string layer10;

	static const char* GetTypeString() { return "TagManager"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(tags, "tags");
		transfer.Transfer(layer10, "User Layer 10");
	}
};

// The safe reader starts from the current values. Fields the data lacks, such as layer 9, keep
// them; fields it has replace them.
TEST_F(TagManagerTest, ReadingByTypeTreeKeepsTheCurrentValuesOfMissingFields)
{
	RegisterTag(20000, "Current");
	RegisterLayer(9, "CurrentNine");
	RegisterLayer(10, "CurrentTen");

	PartialStoredTags stored;
	stored.tags = {"New", ""};
	stored.layer10 = "NewTen";
	// The tree tells the reader which fields the bytes hold.
	const TypeTree tree = BuildTypeTree(stored);
	std::vector<UInt8> bytes = WriteToBytes(stored);
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, 0);
	m_Manager->VirtualRedirectTransfer(reader);
	EXPECT_FALSE(reader.GetCache().IsOutOfBounds());
	reader.CacheEnd();

	EXPECT_EQ(TagToString(20000), "New");
	EXPECT_EQ(TagToString(20001), "");
	// Reading resets to the defaults and registers the stored list, so "Current" is gone and "New"
	// is at 20000.
	EXPECT_EQ(StringToTag("Current"), -1);
	EXPECT_EQ(LayerToString(9), "CurrentNine");
	EXPECT_EQ(LayerToString(10), "NewTen");
	EXPECT_EQ(LayerToString(4), "Water");

	// A stored layout without a tag list keeps the current user tags.
	TypeTree layersOnly = tree;
	// Dropping the tag-list node leaves a layout with only layer 10, and the bytes are that one
	// string.
	layersOnly.m_Children.pop_front();
	std::vector<UInt8> layerBytes = WriteToBytes(stored.layer10);
	MemoryCacherRead layerCacher(layerBytes.data(), static_cast<int>(layerBytes.size()));
	SafeBinaryRead layerReader;
	layerReader.CacheBegin(layerCacher, 0, static_cast<int>(layerBytes.size()), layersOnly, 0);
	m_Manager->VirtualRedirectTransfer(layerReader);
	layerReader.CacheEnd();
	// The current list {"New", ""} is re-registered as it stands, so no third tag appears at
	// 20002.
	EXPECT_EQ(TagToString(20000), "New");
	EXPECT_EQ(TagToString(20001), "");
	EXPECT_EQ(TagToString(20002), "");
	EXPECT_EQ(m_Log.Count(), 0u);
}
}
