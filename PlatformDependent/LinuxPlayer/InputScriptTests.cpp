#include <gtest/gtest.h>

#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Tests/TemporaryFolder.h"

#include <sys/stat.h>

using namespace InputTesting;

namespace
{
class InputScriptTest : public InputFixture
{
protected:
	// Runs ticks first to last: the script's events of each tick, then its
	// input step; returns what the frame of the last tick shows.
	std::vector<iphone::Touch> RunTicks(InputScript& script, int first, int last)
	{
		for (int tick = first; tick <= last; ++tick)
		{
			EndFrame();
			script.DeliverBeforeTick(tick);
			Tick();
		}
		return ActiveTouches();
	}
};

// An event at TIME reaches the frame of tick ceil(TIME) with the timestamp
// launch + TIME x interval.
TEST_F(InputScriptTest, EventsArriveBeforeTheTickOfTheirTime)
{
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript(
		"# finger 7 drags\n"
		"0     7 began  10 470\n"
		"2.25  7 moved  20 460\n"
		"3     7 moved  30 450\n"
		"5     7 ended  30 450\n",
		"drag", &error)) << error;
	ASSERT_TRUE(script.ParseAccelerometerScript("1.5 0 0 -1\n2 0.5 0 -1\n", "tilt", &error)) << error;
	script.SetClock(1000.0, 0.02);
	EXPECT_DOUBLE_EQ(script.GetTimestamp(2.25), 1000.045);

	std::vector<iphone::Touch> touches = RunTicks(script, 1, 1);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchBegan);
	EXPECT_EQ(touches[0].position, Vector2f(10, 10));
	EXPECT_EQ(iphone::GetAccelerationCount(), 0u);

	touches = RunTicks(script, 2, 2);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);
	ASSERT_EQ(iphone::GetAccelerationCount(), 2u);
	iphone::Acceleration reading;
	iphone::GetAcceleration(1, reading);
	EXPECT_NEAR(reading.deltaTime, 0.01, 1e-6);

	touches = RunTicks(script, 3, 3);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchMoved);
	EXPECT_EQ(touches[0].deltaPosition, Vector2f(20, 20));
	// From the began at 1000.0 to the moves at 1000.045 and 1000.06.
	EXPECT_NEAR(touches[0].deltaTime, 0.06, 1e-6);

	touches = RunTicks(script, 4, 5);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchEnded);
	touches = RunTicks(script, 6, 6);
	EXPECT_TRUE(touches.empty());
}

TEST_F(InputScriptTest, ACancelledFingerKeepsItsPositionAndTapsStayTheFingers)
{
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript("1 0 began 100 100 2\n2 0 moved 110 100\n3 0 cancelled 0 0\n", "cancel", &error)) << error;
	std::vector<iphone::Touch> touches = RunTicks(script, 1, 2);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].tapCount, 2);
	touches = RunTicks(script, 3, 3);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchCancelled);
	EXPECT_EQ(touches[0].position, Vector2f(110, 380));
	EXPECT_EQ(touches[0].tapCount, 2);
}

// With multi-touch off the shell reports only the first finger, with none
// of a second finger's events.
TEST_F(InputScriptTest, WithMultiTouchOffOnlyTheFirstFingerIsReported)
{
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript(
		"1 0 began 10 470\n"
		"1 1 began 200 280\n"
		"2 1 moved 210 280\n"
		"3 0 ended 10 470\n"
		"3 1 ended 210 280\n"
		"4 2 began 50 430\n",
		"two", &error)) << error;
	iphone::SetMultiTouchEnabled(false);
	std::vector<iphone::Touch> touches = RunTicks(script, 1, 1);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].position, Vector2f(10, 10));
	EXPECT_FALSE(m_Input->GetKey(kMouse0 + 1));
	touches = RunTicks(script, 2, 2);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);
	touches = RunTicks(script, 3, 4);
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].position, Vector2f(50, 50));
	iphone::SetMultiTouchEnabled(true);
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST(ShellTouches, EventsMustFitTheFingersState)
{
	InputInit();
	ShellTouches touches;
	ShellTouches::FingerKey finger;
	finger.device = 3;
	finger.finger = 9;
	EXPECT_FALSE(touches.Moved(finger, Vector2f(1, 1), 1.0));
	EXPECT_FALSE(touches.Ended(finger, Vector2f(1, 1), 1.0));
	EXPECT_FALSE(touches.Cancelled(finger, 1.0));
	EXPECT_TRUE(touches.Began(finger, Vector2f(1, 1), 1, 1.0));
	EXPECT_FALSE(touches.Began(finger, Vector2f(1, 1), 1, 1.0));
	EXPECT_TRUE(touches.IsDown(finger));
	ShellTouches::FingerKey other = finger;
	other.device = 4;
	EXPECT_TRUE(touches.Began(other, Vector2f(2, 2), 1, 1.0));
	EXPECT_EQ(touches.GetCount(), 2u);
	EXPECT_TRUE(touches.Ended(finger, Vector2f(1, 1), 2.0));
	EXPECT_FALSE(touches.IsDown(finger));
	touches.CancelAll(3.0);
	EXPECT_EQ(touches.GetCount(), 0u);
	InputInit();
}

TEST(InputScript, ARefusedScriptKeepsNothing)
{
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript("1 0 began 1 1\n", "good", &error));
	EXPECT_FALSE(script.ParseTouchScript("1 0 began 1 1\n2 0 began 1 1\n", "bad", &error));
	EXPECT_EQ(error, "bad:2: finger 0 is already down");
	EXPECT_EQ(script.GetTouchEvents().size(), 1u);
	EXPECT_FALSE(script.ParseAccelerometerScript("1 0 0 inf\n", "tilt", &error));
	EXPECT_EQ(error, "tilt:1: X, Y and Z must be numbers within the range of a float");
}

// Positions and readings become floats in the engine: a number beyond the
// float range is refused with its line; one too small for a float is taken
// as the float makes it (a subnormal double is no error). Times are doubles.
TEST(InputScript, NumbersMustFitAFloat)
{
	struct Case
	{
		const char* script;
		bool accepted;
		float x;
	};
	const Case cases[] = {
		{ "1 0 began 3.4e38 1\n", true, 3.4e38F },
		{ "1 0 began 3.5e38 1\n", false, 0 },
		{ "1 0 began -1e39 1\n", false, 0 },
		{ "1 0 began 1e309 1\n", false, 0 },
		{ "1 0 began nan 1\n", false, 0 },
		{ "1 0 began 1e-40 1\n", true, 1e-40F },
		{ "1 0 began 1e-320 1\n", true, 0.0F },
		{ "1e-310 0 began 5 1\n", true, 5.0F },
	};
	for (const Case& c : cases)
	{
		InputScript script;
		std::string error;
		EXPECT_EQ(c.accepted, script.ParseTouchScript(c.script, "numbers", &error)) << c.script;
		if (c.accepted)
		{
			ASSERT_EQ(1u, script.GetTouchEvents().size());
			EXPECT_EQ(c.x, script.GetTouchEvents()[0].location.x) << c.script;
		}
		else
			EXPECT_EQ("numbers:1: X and Y must be numbers within the range of a float", error) << c.script;
	}
	InputScript script;
	std::string error;
	EXPECT_FALSE(script.ParseAccelerometerScript("# tilt\n1 0 0 -1\n2 0 4e38 -1\n", "tilt", &error));
	EXPECT_EQ("tilt:3: X, Y and Z must be numbers within the range of a float", error);
	EXPECT_TRUE(script.ParseAccelerometerScript("1 1e-320 0 -1\n", "tilt", &error)) << error;
}

// A device tracks at most 16 fingers at once: a script that puts down a
// 17th is refused at that line (lifting one makes room again).
TEST(InputScript, AtMostSixteenFingersAreDownAtOnce)
{
	std::string sixteen;
	for (int finger = 0; finger < 16; ++finger)
		sixteen += "1 " + std::to_string(finger) + " began 1 1\n";
	InputScript script;
	std::string error;
	EXPECT_TRUE(script.ParseTouchScript(sixteen + "2 3 ended 1 1\n3 16 began 1 1\n", "fingers", &error)) << error;
	EXPECT_FALSE(script.ParseTouchScript(sixteen + "2 16 began 1 1\n", "fingers", &error));
	EXPECT_EQ("fingers:17: finger 16 would be finger 17 down at once; a device tracks at most 16", error);
}

// A script file must be a regular file: a FIFO is refused at once instead of
// waiting for a writer.
TEST(InputScript, OnlyARegularFileIsRead)
{
	TemporaryFolder folder;
	const std::string fifo = folder.Path("fifo");
	ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
	InputScript script;
	std::string error;
	EXPECT_FALSE(script.LoadTouchScript(fifo, &error));
	EXPECT_EQ(fifo + ": cannot be read: it is not a regular file", error);
	EXPECT_FALSE(script.LoadAccelerometerScript(folder.Path(), &error));
	EXPECT_EQ(folder.Path() + ": cannot be read: it is a folder, not a regular file", error);
}
}
