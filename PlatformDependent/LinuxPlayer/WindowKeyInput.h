#pragma once
// The window's keyboard and scroll wheel as GUI events: keys give key-down
// and key-up events with SDL 1.2 key numbers (up 273, down 274, right 275,
// left 276, insert 277, home 278, end 279, page up 280, page down 281,
// F1-F15 282-296, backspace 8, tab 9, return 13, escape 27, delete 127,
// keypad 256-272, printable keys their ASCII code), modifiers Shift 0x1,
// Control 0x2, Alt 0x4, Command 0x8, and FunctionKey 0x40 on the
// navigation, editing and function keys. A typed character is one key-down
// holding both its key number and its UTF-16 character: SDL reports the key
// and then its text, which are joined. The wheel gives scroll-wheel events
// of delta (0, -3 x wheel y) at the mouse, as the point of the upright
// picture under it (320 x 480 points in portrait, 480 x 320 in landscape).
//
// Events are taken through an event watch as the window's queue is pumped
// (PumpShellWindowEvents) and queued to the GUI. Main thread only.
#include <SDL.h>

#include "Runtime/Input/InputEvent.h"

// Turns SDL events into GUI events and hands each to the queue function.
class WindowKeyTranslator
{
public:
	typedef void QueueFunction(const InputEvent& event);

	explicit WindowKeyTranslator(QueueFunction* queue) : m_Queue(queue) {}

	void Feed(const SDL_Event& event);
	// Hands on a key-down still waiting for its text.
	void Flush();

	// The SDL 1.2 number of an SDL 2 key code; 0 for a key it has none for.
	static int KeyNumber(SDL_Keycode key);
	static bool IsFunctionKey(int keyNumber);
	static int Modifiers(Uint16 mod);

private:
	QueueFunction* m_Queue;
	bool m_Pending = false;
	InputEvent m_PendingKey;
};

// Starts following the open window's keys and wheel; windowed only, after
// the window is open.
void StartWindowKeyInput();
void StopWindowKeyInput();
// Hands on a key-down still waiting for its text; after each pump of the
// window's queue.
void FlushWindowKeyInput();
