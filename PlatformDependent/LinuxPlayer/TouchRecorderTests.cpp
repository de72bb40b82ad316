/*
 * Tests that TouchRecorder's file reads back through InputScript as the same events, and that it
 * writes the events the shell's table sends while followed and none after Follow(nullptr).
 */
#include "PlatformDependent/LinuxPlayer/TouchRecorder.h"

#include <gtest/gtest.h>

#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "Runtime/Utilities/File.h"
#include "Tests/TemporaryFolder.h"

namespace
{
ShellTouches::FingerKey Key(long long device, long long finger)
{
	ShellTouches::FingerKey key;
	key.device = device;
	key.finger = finger;
	return key;
}
}

// What the recorder writes is a touch script that reads back as the same
// events: the tick each came before, fingers labelled by the lowest free
// number, the same float positions, taps on began; the touch script's own
// fingers are not written.
TEST(TouchRecorder, WritesATouchScriptThatPlaysTheSameEvents)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("touches.txt");
	TouchRecorder recorder;
	ASSERT_TRUE(recorder.Open(path));
	const ShellTouches::FingerKey mouse = Key(-1, 0);
	const ShellTouches::FingerKey screenA = Key(7, 1001);
	const ShellTouches::FingerKey screenB = Key(7, 1002);
	const ShellTouches::FingerKey scripted = Key(kScriptTouchDevice, 0);
	recorder.SetTick(3);
	recorder.Record(mouse, iphone::kTouchBegan, Vector2f(160.0F, 240.0F), 2);
	// The scripted finger's device is kScriptTouchDevice, so it gets no label and no line.
	recorder.Record(scripted, iphone::kTouchBegan, Vector2f(1.0F, 1.0F), 1);
	recorder.SetTick(4);
	// The mouse holds label 0, so screenA takes 1; the value 10/3 checks that FloatText's digits
	// read back as the very same float.
	recorder.Record(screenA, iphone::kTouchBegan, Vector2f(10.0F / 3.0F, 0.1F), 1);
	recorder.Record(mouse, iphone::kTouchMoved, Vector2f(161.5F, 239.25F), 2);
	recorder.SetTick(9);
	recorder.Record(mouse, iphone::kTouchEnded, Vector2f(162.0F, 239.0F), 2);
	// The mouse's label is free again: the next finger takes it.
	recorder.Record(screenB, iphone::kTouchBegan, Vector2f(300.0F, 470.0F), 1);
	recorder.SetTick(12);
	recorder.Record(screenA, iphone::kTouchCancelled, Vector2f(10.0F / 3.0F, 0.1F), 1);
	recorder.Record(screenB, iphone::kTouchEnded, Vector2f(301.0F, 471.0F), 1);
	ASSERT_TRUE(recorder.Close());

	InputScript script;
	std::string error;
	ASSERT_TRUE(script.LoadTouchScript(path, &error)) << error;
	// Taps are compared only on began rows, where the recorder writes them; the values on the
	// other rows are never checked.
	const struct
	{
		double time;
		long long finger;
		int phase;
		Vector2f location;
		int taps;
	} expected[] = {
		{ 3, 0, iphone::kTouchBegan, Vector2f(160.0F, 240.0F), 2 },
		{ 4, 1, iphone::kTouchBegan, Vector2f(10.0F / 3.0F, 0.1F), 1 },
		{ 4, 0, iphone::kTouchMoved, Vector2f(161.5F, 239.25F), 1 },
		{ 9, 0, iphone::kTouchEnded, Vector2f(162.0F, 239.0F), 1 },
		{ 9, 0, iphone::kTouchBegan, Vector2f(300.0F, 470.0F), 1 },
		{ 12, 1, iphone::kTouchCancelled, Vector2f(10.0F / 3.0F, 0.1F), 1 },
		{ 12, 0, iphone::kTouchEnded, Vector2f(301.0F, 471.0F), 1 },
	};
	const std::vector<InputScript::TouchEvent>& events = script.GetTouchEvents();
	// Seven events: the scripted began is absent, and the rest come back in the order recorded.
	ASSERT_EQ(std::size(expected), events.size());
	for (size_t i = 0; i < events.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(expected[i].time, events[i].time);
		EXPECT_EQ(expected[i].finger, events[i].finger);
		EXPECT_EQ(expected[i].phase, events[i].phase);
		EXPECT_EQ(expected[i].location.x, events[i].location.x);
		EXPECT_EQ(expected[i].location.y, events[i].location.y);
		if (events[i].phase == iphone::kTouchBegan)
		{
			EXPECT_EQ(expected[i].taps, events[i].tapCount);
		}
	}
}

// The recorder follows the shell's table: the events the table sends are
// written, those it refuses are not.
TEST(TouchRecorder, FollowsTheShellsTable)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("touches.txt");
	TouchRecorder recorder;
	ASSERT_TRUE(recorder.Open(path));
	// This is the process-wide table, so every finger this test puts down is lifted again before
	// it ends.
	TouchRecorder::Follow(&recorder);
	ShellTouches& touches = GetShellTouches();
	const ShellTouches::FingerKey mouse = Key(-1, 0);
	recorder.SetTick(1);
	EXPECT_TRUE(touches.Began(mouse, Vector2f(20.0F, 30.0F), 1, 1.0));
	// Refused because the mouse is down already, so the table sends nothing and no line is
	// written.
	EXPECT_FALSE(touches.Began(mouse, Vector2f(25.0F, 35.0F), 1, 1.0));
	recorder.SetTick(2);
	EXPECT_TRUE(touches.Ended(mouse, Vector2f(21.0F, 31.0F), 1.1));
	// Stops following before the recorder leaves scope, or the global table would keep a pointer
	// to it; the events after this reach the engine but not the file.
	TouchRecorder::Follow(nullptr);
	EXPECT_TRUE(touches.Began(mouse, Vector2f(50.0F, 50.0F), 1, 1.2));
	EXPECT_TRUE(touches.Ended(mouse, Vector2f(50.0F, 50.0F), 1.3));
	ASSERT_TRUE(recorder.Close());

	std::string text;
	std::string reason;
	ASSERT_TRUE(ReadRegularFile(path, &text, &reason)) << reason;
	// Whole floats print with no decimals, as "20", and the ended line has no tap count.
	EXPECT_EQ("# touches of a window (vorlan-player --record-touches): TIME FINGER PHASE X Y [TAPS]\n"
			  "1 0 began 20 30 1\n"
			  "2 0 ended 21 31\n",
		text);
}
