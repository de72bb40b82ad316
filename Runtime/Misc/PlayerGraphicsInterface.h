#pragma once
// The few calls through which the settings, the screen manager and the
// screenshot code reach the graphics device, the textures and the render
// manager. The graphics side installs its implementation with
// SetPlayerGraphicsInterface; until then a default one answers as this
// device does: it remembers the texture limits, passes the window rectangle
// to the render manager, cannot switch to full screen and cannot read the
// screen back. Writing an image as PNG needs no device: the default writes
// it.
#include <string>

#include "Runtime/Graphics/Image.h"

#include "Runtime/Geometry/Rect.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class PlayerGraphicsInterface
{
public:
	virtual ~PlayerGraphicsInterface() {}

	// The global anisotropic filtering limit; every texture's filtering is
	// applied again.
	virtual void SetAnisoLimit(int limit) { m_AnisoLimit = limit; }
	virtual int GetAnisoLimit() const { return m_AnisoLimit; }
	// The global texture resolution limit (0 full size, each step halves);
	// every loaded texture is uploaded again.
	virtual void SetMasterTextureLimit(int limit) { m_MasterTextureLimit = limit; }
	virtual int GetMasterTextureLimit() const { return m_MasterTextureLimit; }

	// The render manager's window rectangle in pixels, and the second
	// rectangle the cameras are told about. Kept here too, and answered from
	// here while there is no render manager.
	virtual void SetWindowRect(const Rectf& window, const Rectf& second);
	virtual Rectf GetWindowRect() const;

	// Whether the device can leave full-screen mode; the screen manager then
	// re-applies the resolution when asked to go full screen.
	virtual bool CanSwitchFullScreen() const { return false; }

	// Reads width x height pixels at (x, y) of the screen into image (resized
	// to them, rows from the bottom) in the format the screen stores
	// (RGB565 on the 16-bit surface); false when the device cannot.
	virtual bool CaptureScreenshot(int x, int y, int width, int height, Image& image)
	{
		(void)x, (void)y, (void)width, (void)height, (void)image;
		return false;
	}
	// Writes the image as a PNG file of 8 bits per channel, in place of what
	// was at path only once whole (a regular file or nothing is replaced);
	// false, with the reason in *error, when the file cannot be written.
	virtual bool WritePNG(const std::string& path, const ImageReference& image, std::string* error);

protected:
	int m_AnisoLimit = 1;
	int m_MasterTextureLimit = 0;
	Rectf m_WindowRect = Rectf(0.0F, 0.0F, 320.0F, 480.0F);
	Rectf m_SecondWindowRect = Rectf(0.0F, 0.0F, 320.0F, 480.0F);
};
