#include "PlatformDependent/LinuxPlayer/GLContext.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The device's screen in pixels.
const int kScreenWidth = 320;
const int kScreenHeight = 480;

bool gWindowed = false;

// Headless: the EGL display and context.
EGLDisplay gDisplay = EGL_NO_DISPLAY;
EGLContext _context = EGL_NO_CONTEXT;

// Windowed: the SDL window that shows the frames. It has no GL of its own:
// the engine draws into the same surface as headless, and every presented
// frame is copied into the window upright, turned the way the screen stands.
SDL_Window* _window = nullptr;
// Whether the window is sized for a landscape screen (480 x 320).
bool gWindowLandscape = false;
// The frame being copied and one turned row, kept so that a frame allocates
// nothing.
Image gWindowFrame;
std::vector<UInt8> gWindowRow;

MyEAGLSurface _surface;
bool gSurfaceCreated = false;

// The OES framebuffer-object entry points; libGLESv1_CM exports no extension
// functions, so they are looked up once the context is current.
struct FramebufferFunctions
{
	PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
	PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
	PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
	PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
	PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
	PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
	PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
	PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
	PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;

	bool Load()
	{
		genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(eglGetProcAddress("glGenFramebuffersOES"));
		deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(eglGetProcAddress("glDeleteFramebuffersOES"));
		bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(eglGetProcAddress("glBindFramebufferOES"));
		genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSOESPROC>(eglGetProcAddress("glGenRenderbuffersOES"));
		deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSOESPROC>(eglGetProcAddress("glDeleteRenderbuffersOES"));
		bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFEROESPROC>(eglGetProcAddress("glBindRenderbufferOES"));
		renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEOESPROC>(eglGetProcAddress("glRenderbufferStorageOES"));
		framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>(eglGetProcAddress("glFramebufferRenderbufferOES"));
		checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(eglGetProcAddress("glCheckFramebufferStatusOES"));
		const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
		return extensions != nullptr && strstr(extensions, "GL_OES_framebuffer_object") != nullptr
			&& genFramebuffers != nullptr && deleteFramebuffers != nullptr && bindFramebuffer != nullptr
			&& genRenderbuffers != nullptr && deleteRenderbuffers != nullptr && bindRenderbuffer != nullptr
			&& renderbufferStorage != nullptr && framebufferRenderbuffer != nullptr && checkFramebufferStatus != nullptr;
	}
};
FramebufferFunctions gFBO;

void PrintGLError(const char* where)
{
	const GLenum error = glGetError();
	if (error != GL_NO_ERROR)
		printf_console("OpenGLES error 0x%04X in %s\n", static_cast<unsigned>(error), where);
}

bool HasExtension(const char* extensions, const char* name)
{
	if (extensions == nullptr)
		return false;
	const size_t length = strlen(name);
	for (const char* at = strstr(extensions, name); at != nullptr; at = strstr(at + 1, name))
	{
		const bool startsWord = at == extensions || at[-1] == ' ';
		const bool endsWord = at[length] == ' ' || at[length] == '\0';
		if (startsWord && endsWord)
			return true;
	}
	return false;
}

bool IsContextCurrent()
{
	return _context != EGL_NO_CONTEXT && eglGetCurrentContext() == _context;
}

bool MakeContextCurrent()
{
	return _context != EGL_NO_CONTEXT && eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

// The display stays initialised for the rest of the process: terminating it
// unloads Mesa's driver, and the memory its globals still hold would be lost
// track of; a later context reuses it.
void ReleaseHeadlessContext()
{
	if (gDisplay == EGL_NO_DISPLAY)
		return;
	eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	if (_context != EGL_NO_CONTEXT)
		eglDestroyContext(gDisplay, _context);
	_context = EGL_NO_CONTEXT;
	eglReleaseThread();
}

void ReleaseWindowContext()
{
	ReleaseHeadlessContext();
	if (_window != nullptr)
		SDL_DestroyWindow(_window);
	_window = nullptr;
	if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CreateHeadlessContext();

// An OpenGL ES 1 context on Mesa's surfaceless platform, current without a
// surface: everything is drawn into the framebuffer object.
bool OpenHeadlessContext()
{
	if (gDisplay != EGL_NO_DISPLAY)
		return CreateHeadlessContext();
	setenv("EGL_PLATFORM", "surfaceless", 0);
	const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
	if (getPlatformDisplay != nullptr && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
		gDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	else
		gDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
	if (gDisplay == EGL_NO_DISPLAY)
		return false;
	if (eglInitialize(gDisplay, nullptr, nullptr) != EGL_TRUE)
	{
		gDisplay = EGL_NO_DISPLAY;
		return false;
	}
	return CreateHeadlessContext();
}

// A GL ES 1 context on the initialised display, made current without a
// surface.
bool CreateHeadlessContext()
{
	if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
		return false;

	const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
	EGLConfig config = nullptr;
	EGLint configCount = 0;
	if (eglChooseConfig(gDisplay, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount == 0)
	{
		if (!HasExtension(eglQueryString(gDisplay, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
		{
			ReleaseHeadlessContext();
			return false;
		}
		config = EGL_NO_CONFIG_KHR;
	}

	const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
	_context = eglCreateContext(gDisplay, config, EGL_NO_CONTEXT, contextAttributes);
	if (_context == EGL_NO_CONTEXT)
	{
		ReleaseHeadlessContext();
		return false;
	}
	if (eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) != EGL_TRUE)
	{
		ReleaseHeadlessContext();
		return false;
	}
	return true;
}

// SDL's video drivers that show nothing: without a display SDL falls back to
// "offscreen" silently.
bool IsInvisibleVideoDriver(const char* driver)
{
	return driver == nullptr || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0;
}

// Windowed: whether the screen saver may run, as last applied (-1: not yet).
int gScreenSaverAllowed = -1;

// A 320 x 480 window on a display that shows it, beside the headless
// context that draws the frames.
bool OpenWindowContext()
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return false;
	if (IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver()))
	{
		ReleaseWindowContext();
		return false;
	}
	gScreenSaverAllowed = -1;
	gWindowLandscape = false;
	// The window's pixels are written by the CPU and handed to the window
	// system as they are, not through a GL renderer of SDL's, whose context
	// would stand beside the engine's.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	_window = SDL_CreateWindow("Vorlan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight, SDL_WINDOW_HIDDEN);
	if (_window == nullptr || !OpenHeadlessContext())
	{
		ReleaseWindowContext();
		return false;
	}
	return true;
}

// Copies the surface's finished frame into the window, upright: a landscape
// screen, which lies on the portrait surface turned by -90 degrees (screen
// pixel (sx, sy) is surface pixel (sy, 479 - sx)), is shown turned back in a
// 480 x 320 window, which the window becomes when the screen turns. Rows of
// the surface run from the bottom, the window's from the top.
void ShowFrameInWindow()
{
	const bool landscape = !GetScreenManager().IsVertical();
	const int width = landscape ? kScreenHeight : kScreenWidth;
	const int height = landscape ? kScreenWidth : kScreenHeight;
	if (landscape != gWindowLandscape)
	{
		SDL_SetWindowSize(_window, width, height);
		gWindowLandscape = landscape;
	}
	if (!ReadShellSurface(0, 0, kScreenWidth, kScreenHeight, gWindowFrame))
		return;
	SDL_Surface* target = SDL_GetWindowSurface(_window);
	if (target == nullptr)
		return;
	const int pixelBytes = GetBytesFromTextureFormat(gWindowFrame.GetFormat());
	const Uint32 format = gWindowFrame.GetFormat() == kTexFormatRGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGBA32;
	const int columns = std::min(width, target->w);
	const int rows = std::min(height, target->h);
	gWindowRow.resize(static_cast<size_t>(kScreenHeight) * 4);
	if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
		return;
	for (int row = 0; row < rows; ++row)
	{
		const UInt8* line = gWindowFrame.GetRowPtr(kScreenHeight - 1 - row);
		if (landscape)
		{
			// Window row r is surface column 319 - r, read from the top.
			for (int column = 0; column < columns; ++column)
				std::memcpy(&gWindowRow[static_cast<size_t>(column * pixelBytes)],
					gWindowFrame.GetRowPtr(kScreenHeight - 1 - column) + (kScreenWidth - 1 - row) * pixelBytes, static_cast<size_t>(pixelBytes));
			line = gWindowRow.data();
		}
		SDL_ConvertPixels(columns, 1, format, line, columns * pixelBytes, target->format->format,
			static_cast<Uint8*>(target->pixels) + row * target->pitch, target->pitch);
	}
	if (SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
	SDL_UpdateWindowSurface(_window);
}
}

void SetShellWindowed(bool windowed)
{
	gWindowed = windowed;
	// Both screens draw through EGL on Mesa's surfaceless platform, which
	// Mesa takes from the environment. Set now, before the start-up runs
	// threads beside the main one (the environment may change only while
	// no other thread reads it); the context's opening sets it otherwise.
	setenv("EGL_PLATFORM", "surfaceless", 0);
}

bool IsShellWindowed()
{
	return gWindowed;
}

bool CreateWindowSurface(unsigned colorFormat, unsigned depthFormat, bool retained, MyEAGLSurface* surface)
{
	(void)retained;
	surface->colorFormat = colorFormat;
	surface->depthFormat = depthFormat;
	surface->framebuffer = 0;
	surface->colorRenderbuffer = 0;
	surface->depthRenderbuffer = 0;

	if (!gFBO.Load())
		return false;
	const GLsizei width = kScreenWidth;
	const GLsizei height = kScreenHeight;

	GLint previousRenderbuffer = 0;
	glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &previousRenderbuffer);
	// Errors left from before are not the surface's.
	while (glGetError() != GL_NO_ERROR)
	{
	}

	gFBO.genRenderbuffers(1, &surface->colorRenderbuffer);
	gFBO.bindRenderbuffer(GL_RENDERBUFFER_OES, surface->colorRenderbuffer);
	gFBO.renderbufferStorage(GL_RENDERBUFFER_OES, colorFormat, width, height);
	if (glGetError() != GL_NO_ERROR)
	{
		gFBO.deleteRenderbuffers(1, &surface->colorRenderbuffer);
		surface->colorRenderbuffer = 0;
		gFBO.bindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(previousRenderbuffer));
		return false;
	}

	gFBO.genFramebuffers(1, &surface->framebuffer);
	gFBO.bindFramebuffer(GL_FRAMEBUFFER_OES, surface->framebuffer);
	gFBO.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, surface->colorRenderbuffer);
	if (depthFormat != 0)
	{
		gFBO.genRenderbuffers(1, &surface->depthRenderbuffer);
		gFBO.bindRenderbuffer(GL_RENDERBUFFER_OES, surface->depthRenderbuffer);
		gFBO.renderbufferStorage(GL_RENDERBUFFER_OES, depthFormat, width, height);
		gFBO.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, surface->depthRenderbuffer);
	}
	surface->width = static_cast<float>(width);
	surface->height = static_cast<float>(height);
	gFBO.bindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(previousRenderbuffer));
	PrintGLError("CreateWindowSurface");

	// A framebuffer the GL cannot draw into is no surface.
	if (gFBO.checkFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		DestroySurface(surface);
		return false;
	}
	return true;
}

void DestroySurface(MyEAGLSurface* surface)
{
	if (!IsContextCurrent() && !MakeContextCurrent())
		return;
	if (gFBO.deleteRenderbuffers != nullptr)
	{
		if (surface->depthRenderbuffer != 0)
			gFBO.deleteRenderbuffers(1, &surface->depthRenderbuffer);
		surface->depthRenderbuffer = 0;
		if (surface->colorRenderbuffer != 0)
			gFBO.deleteRenderbuffers(1, &surface->colorRenderbuffer);
		surface->colorRenderbuffer = 0;
		if (surface->framebuffer != 0)
			gFBO.deleteFramebuffers(1, &surface->framebuffer);
		surface->framebuffer = 0;
	}
}

void PresentSurface(MyEAGLSurface& surface)
{
	if (!IsContextCurrent() && !MakeContextCurrent())
		return;
	PrintGLError("PresentSurface");
	// The frame is finished and stays readable in the colour renderbuffer
	// until the next frame draws over it; a window shows a copy of it.
	gFBO.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
	glFlush();
	if (glGetError() != GL_NO_ERROR)
		printf_console("Failed to %s. Called from %s\n", "swap renderbuffer", "PresentSurface");
	if (gWindowed && _window != nullptr)
		ShowFrameInWindow();
}

bool OpenEAGL_VorlanCallback(int* width, int* height)
{
	if (gSurfaceCreated)
		CloseShellContext();
	const bool opened = gWindowed ? OpenWindowContext() : OpenHeadlessContext();
	if (!opened)
		return false;
	if (!CreateWindowSurface(GL_RGB565_OES, GL_DEPTH_COMPONENT16_OES, false, &_surface))
	{
		CloseShellContext();
		return false;
	}
	gSurfaceCreated = true;
	glViewport(0, 0, static_cast<GLsizei>(_surface.width), static_cast<GLsizei>(_surface.height));
	if (gWindowed)
		SDL_ShowWindow(_window);
	*width = static_cast<int>(_surface.width);
	*height = static_cast<int>(_surface.height);
	return true;
}

void PresentContext_VorlanCallback(VorlanFrameStats* stats)
{
	(void)stats;
	if (gSurfaceCreated)
		PresentSurface(_surface);
}

MyEAGLSurface* GetShellSurface()
{
	return gSurfaceCreated ? &_surface : nullptr;
}

bool ReadShellSurface(int x, int y, int width, int height, Image& image)
{
	if (!gSurfaceCreated || (!IsContextCurrent() && !MakeContextCurrent()))
		return false;
	if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > static_cast<int>(_surface.width) || y + height > static_cast<int>(_surface.height))
		return false;
	gFBO.bindFramebuffer(GL_FRAMEBUFFER_OES, _surface.framebuffer);

	GLint readFormat = 0;
	GLint readType = 0;
	glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &readFormat);
	glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &readType);
	const bool packed = readFormat == GL_RGB && readType == GL_UNSIGNED_SHORT_5_6_5;
	image.ReformatImage(width, height, packed ? kTexFormatRGB565 : kTexFormatRGBA32);
	if (image.IsEmpty())
		return false;

	// Rows of the image are packed tightly.
	GLint previousAlignment = 4;
	glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
	while (glGetError() != GL_NO_ERROR)
	{
	}
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, width, height, packed ? GL_RGB : GL_RGBA, packed ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, image.GetImageData());
	const bool read = glGetError() == GL_NO_ERROR;
	glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
	return read;
}

void CloseShellContext()
{
	if (gSurfaceCreated)
		DestroySurface(&_surface);
	gSurfaceCreated = false;
	_surface = MyEAGLSurface();
	if (gWindowed)
		ReleaseWindowContext();
	else
		ReleaseHeadlessContext();
}

std::string CheckShellDisplay()
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return std::string("--window needs a display, but SDL could not start its video: ") + SDL_GetError();
	const char* driver = SDL_GetCurrentVideoDriver();
	std::string problem;
	if (IsInvisibleVideoDriver(driver))
		problem = std::string("--window needs a display, but there is none (SDL chose its \"") + (driver != nullptr ? driver : "") +
			"\" video driver, which shows nothing); set DISPLAY or WAYLAND_DISPLAY, or leave out --window to run headless";
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	return problem;
}

void SetShellScreenSaverAllowed(bool allowed)
{
	if (!gWindowed || SDL_WasInit(SDL_INIT_VIDEO) == 0 || gScreenSaverAllowed == static_cast<int>(allowed))
		return;
	if (allowed)
		SDL_EnableScreenSaver();
	else
		SDL_DisableScreenSaver();
	gScreenSaverAllowed = allowed ? 1 : 0;
}

ShellWindowEvents PumpShellWindowEvents()
{
	ShellWindowEvents events;
	if (!gWindowed || _window == nullptr)
		return events;
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0)
	{
		if (event.type == SDL_QUIT)
			events.close = true;
		else if (event.type == SDL_WINDOWEVENT)
		{
			if (event.window.event == SDL_WINDOWEVENT_CLOSE)
				events.close = true;
			else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
				events.resignActive = true;
			else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
				events.becomeActive = true;
		}
	}
	return events;
}
