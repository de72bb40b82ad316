/*
 * Keeps held keys and this frame's down and up edges as bit sets, along with joystick positions,
 * mouse delta, window movement and a list of named axes. The axis list is rebuilt to a default set
 * on creation and on Reset. SetKeyState records edges, ProcessInput updates every axis with the
 * frame's delta time, and InputEndFrame clears the edges and the per-frame motion. Scripts query
 * axes and buttons by name, and every axis sharing that name takes part in the answer.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

InputManager::InputManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
	// The key name mapping must exist before MakeDefault, which looks keys up by name.
	SetupKeyNameMapping();
	MakeDefault();
}

void InputManager::Reset()
{
	Super::Reset();
	// MakeDefault appends, so the old axes are cleared first to avoid duplicates.
	m_Axes.clear();
	MakeDefault();
}

void InputManager::MakeDefault()
{
	// One axis is reused: each assignment of a fresh InputAxis restores every field's default
	// before the maker runs.
	InputAxis axis;

	axis = InputAxis("Horizontal");
	axis.MakeAnalogKey(StringToKey("right"), StringToKey("left"), StringToKey("d"), StringToKey("a"));
	m_Axes.push_back(axis);
	axis = InputAxis("Vertical");
	axis.MakeAnalogKey(StringToKey("up"), StringToKey("down"), StringToKey("w"), StringToKey("s"));
	m_Axes.push_back(axis);

	const char* const fire[][3] = {{"Fire1", "left ctrl", "mouse 0"}, {"Fire2", "left alt", "mouse 1"}, {"Fire3", "left cmd", "mouse 2"}, {"Jump", "space", ""}};
	for (const auto& button : fire)
	{
		axis = InputAxis(button[0]);
		axis.MakeButton(StringToKey(button[1]), StringToKey(button[2]));
		m_Axes.push_back(axis);
	}

	axis = InputAxis("Mouse X");
	axis.MakeMouse(0);
	m_Axes.push_back(axis);
	axis = InputAxis("Mouse Y");
	axis.MakeMouse(1);
	m_Axes.push_back(axis);
	axis = InputAxis("Mouse ScrollWheel");
	axis.MakeMouse(2);
	m_Axes.push_back(axis);

	axis = InputAxis("Window Shake X");
	axis.MakeWindowMovement(0);
	m_Axes.push_back(axis);
	axis = InputAxis("Window Shake Y");
	axis.MakeWindowMovement(1);
	m_Axes.push_back(axis);

	// These joystick axes share their names with the key axes above; GetAxis then reports
	// whichever has the larger magnitude.
	axis = InputAxis("Horizontal");
	axis.MakeJoystick(0);
	m_Axes.push_back(axis);
	axis = InputAxis("Vertical");
	axis.MakeJoystick(1);
	axis.m_Invert = true;
	m_Axes.push_back(axis);

	const char* const joystickFire[] = {"Fire1", "Fire2", "Fire3", "Jump"};
	for (int button = 0; button < 4; ++button)
	{
		axis = InputAxis(joystickFire[button]);
		// Consecutive joystick button codes: Fire1 gets kJoystickButton0, Fire2 the next one, up
		// to Jump at +3; 0 means no alternate.
		axis.MakeButton(kJoystickButton0 + button, 0);
		m_Axes.push_back(axis);
	}
}

void InputManager::ProcessInput()
{
	const TimeManager* time = GetTimeManager();
	// Without a time manager the step is 0, so key axes have no time to move.
	const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0F;
	for (InputAxis& axis : m_Axes)
		axis.Update(*this, deltaTime);
}

void InputManager::InputEndFrame()
{
	// Only the edges are cleared; held keys stay held into the next frame.
	m_ThisFrameKeyDown.reset();
	m_ThisFrameKeyUp.reset();
	m_MouseDelta = Vector3f(0.0F, 0.0F, 0.0F);
	m_WindowMovement = Vector2f(0.0F, 0.0F);
	m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
	for (InputAxis& axis : m_Axes)
		axis.ResetValue();
	// Unlike InputEndFrame, this also releases held keys and zeroes the joystick positions.
	m_CurrentKeyState.reset();
	m_ThisFrameKeyDown.reset();
	m_ThisFrameKeyUp.reset();
	for (int joystick = 0; joystick < kJoystickCount; ++joystick)
	{
		for (int axis = 0; axis < kJoystickAxisCount; ++axis)
			m_JoystickPos[joystick][axis] = 0.0F;
	}
	m_MouseDelta = Vector3f(0.0F, 0.0F, 0.0F);
	m_WindowMovement = Vector2f(0.0F, 0.0F);
}

void InputManager::SetKeyState(int key, bool held)
{
	// A key outside the range asserts and changes nothing.
	AssertOrReturn(IsKeyInRange(key));
	const bool wasHeld = m_CurrentKeyState[key];
	// Edges are set only on a change, and they accumulate within a frame: a press and release
	// before InputEndFrame leaves both the down and the up edge set.
	if (held && !wasHeld)
		m_ThisFrameKeyDown[key] = true;
	else if (!held && wasHeld)
		m_ThisFrameKeyUp[key] = true;
	m_CurrentKeyState[key] = held;
}

bool InputManager::GetKey(int key) const
{
	// A down edge counts as held, so a key released in the same frame it was pressed still reads
	// held until the frame ends.
	return IsKeyInRange(key) && (m_CurrentKeyState[key] || m_ThisFrameKeyDown[key]);
}

bool InputManager::GetKeyDown(int key) const
{
	return IsKeyInRange(key) && m_ThisFrameKeyDown[key];
}

bool InputManager::GetKeyUp(int key) const
{
	return IsKeyInRange(key) && m_ThisFrameKeyUp[key];
}

float InputManager::GetAxis(const std::string& name) const
{
	float value = 0.0F;
	for (const InputAxis& axis : m_Axes)
	{
		// Returns the largest magnitude among same-named axes; strict > keeps the earlier of equal
		// ones. For example, a key axis at 0.3 and a joystick at -0.5 give -0.5. An unknown name
		// gives 0.
		if (axis.GetName() == name && std::abs(axis.GetValue()) > std::abs(value))
			value = axis.GetValue();
	}
	return value;
}

float InputManager::GetAxisRaw(const std::string& name) const
{
	float value = 0.0F;
	for (const InputAxis& axis : m_Axes)
	{
		if (axis.GetName() == name && std::abs(axis.GetValueRaw()) > std::abs(value))
			value = axis.GetValueRaw();
	}
	return value;
}

bool InputManager::GetButton(const std::string& name) const
{
	for (const InputAxis& axis : m_Axes)
	{
		// Unlike GetButtonDown and GetButtonUp, no type check is made, so any same-named axis's
		// key fields count.
		if (axis.GetName() == name
			&& (GetKey(axis.m_PositiveButton) || GetKey(axis.m_NegativeButton) || GetKey(axis.m_AltPositiveButton) || GetKey(axis.m_AltNegativeButton)))
			return true;
	}
	return false;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
	for (const InputAxis& axis : m_Axes)
	{
		if (axis.GetName() == name && axis.m_Type == InputAxis::kKeyOrButton
			&& (GetKeyDown(axis.m_PositiveButton) || GetKeyDown(axis.m_NegativeButton) || GetKeyDown(axis.m_AltPositiveButton) || GetKeyDown(axis.m_AltNegativeButton)))
			return true;
	}
	return false;
}

bool InputManager::GetButtonUp(const std::string& name) const
{
	for (const InputAxis& axis : m_Axes)
	{
		if (axis.GetName() == name && axis.m_Type == InputAxis::kKeyOrButton
			&& (GetKeyUp(axis.m_PositiveButton) || GetKeyUp(axis.m_NegativeButton) || GetKeyUp(axis.m_AltPositiveButton) || GetKeyUp(axis.m_AltNegativeButton)))
			return true;
	}
	return false;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
	// The unsigned casts turn negative indices into huge ones, so a single comparison rejects both
	// negative and too-large indices; those read 0.
	if (static_cast<unsigned>(joystick) >= static_cast<unsigned>(kJoystickCount) || static_cast<unsigned>(axis) >= static_cast<unsigned>(kJoystickAxisCount))
		return 0.0F;
	return m_JoystickPos[joystick][axis];
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
	if (static_cast<unsigned>(joystick) >= static_cast<unsigned>(kJoystickCount) || static_cast<unsigned>(axis) >= static_cast<unsigned>(kJoystickAxisCount))
		return;
	// Writes outside the table are ignored.
	m_JoystickPos[joystick][axis] = value;
}

InputManager* GetInputManager()
{
	// Null when no input manager is loaded in the context; every caller here checks for that.
	return static_cast<InputManager*>(GetManagerFromContext(ManagerContext::kInputManager));
}

IMPLEMENT_OBJECT_SERIALIZE(InputManager)
