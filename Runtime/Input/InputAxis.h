#pragma once
// One named virtual axis of the input manager: a key or button pair, the
// mouse movement, a joystick axis or the window movement, read by scripts as
// a value smoothed with the axis's own sensitivity, gravity, dead zone, snap
// and invert settings. Several axes may share a name. Stored by value in the
// input manager's list.
#include <string>

#include "Runtime/Input/KeyNames.h"

class InputManager;

class InputAxis
{
public:
	enum Type
	{
		kKeyOrButton = 0,
		kMouseMovement = 1,
		kJoystickAxis = 2,
		kWindowMovement = 3,
	};

	// Empty names, no buttons, joystick 0, type 0, value, raw value, axis and
	// gravity 0, dead zone 0.001, sensitivity 0.1, snap and invert off.
	InputAxis() = default;
	explicit InputAxis(const std::string& name) : m_Name(name) {}

	// The shapes of the default axes; fields a maker does not name keep
	// their values. Buttons are key codes, 0 for none.
	// A key pair that moves at 3 units per second and snaps back.
	void MakeAnalogKey(int positive, int negative, int altPositive, int altNegative);
	// A button: no negative keys, gravity and sensitivity 1000, no snap.
	void MakeButton(int positive, int altPositive);
	// Mouse movement (type 1) or window movement (type 3) of one component:
	// dead zone 0, sensitivity 0.1.
	void MakeMouse(int axis);
	void MakeWindowMovement(int axis);
	// A joystick axis: sensitivity 1, dead zone 0.19, gravity 0, no snap or
	// invert.
	void MakeJoystick(int axis);

	// Updates value and raw value for one frame of deltaTime seconds from
	// the manager's key states, mouse delta, joysticks or window movement.
	void Update(const InputManager& input, float deltaTime);
	// Moves a key axis's value toward 0 at the gravity's rate, stopping at 0.
	void DoGravity(float deltaTime);

	const std::string& GetName() const { return m_Name; }
	void SetName(const std::string& name) { m_Name = name; }
	float GetValue() const { return m_Value; }
	float GetValueRaw() const { return m_RawValue; }
	void ResetValue()
	{
		m_Value = 0.0F;
		m_RawValue = 0.0F;
	}

	static const char* GetTypeString() { return "InputAxis"; }
	template<class TransferFunction> void Transfer(TransferFunction& transfer);

	std::string m_Name;
	std::string m_DescriptiveName;
	std::string m_DescriptiveNegativeName;
	// Key codes (0 = none), stored as their key names.
	int m_PositiveButton = 0;
	int m_NegativeButton = 0;
	int m_AltPositiveButton = 0;
	int m_AltNegativeButton = 0;
	int m_JoyNum = 0;
	int m_Type = kKeyOrButton;
	// Not stored: what scripts read. Key axes keep the value in [-1, 1] and
	// the raw value at -1, 0 or 1.
	float m_Value = 0.0F;
	float m_RawValue = 0.0F;
	// The component a mouse, joystick or window axis reads: 0 x, 1 y, 2 (and
	// above) the mouse's scroll component.
	int m_Axis = 0;
	float m_Gravity = 0.0F;      // units per second back to 0 (key axes)
	float m_Dead = 0.001F;       // dead zone (joystick axes)
	float m_Sensitivity = 0.1F;  // units per second (key axes), else a scale
	bool m_Snap = false;         // jump to 0 before moving the other way
	bool m_Invert = false;       // negate value and raw value

private:
	// A key code stored as its name. The current code is converted to its
	// name first, so a reader that finds no stored name keeps the key; an
	// unknown stored name reads as 0.
	template<class TransferFunction>
	static void TransferKey(TransferFunction& transfer, int& key, const char* name, int metaFlags)
	{
		std::string keyName = KeyToString(key);
		transfer.Transfer(keyName, name, metaFlags);
		if (transfer.IsReading())
			key = StringToKey(keyName);
	}
};

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
	transfer.SetVersion(3);
	transfer.Transfer(m_Name, "m_Name");
	transfer.Transfer(m_DescriptiveName, "descriptiveName");
	transfer.Transfer(m_DescriptiveNegativeName, "descriptiveNegativeName");
	TransferKey(transfer, m_NegativeButton, "negativeButton", 2048);
	TransferKey(transfer, m_PositiveButton, "positiveButton", 2048);
	TransferKey(transfer, m_AltNegativeButton, "altNegativeButton", 0);
	TransferKey(transfer, m_AltPositiveButton, "altPositiveButton", 0);
	transfer.Transfer(m_Gravity, "gravity");
	transfer.Transfer(m_Dead, "dead");
	transfer.Transfer(m_Sensitivity, "sensitivity", 2048);
	transfer.Transfer(m_Snap, "snap");
	transfer.Transfer(m_Invert, "invert");
	transfer.Align();
	transfer.Transfer(m_Type, "type", 2048);
	transfer.Transfer(m_Axis, "axis");
	transfer.Transfer(m_JoyNum, "joyNum");
}
