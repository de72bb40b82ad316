#pragma once
// The shell's side of the player's graphics calls: screenshots read the
// shell's screen back (the 16-bit surface headless). Everything else is
// answered as the player's graphics do. VorlanInitApplication installs it
// before the graphics device is created.
#include "Runtime/Misc/PlayerGraphics.h"

class ShellPlayerGraphics : public PlayerGraphics
{
public:
	// The rectangle of the screen's current frame (ReadShellSurface), in
	// the screen's own coordinates: a landscape screen's rectangle is read
	// from where it lies turned on the portrait surface and turned upright.
	bool CaptureScreenshot(int x, int y, int width, int height, Image& image) override;
};
ShellPlayerGraphics& GetShellPlayerGraphics();
