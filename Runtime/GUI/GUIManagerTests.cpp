/*
 * Tests GUIManager's dispatch through a fake GUIScriptCaller installed in the test hook. Each fake
 * script is a produced MonoBehaviour whose depth, layout use, event use, keyboard flag and victim
 * come from a table keyed by instance ID. Dispatch queues and sends an event, or repaints, and
 * returns the recorded calls. After drops the leading layout-pass entries so tests compare the
 * delivery order. TearDown unregisters and destroys the scripts, then dispatches once more so the
 * removals take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/AllocationCounting.h"
#include "Tests/LogCapture.h"

namespace
{
// Script stand-ins: script objects without a managed side whose GUI passes
// the fake caller plays from a table, recording every call.
struct FakeScript
{
	std::string name;
	int depth = 1;
	bool useLayout = true;
	bool usesEvent = false;
	bool keyboard = false;
	int destroys = 0; // a script the pass destroys
};

class FakeCaller : public GUIScriptCaller
{
public:
	// An unknown ID gets a default FakeScript through operator[], which uses layout at depth 1.
	bool GetUseGUILayout(MonoBehaviour& script) override { return scripts[script.GetInstanceID()].useLayout; }
	bool DoGUI(MonoBehaviour& script, InputEvent& event, bool, bool layoutPass, bool endWindows, int) override
	{
		FakeScript& fake = scripts[script.GetInstanceID()];
		// An entry is the name, plus " layout" in the layout pass and " +windows" when told to end
		// the windows outside it, e.g. "back +windows".
		calls.push_back(fake.name + (event.type == InputEvent::layout && layoutPass ? " layout" : "") + (endWindows && event.type != InputEvent::layout ? " +windows" : ""));
		// Reports the script's depth and keyboard capability to the manager, as a real script's
		// pass would.
		GetGUIManager().SetCurrentDepth(fake.depth);
		if (fake.keyboard)
			GetGUIManager().SetHasKeyboardControl(true);
		if (fake.destroys != 0)
			DestroyObject(Object::IDToPointer(fake.destroys));
		// Layout passes never use the event.
		return fake.usesEvent && event.type != InputEvent::layout;
	}
	bool BeginWindows(InputEvent& event, int) override
	{
		// Window calls in the layout pass are not recorded, so each pass shows one entry per
		// script.
		if (event.type != InputEvent::layout)
			calls.push_back("windows");
		// Windows may use only events other than layout and repaint.
		return windowsUse && event.type != InputEvent::layout && event.type != InputEvent::repaint;
	}

	std::map<int, FakeScript> scripts;
	std::vector<std::string> calls;
	bool windowsUse = false;
};

class GUIManagerTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		for (int id : m_Scripts)
		{
			// Removal is delayed until the next dispatch, the one below.
			GetGUIManager().RemoveGUIScript(static_cast<MonoBehaviour*>(Object::IDToPointer(id)));
			DestroyObject(Object::IDToPointer(id));
		}
		InputEvent none;
		none.type = InputEvent::repaint;
		// This dispatch applies the removals; with no scripts left it only clears the mouse flag.
		GetGUIManager().DoGUIEvent(none, false);
		// Sends any events a test queued but did not send.
		GetGUIManager().SendQueuedEvents();
		// The manager is a process-wide singleton, so the focus direction is reset for the next
		// test.
		GetGUIManager().SetKeyboardDirection(0);
	}

	int AddScript(const std::string& name, int depth, bool useLayout = true)
	{
		// A produced script has no managed side; the fake caller plays all of its behaviour.
		MonoBehaviour* script = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
		const int id = script->GetInstanceID();
		m_Scripts.push_back(id);
		FakeScript& fake = m_Caller.scripts[id];
		fake.name = name;
		fake.depth = depth;
		fake.useLayout = useLayout;
		GetGUIManager().AddGUIScript(script);
		return id;
	}

	std::vector<std::string> Dispatch(int type)
	{
		m_Caller.calls.clear();
		InputEvent event;
		event.type = type;
		if (type == InputEvent::repaint)
		{
			GetGUIManager().QueueEvent(InputEvent());
			GetGUIManager().Repaint();
		}
		else
		{
			GetGUIManager().QueueEvent(event);
			GetGUIManager().SendQueuedEvents();
		}
		return m_Caller.calls;
	}

	typedef std::vector<std::string> Calls;
	// The calls after the layout pass (which visits scripts by instance ID).
	static Calls After(const Calls& calls, size_t layouts) { return Calls(calls.begin() + static_cast<std::ptrdiff_t>(std::min(layouts, calls.size())), calls.end()); }
	FakeCaller m_Caller;
	// Taken out after TearDown: its last dispatch still reaches the fake.
	ScopedTestHook<GUIScriptCaller> m_InstallCaller{&m_Caller};
	std::vector<int> m_Scripts;
};

TEST_F(GUIManagerTest, TheWindowsSitBetweenScriptsByDepth)
{
	AddScript("back", 2);
	AddScript("front", -1);
	// Mouse-down goes front to back: the depth -1 script first, then the windows ahead of the
	// depth 2 script, which ends them. Repaint reverses this, so back ends the windows and front
	// draws last. After skips the two layout entries.
	EXPECT_EQ((Calls { "front", "windows", "back +windows" }), After(Dispatch(InputEvent::mouseDown), 2));
	EXPECT_EQ((Calls { "windows", "back +windows", "front" }), After(Dispatch(InputEvent::repaint), 2));
	ASSERT_EQ(2u, GetGUIManager().GetSortedScripts().size());
	EXPECT_EQ(-1, GetGUIManager().GetSortedScripts()[0].depth);
}

TEST_F(GUIManagerTest, AScriptWithoutLayoutGetsEveryEventFirst)
{
	AddScript("plain", 1, false);
	AddScript("laid out", 1);
	// No After here: the script without layout runs before the layout pass, so the whole list is
	// compared.
	EXPECT_EQ((Calls { "plain", "laid out layout", "windows", "laid out +windows" }), Dispatch(InputEvent::mouseUp));
	EXPECT_EQ((Calls { "plain", "laid out layout", "windows", "laid out +windows" }), Dispatch(InputEvent::repaint));
}

TEST_F(GUIManagerTest, DeliveryStopsAtTheFirstUser)
{
	const int front = AddScript("front", 0);
	AddScript("back", 3);
	m_Caller.scripts[front].usesEvent = true;
	// front, at depth 0, sits ahead of the windows and uses the event, so neither the windows nor
	// back are called.
	EXPECT_EQ((Calls { "front" }), After(Dispatch(InputEvent::mouseDown), 2));
	EXPECT_TRUE(GetGUIManager().GetMouseUsed());
	// Windows that use it stop it before the scripts behind them.
	m_Caller.scripts[front].usesEvent = false;
	m_Caller.windowsUse = true;
	// Windows that use the event stop delivery before back.
	EXPECT_EQ((Calls { "front", "windows" }), After(Dispatch(InputEvent::mouseUp), 2));
	EXPECT_TRUE(GetGUIManager().GetMouseUsed());
	// A repaint clears the flag; no script stops it.
	Dispatch(InputEvent::repaint);
	EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

TEST_F(GUIManagerTest, EqualDepthsFollowInstanceIDs)
{
	const int first = AddScript("a", 1);
	const int second = AddScript("b", 1);
	// Equal depths keep their layout-pass order, which these expectations take to follow instance
	// IDs.
	ASSERT_LT(std::min(first, second), std::max(first, second));
	const std::string low = first < second ? "a" : "b", high = first < second ? "b" : "a";
	EXPECT_EQ((Calls { "windows", low + " +windows", high }), After(Dispatch(InputEvent::mouseDown), 2));
	EXPECT_EQ((Calls { "windows", high, low + " +windows" }), After(Dispatch(InputEvent::repaint), 2));
}

TEST_F(GUIManagerTest, TheQueueDropsIgnoreEvents)
{
	AddScript("only", 1);
	InputEvent ignored;
	// A default InputEvent is dropped like an ignore event, so nothing is queued.
	GetGUIManager().QueueEvent(ignored);
	EXPECT_EQ(0u, GetGUIManager().GetQueuedCount());
	// No script registered: the dispatch only clears the mouse flag.
	TearDown();
	// TearDown and SetUp are run by hand to empty the manager mid-test. Clearing m_Scripts keeps
	// the real TearDown from destroying the scripts again.
	m_Scripts.clear();
	SetUp();
	GetGUIManager().SetMouseUsed(true);
	EXPECT_TRUE(Dispatch(InputEvent::mouseDown).empty());
	EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

// A pointer moving every frame queues one event a frame, sent the same
// frame: the queue keeps its storage.
TEST_F(GUIManagerTest, AStreamOfQueuedEventsAllocatesNothingOnceWarm)
{
	InputEvent move;
	move.type = InputEvent::mouseMove;
	auto frame = [&move] {
		GetGUIManager().QueueEvent(move);
		GetGUIManager().SendQueuedEvents();
	};
	for (int i = 0; i < 4; ++i)
		frame();
	// The warm-up frames grew both vectors; only steady-state frames are counted.
	BeginCountingAllocations(true);
	for (int i = 0; i < 64; ++i)
		frame();
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_EQ(0u, GetGUIManager().GetQueuedCount());
}

TEST_F(GUIManagerTest, KeyboardFocusMovesToTheNextScriptWithKeyboardControls)
{
	// Depths 1, 2 and 3 sort as a, b, c; only a and c have keyboard controls.
	const int a = AddScript("a", 1), b = AddScript("b", 2), c = AddScript("c", 3);
	m_Caller.scripts[a].keyboard = true;
	m_Caller.scripts[c].keyboard = true;
	Dispatch(InputEvent::repaint);
	EXPECT_EQ(a, GetGUIManager().GetKeyboardScriptInstanceID()) << "the front-most script when none had it";
	GetGUIManager().SetKeyboardScriptInstanceID(c);
	GetGUIManager().SetKeyboardDirection(1);
	// Each script's pass moves focus from its own position. After a (index 0) and b (index 1)
	// focus lands on c; after c (index 2) it wraps to a, since b has no keyboard controls.
	Dispatch(InputEvent::keyDown);
	// After the last script's pass the focus wraps to the first with keyboard
	// controls.
	EXPECT_EQ(a, GetGUIManager().GetKeyboardScriptInstanceID());
	(void)b;
}

TEST_F(GUIManagerTest, AScriptDestroyedByAnotherPassIsSkipped)
{
	const int front = AddScript("front", 0);
	const int back = AddScript("back", 2);
	// front's pass destroys back before back is reached, so Resolve finds nothing and back is
	// skipped.
	m_Caller.scripts[front].destroys = back;
	const Calls calls = Dispatch(InputEvent::mouseDown);
	ASSERT_GE(calls.size(), 2u);
	// The last two calls are front and the windows, which sit ahead of back at depth 2, and no
	// back entry follows.
	EXPECT_EQ((Calls { "front", "windows" }), After(calls, calls.size() - 2)) << "no pass of the destroyed script";
	EXPECT_EQ(nullptr, Object::IDToPointer(back));
}
}
