/*
 * Tests the screen manager against a graphics stub that records window rectangles and against
 * temporary preferences, so each test starts with no screen keys stored. The fixture's members are
 * built in declaration order: preferences, then the stub (which installs itself as the process's
 * graphics service), then the screen under test. The cases cover the two accepted sizes, rejected
 * sizes, the full-screen gate, the cursor flags, orientation changes made through the device
 * helpers and the device identity queries.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/DeviceSettings.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Tests/LogCapture.h"

namespace
{
// Records the window rectangles it is given.
class RecordingGraphics : public PlayerGraphicsInterface
{
public:
	// Installing in the constructor and clearing in the destructor ties the service to the
	// fixture's lifetime, so no stub outlives its test.
	RecordingGraphics() { Service<PlayerGraphicsInterface>::Install(this); }
	~RecordingGraphics() override { Service<PlayerGraphicsInterface>::Install(nullptr); }

	void SetWindowRect(const Rectf& window, const Rectf& second) override
	{
		// Calling the base keeps GetWindowRect and the second rectangle current; the count shows
		// whether SetResolution reached the service at all.
		PlayerGraphicsInterface::SetWindowRect(window, second);
		++m_WindowRectCount;
	}
	// False by default, so SetIsFullScreen(true) returns early until a test sets m_CanSwitch.
	bool CanSwitchFullScreen() const override { return m_CanSwitch; }

	Rectf GetSecondWindowRect() const { return m_SecondWindowRect; }

	int m_WindowRectCount = 0;
	bool m_CanSwitch = false;
};

class ScreenManagerTest : public LogCaptureTest
{
protected:
	// True if any of the three keys exists; tests that expect no change require all three to be
	// absent.
	bool ScreenKeysWritten() const
	{
		return PlayerPrefs::HasKey(kResolutionWidth) || PlayerPrefs::HasKey(kResolutionHeight) || PlayerPrefs::HasKey(kIsFullScreen);
	}

	TemporaryPreferences m_Preferences;
	RecordingGraphics m_Graphics;
	ScreenManager m_Screen;
};

void ExpectRect(const Rectf& rect, float width, float height)
{
	EXPECT_EQ(rect.x, 0.0F);
	EXPECT_EQ(rect.y, 0.0F);
	EXPECT_EQ(rect.width, width);
	EXPECT_EQ(rect.height, height);
}

TEST_F(ScreenManagerTest, TheDeviceSizesSwitchOrientationAndAreRecorded)
{
	struct Case
	{
		int width;
		int height;
		bool vertical;
	};
	// Starting from the default vertical state, this goes horizontal, back to vertical, then
	// horizontal again, so each change is checked in both directions; the refresh rate of 30 is
	// ignored.
	const Case cases[] = {{480, 320, false}, {320, 480, true}, {480, 320, false}};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(m_Screen.SetResolution(c.width, c.height, false, 30));
		EXPECT_EQ(m_Screen.IsVertical(), c.vertical);
		EXPECT_EQ(m_Screen.GetWidth(), c.width);
		EXPECT_EQ(m_Screen.GetHeight(), c.height);
		EXPECT_EQ(PlayerPrefs::GetInt(kResolutionWidth), c.width);
		EXPECT_EQ(PlayerPrefs::GetInt(kResolutionHeight), c.height);
		EXPECT_EQ(PlayerPrefs::GetInt(kIsFullScreen), 1);
		ExpectRect(m_Graphics.GetWindowRect(), static_cast<float>(c.width), static_cast<float>(c.height));
		ExpectRect(m_Graphics.GetSecondWindowRect(), 320.0F, 480.0F);
	}
	EXPECT_EQ(m_Log.Count(), 0u);
	// The device's one resolution, whatever the orientation.
	const ScreenManager::Resolution current = m_Screen.GetCurrentResolution();
	EXPECT_EQ(current.width, 320);
	EXPECT_EQ(current.height, 480);
	EXPECT_EQ(current.refreshRate, 60);
	EXPECT_TRUE(m_Screen.GetResolutions().empty());
}

TEST_F(ScreenManagerTest, AnUnsupportedSizeChangesNothingAndFails)
{
	// A doubled size in both orientations, a square, zero and negatives. Each must log exactly one
	// error and leave the vertical 320 x 480 state, with no window call and no key written.
	const int sizes[][2] = {{640, 960}, {960, 640}, {320, 320}, {0, 0}, {-320, -480}};
	for (const int* size : sizes)
	{
		m_Log.Clear();
		EXPECT_FALSE(m_Screen.SetResolution(size[0], size[1], true, 60));
		ASSERT_EQ(m_Log.Count(), 1u);
		EXPECT_EQ(m_Log.Logs()[0].message, "Resolution not supported on iPhone");
		EXPECT_TRUE(m_Screen.IsVertical());
		EXPECT_EQ(m_Screen.GetWidth(), 320);
		EXPECT_EQ(m_Screen.GetHeight(), 480);
		EXPECT_EQ(m_Graphics.m_WindowRectCount, 0);
		EXPECT_FALSE(ScreenKeysWritten());
	}
}

TEST_F(ScreenManagerTest, FullScreenReappliesTheOrientationOnlyWhereTheDeviceCanSwitch)
{
	// The stub cannot switch, so the full-screen request returns before SetResolution; the
	// windowed request then re-applies 320 x 480 and writes the keys.
	m_Screen.SetIsFullScreen(true);
	EXPECT_EQ(m_Graphics.m_WindowRectCount, 0);
	EXPECT_FALSE(ScreenKeysWritten());

	m_Screen.SetIsFullScreen(false);
	EXPECT_EQ(m_Graphics.m_WindowRectCount, 1);
	EXPECT_EQ(PlayerPrefs::GetInt(kResolutionWidth), 320);

	// Once switching is allowed, a full-screen request re-applies the current vertical
	// orientation.
	m_Graphics.m_CanSwitch = true;
	m_Screen.SetIsFullScreen(true);
	EXPECT_EQ(m_Graphics.m_WindowRectCount, 2);
	EXPECT_TRUE(m_Screen.IsVertical());
}

TEST_F(ScreenManagerTest, TheCursorIsShownAsAskedAndNeverLocked)
{
	EXPECT_TRUE(m_Screen.GetShowCursor());
	m_Screen.SetShowCursor(false);
	EXPECT_FALSE(m_Screen.GetShowCursor());
	EXPECT_FALSE(m_Screen.GetCursorShown());
	// Re-applied, not changed, by a resolution change.
	m_Screen.SetResolution(480, 320, false, 0);
	EXPECT_FALSE(m_Screen.GetCursorShown());

	// The lock permission starts false, so the request is masked off both before and after it is
	// cleared.
	m_Screen.SetLockCursor(true);
	EXPECT_FALSE(m_Screen.GetLockCursor());
	m_Screen.ClearAllowCursorLock();
	m_Screen.SetLockCursor(true);
	EXPECT_FALSE(m_Screen.GetLockCursor());
}

TEST_F(ScreenManagerTest, TheDeviceOrientationSwitchesOnlyOnAChange)
{
	// Uses the process-wide instance that the device helpers drive: setting the orientation it
	// already has writes nothing, while a change re-applies the size and records it.
	ScreenManager& screen = GetScreenManager();
	ASSERT_TRUE(iphone::IsVerticalOrientation());

	iphone::SetVerticalOrientation(true);
	EXPECT_TRUE(screen.IsVertical());
	EXPECT_FALSE(ScreenKeysWritten());

	iphone::SetVerticalOrientation(false);
	EXPECT_FALSE(iphone::IsVerticalOrientation());
	EXPECT_EQ(screen.GetWidth(), 480);
	EXPECT_EQ(PlayerPrefs::GetInt(kResolutionWidth), 480);
	EXPECT_EQ(PlayerPrefs::GetInt(kResolutionHeight), 320);

	iphone::SetVerticalOrientation(true);
	EXPECT_TRUE(iphone::IsVerticalOrientation());
	EXPECT_EQ(PlayerPrefs::GetInt(kResolutionWidth), 320);
}

TEST(DeviceSettings, TheIdentityIsReadOnceAndTheIdleTimerIsASwitch)
{
	typedef const char* (*Query)();
	const Query queries[] = {&iphone::GetDeviceUniqueIdentifier, &iphone::GetDeviceName, &iphone::GetDeviceModel, &iphone::GetDeviceSystemName, &iphone::GetDeviceSystemVersion};
	for (Query query : queries)
	{
		// Each query must return the same non-empty text on a second call.
		const std::string first = query();
		EXPECT_FALSE(first.empty());
		EXPECT_EQ(query(), first);
	}
	const std::string id = iphone::GetDeviceUniqueIdentifier();
	// The identifier must be 40 lowercase hex digits and match the copy kept in the settings
	// struct.
	EXPECT_EQ(id.size(), 40u);
	EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
	EXPECT_EQ(iphone::gDeviceSettings.uniqueIdentifier, id);
	EXPECT_STREQ(iphone::GetDeviceSystemName(), "Linux");

	EXPECT_TRUE(iphone::IsIdleTimerEnabled());
	iphone::SetIdleTimerEnabled(false);
	EXPECT_FALSE(iphone::IsIdleTimerEnabled());
	iphone::SetIdleTimerEnabled(true);
	EXPECT_TRUE(iphone::IsIdleTimerEnabled());
}
}
