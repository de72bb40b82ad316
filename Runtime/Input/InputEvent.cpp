/*
 * Implements the InputEvent record's construction, copying and clearing, including its owned
 * command name, and the simulation that turns the input manager's mouse into queued GUI mouse
 * events. Copies take the plain fields through CopyFields and then duplicate the name. Init resets
 * the fields and frees the name but leaves the reserved blocks alone. SimulateInputEvents compares
 * the current button states with static, last-reported ones. It fills each event through
 * CaptureEventMousePosition before setting its type and button.
 */
#include "Runtime/Input/InputEvent.h"

#include <cstring>

#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManager.h"

// Breaks the build if any of these field offsets drifts from the managed Event's layout.
static_assert(offsetof(InputEvent, reservedBlockA) == 20 && offsetof(InputEvent, button) == 68 && offsetof(InputEvent, character) == 88
		&& offsetof(InputEvent, keyCode) == 90 && offsetof(InputEvent, commandName) == 96,
	"the managed Event mirrors this layout");

namespace
{
// A null name stays null. Otherwise the copy is a new[] buffer with its terminator, which the
// owning record later frees with delete[].
char* DuplicateCommandName(const char* name)
{
	if (name == nullptr)
		return nullptr;
	const size_t length = std::strlen(name);
	char* copy = new char[length + 1];
	std::memcpy(copy, name, length + 1);
	return copy;
}
}

// commandName must be null before Init runs, because Init deletes whatever it holds.
InputEvent::InputEvent()
	: commandName(nullptr)
{
	for (int i = 0; i < 6; ++i)
	{
		reservedBlockA[i] = 0.0F;
		reservedBlockB[i] = 0.0F;
	}
	Init();
}

InputEvent::InputEvent(const InputEvent& other)
{
	// CopyFields never touches commandName. In a new record the pointer holds no value yet, so it
	// is set directly, with no delete.
	CopyFields(other);
	commandName = DuplicateCommandName(other.commandName);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
	// Without this check, the delete below would free the name that is about to be duplicated.
	if (this == &other)
		return *this;
	CopyFields(other);
	// The old name is freed first, then the source's name is duplicated, so no old buffer is
	// leaked.
	delete[] commandName;
	commandName = DuplicateCommandName(other.commandName);
	return *this;
}

InputEvent::~InputEvent()
{
	delete[] commandName;
}

void InputEvent::CopyFields(const InputEvent& other)
{
	type = other.type;
	mousePosition = other.mousePosition;
	delta = other.delta;
	for (int i = 0; i < 6; ++i)
	{
		reservedBlockA[i] = other.reservedBlockA[i];
		reservedBlockB[i] = other.reservedBlockB[i];
	}
	button = other.button;
	modifiers = other.modifiers;
	pressure = other.pressure;
	clickCount = other.clickCount;
	reservedWord = other.reservedWord;
	character = other.character;
	keyCode = other.keyCode;
}

void InputEvent::Init()
{
	type = ignore;
	mousePosition = Vector2f(0.0F, 0.0F);
	delta = Vector2f(0.0F, 0.0F);
	button = 0;
	modifiers = 0;
	clickCount = 0;
	reservedWord = 0;
	pressure = 0.0F;
	character = 0;
	keyCode = 0;
	// A name still held is freed, not dropped.
	delete[] commandName;
	commandName = nullptr;
}

void InputEvent::EmptyRepaintEvent()
{
	Init();
	type = repaint;
}

void CaptureEventMousePosition(InputEvent& event)
{
	event.Init();
	const InputManager* input = GetInputManager();
	const Vector2f mouse = input != nullptr ? input->GetMousePosition() : Vector2f(0.0F, 0.0F);
	for (int i = 0; i < 6; ++i)
	{
		// The reserved blocks become (0, 0, 0, 0, 0, 1); Init does not clear them, so they are set
		// here.
		event.reservedBlockA[i] = i == 5 ? 1.0F : 0.0F;
		event.reservedBlockB[i] = i == 5 ? 1.0F : 0.0F;
	}
	event.mousePosition = mouse;
	event.clickCount = 1;
	event.pressure = 1.0F;
	event.reservedWord = 0;
	// Converts the y from bottom-up to top-down: with a screen height of 480, a mouse at y 30
	// becomes 450.
	event.mousePosition.y = static_cast<float>(GetScreenManager().GetHeight()) - mouse.y;
}

void SimulateInputEvents()
{
	// The buttons' states as last reported to the GUI; kept for the whole
	// run (pauses and scene loads included).
	static bool ms_LastMouseB0 = false;
	static bool ms_LastMouseB1 = false;

	const InputManager* input = GetInputManager();
	if (input == nullptr)
		return;
	GUIInterface& gui = Service<GUIInterface>::Get();
	// One record is reused for every queued event; each capture runs Init, which resets its type
	// and button.
	InputEvent event;

	const Vector3f& delta = input->GetMouseDelta();
	const float squaredLength = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
	// Compares against the squared length over all three components. For example, 0.0005 in each
	// gives 7.5e-7 and queues nothing, while (0.001, 0.001, 0) gives 2e-6 and queues a move.
	if (static_cast<double>(squaredLength) > 1e-6)
	{
		CaptureEventMousePosition(event);
		event.type = InputEvent::mouseMove;
		event.button = 0;
		// GetKey also counts this frame's down edge, so a button pressed in the same frame already
		// turns the move into a drag.
		if (input->GetKey(kMouse0))
			event.type = InputEvent::mouseDrag;
		if (input->GetKey(kMouse0 + 1))
		{
			event.type = InputEvent::mouseDrag;
			event.button |= 1;
		}
		gui.QueueEvent(event);
	}

	const bool pressed0 = input->GetKey(kMouse0);
	// Edges come from the static last states, not GetKeyDown. A press and release within one frame
	// still reads as held here and queues a down, and the matching up comes in the next frame.
	if (pressed0 != ms_LastMouseB0)
	{
		CaptureEventMousePosition(event);
		event.button = 0;
		event.type = pressed0 ? InputEvent::mouseDown : InputEvent::mouseUp;
		gui.QueueEvent(event);
		ms_LastMouseB0 = pressed0;
	}

	const bool pressed1 = input->GetKey(kMouse0 + 1);
	if (pressed1 != ms_LastMouseB1)
	{
		CaptureEventMousePosition(event);
		event.button = 1;
		event.type = pressed1 ? InputEvent::mouseDown : InputEvent::mouseUp;
		gui.QueueEvent(event);
		ms_LastMouseB1 = pressed1;
	}
}
