#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"

#include "PlatformDependent/LinuxPlayer/GLContext.h"

bool ShellPlayerGraphics::CaptureScreenshot(int x, int y, int width, int height, Image& image)
{
	return ReadShellSurface(x, y, width, height, image);
}

ShellPlayerGraphics& GetShellPlayerGraphics()
{
	static ShellPlayerGraphics gGraphics;
	return gGraphics;
}
