/*
 * Tests WindowKeyTranslator on its own through a capturing queue, then the full path from SDL's
 * event queue to a GUIInterface that records what it is given. The fixture gives each test a fresh
 * translator whose output lands in gQueued, which SetUp clears. The window test makes hidden
 * windows on SDL's offscreen video driver to check where wheel events land.
 */
#include "PlatformDependent/LinuxPlayer/WindowKeyInput.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Misc/DeviceSettings.h"

namespace
{
std::vector<InputEvent> gQueued;

void Capture(const InputEvent& event)
{
	gQueued.push_back(event);
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
	SDL_Event event;
	std::memset(&event, 0, sizeof(event));
	event.type = type;
	event.key.keysym.sym = key;
	event.key.keysym.mod = mod;
	return event;
}

SDL_Event Text(const char* text)
{
	SDL_Event event;
	std::memset(&event, 0, sizeof(event));
	event.type = SDL_TEXTINPUT;
	// The copy stops one byte short of the buffer, so the zeroed last byte keeps the text
	// terminated.
	std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
	return event;
}

class WindowKeyInputTest : public testing::Test
{
protected:
	void SetUp() override { gQueued.clear(); }

	WindowKeyTranslator m_Translator { &Capture };
};

TEST_F(WindowKeyInputTest, KeysGiveTheirOldKeyNumbersAndModifiers)
{
	// Navigation, editing and function keys carry 0x40, while tab, return, escape and keypad enter
	// do not; letters with Control, Alt or Command are queued at once with character 0 because
	// they type no text.
	const struct
	{
		SDL_Keycode key;
		Uint16 mod;
		int number;
		int modifiers;
	} cases[] = {
		{ SDLK_UP, KMOD_NONE, 273, 0x40 },
		{ SDLK_DOWN, KMOD_LSHIFT, 274, 0x41 },
		{ SDLK_RIGHT, KMOD_NONE, 275, 0x40 },
		{ SDLK_LEFT, KMOD_NONE, 276, 0x40 },
		{ SDLK_INSERT, KMOD_NONE, 277, 0x40 },
		{ SDLK_HOME, KMOD_NONE, 278, 0x40 },
		{ SDLK_END, KMOD_NONE, 279, 0x40 },
		{ SDLK_PAGEUP, KMOD_NONE, 280, 0x40 },
		{ SDLK_PAGEDOWN, KMOD_NONE, 281, 0x40 },
		{ SDLK_F1, KMOD_NONE, 282, 0x40 },
		{ SDLK_F15, KMOD_NONE, 296, 0x40 },
		{ SDLK_BACKSPACE, KMOD_NONE, 8, 0x40 },
		{ SDLK_DELETE, KMOD_NONE, 127, 0x40 },
		{ SDLK_TAB, KMOD_NONE, 9, 0 },
		{ SDLK_RETURN, KMOD_NONE, 13, 0 },
		{ SDLK_ESCAPE, KMOD_NONE, 27, 0 },
		{ SDLK_KP_ENTER, KMOD_NONE, 271, 0 },
		{ SDLK_a, KMOD_LCTRL, 97, 0x2 },
		{ SDLK_c, KMOD_RALT, 99, 0x4 },
		{ SDLK_v, KMOD_LGUI, 118, 0x8 },
	};
	for (const auto& c : cases)
	{
		gQueued.clear();
		m_Translator.Feed(Key(SDL_KEYDOWN, c.key, c.mod));
		// Each case must queue exactly one event at once, which shows that none of these keys is
		// held back for text.
		ASSERT_EQ(1u, gQueued.size()) << c.number;
		EXPECT_EQ(InputEvent::keyDown, gQueued[0].type);
		EXPECT_EQ(c.number, gQueued[0].keyCode);
		EXPECT_EQ(c.modifiers, gQueued[0].modifiers) << c.number;
		EXPECT_EQ(0, gQueued[0].character);
	}
	gQueued.clear();
	m_Translator.Feed(Key(SDL_KEYUP, SDLK_UP));
	ASSERT_EQ(1u, gQueued.size());
	EXPECT_EQ(InputEvent::keyUp, gQueued[0].type);
	EXPECT_EQ(273, gQueued[0].keyCode);
}

// A key and the text it types make one key-down.
TEST_F(WindowKeyInputTest, TypedCharactersJoinTheirKeys)
{
	m_Translator.Feed(Key(SDL_KEYDOWN, SDLK_a));
	EXPECT_TRUE(gQueued.empty()) << "waits for its text";
	m_Translator.Feed(Text("a"));
	ASSERT_EQ(1u, gQueued.size());
	EXPECT_EQ(97, gQueued[0].keyCode);
	EXPECT_EQ(97, gQueued[0].character);
	EXPECT_EQ(0, gQueued[0].modifiers);

	gQueued.clear();
	m_Translator.Feed(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
	m_Translator.Feed(Text("A"));
	// The shifted a waits and joins "A", giving key 97, character 65 and Shift 0x1; its key-up
	// follows as the second event.
	m_Translator.Feed(Key(SDL_KEYUP, SDLK_a, KMOD_LSHIFT));
	ASSERT_EQ(2u, gQueued.size());
	EXPECT_EQ(97, gQueued[0].keyCode);
	EXPECT_EQ(65, gQueued[0].character);
	EXPECT_EQ(0x1, gQueued[0].modifiers);
	EXPECT_EQ(InputEvent::keyUp, gQueued[1].type);

	// A key whose text never comes is handed on at the next event.
	gQueued.clear();
	m_Translator.Feed(Key(SDL_KEYDOWN, SDLK_b));
	// The key-up hands on the held b first, so b's key-down comes out with character 0 ahead of
	// the key-up.
	m_Translator.Feed(Key(SDL_KEYUP, SDLK_b));
	ASSERT_EQ(2u, gQueued.size());
	EXPECT_EQ(98, gQueued[0].keyCode);
	EXPECT_EQ(0, gQueued[0].character);

	// Text without a key (an input method), and beyond the basic plane.
	gQueued.clear();
	// Two code points, one inside and one beyond the basic plane, give three units: the first one
	// plus a surrogate pair; no key is waiting, so keyCode stays 0.
	m_Translator.Feed(Text("\xC3\xA9\xF0\x9F\x98\x80"));
	ASSERT_EQ(3u, gQueued.size());
	EXPECT_EQ(0xE9, gQueued[0].character);
	EXPECT_EQ(0, gQueued[0].keyCode);
	EXPECT_EQ(0xD83D, gQueued[1].character);
	EXPECT_EQ(0xDE00, gQueued[2].character);
}

TEST_F(WindowKeyInputTest, TheWheelScrollsThreeLinesANotch)
{
	SDL_Event event;
	// windowID stays 0, so no window is found and the pixel position passes through unscaled as
	// (40, 60).
	std::memset(&event, 0, sizeof(event));
	event.type = SDL_MOUSEWHEEL;
	event.wheel.y = 1;
	event.wheel.mouseX = 40;
	event.wheel.mouseY = 60;
	m_Translator.Feed(event);
	ASSERT_EQ(1u, gQueued.size());
	EXPECT_EQ(InputEvent::scrollWheel, gQueued[0].type);
	EXPECT_EQ(0.0F, gQueued[0].delta.x);
	EXPECT_EQ(-3.0F, gQueued[0].delta.y);
	EXPECT_EQ(40.0F, gQueued[0].mousePosition.x);
	EXPECT_EQ(60.0F, gQueued[0].mousePosition.y);
}

// In a window the wheel is at the point of the picture under the mouse, as
// the GUI sees it: the portrait screen's 320 x 480 points, or the landscape
// screen's 480 x 320 (the window shows it upright), whatever the window's
// size in pixels.
TEST_F(WindowKeyInputTest, InAWindowTheWheelIsAtThePointOfThePictureUnderTheMouse)
{
	const char* previous = SDL_getenv("SDL_VIDEODRIVER");
	const std::string saved = previous != nullptr ? previous : "";
	// The offscreen driver allows real windows without a display; the caller's setting is restored
	// at the end.
	SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
	ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
	struct Case
	{
		bool vertical;
		int width, height; // the window's pixels
		int x, y;          // the mouse in them
		float pointX, pointY;
	};
	// A 960 x 640 landscape window scales by 480/960 and 320/640, so (800, 600) becomes (400,
	// 300); a window at the picture's own size gives the pixels back.
	const Case cases[] = {
		{ true, 320, 480, 40, 60, 40.0F, 60.0F },
		{ true, 640, 960, 80, 120, 40.0F, 60.0F },
		{ false, 480, 320, 400, 300, 400.0F, 300.0F },
		{ false, 960, 640, 800, 600, 400.0F, 300.0F },
	};
	for (const Case& c : cases)
	{
		// The orientation decides whether the window maps to 320 x 480 or 480 x 320; it is set
		// back to vertical after the loop.
		iphone::SetVerticalOrientation(c.vertical);
		SDL_Window* window = SDL_CreateWindow("wheel", 0, 0, c.width, c.height, SDL_WINDOW_HIDDEN);
		ASSERT_NE(nullptr, window) << SDL_GetError();
		SDL_Event event;
		std::memset(&event, 0, sizeof(event));
		event.type = SDL_MOUSEWHEEL;
		event.wheel.windowID = SDL_GetWindowID(window);
		event.wheel.y = 1;
		event.wheel.mouseX = c.x;
		event.wheel.mouseY = c.y;
		gQueued.clear();
		m_Translator.Feed(event);
		SDL_DestroyWindow(window);
		ASSERT_EQ(1u, gQueued.size());
		EXPECT_EQ(c.pointX, gQueued[0].mousePosition.x) << c.width << " x " << c.height;
		EXPECT_EQ(c.pointY, gQueued[0].mousePosition.y) << c.width << " x " << c.height;
	}
	iphone::SetVerticalOrientation(true);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	if (previous != nullptr)
		SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
	else
		unsetenv("SDL_VIDEODRIVER");
}

// The GUI's side of the seam: what reaches the GUI's queue.
class CapturedGUI : public GUIInterface
{
public:
	void QueueEvent(const InputEvent& event) override { queued.push_back(event); }

	std::vector<InputEvent> queued;
};

// Synthetic SDL events pushed through SDL's queue, as the window system
// would, reach the GUI's queue as GUI events.
TEST(WindowKeyInputShellTest, PushedKeysAndWheelReachTheGUIQueue)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
	CapturedGUI gui;
	{
		// The shell queues to whichever GUIInterface service is installed; this one is installed
		// only for the block, and input is stopped inside it.
		ScopedService<GUIInterface> installed(&gui);
		StartWindowKeyInput();
		SDL_Event up = Key(SDL_KEYDOWN, SDLK_UP);
		// SDL_PushEvent runs the event watches as it pushes, so each event reaches the translator
		// here without any pump.
		SDL_PushEvent(&up);
		SDL_Event a = Key(SDL_KEYDOWN, SDLK_a);
		SDL_PushEvent(&a);
		SDL_Event typed = Text("a");
		SDL_PushEvent(&typed);
		SDL_Event shifted = Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
		SDL_PushEvent(&shifted);
		SDL_Event shiftedText = Text("A");
		SDL_PushEvent(&shiftedText);
		SDL_Event wheel;
		std::memset(&wheel, 0, sizeof(wheel));
		wheel.type = SDL_MOUSEWHEEL;
		wheel.wheel.y = -2;
		wheel.wheel.mouseX = 100;
		wheel.wheel.mouseY = 200;
		SDL_PushEvent(&wheel);
		// The last held key was already joined with "A" and the wheel flushes anyway, so this call
		// adds nothing to the four events.
		FlushWindowKeyInput();
		StopWindowKeyInput();
	}
	// The pushed events are still in SDL's queue; they are dropped before the subsystem closes.
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	SDL_QuitSubSystem(SDL_INIT_EVENTS);

	ASSERT_EQ(4u, gui.queued.size());
	EXPECT_EQ(InputEvent::keyDown, gui.queued[0].type);
	EXPECT_EQ(273, gui.queued[0].keyCode);
	EXPECT_EQ(0x40, gui.queued[0].modifiers);
	EXPECT_EQ(97, gui.queued[1].keyCode);
	EXPECT_EQ(97, gui.queued[1].character);
	EXPECT_EQ(0, gui.queued[1].modifiers);
	EXPECT_EQ(97, gui.queued[2].keyCode);
	EXPECT_EQ(65, gui.queued[2].character);
	EXPECT_EQ(0x1, gui.queued[2].modifiers);
	EXPECT_EQ(InputEvent::scrollWheel, gui.queued[3].type);
	// Wheel y = -2 gives -3 x -2 = 6, and windowID 0 leaves the position unscaled at 100.
	EXPECT_EQ(6.0F, gui.queued[3].delta.y);
	EXPECT_EQ(100.0F, gui.queued[3].mousePosition.x);
}
}
