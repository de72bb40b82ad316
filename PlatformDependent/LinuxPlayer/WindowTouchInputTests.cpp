#include <gtest/gtest.h>

#include <SDL.h>

#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "PlatformDependent/LinuxPlayer/WindowTouchInput.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/DeviceSettings.h"

using namespace InputTesting;

namespace
{
// The window's events are pushed into SDL's queue as the window system would
// (no window: positions are taken as window points unscaled).
class WindowTouchInputTest : public InputFixture
{
protected:
	void SetUp() override
	{
		InputFixture::SetUp();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
		StartWindowTouchInput();
	}

	void TearDown() override
	{
		StopWindowTouchInput();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		SDL_QuitSubSystem(SDL_INIT_EVENTS);
		InputFixture::TearDown();
	}

	static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

	static void Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0)
	{
		SDL_Event event = {};
		event.type = type;
		event.button.which = which;
		event.button.button = button;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.clicks = clicks;
		event.button.x = x;
		event.button.y = y;
		Push(event);
	}

	static void Motion(int x, int y, Uint32 buttons)
	{
		SDL_Event event = {};
		event.type = SDL_MOUSEMOTION;
		event.motion.state = buttons;
		event.motion.x = x;
		event.motion.y = y;
		Push(event);
	}

	static void FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y)
	{
		SDL_Event event = {};
		event.type = type;
		event.tfinger.touchId = 5;
		event.tfinger.fingerId = finger;
		event.tfinger.x = x;
		event.tfinger.y = y;
		Push(event);
	}

	// The touches of the next frame.
	std::vector<iphone::Touch> NextFrame()
	{
		EndFrame();
		Tick();
		return ActiveTouches();
	}
};

TEST_F(WindowTouchInputTest, TheLeftMouseButtonIsOneFinger)
{
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 380, 2);
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
	std::vector<iphone::Touch> touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchBegan);
	EXPECT_EQ(touches[0].position, Vector2f(100, 100));
	EXPECT_EQ(touches[0].tapCount, 2);
	EXPECT_TRUE(m_Input->GetKey(kMouse0));

	Motion(120, 370, SDL_BUTTON_LMASK);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchMoved);
	EXPECT_EQ(touches[0].deltaPosition, Vector2f(20, 10));

	// Moving without the button, and the touch screen's own mouse events,
	// are no touches.
	Motion(200, 200, 0);
	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, 1, SDL_TOUCH_MOUSEID);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);

	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 370);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchEnded);
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
}

TEST_F(WindowTouchInputTest, TouchScreenFingersAreFingersAndLosingFocusCancelsThem)
{
	FingerEvent(SDL_FINGERDOWN, 1, 0.5F, 0.25F);
	FingerEvent(SDL_FINGERDOWN, 2, 0.25F, 0.5F);
	std::vector<iphone::Touch> touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].position, Vector2f(160, 360));
	EXPECT_EQ(touches[1].position, Vector2f(80, 240));
	EXPECT_TRUE(m_Input->GetKey(kMouse0 + 1));

	FingerEvent(SDL_FINGERMOTION, 2, 0.25F, 0.75F);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[1].phase, iphone::kTouchMoved);
	EXPECT_EQ(touches[1].position, Vector2f(80, 120));

	SDL_Event focus = {};
	focus.type = SDL_WINDOWEVENT;
	focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
	Push(focus);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchCancelled);
	EXPECT_EQ(touches[1].phase, iphone::kTouchCancelled);
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
	EXPECT_EQ(m_Log.Count(), 0u);
}

// The window and the touch script feed one table of fingers: every event
// carries every finger that is down, so a mouse click neither cancels a
// scripted finger nor is cancelled by it, and losing the focus cancels only
// the window's own fingers.
TEST_F(WindowTouchInputTest, TheWindowAndTheTouchScriptShareOneTableOfFingers)
{
	iphone::SetMultiTouchEnabled(true);
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript("1 4 began 10 470\n4 4 ended 10 470\n", "hold", &error)) << error;
	EndFrame();
	script.DeliverBeforeTick(1);
	Tick();
	ASSERT_EQ(ActiveTouches().size(), 1u);

	// A click while the scripted finger is down.
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 380);
	std::vector<iphone::Touch> touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);
	EXPECT_EQ(touches[1].phase, iphone::kTouchBegan);
	EXPECT_TRUE(m_Input->GetKey(kMouse0 + 1));
	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 380);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);
	EXPECT_EQ(touches[1].phase, iphone::kTouchEnded);

	// Losing the focus cancels the window's fingers, not the script's.
	FingerEvent(SDL_FINGERDOWN, 1, 0.5F, 0.25F);
	SDL_Event focus = {};
	focus.type = SDL_WINDOWEVENT;
	focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
	Push(focus);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchStationary);
	EXPECT_EQ(touches[1].phase, iphone::kTouchCancelled);

	EndFrame();
	script.DeliverBeforeTick(4);
	Tick();
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchEnded);
	EXPECT_EQ(m_Log.Count(), 0u) << m_Log.Messages()[0];
	EXPECT_EQ(GetShellTouches().GetCount(), 0u);
}

// While the screen is landscape the window shows the picture upright
// (480 x 320): the mouse and the fingers reach the scripts at the landscape
// point of the picture they touch, from its bottom-left corner.
TEST_F(WindowTouchInputTest, ALandscapePictureIsTouchedWhereItShowsAPoint)
{
	iphone::SetMultiTouchEnabled(true);
	iphone::SetVerticalOrientation(false);
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20);
	FingerEvent(SDL_FINGERDOWN, 1, 0.25F, 0.5F);
	std::vector<iphone::Touch> touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].position, Vector2f(100, 300));
	EXPECT_EQ(touches[1].position, Vector2f(120, 160));
	Motion(470, 310, SDL_BUTTON_LMASK);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 2u);
	EXPECT_EQ(touches[0].position, Vector2f(470, 10));
	EXPECT_EQ(touches[0].deltaPosition, Vector2f(370, -290));
	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 470, 310);
	FingerEvent(SDL_FINGERUP, 1, 0.25F, 0.5F);
	NextFrame();
	iphone::SetVerticalOrientation(true);
	EXPECT_EQ(m_Log.Count(), 0u);
}

// On the fake clock of a fixed frame step the window's touches carry the
// time of the tick that takes them, as a touch script's touches of that tick
// do: a click from the window and the same two lines of a script give the
// scripts the same time between press and release (four ticks of the fake
// clock, not the wall clock's gap between the two events).
TEST_F(WindowTouchInputTest, OnAFixedClockTheWindowsTouchesCarryTheirTicksTime)
{
	InputScript script;
	std::string error;
	ASSERT_TRUE(script.ParseTouchScript("3 0 began 280 100\n7 0 ended 280 100\n", "click", &error)) << error;
	script.SetClock(259200.0, 1.0 / 60.0);
	const float fourTicks = static_cast<float>(script.GetTimestamp(7) - script.GetTimestamp(3));

	SetWindowTouchTimestamp(script.GetTimestamp(3));
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 280, 100);
	NextFrame();
	SetWindowTouchTimestamp(script.GetTimestamp(7));
	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 280, 100);
	std::vector<iphone::Touch> touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchEnded);
	EXPECT_EQ(touches[0].deltaTime, fourTicks) << "the window's click";

	for (int tick = 3; tick <= 7; tick += 4)
	{
		EndFrame();
		script.DeliverBeforeTick(tick);
		Tick();
	}
	touches = ActiveTouches();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_EQ(touches[0].phase, iphone::kTouchEnded);
	EXPECT_EQ(touches[0].deltaTime, fourTicks) << "the script's click";

	// Without a fixed timestamp each event takes the monotonic clock again:
	// a click at once is far shorter than four ticks.
	SetWindowTouchTimestamp(-1.0);
	Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 280, 100);
	NextFrame();
	Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 280, 100);
	touches = NextFrame();
	ASSERT_EQ(touches.size(), 1u);
	EXPECT_LT(touches[0].deltaTime, fourTicks / 4.0F);
	EXPECT_EQ(m_Log.Count(), 0u);
}

// At most 16 fingers are down at once; the 17th is ignored with all its
// events, and each event costs the same however many fingers came before.
TEST_F(WindowTouchInputTest, ASeventeenthFingerIsIgnored)
{
	iphone::SetMultiTouchEnabled(true);
	for (int finger = 0; finger < 17; ++finger)
		FingerEvent(SDL_FINGERDOWN, finger, 0.01F * static_cast<float>(finger), 0.5F);
	std::vector<iphone::Touch> touches = NextFrame();
	EXPECT_EQ(touches.size(), 16u);
	EXPECT_EQ(GetShellTouches().GetCount(), 16u);
	FingerEvent(SDL_FINGERUP, 16, 0.16F, 0.5F);
	for (int finger = 0; finger < 16; ++finger)
		FingerEvent(SDL_FINGERUP, finger, 0.01F * static_cast<float>(finger), 0.5F);
	touches = NextFrame();
	EXPECT_EQ(touches.size(), 16u);
	EXPECT_EQ(GetShellTouches().GetCount(), 0u);
	EXPECT_EQ(m_Log.Count(), 0u);
}
}
