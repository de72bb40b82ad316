#pragma once
// Test helpers for the input layer: a fixture with an input manager in its
// context slot, the touch table freshly initialised and the simulated mouse
// settled at the screen's origin with no button held, the GUI events it
// queues recorded; and fingers that play the platform's part.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Tests/LogCapture.h"

namespace InputTesting
{
// Records the input events queued to the GUI.
struct RecordingGUI : GUIInterface
{
	void QueueEvent(const InputEvent& event) override { events.push_back(event); }
	std::vector<InputEvent> events;
};

// A finger as the platform reports it: one touch object for its whole life.
struct Finger
{
	iphone::PlatformTouch touch;

	// Window points (top-left of the portrait window).
	void Set(int phase, float x, float y, double timestamp, int tapCount = 1)
	{
		touch.previousLocation = phase == iphone::kTouchBegan ? Vector2f(x, y) : touch.location;
		touch.location = Vector2f(x, y);
		touch.phase = phase;
		touch.timestamp = timestamp;
		touch.tapCount = tapCount;
	}
};

// One touch callback: the fingers that changed, and every finger of the event.
inline void SendTouches(std::initializer_list<Finger*> changed, std::initializer_list<Finger*> all)
{
	std::vector<const iphone::PlatformTouch*> touches;
	for (Finger* finger : changed)
		touches.push_back(&finger->touch);
	std::vector<const iphone::PlatformTouch*> allTouches;
	for (Finger* finger : all)
		allTouches.push_back(&finger->touch);
	iphone::OnProcessTouchEvents(touches, allTouches);
}

// The touches active this frame, in slot order.
inline std::vector<iphone::Touch> ActiveTouches()
{
	std::vector<iphone::Touch> touches;
	iphone::Touch touch;
	for (unsigned i = 0; iphone::GetTouch(i, touch); ++i)
		touches.push_back(touch);
	EXPECT_EQ(touches.size(), iphone::GetTouchCount());
	return touches;
}

class InputFixture : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		ManagerContext& context = GetManagerContext();
		m_PreviousManager = context.m_Managers[ManagerContext::kInputManager];
		m_Input = static_cast<InputManager*>(CreateManager(ClassID::kInputManager));
		context.m_Managers[ManagerContext::kInputManager] = m_Input;
		Service<GUIInterface>::Install(&m_GUI);

		// One finger at the screen's origin, then lifted: the mouse rests
		// there with no button held, whatever an earlier test left.
		InputInit();
		Finger settle;
		settle.Set(iphone::kTouchBegan, 0.0F, 480.0F, 0.0);
		SendTouches({&settle}, {&settle});
		InputProcess();
		m_Input->InputEndFrame();
		settle.Set(iphone::kTouchEnded, 0.0F, 480.0F, 0.0);
		SendTouches({&settle}, {&settle});
		InputProcess();
		InputInit();
		m_Input->ResetInputAxes();
		m_Input->InputEndFrame();
		m_GUI.events.clear();
		m_Log.Clear();
	}

	void TearDown() override
	{
		InputInit();
		Service<GUIInterface>::Install(nullptr);
		GetManagerContext().m_Managers[ManagerContext::kInputManager] = m_PreviousManager;
		DestroyObject(m_Input);
	}

	// One tick: the input step, then the end of the frame's player loop
	// (after the frame's checks, made by the caller in between).
	void Tick() { InputProcess(); }
	void EndFrame() { m_Input->InputEndFrame(); }

	InputManager* m_Input = nullptr;
	Object* m_PreviousManager = nullptr;
	RecordingGUI m_GUI;
};
}
