#pragma once
// The shell's screen: the OpenGL ES 1.1 context and the surface the engine
// draws into, in place of the device's window, view, layer and EAGL context.
//
// Headless (the default): an EGL context on Mesa's surfaceless platform
// (EGL_PLATFORM=surfaceless), drawing into an OES framebuffer object of the
// device's 320 x 480 pixels with a 16-bit RGB565 colour renderbuffer and a
// 16-bit depth renderbuffer. Windowed: the same context and surface, and an
// SDL2 window into which every presented frame is copied upright: 320 x 480
// while the screen is portrait, 480 x 320 (the frame turned back) while it
// is landscape.
//
// Main thread only. The engine reaches this layer only through its two
// callbacks, OpenEAGL_VorlanCallback and PresentContext_VorlanCallback.
#include <string>

class Image;
struct VorlanFrameStats;

// The GL framebuffer of the screen.
struct MyEAGLSurface
{
	unsigned colorFormat = 0;       // GL_RGB565_OES
	unsigned depthFormat = 0;       // GL_DEPTH_COMPONENT16_OES, 0 for none
	unsigned framebuffer = 0;       // the framebuffer object
	unsigned colorRenderbuffer = 0;
	unsigned depthRenderbuffer = 0; // 0 when no depth format was asked for
	float width = 0.0F;             // pixels, whole numbers
	float height = 0.0F;
};

// Chooses the windowed (SDL2) or the headless (EGL) screen; before
// OpenEAGL_VorlanCallback. Headless by default.
void SetShellWindowed(bool windowed);
bool IsShellWindowed();
// Whether a window can be shown: empty when SDL finds a display; otherwise
// why not (without one SDL falls back to its "offscreen" driver, which shows
// nothing, and the window is refused rather than drawn unseen).
std::string CheckShellDisplay();
// Windowed: lets the screen saver dim and lock the screen while the player
// runs, or keeps it off (the device's idle timer, iphone::IsIdleTimerEnabled).
// Applied to SDL when it changes; nothing headless or before the window.
void SetShellScreenSaverAllowed(bool allowed);

// Creates the context and the screen surface, makes the context current and
// sets the viewport; writes the surface size. False (and nothing left open)
// when the context cannot be created or made current, or the surface cannot
// be allocated or completed, and windowed when SDL has no display to show
// the window on.
bool OpenEAGL_VorlanCallback(int* width, int* height);
// Presents the finished frame; the statistics are not read.
void PresentContext_VorlanCallback(VorlanFrameStats* stats);

// Builds the surface in the current context: a framebuffer object with an
// RGB565 colour renderbuffer (and a depth renderbuffer of depthFormat unless
// 0) of the screen's size. A GL
// error left pending is printed and the surface used all the same. The
// retained flag is not used (the surface never keeps its contents).
bool CreateWindowSurface(unsigned colorFormat, unsigned depthFormat, bool retained, MyEAGLSurface* surface);
// Deletes the surface's GL objects (the context made current for it).
void DestroySurface(MyEAGLSurface* surface);
// Finishes the surface's frame (flushed; windowed, copied into the window).
void PresentSurface(MyEAGLSurface& surface);

// The surface of the open screen; null while none is open.
MyEAGLSurface* GetShellSurface();
// Reads the rectangle at (x, y) of the screen's current frame into image
// (resized to it, rows from the bottom) as the GL reads it fastest: RGB565,
// the 16-bit surface's own pixels, or RGBA32 where the GL offers no such
// read. False without a screen, for a
// rectangle outside it, or when the GL reports an error.
bool ReadShellSurface(int x, int y, int width, int height, Image& image);
// Destroys the surface, releases the context and closes the window.
void CloseShellContext();

// What the window's pending events asked for since the last call.
struct ShellWindowEvents
{
	bool close = false;        // the window was asked to close
	bool resignActive = false; // minimized: the application leaves the foreground
	bool becomeActive = false; // restored: it comes back
};
// Windowed: takes the window's pending events. Headless: nothing happens.
ShellWindowEvents PumpShellWindowEvents();
