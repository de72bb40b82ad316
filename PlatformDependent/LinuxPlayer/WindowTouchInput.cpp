#include "PlatformDependent/LinuxPlayer/WindowTouchInput.h"

#include <time.h>

#include <SDL.h>

#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
// The portrait window in points (a landscape window's are its height and
// width).
const float kWindowWidth = 320.0F;
const float kWindowHeight = 480.0F;

// The device number of the mouse's finger (touch devices have their own).
const long long kMouseDevice = -1;

// Whether the window's events feed the shell's table.
bool gFollowing = false;
// The timestamp of the events taken now; negative: the monotonic clock.
double gFixedTimestamp = -1.0;

double Uptime()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A point of the picture the window shows, as fractions of its width and
// height from its top-left corner, to window points of the portrait window.
// A landscape screen is shown upright (GLContext.h), so its point (x, y)
// from the picture's bottom-left is the window point (y, x), as the engine
// turns it back (the touch table's landscape rule).
Vector2f PicturePoint(float across, float down)
{
	if (!GetScreenManager().IsVertical())
		return Vector2f(kWindowWidth - down * kWindowWidth, across * kWindowHeight);
	return Vector2f(across * kWindowWidth, down * kWindowHeight);
}

// A mouse position in the window's pixels to window points.
Vector2f MouseLocation(Uint32 windowID, int x, int y)
{
	int width = 0;
	int height = 0;
	SDL_Window* window = SDL_GetWindowFromID(windowID);
	if (window != nullptr)
		SDL_GetWindowSize(window, &width, &height);
	if (width <= 0 || height <= 0)
	{
		// No window: the picture's own size in points.
		const bool landscape = !GetScreenManager().IsVertical();
		width = static_cast<int>(landscape ? kWindowHeight : kWindowWidth);
		height = static_cast<int>(landscape ? kWindowWidth : kWindowHeight);
	}
	return PicturePoint(static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height));
}

ShellTouches::FingerKey MouseFinger()
{
	ShellTouches::FingerKey key;
	key.device = kMouseDevice;
	key.finger = 0;
	return key;
}

int OnWindowEvent(void*, SDL_Event* event)
{
	if (!gFollowing)
		return 0;
	ShellTouches& touches = GetShellTouches();
	const double now = gFixedTimestamp >= 0.0 ? gFixedTimestamp : Uptime();
	switch (event->type)
	{
	case SDL_MOUSEBUTTONDOWN:
		// Mouse events that the touch screen's fingers make are taken as the
		// fingers' own events instead.
		if (event->button.which != SDL_TOUCH_MOUSEID && event->button.button == SDL_BUTTON_LEFT)
			touches.Began(MouseFinger(), MouseLocation(event->button.windowID, event->button.x, event->button.y), event->button.clicks, now);
		break;
	case SDL_MOUSEMOTION:
		if (event->motion.which != SDL_TOUCH_MOUSEID && (event->motion.state & SDL_BUTTON_LMASK) != 0)
			touches.Moved(MouseFinger(), MouseLocation(event->motion.windowID, event->motion.x, event->motion.y), now);
		break;
	case SDL_MOUSEBUTTONUP:
		if (event->button.which != SDL_TOUCH_MOUSEID && event->button.button == SDL_BUTTON_LEFT)
			touches.Ended(MouseFinger(), MouseLocation(event->button.windowID, event->button.x, event->button.y), now);
		break;
	case SDL_FINGERDOWN:
	case SDL_FINGERMOTION:
	case SDL_FINGERUP:
	{
		// Fingers that the mouse makes are the mouse's.
		if (event->tfinger.touchId == SDL_MOUSE_TOUCHID)
			break;
		ShellTouches::FingerKey key;
		key.device = static_cast<long long>(event->tfinger.touchId);
		key.finger = static_cast<long long>(event->tfinger.fingerId);
		const Vector2f location = PicturePoint(event->tfinger.x, event->tfinger.y);
		if (event->type == SDL_FINGERDOWN)
			touches.Began(key, location, 1, now);
		else if (event->type == SDL_FINGERMOTION)
			touches.Moved(key, location, now);
		else
			touches.Ended(key, location, now);
		break;
	}
	case SDL_WINDOWEVENT:
		if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST || event->window.event == SDL_WINDOWEVENT_MINIMIZED)
			touches.CancelAll(now, kScriptTouchDevice);
		break;
	default:
		break;
	}
	return 0;
}
}

void StartWindowTouchInput()
{
	if (gFollowing)
		return;
	gFollowing = true;
	SDL_AddEventWatch(OnWindowEvent, nullptr);
}

void StopWindowTouchInput()
{
	if (!gFollowing)
		return;
	SDL_DelEventWatch(OnWindowEvent, nullptr);
	gFollowing = false;
	gFixedTimestamp = -1.0;
	GetShellTouches().ForgetFingers([](long long device) { return device != kScriptTouchDevice; });
}

void SetWindowTouchTimestamp(double uptime)
{
	gFixedTimestamp = uptime;
}
