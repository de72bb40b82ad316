/*
 * Tests QualitySettings against a graphics service that records each anisotropic and master
 * texture limit it receives, in order. The tests cover the seven default levels from Reset and
 * choosing a level: the index is clamped to 0..5, stored in PlayerPrefs, and the limits are
 * applied aniso first. They also cover the load-time choice, where a stored preference beats the
 * loaded index, CheckConsistency's per-field clamps, and the unclamped setters of the current
 * level. Each test gets temporary preferences, the recording service installed for the test's
 * lifetime, and a settings object reset in SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
// Records every texture limit it is given, in order.
class TextureLimitGraphics : public PlayerGraphicsInterface
{
public:
	// Installing in the constructor and clearing in the destructor ties the service to the
	// fixture, so each test's calls come only from its own settings object.
	TextureLimitGraphics() { Service<PlayerGraphicsInterface>::Install(this); }
	~TextureLimitGraphics() override { Service<PlayerGraphicsInterface>::Install(nullptr); }

	// Forwards to the base body first, so whatever the base does still happens; then appends
	// "aniso N" to the record.
	void SetAnisoLimit(int limit) override
	{
		PlayerGraphicsInterface::SetAnisoLimit(limit);
		m_Calls.push_back("aniso " + std::to_string(limit));
	}
	// Appends "master N" after the base call; comparing the whole vector checks both the values
	// and their order against the aniso call.
	void SetMasterTextureLimit(int limit) override
	{
		PlayerGraphicsInterface::SetMasterTextureLimit(limit);
		m_Calls.push_back("master " + std::to_string(limit));
	}

	std::vector<std::string> m_Calls;
};

class QualitySettingsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		// Reset runs after the object model is initialized and gives every test the seven default
		// levels and current index 3.
		m_Settings.Reset();
	}

	// Members are built in this order and destroyed in reverse, so the preferences and graphics
	// service exist before the settings object is made and outlive it.
	TemporaryPreferences m_Preferences;
	TextureLimitGraphics m_Graphics;
	QualitySettings m_Settings{kCreateObjectWithoutInstanceID};
};

TEST_F(QualitySettingsTest, ResetGivesTheSevenDefaultLevels)
{
	struct Row
	{
		const char* name;
		int pixelLights, shadows, shadowResolution, cascades;
		float distance;
		int blendWeights, textureQuality, aniso, antiAliasing;
		bool softVegetation;
	};
	// One row per level in index order; the last row, WebPlayer, sits at index 6, which the other
	// tests show SetCurrentIndex can never select.
	const Row rows[QualitySettings::kLevelCount] = {
		{"Fastest", 0, 0, 0, 1, 30, 1, 1, 0, 0, false},
		{"Fast", 0, 0, 0, 1, 30, 2, 0, 0, 0, false},
		{"Simple", 1, 1, 0, 1, 30, 2, 0, 1, 0, false},
		{"Good", 2, 2, 1, 2, 100, 2, 0, 1, 0, true},
		{"Beautiful", 3, 2, 2, 2, 150, 4, 0, 2, 2, true},
		{"Fantastic", 4, 2, 2, 4, 300, 4, 0, 2, 2, true},
		{"WebPlayer", 2, 1, 1, 1, 150, 2, 0, 1, 2, true},
	};
	for (int level = 0; level < QualitySettings::kLevelCount; ++level)
	{
		const Row& r = rows[level];
		const QualitySettings::QualitySetting& s = m_Settings.m_Levels[level];
		SCOPED_TRACE(r.name);
		EXPECT_STREQ(QualitySettings::GetLevelName(level), r.name);
		EXPECT_EQ(s.pixelLightCount, r.pixelLights);
		EXPECT_EQ(s.shadows, r.shadows);
		EXPECT_EQ(s.shadowResolution, r.shadowResolution);
		EXPECT_EQ(s.shadowCascades, r.cascades);
		EXPECT_EQ(s.shadowDistance, r.distance);
		EXPECT_EQ(s.blendWeights, r.blendWeights);
		EXPECT_EQ(s.textureQuality, r.textureQuality);
		EXPECT_EQ(s.anisotropicTextures, r.aniso);
		EXPECT_EQ(s.antiAliasing, r.antiAliasing);
		EXPECT_EQ(s.softVegetation, r.softVegetation);
		EXPECT_FALSE(s.syncToVBL);
	}
	// Both stored defaults and the current index start at 3, the "Good" row.
	EXPECT_EQ(m_Settings.m_DefaultStandaloneQuality, 3);
	EXPECT_EQ(m_Settings.m_DefaultWebPlayerQuality, 3);
	EXPECT_EQ(m_Settings.GetCurrentIndex(), 3);
}

TEST_F(QualitySettingsTest, ChoosingALevelAppliesItsTextureLimitsAndRemembersIt)
{
	struct Case
	{
		int requested;
		int current;
		std::vector<std::string> calls;
	};
	// Traced: 9 clamps to 5 and applies Fantastic's aniso 2 and texture quality 0; -3 clamps to 0
	// and applies Fastest's aniso 0 and texture quality 1; 2 applies Simple's aniso 1 and texture
	// quality 0.
	const Case cases[] = {
		{0, 0, {"aniso 0", "master 1"}},
		{4, 4, {"aniso 2", "master 0"}},
		{9, 5, {"aniso 2", "master 0"}},
		{-3, 0, {"aniso 0", "master 1"}},
		{2, 2, {"aniso 1", "master 0"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.requested);
		m_Graphics.m_Calls.clear();
		// Clearing the bits first shows that this call itself sets the low two bits.
		m_Settings.SetChangeTrackingBits(0);
		m_Settings.SetCurrentIndex(c.requested);
		EXPECT_EQ(m_Settings.GetCurrentIndex(), c.current);
		// The default of -1 would show up if nothing were stored; the stored value is the clamped
		// index, not the requested one.
		EXPECT_EQ(PlayerPrefs::GetInt(kGraphicsQualityPreference, -1), c.current);
		EXPECT_EQ(m_Graphics.m_Calls, c.calls);
		EXPECT_EQ(m_Settings.GetChangeTrackingBits() & 3, 3);
	}
}

TEST_F(QualitySettingsTest, ChoosingTheCurrentLevelChangesNothing)
{
	// After Reset the current index is already 3, so nothing is stored and no limits are applied.
	m_Settings.SetCurrentIndex(3);
	EXPECT_FALSE(PlayerPrefs::HasKey(kGraphicsQualityPreference));
	EXPECT_TRUE(m_Graphics.m_Calls.empty());
	m_Settings.SetCurrentIndex(5);
	PlayerPrefs::DeleteAll();
	// 17 clamps to 5, the current level, so even with the preferences emptied nothing is written:
	// the comparison is made after clamping.
	m_Settings.SetCurrentIndex(17);
	EXPECT_FALSE(PlayerPrefs::HasKey(kGraphicsQualityPreference));
}

TEST_F(QualitySettingsTest, TheRememberedLevelWinsAtLoad)
{
	struct Case
	{
		bool stored;
		int storedValue;
		int loadedIndex;
		int current;
	};
	// Traced: with no stored value the loaded index is used and 12 clamps to 5; a stored -2 wins
	// over 4 and clamps to 0; a stored 8 wins over 0 and clamps to 5.
	const Case cases[] = {
		{false, 0, 4, 4},
		{false, 0, 12, 5},
		{true, 1, 4, 1},
		{true, -2, 4, 0},
		{true, 8, 0, 5},
	};
	for (const Case& c : cases)
	{
		PlayerPrefs::DeleteAll();
		if (c.stored)
			PlayerPrefs::SetInt(kGraphicsQualityPreference, c.storedValue);
		m_Graphics.m_Calls.clear();
		// m_EditorQuality is the loaded index that AwakeFromLoad falls back to when no preference
		// is stored.
		m_Settings.m_EditorQuality = c.loadedIndex;
		m_Settings.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(m_Settings.GetCurrentIndex(), c.current);
		const QualitySettings::QualitySetting& level = m_Settings.m_Levels[c.current];
		// Whatever level wins, loading applies that level's own aniso and texture limits, aniso
		// first.
		const std::vector<std::string> expected = {"aniso " + std::to_string(level.anisotropicTextures), "master " + std::to_string(level.textureQuality)};
		EXPECT_EQ(m_Graphics.m_Calls, expected);
	}
}

TEST_F(QualitySettingsTest, ConsistencyClampsEveryLevelAndTheIndex)
{
	struct Case
	{
		int in;
		int pixelLights, shadows, shadowResolution, cascades, blendWeights, textureQuality, aniso;
	};
	// Traced per field: pixel lights only floor at 0 (40 stays); shadows and resolution cap at 2;
	// cascades fall in 1..4; blend weights snap down to 1, 2 or 4 (3 gives 2, 0 and -5 give 1);
	// texture quality and aniso fall in 0..3.
	const Case cases[] = {
		{-5, 0, 0, 0, 1, 1, 0, 0},
		{0, 0, 0, 0, 1, 1, 0, 0},
		{1, 1, 1, 1, 1, 1, 1, 1},
		{2, 2, 2, 2, 2, 2, 2, 2},
		{3, 3, 2, 2, 3, 2, 3, 3},
		{4, 4, 2, 2, 4, 4, 3, 3},
		{5, 5, 2, 2, 4, 4, 3, 3},
		{40, 40, 2, 2, 4, 4, 3, 3},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.in);
		for (QualitySettings::QualitySetting& level : m_Settings.m_Levels)
		{
			level.pixelLightCount = level.shadows = level.shadowResolution = level.shadowCascades = c.in;
			level.blendWeights = level.textureQuality = level.anisotropicTextures = c.in;
			level.antiAliasing = c.in;
		}
		m_Settings.m_EditorQuality = c.in;
		m_Settings.CheckConsistency();
		for (const QualitySettings::QualitySetting& level : m_Settings.m_Levels)
		{
			EXPECT_EQ(level.pixelLightCount, c.pixelLights);
			EXPECT_EQ(level.shadows, c.shadows);
			EXPECT_EQ(level.shadowResolution, c.shadowResolution);
			EXPECT_EQ(level.shadowCascades, c.cascades);
			EXPECT_EQ(level.blendWeights, c.blendWeights);
			EXPECT_EQ(level.textureQuality, c.textureQuality);
			EXPECT_EQ(level.anisotropicTextures, c.aniso);
			// Anti-aliasing comes through CheckConsistency untouched, even at -5 or 40.
			EXPECT_EQ(level.antiAliasing, c.in);
		}
		// The index is clamped to 0..5, so level 6 is not reachable here either.
		EXPECT_EQ(m_Settings.GetCurrentIndex(), std::clamp(c.in, 0, 5));
	}
}

TEST_F(QualitySettingsTest, TheCurrentLevelSettersWriteWithoutClamping)
{
	// Selecting level 1 first makes the setters below write into level 1 rather than the default
	// level 3.
	m_Settings.SetCurrentIndex(1);
	m_Settings.SetChangeTrackingBits(0);
	m_Settings.SetPixelLightCount(-4);
	m_Settings.SetShadowCascades(9);
	m_Settings.SetShadowDistance(-1.5F);
	m_Settings.SetSoftVegetation(true);
	const QualitySettings::QualitySetting& current = m_Settings.GetCurrent();
	EXPECT_EQ(&current, &m_Settings.m_Levels[1]);
	EXPECT_EQ(current.pixelLightCount, -4);
	EXPECT_EQ(current.shadowCascades, 9);
	EXPECT_EQ(current.shadowDistance, -1.5F);
	EXPECT_TRUE(current.softVegetation);
	EXPECT_EQ(m_Settings.GetChangeTrackingBits() & 3, 3);
	// Level 3 keeps its default of 2, so the setters touch only the current level.
	EXPECT_EQ(m_Settings.m_Levels[3].pixelLightCount, 2);
}

TEST_F(QualitySettingsTest, AnIndexOutOfRangeNeverReadsPastTheLevels)
{
	// An index of 1000 is stored as is; GetCurrent still resolves to level 5.
	m_Settings.m_EditorQuality = 1000;
	EXPECT_EQ(&m_Settings.GetCurrent(), &m_Settings.m_Levels[5]);
	// Apply(-1) yields aniso 2 and master 0, the limits of the same level 5 that GetCurrent
	// resolves to.
	m_Settings.Apply(-1);
	const std::vector<std::string> expected = {"aniso 2", "master 0"};
	EXPECT_EQ(m_Graphics.m_Calls, expected);
}
}
