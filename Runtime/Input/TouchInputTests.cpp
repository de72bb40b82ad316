/*
 * Checks the touch table, the simulated mouse and the accelerometer queue through the input
 * fixture. Each test reports platform events, ticks, and then checks the touches, mouse keys and
 * GUI events seen afterwards. Fingers are placed in window points from the top-left. Expected
 * positions are screen pixels from the bottom-left of a 320x480 portrait screen, so for example
 * window y 380 becomes screen y 100. Timestamps sit at a high uptime, so deltaTime results also
 * test the double-precision timing.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/Accelerometer.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"

using namespace InputTesting;

namespace
{
// An uptime of three days: a float holds it only to 1/64 s.
const double kUptime = 259200.0;
// One frame at 120 Hz. It is smaller than the 1/64 s step that a float timestamp has at kUptime,
// so float timing could not measure these gaps.
const double kTick = 1.0 / 120.0;

class TouchInputTest : public InputFixture
{
protected:
	// Checks every field but deltaTime. Tests check that field with a tolerance, because it comes
	// from differences of double timestamps.
	void ExpectTouch(const iphone::Touch& touch, int id, int phase, Vector2f position, Vector2f delta, int taps, const char* label)
	{
		EXPECT_EQ(touch.id, id) << label;
		EXPECT_EQ(touch.phase, phase) << label;
		EXPECT_EQ(touch.position, position) << label;
		EXPECT_EQ(touch.deltaPosition, delta) << label;
		EXPECT_EQ(touch.tapCount, taps) << label;
	}
};

// A tick with no callbacks leaves every slot free and every mouse button up, and queues no GUI
// event.
TEST_F(TouchInputTest, NoTouchesAfterInit)
{
	EXPECT_EQ(iphone::GetTouchCount(), 0u);
	iphone::Touch touch;
	EXPECT_FALSE(iphone::GetTouch(0, touch));
	Tick();
	EXPECT_EQ(iphone::GetTouchCount(), 0u);
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
	EXPECT_TRUE(m_GUI.events.empty());
}

// A finger's life, tick by tick: scripts see the callbacks of the pause
// before their tick.
TEST_F(TouchInputTest, AFingerIsSeenFromTheTickAfterItsCallbacks)
{
	Finger finger;
	// The last argument is the tap count. Window (100, 380) becomes screen (100, 100) on the
	// 480-pixel-high screen.
	finger.Set(iphone::kTouchBegan, 100.0F, 380.0F, kUptime, 1);
	SendTouches({&finger}, {&finger});
	EXPECT_EQ(iphone::GetTouchCount(), 0u) << "not before the tick";

	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	ExpectTouch(touches[0], 0, iphone::kTouchBegan, Vector2f(100, 100), Vector2f(0, 0), 1, "began");
	EndFrame();

	// No callback arrived before this tick, so the tick makes the touch stationary, with zero
	// movement.
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	ExpectTouch(touches[0], 0, iphone::kTouchStationary, Vector2f(100, 100), Vector2f(0, 0), 1, "nothing reported");
	EndFrame();

	// deltaTime is measured from the began event. The stationary frame added no event, so the gap
	// is 2 * kTick.
	finger.Set(iphone::kTouchMoved, 110.0F, 370.0F, kUptime + 2 * kTick);
	SendTouches({&finger}, {&finger});
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	ExpectTouch(touches[0], 0, iphone::kTouchMoved, Vector2f(110, 110), Vector2f(10, 10), 1, "moved");
	EXPECT_NEAR(touches[0].deltaTime, 2 * kTick, 1e-6);
	EndFrame();

	finger.Set(iphone::kTouchEnded, 110.0F, 370.0F, kUptime + 3 * kTick);
	SendTouches({&finger}, {&finger});
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	// The touch ends where it last moved, so its movement in this frame is zero.
	ExpectTouch(touches[0], 0, iphone::kTouchEnded, Vector2f(110, 110), Vector2f(0, 0), 1, "ended");
	EndFrame();

	// The ended slot was not updated in the frame just closed, so it is no longer active.
	Tick();
	EXPECT_EQ(iphone::GetTouchCount(), 0u) << "gone";
}

TEST_F(TouchInputTest, SeveralCallbacksOfOneFrameAddUp)
{
	Finger finger;
	finger.Set(iphone::kTouchBegan, 50.0F, 400.0F, kUptime);
	SendTouches({&finger}, {&finger});
	// Sent 4 ms later, before any tick, so both callbacks fall in one frame.
	finger.Set(iphone::kTouchMoved, 55.0F, 398.0F, kUptime + 0.004);
	SendTouches({&finger}, {&finger});
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	// A began followed by a moved in the same frame stays began.
	ExpectTouch(touches[0], 0, iphone::kTouchBegan, Vector2f(55, 82), Vector2f(5, 2), 1, "began, then moved");
	EndFrame();

	finger.Set(iphone::kTouchMoved, 60.0F, 390.0F, kUptime + 0.010);
	SendTouches({&finger}, {&finger});
	finger.Set(iphone::kTouchMoved, 70.0F, 385.0F, kUptime + 0.016);
	SendTouches({&finger}, {&finger});
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	// The movement adds up over both moves, from (55, 82) at the end of the previous frame to (70,
	// 95): (15, 13).
	ExpectTouch(touches[0], 0, iphone::kTouchMoved, Vector2f(70, 95), Vector2f(15, 13), 1, "two moves");
	// Both gaps, measured in double at a high uptime (float timestamps
	// would have made them 0 or 1/64 s).
	EXPECT_NEAR(touches[0].deltaTime, 0.012, 1e-6);
}

TEST_F(TouchInputTest, TimeGapsAtAHighUptimeKeepTheirPrecision)
{
	// 4.0e6 s is an uptime at which float timestamps step by 0.25 s.
	for (double uptime : {1.0, 3600.0, kUptime, 4.0e6})
	{
		// Resets slots and timing, so each uptime starts from a free slot 0.
		InputInit();
		Finger finger;
		finger.Set(iphone::kTouchBegan, 10.0F, 10.0F, uptime);
		SendTouches({&finger}, {&finger});
		Tick();
		for (int frame = 1; frame <= 3; ++frame)
		{
			// One move per frame, kTick apart, so every frame's deltaTime should be kTick.
			finger.Set(iphone::kTouchMoved, 10.0F + frame, 10.0F, uptime + frame * kTick);
			SendTouches({&finger}, {&finger});
			Tick();
			std::vector<iphone::Touch> touches = ActiveTouches();
			ASSERT_EQ(touches.size(), 1u);
			EXPECT_NEAR(touches[0].deltaTime, kTick, 1e-6) << "uptime " << uptime << ", frame " << frame;
		}
		// Ends the finger, so its slot is freed for the next round.
		finger.Set(iphone::kTouchEnded, 13.0F, 10.0F, uptime + 4 * kTick);
		SendTouches({&finger}, {&finger});
		Tick();
	}
}

// A began touch is timed from the last event of the slot's previous touch;
// a timestamp earlier than that adds nothing.
TEST_F(TouchInputTest, ABeganTouchIsTimedFromItsSlotsLastEvent)
{
	Finger first;
	first.Set(iphone::kTouchBegan, 10.0F, 10.0F, kUptime);
	SendTouches({&first}, {&first});
	Tick();
	first.Set(iphone::kTouchEnded, 10.0F, 10.0F, kUptime + 0.5);
	SendTouches({&first}, {&first});
	// The first tick shows the ended touch. The second closes the frame in which nothing updated
	// it.
	Tick();
	Tick();

	Finger second;
	second.Set(iphone::kTouchBegan, 20.0F, 20.0F, kUptime + 0.75);
	SendTouches({&second}, {&second});
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].id, 0);
	// 0.75 minus the previous touch's last event at 0.5.
	EXPECT_NEAR(touches[0].deltaTime, 0.25, 1e-6);

	// Timestamped before the began event at 0.75.
	second.Set(iphone::kTouchMoved, 25.0F, 20.0F, kUptime + 0.5);
	SendTouches({&second}, {&second});
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	// Exactly zero rather than -0.25, because deltaTime is never negative.
	EXPECT_EQ(touches[0].deltaTime, 0.0F);
}

// An ended touch keeps its slot for the frame in which it ended; the slot is
// freed by the first callback of a later frame.
TEST_F(TouchInputTest, EndedSlotsAreReusedFromTheNextFrameOn)
{
	Finger a;
	a.Set(iphone::kTouchBegan, 10.0F, 10.0F, kUptime);
	SendTouches({&a}, {&a});
	Tick();
	a.Set(iphone::kTouchEnded, 10.0F, 10.0F, kUptime + 0.1);
	SendTouches({&a}, {&a});
	Finger b;
	b.Set(iphone::kTouchBegan, 30.0F, 30.0F, kUptime + 0.1);
	// In the same frame as a's end, slot 0 is still held by a, so b takes slot 1.
	SendTouches({&b}, {&b});
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 2u);
	// Window (10, 10) becomes screen (10, 470).
	ExpectTouch(touches[0], 0, iphone::kTouchEnded, Vector2f(10, 470), Vector2f(0, 0), 1, "a");
	ExpectTouch(touches[1], 1, iphone::kTouchBegan, Vector2f(30, 450), Vector2f(0, 0), 1, "b");

	Finger c;
	c.Set(iphone::kTouchBegan, 50.0F, 50.0F, kUptime + 0.2);
	// b is listed among all touches, so it is not treated as stale.
	SendTouches({&c}, {&b, &c});
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 2u);
	ExpectTouch(touches[0], 0, iphone::kTouchBegan, Vector2f(50, 430), Vector2f(0, 0), 1, "c takes a's slot");
	// b reported nothing in this frame, so the tick made it stationary.
	ExpectTouch(touches[1], 1, iphone::kTouchStationary, Vector2f(30, 450), Vector2f(0, 0), 1, "b");
}

// A touch that begins and ends between two ticks shows for one frame, ended,
// and never reaches the simulated mouse.
TEST_F(TouchInputTest, AQuickTapShowsOnceAndLeavesTheMouseAlone)
{
	Finger tap;
	tap.Set(iphone::kTouchBegan, 40.0F, 40.0F, kUptime, 2);
	SendTouches({&tap}, {&tap});
	tap.Set(iphone::kTouchEnded, 40.0F, 40.0F, kUptime + 0.003, 2);
	SendTouches({&tap}, {&tap});
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	ExpectTouch(touches[0], 0, iphone::kTouchEnded, Vector2f(40, 440), Vector2f(0, 0), 2, "tap");
	// The mouse follows only touches in contact at the tick, and the tap had already ended.
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
	EXPECT_TRUE(m_GUI.events.empty());
	EndFrame();
	Tick();
	EXPECT_EQ(iphone::GetTouchCount(), 0u);
}

TEST_F(TouchInputTest, ASeventeenthFingerIsIgnored)
{
	Finger fingers[17];
	std::vector<Finger*> all;
	for (int i = 0; i < 17; ++i)
	{
		all.push_back(&fingers[i]);
		fingers[i].Set(iphone::kTouchBegan, 10.0F * i, 100.0F, kUptime);
		// Calls OnProcessTouchEvents directly, because the all-touches list grows with each finger
		// and must contain every finger in contact.
		std::vector<const iphone::PlatformTouch*> changed = {&fingers[i].touch};
		std::vector<const iphone::PlatformTouch*> allTouches;
		for (Finger* finger : all)
			allTouches.push_back(&finger->touch);
		iphone::OnProcessTouchEvents(changed, allTouches);
	}
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 16u);
	// The sixteenth finger fills the last slot, and the seventeenth gets none.
	EXPECT_EQ(touches[15].id, 15);
	// Finger 15: x = 10 * 15, y = 480 - 100.
	EXPECT_EQ(touches[15].position, Vector2f(150, 380));
	// Three or more fingers hold mouse 2, and no higher button is driven.
	EXPECT_TRUE(m_Input->GetKey(kMouse0 + 2));
	EXPECT_FALSE(m_Input->GetKey(kMouse0 + 3));
}

TEST_F(TouchInputTest, WindowPointsBecomeScreenPixelsInEitherOrientation)
{
	TemporaryPreferences preferences;
	struct Case
	{
		bool vertical;
		Vector2f window;
		Vector2f screen;
	};
	// Portrait maps (x, y) to (x, 480 - y). Landscape swaps the axes: screen x is window y and
	// screen y is window x, so (320, 480) becomes (480, 320).
	const Case cases[] = {
		{true, Vector2f(10, 20), Vector2f(10, 460)},
		{true, Vector2f(0, 480), Vector2f(0, 0)},
		{true, Vector2f(320, 0), Vector2f(320, 480)},
		{false, Vector2f(10, 20), Vector2f(20, 10)},
		{false, Vector2f(320, 480), Vector2f(480, 320)},
	};
	for (const Case& c : cases)
	{
		if (c.vertical)
			GetScreenManager().SetResolution(320, 480, true, 0);
		else
			GetScreenManager().SetResolution(480, 320, true, 0);
		// Frees every slot, so each case's finger is alone in slot 0.
		InputInit();
		Finger finger;
		finger.Set(iphone::kTouchBegan, c.window.x, c.window.y, kUptime);
		SendTouches({&finger}, {&finger});
		Tick();
		std::vector<iphone::Touch> touches = ActiveTouches();
		ASSERT_EQ(touches.size(), 1u);
		EXPECT_EQ(touches[0].position, c.screen) << c.window.x << ", " << c.window.y << (c.vertical ? " portrait" : " landscape");
		// A single finger is its own centroid, so the mouse position equals the touch position.
		EXPECT_EQ(m_Input->GetMousePosition(), c.screen);
	}
	// Restores the portrait screen that the other tests' expected values assume.
	GetScreenManager().SetResolution(320, 480, true, 0);
}

// Fingers in contact hold "mouse 0" to "mouse 2"; their centroid is the
// mouse, measured from the last centroid (the fixture left it at the origin).
TEST_F(TouchInputTest, TouchesDriveTheSimulatedMouse)
{
	Finger one;
	Finger two;
	Finger three;
	struct Step
	{
		const char* label;
		std::vector<bool> held;
		Vector2f mouse;
		Vector2f delta;
		std::vector<int> gui; // type * 10 + button
	};
	// Compares buttons 0-2, position, delta and GUI events, then clears the events for the next
	// step. GUI positions are flipped to y = 480 - mouse.y.
	auto check = [&](const Step& step) {
		for (int button = 0; button < 3; ++button)
			EXPECT_EQ(m_Input->GetKey(kMouse0 + button), step.held[button]) << step.label << ", mouse " << button;
		EXPECT_EQ(m_Input->GetMousePosition(), step.mouse) << step.label;
		EXPECT_EQ(m_Input->GetMouseDelta(), Vector3f(step.delta.x, step.delta.y, 0.0F)) << step.label;
		ASSERT_EQ(m_GUI.events.size(), step.gui.size()) << step.label;
		for (size_t i = 0; i < step.gui.size(); ++i)
		{
			EXPECT_EQ(m_GUI.events[i].type * 10 + m_GUI.events[i].button, step.gui[i]) << step.label << " #" << i;
			EXPECT_EQ(m_GUI.events[i].mousePosition, Vector2f(step.mouse.x, 480.0F - step.mouse.y)) << step.label;
		}
		m_GUI.events.clear();
		EndFrame();
	};
	// The centroid of three fingers, as sum times 1/3.
	const float third = 1.0F / 3.0F;
	const Vector2f threeFingers(300.0F * third, 400.0F * third);

	one.Set(iphone::kTouchBegan, 100.0F, 380.0F, kUptime);
	SendTouches({&one}, {&one});
	Tick();
	// One finger at screen (100, 100). The delta is measured from the origin. A drag and then a
	// down are queued on button 0.
	check({"one finger", {true, false, false}, Vector2f(100, 100), Vector2f(100, 100), {InputEvent::mouseDrag * 10, InputEvent::mouseDown * 10}});

	two.Set(iphone::kTouchBegan, 200.0F, 180.0F, kUptime + 0.1);
	// one stays listed among all touches, so it remains in contact.
	SendTouches({&two}, {&one, &two});
	Tick();
	// two is at screen (200, 300). The centroid is (150, 200), and the delta from (100, 100) is
	// (50, 100).
	check({"a second finger", {true, true, false}, Vector2f(150, 200), Vector2f(50, 100), {InputEvent::mouseDrag * 10 + 1, InputEvent::mouseDown * 10 + 1}});

	Tick();
	// No callbacks: no movement and no GUI events.
	check({"both still", {true, true, false}, Vector2f(150, 200), Vector2f(0, 0), {}});

	three.Set(iphone::kTouchBegan, 0.0F, 480.0F, kUptime + 0.2);
	SendTouches({&three}, {&one, &two, &three});
	Tick();
	// three is at screen (0, 0), giving a centroid of (100, 133.33). Only a drag on button 1 is
	// queued.
	check({"a third finger", {true, true, true}, threeFingers, Vector2f(threeFingers.x - 150.0F, threeFingers.y - 200.0F), {InputEvent::mouseDrag * 10 + 1}});

	one.Set(iphone::kTouchEnded, 100.0F, 380.0F, kUptime + 0.3);
	// two (200, 300) and three (0, 0) remain in contact, so the centroid is (100, 150).
	SendTouches({&one}, {&one, &two, &three});
	Tick();
	// Lifting any finger releases the highest button.
	check({"one lifted", {true, true, false}, Vector2f(100, 150), Vector2f(100.0F - threeFingers.x, 150.0F - threeFingers.y), {InputEvent::mouseDrag * 10 + 1}});

	two.Set(iphone::kTouchEnded, 200.0F, 180.0F, kUptime + 0.4);
	three.Set(iphone::kTouchEnded, 0.0F, 480.0F, kUptime + 0.4);
	// Both fingers end in one callback.
	SendTouches({&two, &three}, {&two, &three});
	Tick();
	// No finger: the mouse stays where it was, without movement.
	check({"all lifted", {false, false, false}, Vector2f(100, 150), Vector2f(0, 0), {InputEvent::mouseUp * 10, InputEvent::mouseUp * 10 + 1}});

	one.Set(iphone::kTouchBegan, 300.0F, 400.0F, kUptime + 0.5);
	SendTouches({&one}, {&one});
	Tick();
	// (300, 400) becomes screen (300, 80). The delta from the last centroid (100, 150) is (200,
	// -70).
	check({"a new touch jumps from the last centroid", {true, false, false}, Vector2f(300, 80), Vector2f(200, -70), {InputEvent::mouseDrag * 10, InputEvent::mouseDown * 10}});
}

TEST_F(TouchInputTest, ATouchMissingFromItsEventIsStale)
{
	Finger kept;
	Finger lost;
	kept.Set(iphone::kTouchBegan, 10.0F, 10.0F, kUptime);
	lost.Set(iphone::kTouchBegan, 20.0F, 20.0F, kUptime);
	// kept takes slot 0 and lost takes slot 1.
	SendTouches({&kept, &lost}, {&kept, &lost});
	Tick();
	EndFrame();

	kept.Set(iphone::kTouchMoved, 12.0F, 10.0F, kUptime + 0.1);
	// lost is absent from all touches, so this callback cancels it and logs the error before any
	// tick.
	SendTouches({&kept}, {&kept});
	ASSERT_EQ(m_Log.Count(), 1u);
	const CapturedLog& log = m_Log.Logs()[0];
	EXPECT_EQ(log.message, "Stale touch detected!");
	EXPECT_EQ(log.file, "PlatformDependent/iPhonePlayer/iPhoneInputImpl");
	EXPECT_EQ(log.line, 183);
	EXPECT_EQ(log.mode & kError, kError);

	// The stale slot was not updated in this frame: it is not shown.
	Tick();
	std::vector<iphone::Touch> touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].id, 0);
	// Only kept is in contact, so mouse 1 is up.
	EXPECT_FALSE(m_Input->GetKey(kMouse0 + 1));
	EndFrame();

	// An event without touches cancels every touch still in contact.
	SendTouches({}, {});
	// A second entry, this time for kept.
	EXPECT_EQ(m_Log.Count(), 2u);
	Tick();
	// kept, cancelled by the empty event, is not shown either, and mouse 0 is released.
	EXPECT_EQ(iphone::GetTouchCount(), 0u);
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
}

TEST_F(TouchInputTest, MultiTouchCanBeSwitchedOff)
{
	EXPECT_TRUE(iphone::IsMultiTouchEnabled());
	iphone::SetMultiTouchEnabled(false);
	EXPECT_FALSE(iphone::IsMultiTouchEnabled());
	iphone::SetMultiTouchEnabled(true);
	EXPECT_TRUE(iphone::IsMultiTouchEnabled());
	// This machine always reports portrait.
	EXPECT_EQ(iphone::GetOrientation(), iphone::kDeviceOrientationPortrait);
}

class AccelerometerTest : public InputFixture
{
};

TEST_F(AccelerometerTest, ReadingsQueueByEventFrame)
{
	// This first reading falls in its own, earlier frame.
	iphone::OnDidAccelerate(Vector3f(0.0F, -1.0F, 0.0F), kUptime);
	Tick();
	iphone::OnDidAccelerate(Vector3f(0.1F, -0.9F, 0.0F), kUptime + 0.010);
	iphone::OnDidAccelerate(Vector3f(0.2F, -0.8F, 0.0F), kUptime + 0.025);
	iphone::OnDidAccelerate(Vector3f(0.3F, -0.7F, 0.1F), kUptime + 0.030);
	Tick();
	ASSERT_EQ(iphone::GetAccelerationCount(), 3u);
	// Gaps from each previous reading: 0.010 - 0, 0.025 - 0.010, 0.030 - 0.025.
	const float expectedTimes[] = {0.010F, 0.015F, 0.005F};
	for (unsigned i = 0; i < 3; ++i)
	{
		iphone::Acceleration reading;
		iphone::GetAcceleration(i, reading);
		EXPECT_NEAR(reading.deltaTime, expectedTimes[i], 1e-6) << i;
	}
	// The latest reading.
	EXPECT_EQ(iphone::GetAcceleration(), Vector3f(0.3F, -0.7F, 0.1F));

	// A frame without readings still shows the last ones.
	Tick();
	EXPECT_EQ(iphone::GetAccelerationCount(), 3u);

	// The first reading of a new frame starts a new queue.
	iphone::OnDidAccelerate(Vector3f(0.0F, 0.0F, -1.0F), kUptime + 0.050);
	Tick();
	ASSERT_EQ(iphone::GetAccelerationCount(), 1u);
	iphone::Acceleration reading;
	iphone::GetAcceleration(0, reading);
	EXPECT_EQ(reading.acceleration, Vector3f(0.0F, 0.0F, -1.0F));
	// 0.050 minus the previous frame's last reading at 0.030.
	EXPECT_NEAR(reading.deltaTime, 0.020, 1e-6);

	// An index past the count is refused.
	m_Log.ExpectAssertions();
	// Index 1 is past the count of 1. The call logs one entry and zeroes the reading.
	iphone::GetAcceleration(1, reading);
	EXPECT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(reading.acceleration, Vector3f(0.0F, 0.0F, 0.0F));
	EXPECT_EQ(reading.deltaTime, 0.0F);

	// Empties the queue and zeroes the latest reading.
	InputInit();
	EXPECT_EQ(iphone::GetAccelerationCount(), 0u);
	EXPECT_EQ(iphone::GetAcceleration(), Vector3f(0.0F, 0.0F, 0.0F));
}
}
