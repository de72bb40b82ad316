#include "Runtime/Misc/CaptureScreenshot.h"

#include <vector>

#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Types.h"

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
	const int x = static_cast<int>(window.x);
	const int y = static_cast<int>(window.y);
	const int width = static_cast<int>(window.width);
	const int height = static_cast<int>(window.height);

	// RGBA from the screen, converted in place to RGB for the file.
	std::vector<UInt8> pixels(width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0);
	if (!pixels.empty() && graphics.CaptureScreenshot(x, y, width, height, pixels.data()))
	{
		const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
		for (size_t i = 0; i < count; ++i)
		{
			pixels[i * 3 + 0] = pixels[i * 4 + 0];
			pixels[i * 3 + 1] = pixels[i * 4 + 1];
			pixels[i * 3 + 2] = pixels[i * 4 + 2];
		}
		if (!graphics.WritePNG(gCaptureScreenshotPath, pixels.data(), width, height))
			ErrorString("Failed to write screen shot to " + gCaptureScreenshotPath);
	}
	else
		ErrorString("Failed to capture screen shot");

	gCaptureScreenshotPath.clear();
}
