// The stored forms of the time manager and the three settings managers: the
// fields of their type trees, in order, and what a write followed by each kind
// of read gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/ServicesTestSupport.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
// One expected child of a type tree, given as name, type and meta flags.
struct Field
{
	const char* name;
	const char* type;
	int metaFlags; // without the alignment marks
};

// The direct children of the tree's root, as (name, type, meta flags).
void ExpectFields(const TypeTree& root, const char* rootType, int version, const std::vector<Field>& expected)
{
	EXPECT_EQ(root.m_Type, rootType);
	EXPECT_EQ(root.m_Name, "Base");
	EXPECT_EQ(root.m_Version, version);
	// ASSERT rather than EXPECT, so the loop below never indexes expected past its end when the
	// tree has extra children.
	ASSERT_EQ(root.m_Children.size(), expected.size()) << rootType;
	size_t i = 0;
	for (const TypeTree& child : root.m_Children)
	{
		const Field& field = expected[i++];
		EXPECT_EQ(child.m_Name, field.name);
		EXPECT_EQ(child.m_Type, field.type) << field.name;
		// The alignment marks are masked out, so a child whose flag is 2048 plus either mark still
		// matches an expected 2048; the padding itself is checked through the byte counts.
		EXPECT_EQ(child.m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag), field.metaFlags) << field.name;
	}
}

// Reads data from all of bytes against the stored tree with the safe reader.
template<class T>
bool SafeRead(T& data, const TypeTree& stored, std::vector<UInt8>& bytes)
{
	// The cacher spans the whole buffer and the reader is bound to the stored tree, so fields are
	// matched through that tree rather than through the target's own layout.
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), stored, 0);
	reader.TransferWithTypeString(data, "Base", SerializeTraits<T>::GetTypeString(), 0);
	// Read before CacheEnd; the read counts as successful only if the cache never ran past the end
	// of the bytes.
	const bool failed = reader.GetCache().IsOutOfBounds();
	reader.CacheEnd();
	return !failed;
}

// Writes source, then reads the bytes into each target: one with the
// streamed reader, one with the safe reader against source's own tree.
template<class T>
void RoundTrip(T& source, T& streamed, T& safe, size_t expectedSize)
{
	std::vector<UInt8> bytes = WriteToBytes(source);
	EXPECT_EQ(bytes.size(), expectedSize);
	// The streamed read must use up exactly every written byte, so a field read with the wrong
	// size shows up as a wrong end position.
	const ReadResult result = ReadFromBytes<false>(streamed, bytes);
	EXPECT_FALSE(result.failed);
	EXPECT_EQ(static_cast<size_t>(result.endPosition), bytes.size());
	// Built from source itself, so the stored tree and the target's layout agree and every field
	// should match by name.
	const TypeTree tree = BuildTypeTree(source);
	EXPECT_TRUE(SafeRead(safe, tree, bytes));
}

// The time manager's two stored settings, as a file would hold them.
struct StoredTimeSettings
{
	float step = 0.005F;
	float scale = 0.25F;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// Both fields are floats with flag 2048, the same as the TimeManager tree's two children,
		// so these bytes have the layout of a stored TimeManager.
		transfer.Transfer(step, "Fixed Timestep", 2048);
		transfer.Transfer(scale, "m_TimeScale", 2048);
	}
	static const char* GetTypeString() { return "TimeManager"; }
};

class SettingsSerializationTest : public testing::Test
{
protected:
	void SetUp() override { InitializeServicesObjectModelForTests(); }
};

TEST_F(SettingsSerializationTest, TimeManager)
{
	TimeManager source(kCreateObjectWithoutInstanceID);
	ExpectFields(BuildTypeTree(source), "TimeManager", 1, {{"Fixed Timestep", "float", 2048}, {"m_TimeScale", "float", 2048}});

	StoredTimeSettings values;
	std::vector<UInt8> bytes = WriteToBytes(values);
	// Two 4-byte floats with no padding.
	ASSERT_EQ(bytes.size(), 8u);

	TimeManager streamed(kCreateObjectWithoutInstanceID);
	EXPECT_FALSE((ReadFromBytes<false>(streamed, bytes).failed));
	TimeManager safe(kCreateObjectWithoutInstanceID);
	const TypeTree tree = BuildTypeTree(source);
	EXPECT_TRUE(SafeRead(safe, tree, bytes));
	// Both readers must give the same values, and writing either one back must reproduce the
	// original eight bytes exactly.
	for (TimeManager* loaded : {&streamed, &safe})
	{
		loaded->AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(loaded->GetFixedDeltaTime(), 0.005F);
		EXPECT_EQ(loaded->GetTimeScale(), 0.25F);
		// Written back the same.
		EXPECT_EQ(WriteToBytes(*loaded), bytes);
	}
}

TEST_F(SettingsSerializationTest, PlayerSettings)
{
	PlayerSettings source(kCreateObjectWithoutInstanceID);
	ExpectFields(BuildTypeTree(source), "PlayerSettings", 2, {
		{"companyName", "string", 0},
		{"productName", "string", 0},
		{"defaultScreenWidth", "int", 2048},
		{"defaultScreenHeight", "int", 2048},
		{"defaultWebScreenWidth", "int", 2048},
		{"defaultWebScreenHeight", "int", 2048},
		{"displayResolutionDialog", "int", 0},
		{"defaultIsFullScreen", "bool", 0},
		{"useAlphaInDashboard", "bool", 0},
		{"runInBackground", "bool", 0},
		{"captureSingleScreen", "bool", 0},
		{"m_Reserved", "bool", 0},
		{"firstStreamedLevelWithResources", "int", 0},
		{"vorlanRebuildLibraryVersion", "int", 1},
		{"vorlanForwardCompatibleVersion", "int", 1},
		{"vorlanStandardAssetsVersion", "int", 1},
	});

	// Only some fields are set; the rest keep the constructor's values, which the checks on the
	// forward-compatible version rely on.
	source.m_CompanyName = "Acme";
	source.m_ProductName = "Street";
	source.m_DefaultScreenHeight = 480;
	source.m_RunInBackground = true;
	source.m_Reserved = true;
	source.m_VorlanStandardAssetsVersion = 3;
	PlayerSettings streamed(kCreateObjectWithoutInstanceID);
	PlayerSettings safe(kCreateObjectWithoutInstanceID);
	// 4 + 4 ("Acme"), 4 + 6 + 2 padding ("Street"), 5 ints, 5 bools + 3
	// padding, 4 ints.
	RoundTrip(source, streamed, safe, 8 + 12 + 20 + 8 + 16);
	for (PlayerSettings* loaded : {&streamed, &safe})
	{
		EXPECT_EQ(loaded->GetCompanyName(), "Acme");
		EXPECT_EQ(loaded->GetProductName(), "Street");
		EXPECT_EQ(loaded->m_DefaultScreenHeight, 480);
		EXPECT_TRUE(loaded->GetRunInBackground());
		EXPECT_TRUE(loaded->m_Reserved);
		EXPECT_EQ(loaded->m_VorlanStandardAssetsVersion, 3);
		// Never set by the test, so 22 must come from construction and survive the write and both
		// reads.
		EXPECT_EQ(loaded->m_VorlanForwardCompatibleVersion, 22);
	}
}

TEST_F(SettingsSerializationTest, BuildSettings)
{
	BuildSettings source(kCreateObjectWithoutInstanceID);
	ExpectFields(BuildTypeTree(source), "BuildSettings", 2, {
		{"levels", "vector", 0},
		{"m_Reserved0", "bool", 0},
		{"m_Reserved1", "bool", 0},
		{"m_Reserved2", "bool", 0},
		{"m_Reserved3", "bool", 0},
		{"m_Reserved4", "bool", 0},
		{"m_Version", "string", 0},
	});

	// The second name, "Assets/Street.unity", is 19 bytes, which with its 4-byte length and 1 byte
	// of padding gives the 24 in the size below.
	source.m_Levels = {"Title", "Assets/Street.unity"};
	source.m_Reserved[3] = true;
	source.m_Version = "2.1.0b3";
	BuildSettings streamed(kCreateObjectWithoutInstanceID);
	BuildSettings safe(kCreateObjectWithoutInstanceID);
	// Count, "Title" + 3 padding, 19 bytes + 1 padding, 5 bools + 3
	// padding, "2.1.0b3" + 1 padding.
	RoundTrip(source, streamed, safe, 4 + 12 + 24 + 8 + 12);
	for (BuildSettings* loaded : {&streamed, &safe})
	{
		loaded->AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(loaded->m_Levels, source.m_Levels);
		EXPECT_TRUE(loaded->m_Reserved[3]);
		EXPECT_EQ(loaded->GetNumericVersion(), 0x02106003);
		// The path lookup for level 1 and the index lookup by a lowercase name are both checked
		// after AwakeFromLoad.
		EXPECT_EQ(loaded->GetLevelPathName(1), "level0");
		EXPECT_EQ(loaded->GetLevelIndex("street"), 1);
	}
}

TEST_F(SettingsSerializationTest, QualitySettings)
{
	QualitySettings source(kCreateObjectWithoutInstanceID);
	const TypeTree tree = BuildTypeTree(source);
	std::vector<Field> fields = {
		{"m_DefaultStandaloneQuality", "int", 2048},
		{"m_DefaultWebPlayerQuality", "int", 2048},
		{"m_EditorQuality", "int", 2048},
	};
	// The web player level alone carries 2049, one bit more than its siblings' 2048.
	for (int level = 0; level < QualitySettings::kLevelCount; ++level)
		fields.push_back({QualitySettings::GetLevelName(level), "QualitySetting", level == QualitySettings::kWebPlayer ? 2049 : 2048});
	ExpectFields(tree, "QualitySettings", 2, fields);
	// Only the last level's record is checked field by field; all levels share the type name
	// QualitySetting.
	const TypeTree& record = tree.m_Children.back();
	const char* const settingFields[][2] = {
		{"pixelLightCount", "int"}, {"shadows", "int"}, {"shadowResolution", "int"}, {"shadowCascades", "int"},
		{"shadowDistance", "float"}, {"blendWeights", "int"}, {"textureQuality", "int"}, {"anisotropicTextures", "int"},
		{"antiAliasing", "int"}, {"softVegetation", "bool"}, {"syncToVBL", "bool"},
	};
	ASSERT_EQ(record.m_Children.size(), 11u);
	size_t i = 0;
	for (const TypeTree& child : record.m_Children)
	{
		EXPECT_EQ(child.m_Name, settingFields[i][0]);
		EXPECT_EQ(child.m_Type, settingFields[i][1]);
		// Only the 2048 bit is required here; any other flag bits on a record field are ignored.
		EXPECT_EQ(child.m_MetaFlag & 2048, 2048);
		++i;
	}

	// Reset first, so the levels not edited below hold the values that the checks on the fantastic
	// and good levels expect.
	source.Reset();
	source.m_EditorQuality = 4;
	source.m_Levels[QualitySettings::kFast].shadowDistance = 12.5F;
	source.m_Levels[QualitySettings::kWebPlayer].syncToVBL = true;
	QualitySettings streamed(kCreateObjectWithoutInstanceID);
	QualitySettings safe(kCreateObjectWithoutInstanceID);
	// Three ints, then seven records of nine 4-byte values, two bools and
	// 2 bytes of padding.
	RoundTrip(source, streamed, safe, 12 + 7 * 40);
	for (QualitySettings* loaded : {&streamed, &safe})
	{
		EXPECT_EQ(loaded->GetCurrentIndex(), 4);
		// Not set by the test, so 3 comes from Reset and passes through both kinds of read.
		EXPECT_EQ(loaded->m_DefaultStandaloneQuality, 3);
		EXPECT_EQ(loaded->m_Levels[QualitySettings::kFast].shadowDistance, 12.5F);
		EXPECT_TRUE(loaded->m_Levels[QualitySettings::kWebPlayer].syncToVBL);
		EXPECT_EQ(loaded->m_Levels[QualitySettings::kFantastic].shadowCascades, 4);
		EXPECT_TRUE(loaded->m_Levels[QualitySettings::kGood].softVegetation);
	}
}
}
