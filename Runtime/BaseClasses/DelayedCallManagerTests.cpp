#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
using namespace BehaviourTesting;
typedef std::vector<std::string> Strings;
typedef DelayedCallManager DCM;

// What the calls did, in order.
Strings& Log()
{
	static Strings gLog;
	return gLog;
}

// The user data of the test calls: a label and an optional action run
// inside the call.
struct Data
{
	explicit Data(const std::string& l) : label(l) {}
	std::string label;
	std::function<void()> action;
	int cleanups = 0;
};

void RecordCall(Object*, void* userData)
{
	Data* data = static_cast<Data*>(userData);
	Log().push_back(data->label);
	if (data->action)
		data->action();
}

void OtherCall(Object*, void* userData)
{
	Log().push_back(static_cast<Data*>(userData)->label + "(other)");
}

void CountCleanup(void* userData)
{
	Data* data = static_cast<Data*>(userData);
	++data->cleanups;
	Log().push_back(data->label + ".cleanup");
}

bool MatchLabel(void* userData, void* matchData)
{
	return static_cast<Data*>(userData)->label == *static_cast<std::string*>(matchData);
}

class DelayedCallTest : public BehaviourFixture
{
protected:
	void SetUp() override
	{
		BehaviourFixture::SetUp();
		m_Time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
		m_Time->SetCaptureFramerate(1000);
		m_Manager = static_cast<DCM*>(InstallManager(ManagerContext::kDelayedCallManager, ClassID::kDelayedCallManager));
		Log().clear();
		m_Object = &MakeGameObject("owner");
	}

	void TearDown() override
	{
		// The managers are destroyed by the fixture (their clean-ups run
		// against data that still lives here).
		BehaviourFixture::TearDown();
		Log().clear();
	}

	// A new frame at the given active time.
	void Frame(double time)
	{
		m_Time->Update();
		m_Time->SetTime(time);
	}

	void Schedule(Data& data, float delay, int mode, float repeatRate = 0.0F, bool cleanup = false, Object* object = nullptr)
	{
		CallDelayed(&RecordCall, object != nullptr ? object : m_Object, delay, &data, repeatRate, cleanup ? &CountCleanup : nullptr, mode);
	}

	TimeManager* m_Time = nullptr;
	DCM* m_Manager = nullptr;
	Object* m_Object = nullptr;
};

// Due calls run in time order; equal times in scheduling order; a delay of 0
// counts as -1, so delay -10 goes first.
TEST_F(DelayedCallTest, OrderOfDueCalls)
{
	Frame(5.0);
	Data a { "A" }, b { "B" }, c { "C" }, later { "later" }, minus1 { "minus1" };
	Schedule(a, 0.0F, DCM::kPassFrame);
	Schedule(later, 0.5F, DCM::kPassFrame);
	Schedule(b, 0.0F, DCM::kPassFrame);
	Schedule(c, -10.0F, DCM::kPassFrame);
	Schedule(minus1, -1.0F, DCM::kPassFrame);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ((Strings { "C", "A", "B", "minus1" }), Log());
	Frame(5.5);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ("later", Log().back());
	EXPECT_TRUE(m_Manager->GetCallObjects().empty());
}

// Modes against the passes of a frame: a call scheduled during a pass waits
// at least for the next pass; bit 8 waits for the next frame.
TEST_F(DelayedCallTest, ModesAndPasses)
{
	struct Pass
	{
		int mask;
		const char* name;
	};
	// The main loop's passes of one frame.
	const Pass frame[] = { { 4, "input" }, { 1, "fixed" }, { 2, "update" }, { 2, "late" }, { 32, "end" } };
	struct Case
	{
		const char* scheduledIn; // a pass name of frame 1, or "" for before the first pass
		int mode;
		float delay;
		const char* expected;    // "frame:pass" of the run, or "" for never
	};
	const Case cases[] = {
		{ "", 7, -10.0F, "1:input" },          // a script's Start
		{ "", 3, 0.0F, "1:fixed" },            // scheduled before the first pass of the run
		{ "input", 1, 0.0F, "1:fixed" },
		{ "update", 2, 0.0F, "1:late" },       // not in the pass that scheduled it
		{ "update", 10, 0.0F, "2:update" },    // a coroutine's "next frame"
		{ "late", 10, 0.0F, "2:update" },
		{ "update", 32, 0.0F, "1:end" },
		{ "end", 32, 0.0F, "2:end" },
		{ "update", 3, 0.1F, "2:fixed" },      // due at 0.25: frame 2 is at 0.3
		{ "", 16, 0.0F, "" },                  // no scene load happens
		{ "", 8, 0.0F, "" },                   // names no pass
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.scheduledIn) + " mode " + std::to_string(c.mode));
		std::string ranAt;
		std::string current;
		Data tested { "tested" };
		tested.action = [&] { ranAt = current; };
		if (*c.scheduledIn == '\0')
			Schedule(tested, c.delay, c.mode);
		for (int f = 1; f <= 3; ++f)
		{
			Frame(0.15 * f);
			for (const Pass& pass : frame)
			{
				current = std::to_string(f) + ":" + pass.name;
				m_Manager->Update(pass.mask);
				if (f == 1 && current == std::string("1:") + c.scheduledIn)
					Schedule(tested, c.delay, c.mode);
			}
		}
		EXPECT_EQ(c.expected, ranAt);
		m_Manager->ClearAll();
	}
}

// InvokeRepeating(delay 1, rate 0.5) in mode 3: each run at the first fixed
// or frame pass whose time reached the due time. A missed repetition is not
// made up within the pass that ran the call, but in the next pass.
TEST_F(DelayedCallTest, RepeatingCallRunsAtItsTimes)
{
	Frame(0.0);
	std::vector<double> runs;
	double now = 0.0;
	Data invoke { "invoke" };
	invoke.action = [&] { runs.push_back(now); };
	Schedule(invoke, 1.0F, DCM::kPassFixedStep | DCM::kPassFrame, 0.5F, true);
	for (double time : { 0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.1, 2.4, 2.7, 3.6 })
	{
		Frame(time);
		now = time;
		m_Manager->Update(DCM::kPassFixedStep);
		m_Manager->Update(DCM::kPassFrame);
		m_Manager->Update(DCM::kPassFrame);
	}
	EXPECT_EQ((std::vector<double> { 1.2, 1.5, 2.1, 2.7, 3.6, 3.6 }), runs);
	EXPECT_EQ(0, invoke.cleanups) << "a repeating call is cleaned up only when it ends";
	m_Manager->CancelCallDelayed(m_Object, &RecordCall, nullptr, nullptr);
	EXPECT_EQ(1, invoke.cleanups);
}

// A repeating call's copy is visited again in the same pass only when it
// lands after the entry that was next and is still due.
TEST_F(DelayedCallTest, RepeatCopyPlacedByItsNewTime)
{
	Frame(0.0);
	Data fast { "fast" }, blocker { "blocker" };
	Schedule(fast, 0.001F, DCM::kPassFrame, 0.1F);       // due 0.001, then 0.101, ...
	Schedule(blocker, 0.05F, DCM::kPassFixedStep);     // due in between, other mode
	Frame(0.3);
	m_Manager->Update(DCM::kPassFrame);
	// Ran at 0.001; the copy (0.101) lands after the blocker, which was next:
	// visited and run; its copy (0.201) lands after the current entry's end.
	EXPECT_EQ((Strings { "fast", "fast" }), Log());
}

// A repeating call whose due time does not move on when its rate is added
// (a rate below the rounding step at that time, or a hugely negative due
// time) runs once per pass, like any other: it is not visited again in the
// pass that ran it. Without that, two such calls due together took turns
// for ever. A call that runs more often than the guard allows clears the
// queue, so a fault ends the pass and shows as a failed expectation.
TEST_F(DelayedCallTest, RepeatWhoseTimeDoesNotAdvanceRunsOncePerPass)
{
	struct Case
	{
		const char* name;
		double now;
		float delay;
		float rate;
		bool blocker; // an entry of another mode due at the same time
		Strings expected;
	};
	const Case cases[] = {
		// At about 600 s the rounding step of the due time is 2^-14 s.
		{ "rate below the rounding step", 600.0, 0.0F, 0.00002F, false, { "A", "B" } },
		{ "hugely negative due time", 1.0, -1.0e30F, 0.5F, false, { "A", "B" } },
		{ "one call beside an entry of another mode", 600.0, 0.0F, 0.00002F, true, { "A" } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Data a { "A" }, b { "B" }, blocker { "blocker" };
		const auto guard = [this] {
			if (Log().size() > 20)
				m_Manager->ClearAll();
		};
		a.action = guard;
		b.action = guard;
		Frame(c.now);
		Schedule(a, c.delay, DCM::kPassFrame, c.rate);
		if (c.blocker)
			Schedule(blocker, c.delay, DCM::kPassFixedStep);
		else
			Schedule(b, c.delay, DCM::kPassFrame, c.rate);
		m_Manager->Update(DCM::kPassFrame);
		EXPECT_EQ(c.expected, Log());
		// The calls stay scheduled and run again in the next pass.
		Log().clear();
		m_Manager->Update(DCM::kPassFrame);
		EXPECT_EQ(c.expected, Log());
		Log().clear();
		m_Manager->ClearAll();
	}
}

// A negative repeat rate with bit 8 runs once per frame until cancelled.
TEST_F(DelayedCallTest, NegativeRateWithNotThisFrameRunsOncePerFrame)
{
	Data poll { "poll" };
	Frame(1.0);
	Schedule(poll, 0.0F, DCM::kPassFrame | DCM::kNotThisFrame, -1.0F, true);
	for (double time : { 1.1, 1.2, 1.3 })
	{
		Frame(time);
		m_Manager->Update(DCM::kPassFrame);
		m_Manager->Update(DCM::kPassFrame);
	}
	EXPECT_EQ((Strings { "poll", "poll", "poll" }), Log());
	m_Manager->CancelCallDelayed(m_Object, &RecordCall, nullptr, nullptr);
	EXPECT_EQ(1, poll.cleanups);
}

// Cancelling by object, by function and by matching user data; HasDelayedCall
// answers the same test.
TEST_F(DelayedCallTest, CancelByObjectAndFunction)
{
	Vorlan::GameObject& other = MakeGameObject("other");
	struct Case
	{
		const char* name;
		std::function<void(DCM&, Object* owner, Object* other)> cancel;
		Strings removed;
	};
	static std::string two = "two";
	const Case cases[] = {
		{ "object and function", [](DCM& m, Object* o, Object*) { m.CancelCallDelayed(o, &RecordCall, nullptr, nullptr); }, { "one", "two" } },
		{ "with a match", [](DCM& m, Object* o, Object*) { m.CancelCallDelayed(o, &RecordCall, &MatchLabel, &two); }, { "two" } },
		{ "either of two functions", [](DCM& m, Object* o, Object*) { m.CancelCallDelayed2(o, &RecordCall, &OtherCall); }, { "one", "three", "two" } },
		{ "other object", [](DCM& m, Object*, Object* x) { m.CancelCallDelayed(x, &RecordCall, nullptr, nullptr); }, { "four" } },
		{ "nothing scheduled for it", [](DCM& m, Object* o, Object*) { m.CancelCallDelayed(o, &DelayedDestroyCallback, nullptr, nullptr); }, {} },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Data one { "one" }, dataTwo { "two" }, three { "three" }, four { "four" };
		Schedule(one, 1.0F, 3, 0.0F, true);
		Schedule(dataTwo, 2.0F, 3, 0.0F, true);
		CallDelayed(&OtherCall, m_Object, 1.0F, &three, 0.0F, &CountCleanup, 3);
		Schedule(four, 1.0F, 3, 0.0F, true, &other);
		EXPECT_TRUE(m_Manager->HasDelayedCall(m_Object, &RecordCall, &MatchLabel, &two));
		Log().clear();
		c.cancel(*m_Manager, m_Object, &other);
		Strings cleaned;
		for (const std::string& entry : Log())
			cleaned.push_back(entry.substr(0, entry.find('.')));
		EXPECT_EQ(c.removed, cleaned);
		EXPECT_EQ(4u - c.removed.size(), m_Manager->GetCallObjects().size());
		const bool twoRemoved = std::find(c.removed.begin(), c.removed.end(), "two") != c.removed.end();
		EXPECT_EQ(!twoRemoved, m_Manager->HasDelayedCall(m_Object, &RecordCall, &MatchLabel, &two));
		m_Manager->ClearAll();
		for (Data* d : { &one, &dataTwo, &three, &four })
			EXPECT_EQ(1, d->cleanups) << d->label;
	}
}

// A callback that cancels the call the pass would visit next: the pass goes
// on with the call after it.
TEST_F(DelayedCallTest, CancelNextFromInsideACallback)
{
	Frame(1.0);
	Data first { "first" }, second { "second" }, third { "third" };
	Schedule(first, -3.0F, DCM::kPassFrame);
	CallDelayed(&OtherCall, m_Object, -2.0F, &second, 0.0F, &CountCleanup, DCM::kPassFrame);
	Schedule(third, -1.0F, DCM::kPassFrame);
	first.action = [&] { m_Manager->CancelCallDelayed2(m_Object, &OtherCall, &OtherCall); };
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ((Strings { "first", "second.cleanup", "third" }), Log());
}

// A call whose object is gone never runs; its clean-up runs once, when the
// due pass visits it. Instance ID 0 is the same.
TEST_F(DelayedCallTest, CallOnDestroyedObjectIsDropped)
{
	Frame(1.0);
	Vorlan::GameObject& doomed = MakeGameObject("doomed");
	Data onDoomed { "doomed" }, onNull { "null" };
	Schedule(onDoomed, 0.5F, DCM::kPassFrame, 0.0F, true, &doomed);
	CallDelayed(&RecordCall, PPtr<Object>(), 0.5F, &onNull, 0.0F, &CountCleanup, DCM::kPassFrame);
	DestroyObject(&doomed);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_TRUE(Log().empty()) << "not due yet";
	Frame(1.5);
	m_Manager->Update(DCM::kPassFixedStep);
	EXPECT_TRUE(Log().empty()) << "a pass of another kind does not visit it";
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ((Strings { "doomed.cleanup", "null.cleanup" }), Log());
	EXPECT_TRUE(m_Manager->GetCallObjects().empty());
}

// Destroying the manager runs every pending clean-up.
TEST_F(DelayedCallTest, DestroyingTheManagerCleansUp)
{
	Data a { "a" }, b { "b" }, c { "c" }, noCleanup { "none" };
	Schedule(a, 1.0F, 3, 0.0F, true);
	Schedule(b, 2.0F, 16, 0.0F, true);
	Schedule(c, 3.0F, 10, 0.5F, true);
	Schedule(noCleanup, 3.0F, 10);
	DestroyObject(m_Manager);
	EXPECT_EQ((Strings { "a.cleanup", "b.cleanup", "c.cleanup" }), Log());
	EXPECT_EQ(nullptr, GetDelayedCallManager());
}

// DestroyObjectDelayed destroys the object at the first fixed or frame pass
// after the delay; a null object is dropped quietly.
TEST_F(DelayedCallTest, DelayedDestroy)
{
	Frame(2.0);
	Vorlan::GameObject& go = MakeGameObject("go");
	const int id = go.GetInstanceID();
	DestroyObjectDelayed(&go, 1.0F);
	DestroyObjectDelayed(nullptr, 0.0F);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_NE(nullptr, Object::IDToPointer(id));
	Frame(2.9);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_NE(nullptr, Object::IDToPointer(id));
	Frame(3.0);
	m_Manager->Update(DCM::kPassAfterInput);
	EXPECT_NE(nullptr, Object::IDToPointer(id)) << "mode 3 does not run after input";
	m_Manager->Update(DCM::kPassFixedStep);
	EXPECT_EQ(nullptr, Object::IDToPointer(id));
	EXPECT_TRUE(m_Manager->GetCallObjects().empty());
}

// A repeating call that cancels itself keeps its user data until it has
// returned; the clean-up then runs once.
struct OwnedData
{
	int value = 7;
	int* cleanups;
};

void SelfCancellingCall(Object* object, void* userData)
{
	GetDelayedCallManager()->CancelCallDelayed(object, &SelfCancellingCall, nullptr, nullptr);
	// Still readable after the cancel.
	Log().push_back("ran with " + std::to_string(static_cast<OwnedData*>(userData)->value));
}

void DeleteOwnedData(void* userData)
{
	OwnedData* data = static_cast<OwnedData*>(userData);
	++*data->cleanups;
	Log().push_back("cleanup");
	delete data;
}

TEST_F(DelayedCallTest, RepeatingCallCancellingItselfKeepsItsDataWhileItRuns)
{
	Frame(1.0);
	int cleanups = 0;
	OwnedData* data = new OwnedData;
	data->cleanups = &cleanups;
	CallDelayed(&SelfCancellingCall, m_Object, 0.0F, data, 0.5F, &DeleteOwnedData, DCM::kPassFrame);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ((Strings { "ran with 7", "cleanup" }), Log());
	EXPECT_EQ(1, cleanups);
	EXPECT_TRUE(m_Manager->GetCallObjects().empty());
	Frame(5.0);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ(1, cleanups);
}

// The same when the call clears the whole queue.
void ClearingCall(Object*, void* userData)
{
	GetDelayedCallManager()->ClearAll();
	Log().push_back("ran with " + std::to_string(static_cast<OwnedData*>(userData)->value));
}

TEST_F(DelayedCallTest, RepeatingCallClearingTheQueueKeepsItsData)
{
	Frame(1.0);
	int cleanups = 0;
	OwnedData* data = new OwnedData;
	data->cleanups = &cleanups;
	Data after { "after" };
	CallDelayed(&ClearingCall, m_Object, -2.0F, data, 0.5F, &DeleteOwnedData, DCM::kPassFrame);
	Schedule(after, -1.0F, DCM::kPassFrame, 0.0F, true);
	m_Manager->Update(DCM::kPassFrame);
	EXPECT_EQ((Strings { "after.cleanup", "ran with 7", "cleanup" }), Log());
	EXPECT_EQ(1, cleanups);
}
// A clean-up run by a cancel may itself cancel calls: every matching call is
// taken out before any clean-up runs, and each clean-up runs once.
int gNestedCancelObjectID = 0;

void CancelAgainCleanup(void* userData)
{
	CountCleanup(userData);
	GetDelayedCallManager()->CancelCallDelayed(PPtr<Object>::FromInstanceID(gNestedCancelObjectID), &RecordCall, nullptr, nullptr);
}

TEST_F(DelayedCallTest, CleanupThatCancelsDuringACancel)
{
	Data first { "first" }, second { "second" };
	CallDelayed(&RecordCall, m_Object, 1.0F, &first, 0.0F, &CancelAgainCleanup, 3);
	Schedule(second, 2.0F, 3, 0.0F, true);
	gNestedCancelObjectID = m_Object->GetInstanceID();
	m_Manager->CancelCallDelayed(m_Object, &RecordCall, nullptr, nullptr);
	gNestedCancelObjectID = 0;
	EXPECT_EQ((Strings { "first.cleanup", "second.cleanup" }), Log());
	EXPECT_EQ(1, second.cleanups);
	EXPECT_TRUE(m_Manager->GetCallObjects().empty());
}
}
