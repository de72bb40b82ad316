/*
 * Tests that InputEvent copies own their command names, and what Init and EmptyRepaintEvent clear
 * and keep. It also tests how SimulateInputEvents and CaptureEventMousePosition turn the input
 * manager's mouse into GUI events. The simulation tests use InputFixture, whose recording GUI
 * collects the queued events in m_GUI.events. The expected positions show a screen 480 pixels
 * high. Each step sets the mouse delta and buttons, runs the simulation, checks and clears the
 * queue, then ends the frame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Input/InputTestSupport.h"

using namespace InputTesting;

namespace
{
// Covers every field Init resets except type and the reserved blocks, which each caller checks
// itself.
void ExpectInitFields(const InputEvent& event)
{
	EXPECT_EQ(event.mousePosition, Vector2f(0.0F, 0.0F));
	EXPECT_EQ(event.delta, Vector2f(0.0F, 0.0F));
	EXPECT_EQ(event.button, 0);
	EXPECT_EQ(event.modifiers, 0);
	EXPECT_EQ(event.pressure, 0.0F);
	EXPECT_EQ(event.clickCount, 0);
	EXPECT_EQ(event.reservedWord, 0);
	EXPECT_EQ(event.character, 0);
	EXPECT_EQ(event.keyCode, 0);
	EXPECT_EQ(event.commandName, nullptr);
}

// Allocated with new[] so that the record's delete[] matches it.
char* NewName(const char* text)
{
	char* name = new char[std::strlen(text) + 1];
	std::strcpy(name, text);
	return name;
}

TEST(InputEvent, CopiesOwnTheirCommandNames)
{
	InputEvent empty;
	EXPECT_EQ(empty.type, InputEvent::ignore);
	ExpectInitFields(empty);
	InputEvent emptyCopy(empty);
	EXPECT_EQ(emptyCopy.commandName, nullptr);

	InputEvent named;
	named.type = InputEvent::keyDown;
	named.keyCode = 97;
	named.character = 'a';
	named.reservedBlockB[2] = 4.0F;
	named.commandName = NewName("abc");
	InputEvent copy(named);
	ASSERT_NE(copy.commandName, nullptr);
	// A different pointer with the same text proves the copy got its own duplicate, not a shared
	// buffer.
	EXPECT_NE(copy.commandName, named.commandName);
	EXPECT_STREQ(copy.commandName, "abc");
	EXPECT_EQ(copy.type, InputEvent::keyDown);
	EXPECT_EQ(copy.keyCode, 97);
	EXPECT_EQ(copy.character, 'a');
	EXPECT_EQ(copy.reservedBlockB[2], 4.0F);

	// Assignment frees the old name and duplicates the new one.
	InputEvent assigned;
	assigned.commandName = NewName("old name");
	assigned = named;
	ASSERT_NE(assigned.commandName, nullptr);
	EXPECT_NE(assigned.commandName, named.commandName);
	EXPECT_STREQ(assigned.commandName, "abc");
	// Assigning from a record with no name leaves null, after the previous duplicate has been
	// freed.
	assigned = empty;
	EXPECT_EQ(assigned.commandName, nullptr);

	// Self-assignment leaves the record as it was.
	InputEvent& self = named;
	named = self;
	EXPECT_STREQ(named.commandName, "abc");
	// Writing through one record's name leaves the copy's text unchanged, so the two buffers are
	// separate.
	named.commandName[0] = 'x';
	EXPECT_STREQ(copy.commandName, "abc");
}

// Init and EmptyRepaintEvent leave the reserved blocks alone; a command name
// still held is freed, not lost (the sanitizer build would report it).
TEST(InputEvent, InitAndEmptyRepaintEventClearTheRecord)
{
	InputEvent event;
	event.type = InputEvent::mouseDrag;
	event.mousePosition = Vector2f(3.0F, 4.0F);
	event.delta = Vector2f(1.0F, 1.0F);
	event.button = 1;
	event.modifiers = 1;
	event.pressure = 1.0F;
	event.clickCount = 2;
	event.character = 'q';
	event.keyCode = 113;
	event.reservedBlockA[5] = 1.0F;
	event.commandName = NewName("Copy");
	event.EmptyRepaintEvent();
	EXPECT_EQ(event.type, InputEvent::repaint);
	ExpectInitFields(event);
	// The reserved block set before the call survives it.
	EXPECT_EQ(event.reservedBlockA[5], 1.0F);

	// The earlier name was freed by EmptyRepaintEvent; Init must free this new one too.
	event.commandName = NewName("Paste");
	event.Init();
	EXPECT_EQ(event.type, InputEvent::ignore);
	ExpectInitFields(event);
}

class SimulateInputEventsTest : public InputFixture
{
protected:
	struct Expected
	{
		int type;
		int button;
		float x; // GUI coordinates
		float y;
	};

	// ASSERT stops the check on a count mismatch before any indexing. The queue is cleared so that
	// the next step starts empty.
	void ExpectQueued(const std::vector<Expected>& expected, const char* label)
	{
		ASSERT_EQ(m_GUI.events.size(), expected.size()) << label;
		for (size_t i = 0; i < expected.size(); ++i)
		{
			const InputEvent& event = m_GUI.events[i];
			EXPECT_EQ(event.type, expected[i].type) << label << " #" << i;
			EXPECT_EQ(event.button, expected[i].button) << label << " #" << i;
			EXPECT_EQ(event.mousePosition, Vector2f(expected[i].x, expected[i].y)) << label << " #" << i;
			EXPECT_EQ(event.delta, Vector2f(0.0F, 0.0F)) << label;
			EXPECT_EQ(event.clickCount, 1) << label;
			EXPECT_EQ(event.pressure, 1.0F) << label;
			EXPECT_EQ(event.modifiers, 0) << label;
			EXPECT_EQ(event.reservedBlockA[5], 1.0F) << label;
			// Element 4 of the second block is 0 in every captured event; only element 5 is 1.
			EXPECT_EQ(event.reservedBlockB[4], 0.0F) << label;
		}
		m_GUI.events.clear();
	}
};

// The simulation reads the input manager's mouse and keys directly.
TEST_F(SimulateInputEventsTest, MovementAndButtonsBecomeGUIEvents)
{
	struct Step
	{
		const char* label;
		Vector3f delta;
		bool button0;
		bool button1;
		std::vector<Expected> queued;
	};
	// The mouse at (100, 30) from the bottom: (100, 450) from the top.
	const Step steps[] = {
		{"nothing", Vector3f(0, 0, 0), false, false, {}},
		{"a tiny movement", Vector3f(0.0005F, 0.0005F, 0.0005F), false, false, {}},
		{"a move", Vector3f(0.001F, 0.001F, 0.0F), false, false, {{InputEvent::mouseMove, 0, 100, 450}}},
		{"down and moved at once", Vector3f(2, 0, 0), true, false, {{InputEvent::mouseDrag, 0, 100, 450}, {InputEvent::mouseDown, 0, 100, 450}}},
		{"held, still", Vector3f(0, 0, 0), true, false, {}},
		{"second button joins", Vector3f(5, 5, 0), true, true, {{InputEvent::mouseDrag, 1, 100, 450}, {InputEvent::mouseDown, 1, 100, 450}}},
		{"both held, moved", Vector3f(0, -3, 0), true, true, {{InputEvent::mouseDrag, 1, 100, 450}}},
		{"both released", Vector3f(0, 0, 0), false, false, {{InputEvent::mouseUp, 0, 100, 450}, {InputEvent::mouseUp, 1, 100, 450}}},
	};
	m_Input->SetMousePosition(Vector2f(100.0F, 30.0F));
	for (const Step& step : steps)
	{
		// Ordering: set state, simulate, check, then end the frame; ending the frame first would
		// clear the delta. A move is checked before the buttons, so "down and moved at once"
		// queues its drag before its down. "Both released" with no delta queues only the two ups,
		// first button first.
		m_Input->SetMouseDelta(step.delta);
		m_Input->SetKeyState(kMouse0, step.button0);
		m_Input->SetKeyState(kMouse0 + 1, step.button1);
		SimulateInputEvents();
		ExpectQueued(step.queued, step.label);
		m_Input->InputEndFrame();
	}
}

TEST_F(SimulateInputEventsTest, APressWithinOneFrameStillQueuesItsDown)
{
	m_Input->SetKeyState(kMouse0, true);
	// Current state ends up false, but the down edge remains, so GetKey reads held until the frame
	// ends.
	m_Input->SetKeyState(kMouse0, false);
	SimulateInputEvents();
	ExpectQueued({{InputEvent::mouseDown, 0, 0, 480}}, "pressed and released");
	m_Input->InputEndFrame();
	// InputEndFrame cleared the down edge, so the button now reads up and the stored state flips
	// to queue the up.
	SimulateInputEvents();
	ExpectQueued({{InputEvent::mouseUp, 0, 0, 480}}, "the next frame");
}

TEST_F(SimulateInputEventsTest, CapturedPositionsCountFromTheTop)
{
	struct Case
	{
		Vector2f mouse;
		Vector2f gui;
	};
	// Only y is flipped, as 480 − y, with no clamping: y 600 gives −120 and an x of −5 passes
	// through.
	const Case cases[] = {
		{Vector2f(0, 0), Vector2f(0, 480)},
		{Vector2f(320, 480), Vector2f(320, 0)},
		{Vector2f(12.5F, 100), Vector2f(12.5F, 380)},
		{Vector2f(-5, 600), Vector2f(-5, -120)},
	};
	for (const Case& c : cases)
	{
		m_Input->SetMousePosition(c.mouse);
		InputEvent event;
		// This type is overwritten: the capture's Init sets it back to ignore, and the caller is
		// the one who sets the final type.
		event.type = InputEvent::mouseDrag;
		CaptureEventMousePosition(event);
		EXPECT_EQ(event.type, InputEvent::ignore);
		EXPECT_EQ(event.mousePosition, c.gui);
		EXPECT_EQ(event.clickCount, 1);
		EXPECT_EQ(event.pressure, 1.0F);
		for (int i = 0; i < 6; ++i)
		{
			EXPECT_EQ(event.reservedBlockA[i], i == 5 ? 1.0F : 0.0F);
			EXPECT_EQ(event.reservedBlockB[i], i == 5 ? 1.0F : 0.0F);
		}
	}
}
}
