#pragma once
// The global manager (context slot 1) that holds the player's input state:
// three key bit sets (held, went down this frame, went up this frame) indexed
// by key code, the simulated mouse, the window movement, the joystick axes,
// the text typed this frame, the quit-requested flag, and the named virtual
// axes that scripts read.
//
// Once per frame the player loop calls ProcessInput, which updates every axis
// over the frame's delta time; InputEndFrame, last in the frame, clears the
// per-frame edges and deltas. On this device the touch layer is the only
// producer of input state: it holds the keys "mouse 0" to "mouse 2" and moves
// the mouse. Main thread only.
#include <bitset>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class InputManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(InputManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(InputManager)

	static const int kJoystickCount = 10;
	static const int kJoystickAxisCount = 20;

	// Builds the key-name table and the default axes; all input state at
	// rest, quit not requested.
	explicit InputManager(ObjectCreationMode mode);

	// A loaded manager starts from rest.
	void CheckConsistency() override { ResetInputAxes(); }
	// The default axes only.
	void Reset() override;

	// Updates every axis, in list order, over the frame's delta time.
	void ProcessInput();
	// Clears the keys-down and keys-up sets (the held set stays), the mouse
	// delta, the window movement and the input string.
	void InputEndFrame();
	// Every axis value, every key set, every joystick value, the mouse delta
	// and the window movement back to 0.
	void ResetInputAxes();
	// Appends the 17 default axes.
	void MakeDefault();

	// Holds or releases a key; a change is recorded in the keys-down or
	// keys-up set. Keys outside 0-529 are a programmer error (refused).
	void SetKeyState(int key, bool held);
	// Held, or went down this frame: a press and release within one frame
	// still reads as pressed in that frame. False outside 0-529.
	bool GetKey(int key) const;
	bool GetKeyDown(int key) const;
	bool GetKeyUp(int key) const;
	// True when some key is held or went down this frame.
	bool GetAnyKey() const { return m_CurrentKeyState.any() || m_ThisFrameKeyDown.any(); }
	// True when some key went down this frame.
	bool GetAnyKeyDown() const { return m_ThisFrameKeyDown.any(); }

	// Over every axis of that name: the value (raw value) of largest
	// magnitude, the first on a tie; 0 when no axis has the name.
	float GetAxis(const std::string& name) const;
	float GetAxisRaw(const std::string& name) const;
	// GetKey of any of the four buttons of any axis of that name.
	bool GetButton(const std::string& name) const;
	// Any of the four buttons of any key-type axis of that name went down
	// (up) this frame.
	bool GetButtonDown(const std::string& name) const;
	bool GetButtonUp(const std::string& name) const;

	// The stored joystick value; 0 for a joystick or axis out of range.
	float GetJoystickPosition(int joystick, int axis) const;
	void SetJoystickPosition(int joystick, int axis, float value);

	// The simulated mouse in screen pixels from the bottom-left; the delta's
	// z is the scroll component.
	const Vector2f& GetMousePosition() const { return m_MousePos; }
	void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
	const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
	void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
	// Nothing sets the window movement on this device: it stays (0, 0).
	const Vector2f& GetWindowMovement() const { return m_WindowMovement; }
	// Nothing types on this device: always empty.
	const std::string& GetInputString() const { return m_InputString; }

	bool GetShouldQuit() const { return m_ShouldQuit; }
	void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

	std::vector<InputAxis>& GetAxes() { return m_Axes; }
	const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

private:
	typedef std::bitset<kKeyCodeCount> KeySet;
	static bool IsKeyInRange(int key) { return key >= 0 && key < kKeyCodeCount; }

	std::vector<InputAxis> m_Axes;
	KeySet m_CurrentKeyState;
	KeySet m_ThisFrameKeyDown;
	KeySet m_ThisFrameKeyUp;
	Vector3f m_MouseDelta;
	Vector2f m_MousePos;
	Vector2f m_WindowMovement;
	float m_JoystickPos[kJoystickCount][kJoystickAxisCount] = {};
	std::string m_InputString;
	bool m_ShouldQuit = false;
};

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Axes, "m_Axes", 2048);
}

// The input manager of the manager context; null before it is loaded.
InputManager* GetInputManager();
