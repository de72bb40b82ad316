/*
 * Checks screenshot requests through the captured log. Without a ReadableScreen, the installed
 * graphics service cannot capture, so a request fails once and is cleared. ReadableScreen replaces
 * the service for its own lifetime and returns a fixed 16-bit pattern. That lets the tests decode
 * the written PNG and compare its pixels. The last test points at a missing folder to check the
 * write error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
class CaptureScreenshotTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }
};

// A 16-bit screen that can be read back: pixel i (from the bottom row) holds
// kScreen[i].
const UInt16 kScreen[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};

class ReadableScreen : public PlayerGraphicsInterface
{
public:
	// Installing in the constructor and removing in the destructor limits the replacement to the
	// scope of one test.
	ReadableScreen() { Service<PlayerGraphicsInterface>::Install(this); }
	~ReadableScreen() override { Service<PlayerGraphicsInterface>::Install(nullptr); }

	// Records the requested rectangle so the test can check that the window rectangle was passed
	// through unchanged.
	bool CaptureScreenshot(int x, int y, int width, int height, Image& image) override
	{
		m_Captured = {x, y, width, height};
		image.ReformatImage(width, height, kTexFormatRGB565);
		for (int i = 0; i < width * height; ++i)
			reinterpret_cast<UInt16*>(image.GetImageData())[i] = kScreen[i % 6];
		return true;
	}

	std::vector<int> m_Captured;
};

TEST_F(CaptureScreenshotTest, ARequestOnADeviceThatCannotCaptureFailsOnceAndIsCleared)
{
	// With nothing requested, an update logs nothing.
	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 0u);

	QueueScreenshot("/nonexistent/first.png");
	// The second request replaces the first, so the unwritable first path is never tried.
	QueueScreenshot("second.png");
	EXPECT_EQ(gCaptureScreenshotPath, "second.png");
	UpdateCaptureScreenshot();
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Failed to capture screen shot");
	EXPECT_EQ(m_Log.Logs()[0].mode & kError, kError);
	EXPECT_EQ(gCaptureScreenshotPath, "");

	// The request was cleared, so a further update logs nothing more.
	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 1u);
}

// The 16-bit pixels are widened to 8 bits only in the file: an RGB PNG whose
// top row is the screen's top row.
TEST_F(CaptureScreenshotTest, ACapturedScreenIsWrittenAsAnRGBPNG)
{
	TemporaryFolder folder;
	ReadableScreen screen;
	// Window at x 1, y 2, 3 wide and 2 high.
	screen.SetWindowRect(Rectf(1.0F, 2.0F, 3.0F, 2.0F), Rectf());
	const std::string path = folder.Path("shot.png");
	QueueScreenshot(path);
	UpdateCaptureScreenshot();
	EXPECT_EQ(m_Log.Count(), 0u);
	EXPECT_EQ(screen.m_Captured, (std::vector<int>{1, 2, 3, 2}));
	EXPECT_EQ(gCaptureScreenshotPath, "");

	std::ifstream in(path, std::ios::binary);
	const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	ASSERT_TRUE(LoadPngIntoTexture(*texture, bytes.data(), bytes.size()));
	ASSERT_EQ(3, texture->GetDataWidth());
	ASSERT_EQ(2, texture->GetDataHeight());
	// ARGB, bottom row first, as the screen's rows are.
	const std::vector<UInt8> expected = {
		255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255,
		255, 255, 255, 255, 255, 0, 0, 0, 255, 132, 130, 132,
	};
	// 0x8410 holds red 16 of 31 and green 32 of 63, which widen to 132 and 130.
	EXPECT_EQ(expected, std::vector<UInt8>(texture->GetRawImageData(0), texture->GetRawImageData(0) + 24));
	DestroyObject(texture);
}

TEST_F(CaptureScreenshotTest, AFileThatCannotBeWrittenIsReported)
{
	TemporaryFolder folder;
	ReadableScreen screen;
	const std::string path = folder.Path("missing/shot.png");
	QueueScreenshot(path);
	UpdateCaptureScreenshot();
	// The reason names the folder that does not exist.
	EXPECT_EQ(std::vector<std::string>{"Failed to write screen shot to " + path + ": the folder " + folder.Path("missing") + " does not exist"}, m_Log.Messages());
	EXPECT_EQ(gCaptureScreenshotPath, "");
}
}
