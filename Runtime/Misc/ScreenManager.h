#pragma once
// The screen: the device's fixed 320 x 480 pixel screen in one of its two
// orientations, and the cursor flags. One instance for the process.
#include <vector>

// The preferences that record the screen size after every change.
extern const char* const kResolutionWidth;
extern const char* const kResolutionHeight;
extern const char* const kIsFullScreen;

class ScreenManager
{
public:
	struct Resolution
	{
		int width;
		int height;
		int refreshRate;
	};

	// Vertical (320 x 480), cursor shown and unlocked.
	ScreenManager() = default;

	int GetWidth() const { return m_Vertical ? 320 : 480; }
	int GetHeight() const { return m_Vertical ? 480 : 320; }
	bool IsVertical() const { return m_Vertical; }
	// Always 320 x 480 at 60 Hz.
	Resolution GetCurrentResolution() const { return Resolution{320, 480, 60}; }
	// Always empty. The argument is not used.
	std::vector<Resolution> GetResolutions(int unused = 0) const;

	// Only the device's two sizes are supported: 320 x 480 makes the screen
	// vertical, 480 x 320 horizontal. Either then sets the render manager's
	// window rectangle, re-applies the cursor visibility, records the size
	// in the three screen preferences and returns true. Any other size is
	// reported ("Resolution not supported on iPhone"), changes nothing and
	// returns false. The full-screen flag and the refresh rate are not used.
	bool SetResolution(int width, int height, bool fullScreen, int refreshRate);
	// Re-applies the current orientation, unless asked for full screen on a
	// device that cannot switch (this one), which does nothing.
	void SetIsFullScreen(bool fullScreen);

	bool GetShowCursor() const { return m_ShowCursor; }
	void SetShowCursor(bool show);
	bool GetCursorShown() const { return m_CursorShown; }
	// The lock needs permission, which this player never gives.
	void SetLockCursor(bool lock);
	bool GetLockCursor() const { return m_CursorLocked; }
	// The permission for the lock is only ever taken away (pause, quit).
	void ClearAllowCursorLock() { m_LockAllowed = false; }
	bool GetAllowCursorLock() const { return m_LockAllowed; }

	bool GetCursorInWindow() const { return m_CursorInWindow; }
	void SetCursorInWindow(bool inWindow) { m_CursorInWindow = inWindow; }
	// Read by the render-texture activation; nothing here changes it.
	bool GetRenderTextureFlag() const { return m_RenderTextureFlag; }

private:
	bool m_Vertical = true;
	bool m_ShowCursor = true;         // the visibility asked for
	bool m_RenderTextureFlag = false;
	bool m_CursorInWindow = false;    // set each frame by the player loop
	bool m_CursorShown = true;        // the effective visibility
	bool m_CursorLocked = false;      // the effective lock
	bool m_LockAllowed = false;
};

// The process's screen manager, made by the first call.
ScreenManager& GetScreenManager();
