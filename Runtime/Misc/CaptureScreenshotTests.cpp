#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
class CaptureScreenshotTest : public LogCaptureTest
{
};

// A screen that can be read back: pixel i holds (i, i + 1, i + 2, 255).
class ReadableScreen : public PlayerGraphicsInterface
{
public:
	ReadableScreen() { Service<PlayerGraphicsInterface>::Install(this); }
	~ReadableScreen() override { Service<PlayerGraphicsInterface>::Install(nullptr); }

	bool CaptureScreenshot(int x, int y, int width, int height, UInt8* rgba) override
	{
		m_Captured = {x, y, width, height};
		for (int i = 0; i < width * height; ++i)
		{
			rgba[i * 4 + 0] = static_cast<UInt8>(i);
			rgba[i * 4 + 1] = static_cast<UInt8>(i + 1);
			rgba[i * 4 + 2] = static_cast<UInt8>(i + 2);
			rgba[i * 4 + 3] = 255;
		}
		return true;
	}
	bool WritePNG(const std::string& path, const UInt8* rgb, int width, int height) override
	{
		m_Paths.push_back(path);
		m_Pixels.assign(rgb, rgb + width * height * 3);
		return true;
	}

	std::vector<int> m_Captured;
	std::vector<std::string> m_Paths;
	std::vector<UInt8> m_Pixels;
};

TEST_F(CaptureScreenshotTest, ARequestOnADeviceThatCannotCaptureFailsOnceAndIsCleared)
{
	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 0u);

	QueueScreenshot("/nonexistent/first.png");
	QueueScreenshot("second.png");
	EXPECT_EQ(gCaptureScreenshotPath, "second.png");
	UpdateCaptureScreenshot();
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Failed to capture screen shot");
	EXPECT_EQ(m_Log.Logs()[0].mode & kError, kError);
	EXPECT_EQ(gCaptureScreenshotPath, "");

	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 1u);
}

TEST_F(CaptureScreenshotTest, ACapturedScreenIsWrittenAsRGB)
{
	ReadableScreen screen;
	screen.SetWindowRect(Rectf(1.0F, 2.0F, 3.0F, 2.0F), Rectf());
	QueueScreenshot("shot.png");
	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 0u);
	EXPECT_EQ(screen.m_Captured, (std::vector<int>{1, 2, 3, 2}));
	EXPECT_EQ(screen.m_Paths, std::vector<std::string>{"shot.png"});
	const std::vector<UInt8> expected = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7};
	EXPECT_EQ(screen.m_Pixels, expected);
	EXPECT_EQ(gCaptureScreenshotPath, "");
}
}
