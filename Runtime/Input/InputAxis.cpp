/*
 * Turns key, mouse, joystick or window input into a smoothed value m_Value and a raw value
 * m_RawValue. The Make* presets set the axis type and its tuning. Update reads the InputManager
 * once per frame with that frame's deltaTime. For keys, DoGravity eases the value back toward 0
 * when no key is held.
 */
#include "Runtime/Input/InputAxis.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Input/InputManager.h"

void InputAxis::MakeAnalogKey(int positive, int negative, int altPositive, int altNegative)
{
	m_Type = kKeyOrButton;
	m_PositiveButton = positive;
	m_NegativeButton = negative;
	m_AltPositiveButton = altPositive;
	m_AltNegativeButton = altNegative;
	// The value ramps at 3 per second, reaching full deflection in about a third of a second.
	m_Gravity = 3.0F;
	m_Sensitivity = 3.0F;
	m_Snap = true;
}

void InputAxis::MakeButton(int positive, int altPositive)
{
	m_Type = kKeyOrButton;
	m_PositiveButton = positive;
	m_NegativeButton = 0;
	m_AltPositiveButton = altPositive;
	m_AltNegativeButton = 0;
	// At 60 fps one frame's step is about 16.7, which clamps straight to full, so the button acts
	// instantly.
	m_Gravity = 1000.0F;
	m_Sensitivity = 1000.0F;
	m_Snap = false;
}

void InputAxis::MakeMouse(int axis)
{
	m_Type = kMouseMovement;
	m_Axis = axis;
	m_Dead = 0.0F;
	// Gravity, snap and invert keep whatever values they already had.
	m_Sensitivity = 0.1F;
}

void InputAxis::MakeWindowMovement(int axis)
{
	m_Type = kWindowMovement;
	m_Axis = axis;
	m_Dead = 0.0F;
	m_Sensitivity = 0.1F;
}

void InputAxis::MakeJoystick(int axis)
{
	m_Type = kJoystickAxis;
	m_Axis = axis;
	m_Sensitivity = 1.0F;
	m_Dead = 0.19F;
	m_Gravity = 0.0F;
	m_Snap = false;
	m_Invert = false;
}

void InputAxis::DoGravity(float deltaTime)
{
	if (m_Gravity == 0.0F)
		return;
	// The step is clamped at 0 so the value never overshoots. For example, value 0.2, gravity 3
	// and dt 0.1 give max(-0.1, 0) = 0.
	const float step = m_Gravity * deltaTime;
	if (m_Value > 0.0F)
		m_Value = std::max(m_Value - step, 0.0F);
	else if (m_Value < 0.0F)
		m_Value = std::min(m_Value + step, 0.0F);
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
	// An inverted axis keeps its value negated between updates.
	if (m_Invert)
		m_Value = -m_Value;

	switch (m_Type)
	{
	case kKeyOrButton:
	{
		const bool positive = input.GetKey(m_PositiveButton) || input.GetKey(m_AltPositiveButton);
		const bool negative = input.GetKey(m_NegativeButton) || input.GetKey(m_AltNegativeButton);
		m_RawValue = 0.0F;
		// When both directions are held, raw reads 0 and the smoothed value stays where it was,
		// with no gravity applied.
		if (positive && negative)
			break;
		if (positive)
		{
			if (m_Snap && m_Value < 0.0F)
				m_Value = 0.0F;
			else
			{
				m_Value += deltaTime * m_Sensitivity;
				// Coming back from the opposite side, gravity adds to sensitivity. For example,
				// -0.5 + 0.3 + 0.3 = 0.1 with both at 3 and dt 0.1.
				if (m_Value < 0.0F)
					m_Value += deltaTime * m_Gravity;
			}
			m_Value = std::min(m_Value, 1.0F);
			m_RawValue = 1.0F;
		}
		else if (negative)
		{
			if (m_Snap && m_Value > 0.0F)
				m_Value = 0.0F;
			else
			{
				m_Value -= deltaTime * m_Sensitivity;
				if (m_Value > 0.0F)
					m_Value -= deltaTime * m_Gravity;
			}
			m_Value = std::max(m_Value, -1.0F);
			m_RawValue = -1.0F;
		}
		else
			DoGravity(deltaTime);
		break;
	}
	case kMouseMovement:
	{
		const Vector3f& delta = input.GetMouseDelta();
		// Axis 0 reads x, axis 1 reads y, and any other axis reads z.
		const float v = m_Axis == 0 ? delta.x : (m_Axis == 1 ? delta.y : delta.z);
		m_RawValue = v;
		m_Value = v * m_Sensitivity;
		break;
	}
	case kJoystickAxis:
	{
		const float v = input.GetJoystickPosition(m_JoyNum, m_Axis);
		m_RawValue = v;
		const float scaled = v * m_Sensitivity;
		if (scaled > 1.0F)
			m_Value = 1.0F;
		else if (scaled < -1.0F)
			m_Value = -1.0F;
		else if (scaled > -m_Dead && scaled < m_Dead)
			m_Value = 0.0F;
		else
		{
			// Rescaled so that the edge of the dead zone reads 0 and full
			// deflection 1. A dead zone of 1 leaves nothing to rescale (the
			// division would give not-a-number): it reads 0.
			const float sign = scaled < 0.0F ? -1.0F : 1.0F;
			const float range = 1.0F - m_Dead;
			// With dead 0.19 and scaled 0.6, the result is (0.6 - 0.19) / 0.81 ≈ 0.506.
			m_Value = range > 0.0F ? sign * (std::abs(scaled) - m_Dead) / range : 0.0F;
		}
		break;
	}
	case kWindowMovement:
	{
		const Vector2f& movement = input.GetWindowMovement();
		const float v = m_Axis != 0 ? movement.y : movement.x;
		m_RawValue = v;
		m_Value = v * m_Sensitivity;
		break;
	}
	default:
		break;
	}

	// Both values are stored negated. The negation at the top undoes this before the next update's
	// smoothing.
	if (m_Invert)
	{
		m_Value = -m_Value;
		m_RawValue = -m_RawValue;
	}
}
