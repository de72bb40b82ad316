/*
 * Tests version packing on well-formed and malformed texts. It then checks a BuildSettings
 * instance: its defaults, the level that always exists as level 0, level names and data files,
 * case-insensitive lookup, and creation through the class registry.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/ServicesTestSupport.h"
#include "Runtime/Misc/BuildSettings.h"

namespace
{
TEST(BuildSettings, VersionTextsPackIntoDecimalDigits)
{
	struct Case
	{
		const char* text;
		int expected;
	};
	// "10.0.1f2" gives 1<<28 | 1<<16 | 0x8000 | 2 = 0x10018002, and a two-digit build such as d12
	// fills the tens and units nibbles.
	const Case cases[] = {
		{"1.6.0", 0x01608000},
		{"1.6", 0x01608000},
		{"2.1.0b3", 0x02106003},
		{"10.0.1f2", 0x10018002},
		{"2.1a1", 0x02104001},
		{"2.1.0d12", 0x02102012},
		{"3.0.0r123", 0x03008123},
		{"3.0.0F", 0x03008000},
		{"1.2.3A9", 0x01234009},
		{"7", 0x07008000},
		{"2b4", 0x02006004},
		{"99.9.9R999", static_cast<int>(0x99998999U)},
		// Malformed texts give 0.
		{"", 0},
		{"x.6.0", 0},
		{".6.0", 0},
		{"1.", 0},
		{"1.6.", 0},
		{"1..0", 0},
		{"1.x.0", 0},
		{"1.10.0", 0},
		{"100.0.0", 0},
		{"1.6.0.1", 0},
		{"1.6.0 ", 0},
		{" 1.6.0", 0},
		{"1.6.0q1", 0},
		{"1.6.0b1234", 0},
		{"1.6.0b1x", 0},
		{"1.6.0-beta", 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(GetNumericVersion(c.text), c.expected) << '"' << c.text << '"';
}

class BuildSettingsTest : public testing::Test
{
protected:
	void SetUp() override { InitializeServicesObjectModelForTests(); }

	BuildSettings m_Settings{kCreateObjectWithoutInstanceID};
};

TEST_F(BuildSettingsTest, TheDefaultsAreVersionOneSixWithoutLevels)
{
	EXPECT_EQ(m_Settings.GetVersion(), "1.6.0");
	EXPECT_EQ(m_Settings.GetNumericVersion(), 0x01608000);
	EXPECT_TRUE(m_Settings.m_Levels.empty());
	// Before AwakeFromLoad there are no data file names, so even index 0 is out of range.
	EXPECT_EQ(m_Settings.GetLevelPathName(0), "");
}

TEST_F(BuildSettingsTest, AnEmptyLevelListStillHasLevelZero)
{
	m_Settings.AwakeFromLoad(kDidLoadFromDisk);
	ASSERT_EQ(m_Settings.m_Levels.size(), 1u);
	EXPECT_EQ(m_Settings.m_Levels[0], "");
	EXPECT_EQ(m_Settings.GetLevelCount(), 1);
	EXPECT_EQ(m_Settings.GetLevelPathName(0), "mainData");
	EXPECT_EQ(m_Settings.GetLevelName(0), "");
}

TEST_F(BuildSettingsTest, LevelsAreNamedByTheirScenesAndStoredInLevelFiles)
{
	// "Assets/Shop" has no extension, so its name is the whole last component, "Shop".
	m_Settings.m_Levels = {"Assets/Scenes/Title.unity", "Assets/Street.scene", "Assets/Shop"};
	m_Settings.m_Version = "2.1.0b3";
	m_Settings.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(m_Settings.GetNumericVersion(), 0x02106003);

	struct Case
	{
		int index;
		const char* name;
		const char* path;
	};
	// Index 3 is one past the three levels; both it and -1 give empty strings.
	const Case cases[] = {
		{0, "Title", "mainData"},
		{1, "Street", "level0"},
		{2, "Shop", "level1"},
		{3, "", ""},
		{-1, "", ""},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(m_Settings.GetLevelName(c.index), c.name) << c.index;
		EXPECT_EQ(m_Settings.GetLevelPathName(c.index), c.path) << c.index;
	}

	struct Lookup
	{
		const char* name;
		int index;
	};
	// Lookup needs the whole name: a prefix, a name with its extension or a path with a folder all
	// give -1.
	const Lookup lookups[] = {
		{"Title", 0},
		{"STREET", 1},
		{"shop", 2},
		{"Stre", -1},
		{"Street.scene", -1},
		{"Assets/Street", -1},
		{"", -1},
	};
	for (const Lookup& l : lookups)
		EXPECT_EQ(m_Settings.GetLevelIndex(l.name), l.index) << l.name;
}

TEST_F(BuildSettingsTest, TheRegistryMakesBuildSettings)
{
	Object* object = Object::Produce(ClassID::kBuildSettings);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->GetClassName(), "BuildSettings");
	// A produced object has not been loaded, so it keeps the constructor's version.
	EXPECT_EQ(static_cast<BuildSettings*>(object)->GetNumericVersion(), 0x01608000);
	DestroyObject(object);
}
}
