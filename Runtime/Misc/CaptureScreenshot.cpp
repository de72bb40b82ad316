/*
 * Keeps one pending screenshot path. Once per frame, UpdateCaptureScreenshot captures the window
 * rectangle through the installed graphics service, writes it as PNG, logs any failure and clears
 * the request.
 */
#include "Runtime/Misc/CaptureScreenshot.h"

#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Utilities/LogAssert.h"

std::string gCaptureScreenshotPath;

void QueueScreenshot(const std::string& path)
{
	gCaptureScreenshotPath = path;
}

void UpdateCaptureScreenshot()
{
	if (gCaptureScreenshotPath.empty())
		return;

	PlayerGraphicsInterface& graphics = Service<PlayerGraphicsInterface>::Get();
	const Rectf window = graphics.GetWindowRect();
	// Fractional window coordinates are truncated toward zero by the casts.
	const int x = static_cast<int>(window.x);
	const int y = static_cast<int>(window.y);
	const int width = static_cast<int>(window.width);
	const int height = static_cast<int>(window.height);

	// The screen's own pixels (16-bit on the device's surface), widened to 8
	// bits per channel only as the file is written.
	Image screen;
	// A window of zero width or height is reported like a failed capture.
	if (width > 0 && height > 0 && graphics.CaptureScreenshot(x, y, width, height, screen) && !screen.IsEmpty())
	{
		std::string reason;
		if (!graphics.WritePNG(gCaptureScreenshotPath, screen, &reason))
			ErrorString("Failed to write screen shot to " + gCaptureScreenshotPath + ": " + reason);
	}
	else
		ErrorString("Failed to capture screen shot");

	// Cleared even after a failure, so a request that fails is not retried on every later frame.
	gCaptureScreenshotPath.clear();
}
