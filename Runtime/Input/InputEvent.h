#pragma once
// One user-interface event on its way from input processing to the
// immediate-mode GUI and the GUI methods of scripts, and the simulation that
// turns the input manager's simulated mouse into GUI mouse events once per
// input step.
//
// The managed Event object holds the same fields, in the same order and
// widths, directly behind its object header: the layout is a contract with
// that mirror. GUI coordinates count pixels from the left and from the top of
// the screen. Main thread only.
#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/Types.h"

struct InputEvent
{
	// Event type codes (`type`); 9 and 10 are not used. The mouse types are
	// 0-3 and the key types 4-5.
	enum Type
	{
		mouseDown = 0,   // a mouse button went down
		mouseUp = 1,     // a mouse button went up
		mouseMove = 2,   // the pointer moved with no button down
		mouseDrag = 3,   // the pointer moved with a button down
		keyDown = 4,     // never produced on this device
		keyUp = 5,       // never produced on this device
		scrollWheel = 6, // never produced on this device; its delta is not clipped
		repaint = 7,     // draw the GUI
		layout = 8,      // measure GUI elements
		ignore = 11,     // no one acts on it; the GUI queue drops it
		used = 12,       // consumed by a GUI element
	};

	SInt32 type;
	Vector2f mousePosition; // GUI coordinates
	Vector2f delta;         // pointer movement; (0, 0) in simulated mouse events
	float reservedBlockA[6]; // no reader; (0, 0, 0, 0, 0, 1) in captured events
	float reservedBlockB[6];
	SInt32 button;      // 0 the first mouse button, 1 the second
	SInt32 modifiers;   // modifier-key bits; always 0 here
	float pressure;     // 1 in simulated mouse events
	SInt32 clickCount;  // 1 in simulated mouse events
	SInt32 reservedWord; // always 0
	UInt16 character;   // character of a key event
	SInt16 keyCode;     // key code of a key event
	// The name of a command event, or null. Owned by the record: allocated
	// as length + 1 bytes, duplicated by every copy, freed with the record.
	char* commandName;

	// An `ignore` event with cleared reserved blocks.
	InputEvent();
	// Every field; the command name is duplicated.
	InputEvent(const InputEvent& other);
	// Every field; the previous command name is freed and the source's
	// duplicated. Assigning a record to itself leaves it unchanged.
	InputEvent& operator=(const InputEvent& other);
	~InputEvent();

	// type `ignore`; position, delta, button, modifiers, pressure, click
	// count, reserved word, character and key code 0; the command name freed
	// and null. The reserved blocks are left as they are.
	void Init();
	// Init, then type `repaint`.
	void EmptyRepaintEvent();

private:
	void CopyFields(const InputEvent& other);
};

// Fills a mouse event (type left at `ignore` for the caller to set) with the
// input manager's simulated mouse position flipped to GUI coordinates, click
// count 1 and pressure 1.
void CaptureEventMousePosition(InputEvent& event);

// Once per input step: queues to the GUI the mouse events that the simulated
// mouse's movement and its first two buttons produced since the last call,
// in the order move or drag, first button, second button.
void SimulateInputEvents();
