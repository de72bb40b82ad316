/*
 * Lets the screen switch only between the two orientations of its fixed 320 x 480 size.
 * SetResolution flips the orientation flag, sends the new window rectangle to the installed
 * graphics service and records the size in player preferences, and SetIsFullScreen routes back
 * through it. The cursor setters only update flags, and GetScreenManager hands out one
 * process-wide instance.
 */
#include "Runtime/Misc/ScreenManager.h"

#include "Runtime/Misc/PlayerGraphicsInterface.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kResolutionWidth = "Screenmanager Resolution Width";
const char* const kResolutionHeight = "Screenmanager Resolution Height";
const char* const kIsFullScreen = "Screenmanager Is Fullscreen mode";

std::vector<ScreenManager::Resolution> ScreenManager::GetResolutions(int) const
{
	return std::vector<Resolution>();
}

bool ScreenManager::SetResolution(int width, int height, bool, int)
{
	// Only an exact match passes: 640 x 960, 320 x 320 or negative sizes fail.
	const bool supported = (width == 320 && height == 480) || (width == 480 && height == 320);
	if (!supported)
	{
		ErrorString("Resolution not supported on iPhone");
		return false;
	}

	// Set first, because GetWidth and GetHeight below read this flag.
	m_Vertical = width < height;
	const Rectf window(0.0F, 0.0F, static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
	Service<PlayerGraphicsInterface>::Get().SetWindowRect(window, Rectf(0.0F, 0.0F, 320.0F, 480.0F));
	SetShowCursor(m_ShowCursor);
	PlayerPrefs::SetInt(kResolutionWidth, GetWidth());
	PlayerPrefs::SetInt(kResolutionHeight, GetHeight());
	PlayerPrefs::SetInt(kIsFullScreen, 1);
	return true;
}

void ScreenManager::SetIsFullScreen(bool fullScreen)
{
	if (fullScreen && !Service<PlayerGraphicsInterface>::Get().CanSwitchFullScreen())
		return;
	SetResolution(GetWidth(), GetHeight(), false, 0);
}

void ScreenManager::SetShowCursor(bool show)
{
	m_ShowCursor = show;
	m_CursorShown = show;
}

void ScreenManager::SetLockCursor(bool lock)
{
	m_CursorLocked = m_LockAllowed && lock;
}

ScreenManager& GetScreenManager()
{
	static ScreenManager gScreenManager;
	return gScreenManager;
}
