/*
 * Drives InputAxis::Update through a real InputManager and checks the axis after each frame: key
 * axes, buttons, joystick dead zones, and mouse and window scaling. Each test sets key, joystick
 * or mouse state on the manager, then updates one locally built axis with a fixed 0.1 s step, then
 * reads its value and raw value. InputEndFrame between frames clears the manager's per-frame key
 * edges and mouse delta, the same way a running frame ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Input/InputManager.h"

namespace
{
// MakeAnalogKey's sensitivity and gravity of 3 per second times this step give the 0.3 a frame
// that the key cases expect.
const float kDeltaTime = 0.1F;

class InputAxisTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The object model has to be initialized before the manager, a game manager object, can be
		// created.
		InitializeObjectModelForTests();
		m_Input = new InputManager(kCreateObjectWithoutInstanceID);
	}
	void TearDown() override { delete m_Input; }

	// Holds exactly the listed keys for one frame and updates the axis.
	void Frame(InputAxis& axis, bool positive, bool negative)
	{
		// SetKeyState records a down or up edge only when the state changes, so setting both keys
		// every frame leaves only the edges of real changes.
		m_Input->SetKeyState(m_Positive, positive);
		m_Input->SetKeyState(m_Negative, negative);
		axis.Update(*m_Input, kDeltaTime);
		// Clears this frame's edges; without it a key pressed in an earlier frame would still
		// count as held through its down edge.
		m_Input->InputEndFrame();
	}

	InputAxis KeyAxis(bool snap, bool invert = false)
	{
		InputAxis axis("Horizontal");
		axis.MakeAnalogKey(m_Positive, m_Negative, 0, 0);
		axis.m_Snap = snap;
		axis.m_Invert = invert;
		return axis;
	}

	InputManager* m_Input = nullptr;
	const int m_Positive = StringToKey("right");
	const int m_Negative = StringToKey("left");
};

// Keys held in a frame, and the axis afterwards.
struct Step
{
	bool positive;
	bool negative;
	float value;
	float raw;
};

struct KeyCase
{
	const char* name;
	bool snap;
	bool invert;
	std::vector<Step> steps;
};

// Sensitivity 3 and gravity 3 at 0.1 s a frame: 0.3 a frame either way.
TEST_F(InputAxisTest, KeyAxesMoveBySensitivityAndFallBackByGravity)
{
	// Worked trace: 0.9 + 0.3 clamps to 1, release gives 0.7, 0.4, 0.1, then gravity stops at 0.
	// Without snap, with 0.6 and the negative key held, sensitivity and gravity both pull: 0.6 −
	// 0.3 − 0.3 = 0. With both keys held the raw value is 0 and nothing moves the value.
	const KeyCase cases[] = {
		{"held from rest, then released", true, false,
			{{true, false, 0.3F, 1}, {true, false, 0.6F, 1}, {true, false, 0.9F, 1}, {true, false, 1.0F, 1}, {true, false, 1.0F, 1},
				{false, false, 0.7F, 0}, {false, false, 0.4F, 0}, {false, false, 0.1F, 0}, {false, false, 0.0F, 0}, {false, false, 0.0F, 0}}},
		{"negative, mirrored", true, false,
			{{false, true, -0.3F, -1}, {false, true, -0.6F, -1}, {false, true, -0.9F, -1}, {false, true, -1.0F, -1}, {false, false, -0.7F, 0}}},
		{"snap: the other way jumps to 0 first", true, false,
			{{true, false, 0.3F, 1}, {true, false, 0.6F, 1}, {false, true, 0.0F, -1}, {false, true, -0.3F, -1}, {false, true, -0.6F, -1},
				{true, false, 0.0F, 1}, {true, false, 0.3F, 1}}},
		{"no snap: sensitivity, then gravity while still on the old side", false, false,
			{{true, false, 0.3F, 1}, {true, false, 0.6F, 1}, {false, true, 0.0F, -1}, {false, true, -0.3F, -1}, {true, false, 0.0F, 1}}},
		{"both held: the value freezes", true, false,
			{{true, false, 0.3F, 1}, {true, true, 0.3F, 0}, {true, true, 0.3F, 0}, {false, false, 0.0F, 0}}},
		{"inverted", true, true,
			{{true, false, -0.3F, -1}, {true, false, -0.6F, -1}, {true, false, -0.9F, -1}, {true, false, -1.0F, -1}, {true, false, -1.0F, -1},
				{false, false, -0.7F, 0}, {false, true, 0.0F, 1}, {false, true, 0.3F, 1}}},
	};
	for (const KeyCase& c : cases)
	{
		// A fresh axis per case, so no value carries over from the previous case.
		InputAxis axis = KeyAxis(c.snap, c.invert);
		int frame = 0;
		for (const Step& step : c.steps)
		{
			Frame(axis, step.positive, step.negative);
			++frame;
			EXPECT_NEAR(axis.GetValue(), step.value, 1e-5F) << c.name << ", frame " << frame;
			// Exact comparison is enough here: a key axis's raw value is only ever -1, 0 or 1.
			EXPECT_EQ(axis.GetValueRaw(), step.raw) << c.name << ", frame " << frame;
		}
		// Releases the held keys in the manager so the next case starts with no key down. It
		// resets the manager's own axes, not this local copy.
		m_Input->ResetInputAxes();
	}
}

TEST_F(InputAxisTest, EitherButtonOfADirectionMovesTheAxis)
{
	InputAxis axis("Fire1");
	// MakeButton's sensitivity 1000 over 0.1 s moves the value by 100, clamped to 1; on release
	// its gravity of 1000 returns it to 0 in one frame.
	axis.MakeButton(StringToKey("left ctrl"), kMouse0);
	m_Input->SetKeyState(kMouse0, true);
	axis.Update(*m_Input, kDeltaTime);
	EXPECT_EQ(axis.GetValue(), 1.0F);
	m_Input->SetKeyState(kMouse0, false);
	m_Input->InputEndFrame();
	axis.Update(*m_Input, kDeltaTime);
	EXPECT_EQ(axis.GetValue(), 0.0F);
}

TEST_F(InputAxisTest, JoystickAxesHaveADeadZone)
{
	struct Case
	{
		float position;
		float dead;
		bool invert;
		float value;
	};
	// Outside the dead zone the position is rescaled so the zone's edge reads 0 and 1 reads 1:
	// (0.595 − 0.19) / (1 − 0.19) = 0.405 / 0.81 = 0.5. Positions beyond ±1 clamp to ±1.
	const Case cases[] = {
		{0.0F, 0.19F, false, 0.0F},
		{0.1F, 0.19F, false, 0.0F},
		{-0.1F, 0.19F, false, 0.0F},
		{0.19F, 0.19F, false, 0.0F},
		{0.595F, 0.19F, false, 0.5F},
		{-0.595F, 0.19F, false, -0.5F},
		{1.0F, 0.19F, false, 1.0F},
		{1.2F, 0.19F, false, 1.0F},
		{-1.2F, 0.19F, false, -1.0F},
		{0.595F, 0.19F, true, -0.5F},
		// A dead zone of 1 leaves nothing outside it: full deflection reads
		// 0, not not-a-number.
		{1.0F, 1.0F, false, 0.0F},
		{-1.0F, 1.0F, false, 0.0F},
	};
	for (const Case& c : cases)
	{
		InputAxis axis("Horizontal");
		axis.MakeJoystick(0);
		// Joystick 3 rather than 0, so the test shows that m_JoyNum selects which joystick's
		// position is read.
		axis.m_JoyNum = 3;
		axis.m_Dead = c.dead;
		axis.m_Invert = c.invert;
		m_Input->SetJoystickPosition(3, 0, c.position);
		axis.Update(*m_Input, kDeltaTime);
		EXPECT_NEAR(axis.GetValue(), c.value, 1e-6F) << c.position << " dead " << c.dead;
		// The raw value is the position itself, negated when inverted, with no dead zone and no
		// clamp: 1.2 stays 1.2.
		EXPECT_EQ(axis.GetValueRaw(), c.invert ? -c.position : c.position) << c.position;
	}
}

TEST_F(InputAxisTest, MouseAndWindowAxesScaleWithoutClamping)
{
	m_Input->SetMouseDelta(Vector3f(15.0F, -40.0F, 2.0F));
	struct Case
	{
		int type;
		int axis;
		float value;
		float raw;
	};
	// Value is the delta times sensitivity 0.1 with no clamp: 15 gives 1.5 and -40 gives -4.
	// Component 7 reads the scroll delta just like component 2.
	const Case cases[] = {
		{InputAxis::kMouseMovement, 0, 1.5F, 15.0F},
		{InputAxis::kMouseMovement, 1, -4.0F, -40.0F},
		{InputAxis::kMouseMovement, 2, 0.2F, 2.0F},
		{InputAxis::kMouseMovement, 7, 0.2F, 2.0F},
		// Nothing moves the window on this device.
		{InputAxis::kWindowMovement, 0, 0.0F, 0.0F},
		{InputAxis::kWindowMovement, 1, 0.0F, 0.0F},
	};
	for (const Case& c : cases)
	{
		InputAxis axis("Mouse");
		if (c.type == InputAxis::kMouseMovement)
			axis.MakeMouse(c.axis);
		else
			axis.MakeWindowMovement(c.axis);
		axis.Update(*m_Input, kDeltaTime);
		EXPECT_FLOAT_EQ(axis.GetValue(), c.value) << c.type << "/" << c.axis;
		EXPECT_EQ(axis.GetValueRaw(), c.raw) << c.type << "/" << c.axis;
	}
}
}
