/*
 * Turns SDL key, text and wheel events into GUI InputEvents. One global WindowKeyTranslator is fed
 * by an SDL event watch that StartWindowKeyInput adds and StopWindowKeyInput removes. It holds
 * back a key-down that may type text until the SDL_TEXTINPUT after it, joins the two into one
 * event, and queues everything to the GUI. FlushWindowKeyInput, or any later key or wheel event,
 * releases a held key-down whose text never came.
 */
#include "PlatformDependent/LinuxPlayer/WindowKeyInput.h"

#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
const int kShift = 0x1;
const int kControl = 0x2;
const int kAlt = 0x4;
const int kCommand = 0x8;
const int kFunctionKey = 0x40;

// The portrait screen in points (a landscape screen's are its height and
// width).
const float kScreenWidth = 320.0F;
const float kScreenHeight = 480.0F;

void QueueToGUI(const InputEvent& event)
{
	Service<GUIInterface>::Get().QueueEvent(event);
}

WindowKeyTranslator gTranslator(&QueueToGUI);
bool gFollowing = false;

// A position in the window's pixels to the point of the picture it shows,
// from its top-left corner: the window shows the screen upright, 320 x 480
// points in portrait and 480 x 320 in landscape.
Vector2f WindowPoint(Uint32 windowID, int x, int y)
{
	int width = 0;
	int height = 0;
	if (SDL_Window* window = SDL_GetWindowFromID(windowID))
		SDL_GetWindowSize(window, &width, &height);
	// When the window can't be found or reports no size, the pixel position is passed on unscaled.
	if (width <= 0 || height <= 0)
		return Vector2f(static_cast<float>(x), static_cast<float>(y));
	const bool landscape = !GetScreenManager().IsVertical();
	const float pictureWidth = landscape ? kScreenHeight : kScreenWidth;
	const float pictureHeight = landscape ? kScreenWidth : kScreenHeight;
	// For a 640 x 960 portrait window with the mouse at (80, 120), this gives (80 x 320 / 640, 120
	// x 480 / 960) = (40, 60).
	return Vector2f(static_cast<float>(x) * pictureWidth / static_cast<float>(width), static_cast<float>(y) * pictureHeight / static_cast<float>(height));
}

// The next UTF-16 unit of UTF-8 text (0 at the end); malformed bytes are
// skipped.
int NextUnit(const char*& text, UInt16* second)
{
	*second = 0;
	while (*text != '\0')
	{
		const unsigned char lead = static_cast<unsigned char>(*text++);
		// The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two,
		// 11110xxx three; a stray continuation byte or a byte from 0xF8 up is skipped.
		int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
		if (extra < 0)
			continue;
		UInt32 code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
		bool valid = true;
		for (int i = 0; i < extra; ++i)
		{
			const unsigned char next = static_cast<unsigned char>(*text);
			// On a bad continuation byte the sequence is dropped, and scanning resumes at that
			// byte, which may start the next character.
			if ((next & 0xC0) != 0x80)
			{
				valid = false;
				break;
			}
			code = (code << 6) | (next & 0x3F);
			++text;
		}
		if (!valid)
			continue;
		// Beyond the basic plane the code becomes a surrogate pair: U+1F600 less 0x10000 is
		// 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00 in
		// *second.
		if (code >= 0x10000)
		{
			code -= 0x10000;
			*second = static_cast<UInt16>(0xDC00 + (code & 0x3FF));
			return 0xD800 + static_cast<int>(code >> 10);
		}
		return static_cast<int>(code);
	}
	return 0;
}

// A key event of the key with its modifiers.
InputEvent KeyEvent(int type, const SDL_Keysym& keysym)
{
	const int number = WindowKeyTranslator::KeyNumber(keysym.sym);
	InputEvent key;
	key.type = type;
	key.keyCode = static_cast<SInt16>(number);
	key.modifiers = WindowKeyTranslator::Modifiers(keysym.mod) | (WindowKeyTranslator::IsFunctionKey(number) ? kFunctionKey : 0);
	return key;
}

int OnWindowEvent(void*, SDL_Event* event)
{
	if (gFollowing && event != nullptr)
		gTranslator.Feed(*event);
	return 0;
}
}

int WindowKeyTranslator::KeyNumber(SDL_Keycode key)
{
	if (key >= 32 && key <= 126)
		return static_cast<int>(key);
	// F1 to F12 give 282 to 293, and F13 to F15 continue at 294, so F15 is 296.
	if (key >= SDLK_F1 && key <= SDLK_F12)
		return 282 + static_cast<int>(key - SDLK_F1);
	if (key >= SDLK_F13 && key <= SDLK_F15)
		return 294 + static_cast<int>(key - SDLK_F13);
	// Keypad 1 to 9 give 257 to 265; keypad 0 is handled in the switch as 256.
	if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
		return 257 + static_cast<int>(key - SDLK_KP_1);
	switch (key)
	{
		case SDLK_BACKSPACE: return 8;
		case SDLK_TAB: return 9;
		case SDLK_RETURN: return 13;
		case SDLK_ESCAPE: return 27;
		case SDLK_DELETE: return 127;
		case SDLK_KP_0: return 256;
		case SDLK_KP_PERIOD: return 266;
		case SDLK_KP_DIVIDE: return 267;
		case SDLK_KP_MULTIPLY: return 268;
		case SDLK_KP_MINUS: return 269;
		case SDLK_KP_PLUS: return 270;
		case SDLK_KP_ENTER: return 271;
		case SDLK_KP_EQUALS: return 272;
		case SDLK_UP: return 273;
		case SDLK_DOWN: return 274;
		case SDLK_RIGHT: return 275;
		case SDLK_LEFT: return 276;
		case SDLK_INSERT: return 277;
		case SDLK_HOME: return 278;
		case SDLK_END: return 279;
		case SDLK_PAGEUP: return 280;
		case SDLK_PAGEDOWN: return 281;
		default: return 0;
	}
}

bool WindowKeyTranslator::IsFunctionKey(int keyNumber)
{
	// True for backspace, delete, the arrows, insert, home, end, the page keys and F1 to F15; tab,
	// return and escape are not included.
	return keyNumber == 8 || keyNumber == 127 || (keyNumber >= 273 && keyNumber <= 296);
}

int WindowKeyTranslator::Modifiers(Uint16 mod)
{
	int modifiers = 0;
	if ((mod & KMOD_SHIFT) != 0)
		modifiers |= kShift;
	if ((mod & KMOD_CTRL) != 0)
		modifiers |= kControl;
	if ((mod & KMOD_ALT) != 0)
		modifiers |= kAlt;
	if ((mod & KMOD_GUI) != 0)
		modifiers |= kCommand;
	return modifiers;
}

void WindowKeyTranslator::Flush()
{
	if (!m_Pending)
		return;
	m_Pending = false;
	m_Queue(m_PendingKey);
}

void WindowKeyTranslator::Feed(const SDL_Event& event)
{
	switch (event.type)
	{
		case SDL_KEYDOWN:
		{
			// A key-down still waiting is handed on first, so keys reach the GUI in the order they
			// were pressed.
			Flush();
			const int number = KeyNumber(event.key.keysym.sym);
			const InputEvent key = KeyEvent(InputEvent::keyDown, event.key.keysym);
			// Keys that type text wait for it; with Control, Alt or Command
			// held no text comes.
			const bool types = ((number >= 32 && number <= 126) || (number >= 256 && number <= 272 && number != 271))
				&& (key.modifiers & (kControl | kAlt | kCommand)) == 0;
			// Keypad keys 256 to 272 other than enter (271) also type; Shift alone does not block
			// text, so Shift+a waits for "A".
			if (types)
			{
				m_PendingKey = key;
				m_Pending = true;
			}
			else
			{
				m_Queue(key);
			}
			break;
		}
		case SDL_TEXTINPUT:
		{
			const char* text = event.text.text;
			UInt16 second = 0;
			for (int unit = NextUnit(text, &second); unit != 0; unit = NextUnit(text, &second))
			{
				InputEvent typed;
				// Only the first unit of the text takes the held key; later units and the low
				// surrogate go out as key-downs with no key of their own.
				if (m_Pending)
				{
					typed = m_PendingKey;
					m_Pending = false;
				}
				else
				{
					typed.type = InputEvent::keyDown;
				}
				typed.character = static_cast<UInt16>(unit);
				m_Queue(typed);
				if (second != 0)
				{
					InputEvent low;
					low.type = InputEvent::keyDown;
					low.character = second;
					m_Queue(low);
				}
			}
			break;
		}
		case SDL_KEYUP:
			// A held key-down is handed on before its key-up, so the down comes first.
			Flush();
			m_Queue(KeyEvent(InputEvent::keyUp, event.key.keysym));
			break;
		case SDL_MOUSEWHEEL:
		{
			Flush();
			InputEvent wheel;
			wheel.type = InputEvent::scrollWheel;
			const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0F : 1.0F;
			// Each notch is three lines, and upward notches are negative: y = 1 gives -3 and y =
			// -2 gives 6; a flipped wheel is negated first.
			wheel.delta = Vector2f(0.0F, -3.0F * static_cast<float>(event.wheel.y) * direction);
			wheel.mousePosition = WindowPoint(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY);
			m_Queue(wheel);
			break;
		}
		default:
			break;
	}
}

void StartWindowKeyInput()
{
	if (gFollowing)
		return;
	gFollowing = true;
	SDL_AddEventWatch(OnWindowEvent, nullptr);
}

void StopWindowKeyInput()
{
	if (!gFollowing)
		return;
	SDL_DelEventWatch(OnWindowEvent, nullptr);
	gFollowing = false;
	// Once the watch is gone, a held key-down is handed on so it is not left waiting.
	gTranslator.Flush();
}

void FlushWindowKeyInput()
{
	gTranslator.Flush();
}
