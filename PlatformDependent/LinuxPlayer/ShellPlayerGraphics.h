#pragma once
// The shell's side of the player's graphics calls: screenshots read the
// shell's screen back (the 16-bit surface headless), and the shell learns
// whether each picture was written. Everything else is answered as the
// engine's default does. VorlanInitApplication installs it before the
// graphics device is created.
#include <string>

#include "Runtime/Misc/PlayerGraphicsInterface.h"

class ShellPlayerGraphics : public PlayerGraphicsInterface
{
public:
	// The rectangle of the screen's current frame (ReadShellSurface), in
	// the screen's own coordinates: a landscape screen's rectangle is read
	// from where it lies turned on the portrait surface and turned upright.
	bool CaptureScreenshot(int x, int y, int width, int height, Image& image) override;
	// Writes as the engine's default does and keeps the path when the
	// picture was written whole.
	bool WritePNG(const std::string& path, const ImageReference& image, std::string* error) override;

	// Whether the last picture written went whole to path (so a file that
	// was there before is not taken for it); forgets it.
	bool TakeWritten(const std::string& path);

private:
	std::string m_LastWritten; // empty: none written since the last TakeWritten
};
ShellPlayerGraphics& GetShellPlayerGraphics();
