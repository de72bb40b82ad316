#include "PlatformDependent/LinuxPlayer/ShellPlayerGraphics.h"

#include <cstring>

#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
// The height of the portrait surface, which a landscape screen's width runs
// along.
const int kSurfaceHeight = 480;
}

bool ShellPlayerGraphics::CaptureScreenshot(int x, int y, int width, int height, Image& image)
{
	if (GetScreenManager().IsVertical())
		return ReadShellSurface(x, y, width, height, image);

	// A landscape frame lies on the portrait surface turned by -90 degrees:
	// screen pixel (sx, sy) is surface pixel (sy, 479 - sx). The rectangle is
	// read from the surface and turned back, so the picture stands upright.
	Image surface;
	if (width <= 0 || height <= 0 || !ReadShellSurface(y, kSurfaceHeight - (x + width), height, width, surface))
		return false;
	image.ReformatImage(width, height, surface.GetFormat());
	if (image.IsEmpty())
		return false;
	const int pixelBytes = GetBytesFromTextureFormat(surface.GetFormat());
	for (int row = 0; row < height; ++row)
	{
		UInt8* target = image.GetRowPtr(row);
		for (int column = 0; column < width; ++column)
			std::memcpy(target + column * pixelBytes, surface.GetRowPtr(width - 1 - column) + row * pixelBytes, static_cast<size_t>(pixelBytes));
	}
	return true;
}

bool ShellPlayerGraphics::WritePNG(const std::string& path, const ImageReference& image, std::string* error)
{
	const bool written = PlayerGraphicsInterface::WritePNG(path, image, error);
	m_LastWritten = written ? path : std::string();
	return written;
}

bool ShellPlayerGraphics::TakeWritten(const std::string& path)
{
	const bool written = !path.empty() && m_LastWritten == path;
	m_LastWritten.clear();
	return written;
}

ShellPlayerGraphics& GetShellPlayerGraphics()
{
	static ShellPlayerGraphics gGraphics;
	return gGraphics;
}
