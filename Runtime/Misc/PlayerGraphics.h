#pragma once
// The player's answers to the graphics calls of the settings, the screen
// manager, the device and the screenshot code (PlayerGraphicsInterface):
// the window rectangle is passed to the render manager and read back from
// it, and images are written as PNG files. The shell's graphics derive from
// it and install it at start-up.
#include "Runtime/Misc/PlayerGraphicsInterface.h"

class PlayerGraphics : public PlayerGraphicsInterface
{
public:
	void SetWindowRect(const Rectf& window, const Rectf& second) override;
	Rectf GetWindowRect() const override;
	bool WritePNG(const std::string& path, const ImageReference& image, std::string* error) override;
};
