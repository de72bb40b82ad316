#pragma once
// Screenshots on request: a request names a file, and the end of the current
// frame writes the screen into it as PNG.
#include <string>

// The requested file; empty when none is requested.
extern std::string gCaptureScreenshotPath;

// Requests a screenshot into the file; a later request in the same frame
// replaces it.
void QueueScreenshot(const std::string& path);

// Serves the request, once per frame after drawing: reads the render
// manager's window rectangle from the screen and writes it as a PNG (RGB
// from the device's 16-bit surface). When the screen cannot be read, reports
// "Failed to capture screen shot"; when the file cannot be written, "Failed
// to write screen shot to ", the path, ": " and the reason (a file already at
// the path is then left as it was). The request is cleared either way.
void UpdateCaptureScreenshot();
