// The window library (SDL2), loaded when the shell first calls it rather
// than when the player starts: a headless run never calls it, and loading it
// brings some thirty more libraries (X11, Wayland, the sound servers' clients)
// whose loading and linking would cost every start a good part of its time.
// The player is not linked with the library: it links these definitions of
// the functions the shell (and its tests) call, each of which loads the
// library on its first call and calls the library's function of that name.
// When the library cannot be loaded, SDL_InitSubSystem fails, SDL_GetError
// says why, and the rest do nothing and return their failure value.
#include "Runtime/Utilities/LazyLibrary.h"

#include <SDL.h>

namespace
{
LazyLibrary& Library()
{
	static LazyLibrary library("libSDL2-2.0.so.0", "the window library");
	return library;
}
}

// The function of that name from the library, or the fallback without it.
#define VORLAN_SDL_FUNCTION(...) VORLAN_LAZY_LIBRARY_FUNCTION(Library(), __VA_ARGS__)

VORLAN_SDL_FUNCTION(int, SDL_InitSubSystem, -1, (Uint32 flags), (flags))
VORLAN_SDL_FUNCTION(void, SDL_QuitSubSystem, void(), (Uint32 flags), (flags))
VORLAN_SDL_FUNCTION(Uint32, SDL_WasInit, 0, (Uint32 flags), (flags))
VORLAN_SDL_FUNCTION(const char*, SDL_GetCurrentVideoDriver, nullptr, (void), ())
VORLAN_SDL_FUNCTION(SDL_bool, SDL_SetHint, SDL_FALSE, (const char* name, const char* value), (name, value))
VORLAN_SDL_FUNCTION(char*, SDL_getenv, nullptr, (const char* name), (name))
VORLAN_SDL_FUNCTION(int, SDL_setenv, -1, (const char* name, const char* value, int overwrite), (name, value, overwrite))

VORLAN_SDL_FUNCTION(SDL_Window*, SDL_CreateWindow, nullptr, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
VORLAN_SDL_FUNCTION(void, SDL_DestroyWindow, void(), (SDL_Window* window), (window))
VORLAN_SDL_FUNCTION(void, SDL_ShowWindow, void(), (SDL_Window* window), (window))
VORLAN_SDL_FUNCTION(void, SDL_SetWindowSize, void(), (SDL_Window* window, int w, int h), (window, w, h))
VORLAN_SDL_FUNCTION(void, SDL_GetWindowSize, void(), (SDL_Window* window, int* w, int* h), (window, w, h))
VORLAN_SDL_FUNCTION(Uint32, SDL_GetWindowID, 0, (SDL_Window* window), (window))
VORLAN_SDL_FUNCTION(SDL_Window*, SDL_GetWindowFromID, nullptr, (Uint32 id), (id))
VORLAN_SDL_FUNCTION(SDL_Surface*, SDL_GetWindowSurface, nullptr, (SDL_Window* window), (window))
VORLAN_SDL_FUNCTION(int, SDL_UpdateWindowSurface, -1, (SDL_Window* window), (window))
VORLAN_SDL_FUNCTION(int, SDL_LockSurface, -1, (SDL_Surface* surface), (surface))
VORLAN_SDL_FUNCTION(void, SDL_UnlockSurface, void(), (SDL_Surface* surface), (surface))
VORLAN_SDL_FUNCTION(int, SDL_ConvertPixels, -1,
	(int width, int height, Uint32 sourceFormat, const void* source, int sourcePitch, Uint32 targetFormat, void* target, int targetPitch),
	(width, height, sourceFormat, source, sourcePitch, targetFormat, target, targetPitch))

VORLAN_SDL_FUNCTION(int, SDL_PollEvent, 0, (SDL_Event* event), (event))
VORLAN_SDL_FUNCTION(int, SDL_PushEvent, -1, (SDL_Event* event), (event))
VORLAN_SDL_FUNCTION(void, SDL_FlushEvents, void(), (Uint32 minType, Uint32 maxType), (minType, maxType))
VORLAN_SDL_FUNCTION(void, SDL_AddEventWatch, void(), (SDL_EventFilter filter, void* userdata), (filter, userdata))
VORLAN_SDL_FUNCTION(void, SDL_DelEventWatch, void(), (SDL_EventFilter filter, void* userdata), (filter, userdata))

VORLAN_SDL_FUNCTION(void, SDL_EnableScreenSaver, void(), (void), ())
VORLAN_SDL_FUNCTION(void, SDL_DisableScreenSaver, void(), (void), ())
VORLAN_SDL_FUNCTION(SDL_bool, SDL_IsScreenSaverEnabled, SDL_FALSE, (void), ())

VORLAN_SDL_FUNCTION(const char*, SDL_GetError, Library().LoadError().c_str(), (void), ())
