/*
 * Tests PlayerSettings against a persistent manager whose data folder is "/games/Street
 * Fight/Data". The current directory is moved to "/home/player", so a product name taken from the
 * working directory would come out as "player" instead of "Data". The tests cover the
 * constructor's defaults, the filling in of names through both of its paths, and the marking of
 * the object as dirty.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"

namespace
{
// The data is read from "/games/Street Fight/Data"; the current directory
// names another folder, which must play no part.
class PlayerSettingsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		// The current directory belongs to the whole process, so it is saved here and restored in
		// TearDown.
		m_SavedDirectory = File::GetCurrentDirectory();
		File::SetCurrentDirectory("/home/player");
		// DataFolderName reads this manager, so the last component "Data" becomes the expected
		// product name.
		m_Persistent = new PathNamePersistentManager(0, 2, "/games/Street Fight/Data");
	}
	void TearDown() override
	{
		delete m_Persistent;
		File::SetCurrentDirectory(m_SavedDirectory);
	}

	std::string m_SavedDirectory;
	PathNamePersistentManager* m_Persistent = nullptr;
};

TEST_F(PlayerSettingsTest, TheDefaultsNameTheProductAfterTheDataFolder)
{
	PlayerSettings settings(kCreateObjectWithoutInstanceID);
	EXPECT_EQ(settings.GetCompanyName(), "YourCompanyName");
	EXPECT_EQ(settings.GetProductName(), "Data");
	EXPECT_EQ(settings.m_DefaultScreenWidth, 1024);
	EXPECT_EQ(settings.m_DefaultScreenHeight, 768);
	EXPECT_EQ(settings.m_DefaultWebScreenWidth, 600);
	EXPECT_EQ(settings.m_DefaultWebScreenHeight, 450);
	EXPECT_EQ(settings.m_DisplayResolutionDialog, 1);
	EXPECT_FALSE(settings.m_DefaultIsFullScreen);
	EXPECT_FALSE(settings.GetRunInBackground());
	EXPECT_EQ(settings.m_VorlanForwardCompatibleVersion, 22);
	EXPECT_EQ(settings.GetAbsoluteURL(), "");
	EXPECT_EQ(settings.GetSrcValue(), "");
}

TEST_F(PlayerSettingsTest, LoadingAndCheckingFillInMissingNames)
{
	struct Case
	{
		const char* company;
		const char* product;
		const char* expectedCompany;
		const char* expectedProduct;
	};
	// The rows are: both names empty; the exact "VorlanPlayer", which is replaced; a
	// different-case spelling, which is kept; and an ordinary name, which is kept.
	const Case cases[] = {
		{"", "", "YourCompanyName", "Data"},
		{"Acme", "VorlanPlayer", "Acme", "Data"},
		{"Acme", "vorlanplayer", "Acme", "vorlanplayer"},
		{"Acme", "Night Street", "Acme", "Night Street"},
	};
	for (const Case& c : cases)
	{
		// Pass 0 fills the names through AwakeFromLoad and pass 1 through CheckConsistency. Each
		// pass uses a fresh object, so the first call cannot hide a gap in the second.
		for (int check = 0; check < 2; ++check)
		{
			PlayerSettings settings(kCreateObjectWithoutInstanceID);
			settings.m_CompanyName = c.company;
			settings.m_ProductName = c.product;
			if (check == 0)
				settings.AwakeFromLoad(kDidLoadFromDisk);
			else
				settings.CheckConsistency();
			EXPECT_EQ(settings.GetCompanyName(), c.expectedCompany);
			EXPECT_EQ(settings.GetProductName(), c.expectedProduct);
		}
	}
}

TEST_F(PlayerSettingsTest, RunningInBackgroundMarksTheSettingsDirty)
{
	PlayerSettings settings(kCreateObjectWithoutInstanceID);
	// The bits are cleared first, so the check below sees only what SetRunInBackground set.
	settings.SetChangeTrackingBits(0);
	settings.SetRunInBackground(true);
	EXPECT_TRUE(settings.GetRunInBackground());
	// Only the two low bits are required; any others may be set or not.
	EXPECT_EQ(settings.GetChangeTrackingBits() & 3, 3);
}
}
