#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/AllocationCounting.h"

// The Animation component's playback: play, cross-fade, blend, queue, clips
// added and removed, layer sync and the update; and the animation manager's
// lists. Updates are given their global time; states enabled here start
// their time step at 0 (no time manager unless a test installs one).
namespace
{
using namespace AnimationTest;

const PPtr<MonoScript> kNoScript;
const std::string kNotFound = "The animation state %s could not be played because it couldn't be found!\nPlease attach the an animation clip with name %s or call this function only for existing animations.";

std::string NotFoundText(const std::string& name)
{
	std::string text = kNotFound;
	for (int i = 0; i < 2; ++i)
		text.replace(text.find("%s"), 2, name);
	return text;
}

class AnimationPlaybackTest : public AnimationObjectsTest
{
protected:
	void SetUp() override
	{
		m_Notifications = static_cast<NotificationManager*>(Object::Produce(ClassID::kNotificationManager));
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = m_Notifications;
		m_Manager = static_cast<AnimationManager*>(Object::Produce(ClassID::kAnimationManager));
		GetManagerContext().m_Managers[ManagerContext::kAnimationManager] = m_Manager;
		m_Root = &Keep<Vorlan::GameObject>(CreateGameObject("Root", "Transform", "Animation", nullptr));
		m_Animation = static_cast<Animation*>(m_Root->QueryComponentImplementation(ClassID::kAnimation));
		Vorlan::GameObject* arm = CreateGameObject("Arm", "Transform", nullptr);
		Transform& armTransform = *static_cast<Transform*>(arm->QueryComponentImplementation(ClassID::kTransform));
		armTransform.SetParent(&RootTransform(), 0);
	}

	void TearDown() override
	{
		AnimationObjectsTest::TearDown();
		DestroyObject(m_Manager);
		DestroyObject(m_Time);
		GetManagerContext().m_Managers[ManagerContext::kNotificationManager] = nullptr;
		DestroyObject(m_Notifications);
	}

	Transform& RootTransform() { return *static_cast<Transform*>(m_Root->QueryComponentImplementation(ClassID::kTransform)); }
	Transform& Arm() { return *FindRelativeTransformWithPath(RootTransform(), "Arm"); }

	// A clip attached to the component, named name, moving the arm's x
	// from 0 to length over [0, length].
	AnimationClip& Clip(const std::string& name, float length = 1.0f)
	{
		AnimationClip& clip = NewClip();
		clip.SetName(name);
		FloatCurve curve = MakeCurve({ Key(0, 0, 1, 1), Key(length, length, 1, 1) });
		clip.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);
		m_Animation->GetAnimations().push_back(&clip);
		return clip;
	}
	AnimationState& State(const std::string& name) { return *m_Animation->GetState(name); }
	float ArmX() { return Arm().GetLocalPosition().x; }

	// A time manager whose frames advance 1/rate s.
	TimeManager& InstallTime(int rate)
	{
		m_Time = static_cast<TimeManager*>(Object::Produce(ClassID::kTimeManager));
		m_Time->SetCaptureFramerate(rate);
		GetManagerContext().m_Managers[ManagerContext::kTimeManager] = m_Time;
		return *m_Time;
	}
	// One frame as the player loop runs the animation manager: in each
	// fixed step, then once after the scripts' update.
	int RunFrame()
	{
		m_Time->Update();
		int steps = 0;
		while (m_Time->StepFixedTime())
		{
			m_Manager->Update();
			++steps;
		}
		m_Manager->Update();
		return steps;
	}
	static std::vector<Animation*> Members(List& list)
	{
		std::vector<Animation*> members;
		for (ListNode_& node : list)
			members.push_back(static_cast<ListNode<Animation*>&>(node).GetData());
		return members;
	}

	NotificationManager* m_Notifications = nullptr;
	AnimationManager* m_Manager = nullptr;
	TimeManager* m_Time = nullptr;
	Vorlan::GameObject* m_Root = nullptr;
	Animation* m_Animation = nullptr;
};

// Playing by name with mode 0 stops the target's layer at once and cuts the
// target to weight 1; mode 4 stops every other state.
TEST_F(AnimationPlaybackTest, PlayStopsTheLayerOrEveryState)
{
	struct Case
	{
		int mode;
		bool otherLayerPlays;
	} cases[] = { { Animation::kStopSameLayer, true }, { Animation::kPlayAllLayers, false } };
	Clip("a");
	Clip("b");
	Clip("c");
	for (const Case& c : cases)
	{
		m_Animation->Stop();
		State("c").SetLayer(1);
		for (const char* name : { "b", "c" })
		{
			State(name).SetEnabled(true);
			State(name).SetWeight(0.7f);
		}
		EXPECT_TRUE(m_Animation->Play("a", c.mode));
		EXPECT_TRUE(State("a").GetEnabled());
		EXPECT_EQ(1.0f, State("a").GetWeight());
		EXPECT_FALSE(State("a").IsFading()) << "a cut, no fade";
		EXPECT_FALSE(State("b").GetEnabled());
		EXPECT_EQ(0.0f, State("b").GetWeight());
		EXPECT_EQ(c.otherLayerPlays, State("c").GetEnabled()) << c.mode;
		EXPECT_EQ(c.otherLayerPlays ? 0.7f : 0.0f, State("c").GetWeight()) << c.mode;
	}
}

// A cross-fade of 0.3 s fades the target in and the others of its layer
// out; they stop when faded. A blend changes its target only.
TEST_F(AnimationPlaybackTest, CrossFadeAndBlend)
{
	Clip("a");
	Clip("b");
	Clip("c");
	State("b").SetEnabled(true);
	State("b").SetWeight(1.0f);
	m_Animation->CrossFade("a", 0.3f, 0);
	EXPECT_TRUE(State("a").GetEnabled());
	EXPECT_EQ(0.0f, State("a").GetWeight());
	m_Animation->UpdateAnimation(0.15);
	EXPECT_NEAR(0.5f, State("a").GetWeight(), 1e-5f);
	EXPECT_NEAR(0.5f, State("b").GetWeight(), 1e-5f);
	m_Animation->UpdateAnimation(0.31);
	EXPECT_EQ(1.0f, State("a").GetWeight());
	EXPECT_EQ(0.0f, State("b").GetWeight());
	EXPECT_FALSE(State("b").GetEnabled()) << "faded out and stopped";
	EXPECT_EQ(0.0, State("b").GetTime());

	m_Animation->Blend("c", 0.5f, 0.2f);
	EXPECT_TRUE(State("c").GetEnabled());
	EXPECT_TRUE(State("c").IsFading());
	EXPECT_EQ(0.5f, State("c").GetTargetWeight());
	EXPECT_EQ(1.0f, State("a").GetWeight());
	EXPECT_FALSE(State("a").IsFading()) << "the blend touches nothing else";
	m_Animation->UpdateAnimation(0.41);
	EXPECT_EQ(0.5f, State("c").GetWeight());
	EXPECT_TRUE(State("a").GetEnabled());
	EXPECT_EQ(0u, m_Log.Count());
}

// A fade length that is not a number, or negative, counts as 0: a once
// state cross-faded or blended in with one still stops at its end.
TEST_F(AnimationPlaybackTest, BadFadeLengthsCountAsZero)
{
	Clip("jump", 1.0f);
	State("jump").SetWrapMode(kWrapModeOnce);
	for (float fade : { std::nanf(""), -1.0f })
	{
		for (bool blend : { false, true })
		{
			m_Animation->Stop();
			if (blend)
				m_Animation->Blend("jump", 1.0f, fade);
			else
				m_Animation->CrossFade("jump", fade, 0);
			EXPECT_EQ(0.0f, State("jump").GetFadeOutLength()) << fade << " blend " << blend;
			m_Animation->UpdateAnimation(1.5);
			EXPECT_FALSE(State("jump").GetEnabled()) << fade << " blend " << blend;
		}
	}
	EXPECT_EQ(0u, m_Log.Count());
}

// Unknown names and states of another component: the errors, nothing
// changes, and Play answers false.
TEST_F(AnimationPlaybackTest, UnknownNamesAndForeignStates)
{
	Clip("walk");
	EXPECT_FALSE(m_Animation->Play("missing", 0));
	EXPECT_EQ(nullptr, m_Animation->QueueCrossFade("missing", 0.0f, 0, 0));
	m_Animation->CrossFade("Walk", 0.2f, 0);
	EXPECT_EQ(nullptr, m_Animation->GetState("Walk")) << "names are compared exactly";
	ASSERT_EQ(3u, m_Log.Count());
	EXPECT_EQ(NotFoundText("missing"), m_Log.Messages()[0]);
	EXPECT_EQ(NotFoundText("Walk"), m_Log.Messages()[2]);

	AnimationClip& stranger = NewClip();
	stranger.SetName("stranger");
	AnimationState& foreign = NewState();
	foreign.Init("stranger", &stranger, 0.0, 0);
	EXPECT_FALSE(m_Animation->Play(foreign, 0));
	m_Animation->Blend(foreign, 1.0f, 0.0f);
	EXPECT_EQ(nullptr, m_Animation->QueueCrossFade(foreign, 0.0f, 0, 0));
	EXPECT_FALSE(foreign.GetEnabled());
	ASSERT_EQ(6u, m_Log.Count());
	EXPECT_EQ("The animation state stranger could not be played because it is not attached to the animation component!\nYou have to provide an animation "
			  "state that is attached to the same animation component.",
		m_Log.Messages()[3]);
	m_Log.Clear();
}

// A queued play waits for its layer: a disabled clone, started with a cut
// in the first update in which the layer is free; behind a looping state
// it waits for ever; a once clone is removed in the update it stops.
TEST_F(AnimationPlaybackTest, QueuedPlays)
{
	Clip("Walk", 1.0f);
	Clip("Run", 0.5f);
	State("Run").SetWrapMode(kWrapModeOnce);
	m_Animation->Play("Run", 0);
	AnimationState* clone = m_Animation->QueueCrossFade("Walk", 0.0f, Animation::kCompleteOthers, 0);
	ASSERT_NE(nullptr, clone);
	EXPECT_EQ("Walk - Queued Clone", clone->GetName());
	EXPECT_FALSE(clone->GetEnabled());
	EXPECT_TRUE(clone->IsQueuedClone());
	EXPECT_EQ(3, m_Animation->GetAnimationStateCount());

	m_Animation->UpdateAnimation(0.25);
	EXPECT_FALSE(clone->GetEnabled()) << "Run still plays";
	m_Animation->UpdateAnimation(0.6);
	EXPECT_FALSE(State("Run").GetEnabled());
	EXPECT_TRUE(clone->GetEnabled()) << "started when the layer freed";
	EXPECT_EQ(1.0f, clone->GetWeight());
	EXPECT_TRUE(m_Animation->GetQueuedAnimations().empty());

	// Once mode: the clone stops at its end and leaves the list in that
	// update.
	clone->SetWrapMode(kWrapModeOnce);
	clone->Retain();
	m_Animation->UpdateAnimation(1.7);
	EXPECT_EQ(-1, [&] {
		const auto& states = m_Animation->GetStates();
		for (size_t i = 0; i < states.size(); ++i)
			if (states[i] == clone)
				return static_cast<int>(i);
		return -1;
	}());
	EXPECT_EQ(2, m_Animation->GetAnimationStateCount());
	clone->Release();

	// Behind a looping state a queued play waits for ever.
	State("Walk").SetWrapMode(kWrapModeLoop);
	m_Animation->Play("Walk", 0);
	AnimationState* waiting = m_Animation->QueueCrossFade("Run", 0.0f, Animation::kCompleteOthers, 0);
	for (int frame = 1; frame <= 20; ++frame)
		m_Animation->UpdateAnimation(1.7 + frame);
	EXPECT_FALSE(waiting->GetEnabled());
	EXPECT_EQ(1u, m_Animation->GetQueuedAnimations().size());

	// Play with mode 1 queues as well.
	EXPECT_TRUE(m_Animation->Play("Run", Animation::kPlayQueued));
	EXPECT_EQ(2u, m_Animation->GetQueuedAnimations().size());
	EXPECT_EQ(0u, m_Log.Count());
}

// A queue entry whose clone was released (deactivation, RemoveClip(clip))
// goes with it: a released state is never started.
TEST_F(AnimationPlaybackTest, ReleasedClonesLeaveTheQueue)
{
	AnimationClip& walk = Clip("Walk");
	Clip("Idle");
	State("Idle").SetWrapMode(kWrapModeLoop);
	m_Animation->Play("Idle", 0);
	m_Animation->QueueCrossFade("Walk", 0.0f, Animation::kCompleteOthers, 0);
	m_Animation->RemoveClip(walk);
	EXPECT_TRUE(m_Animation->GetQueuedAnimations().empty());
	EXPECT_EQ(1, m_Animation->GetAnimationStateCount());

	m_Animation->AddClip(walk, "Walk", INT_MIN, INT_MAX, false);
	m_Animation->QueueCrossFade("Walk", 0.0f, Animation::kCompleteOthers, 0);
	ASSERT_EQ(1u, m_Animation->GetQueuedAnimations().size());
	m_Root->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_TRUE(m_Animation->GetQueuedAnimations().empty());
	m_Root->Activate();
	m_Animation->Stop();
	m_Animation->UpdateAnimation(1.0);
	EXPECT_FALSE(m_Animation->IsPlaying());
}

// AddClip under the clip's own name adds the clip itself, under another
// name a copy of that name, cut to a frame range or given a loop frame;
// under an existing name it replaces the entry and its state.
TEST_F(AnimationPlaybackTest, AddClip)
{
	AnimationClip& walk = NewClip();
	walk.SetName("walk");
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(1, 1) });
	walk.SetCurve("Arm", ClassID::kTransform, kNoScript, "m_LocalPosition.x", &curve);

	m_Animation->AddClip(walk, "walk", INT_MIN, INT_MAX, false);
	ASSERT_EQ(1, m_Animation->GetClipCount());
	EXPECT_EQ(&walk, static_cast<AnimationClip*>(m_Animation->GetAnimations()[0]));

	m_Animation->AddClip(walk, "stroll", INT_MIN, INT_MAX, false);
	ASSERT_EQ(2, m_Animation->GetClipCount());
	AnimationClip* stroll = m_Animation->GetAnimations()[1];
	ASSERT_NE(nullptr, stroll);
	Keep<AnimationClip>(stroll);
	EXPECT_NE(&walk, stroll);
	EXPECT_EQ("stroll", stroll->GetName());
	EXPECT_EQ(1u, stroll->GetPositionCurves().size());

	// States exist now: a clip under an existing name replaces the entry
	// and the state.
	AnimationState* before = m_Animation->GetState("stroll");
	before->Retain();
	m_Animation->AddClip(walk, "stroll", 0, 30, false);
	ASSERT_EQ(2, m_Animation->GetClipCount());
	AnimationClip* cut = m_Animation->GetAnimations()[1];
	Keep<AnimationClip>(cut);
	EXPECT_NE(stroll, cut);
	EXPECT_FLOAT_EQ(0.5f, cut->GetRange().second) << "frames 0-30 at 60 a second";
	EXPECT_EQ(2, m_Animation->GetAnimationStateCount());
	EXPECT_NE(before, m_Animation->GetState("stroll"));
	EXPECT_EQ(cut, m_Animation->GetState("stroll")->GetClip());
	EXPECT_EQ(1, before->GetRefCount()) << "the replaced state was released: only the test's reference is left";
	before->Release();
}

// Two clips of one name make two states; the name finds the first.
// RemoveClip(name) removes both, leaves the default clip, and Play() then
// logs that the default clip is not attached.
TEST_F(AnimationPlaybackTest, ClipsOfOneNameAndRemovingThem)
{
	AnimationClip& first = Clip("wave");
	Clip("wave");
	Clip("idle");
	m_Animation->SetClip(&first);
	EXPECT_EQ(3, m_Animation->GetAnimationStateCount());
	EXPECT_EQ(&first, State("wave").GetClip());

	m_Animation->RemoveClip("wave");
	EXPECT_EQ(1, m_Animation->GetClipCount());
	EXPECT_EQ(1, m_Animation->GetAnimationStateCount());
	EXPECT_EQ(&first, static_cast<AnimationClip*>(m_Animation->GetClip()));
	EXPECT_FALSE(m_Animation->Play(0));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Default clip could not be found in attached animations list.", m_Log.Messages()[0]);
	m_Log.Clear();
}

// Two enabled states of a synced layer share the weighted normalized time
// and speed; a state of length 0 counts as time 0 and stays out of the
// sums.
TEST_F(AnimationPlaybackTest, LayerSync)
{
	Clip("short", 1.0f);
	Clip("long", 2.0f);
	Clip("instant", 0.0f);
	m_Animation->SyncLayer(2);
	m_Animation->SyncLayer(2);
	EXPECT_EQ(std::vector<int>{ 2 }, m_Animation->GetSyncedLayers());
	const struct
	{
		const char* name;
		float time;
	} states[] = { { "short", 0.25f }, { "long", 1.5f }, { "instant", 0.0f } };
	for (const auto& s : states)
	{
		AnimationState& state = State(s.name);
		state.SetLayer(2);
		state.SetEnabled(true);
		state.SetWeight(1.0f);
		state.SetTime(s.time);
	}
	m_Animation->SyncLayerTime(2);
	EXPECT_FLOAT_EQ(0.5f, static_cast<float>(State("short").GetTime()));
	EXPECT_FLOAT_EQ(1.0f, static_cast<float>(State("long").GetTime()));
	EXPECT_FLOAT_EQ(0.75f, State("short").GetSyncedSpeed());
	EXPECT_FLOAT_EQ(1.5f, State("long").GetSyncedSpeed());
	EXPECT_EQ(0.0, State("instant").GetTime());
	EXPECT_FALSE(std::isnan(State("instant").GetSyncedSpeed()));
}

// A lone once state that reaches its end stops, and the object is left in
// the clip's end pose.
TEST_F(AnimationPlaybackTest, ALoneOnceStateEndsInTheEndPose)
{
	Clip("reach", 1.0f);
	m_Animation->SetWrapMode(kWrapModeOnce);
	m_Animation->Play("reach", 0);
	m_Animation->UpdateAnimation(0.5);
	EXPECT_NEAR(0.5f, ArmX(), 1e-5f);
	m_Animation->UpdateAnimation(1.3);
	EXPECT_FALSE(m_Animation->IsPlaying());
	EXPECT_FALSE(State("reach").GetEnabled());
	EXPECT_EQ(1.0f, ArmX()) << "the end pose";
	EXPECT_EQ(0.0f, State("reach").GetWrappedTime()) << "the posing is undone";
}

// The manager: a component joins its list once it has states; with
// animate physics it updates in each fixed step only; switching moves it
// to the end of the other list.
TEST_F(AnimationPlaybackTest, TheManagersLists)
{
	InstallTime(50);
	EXPECT_EQ(Animation::kNoList, m_Animation->GetManagerList()) << "no states, no list";
	Clip("loop", 1.0f);
	m_Animation->SetWrapMode(kWrapModeLoop);
	Vorlan::GameObject& other = Keep<Vorlan::GameObject>(CreateGameObject("Other", "Transform", "Animation", nullptr));
	Animation& second = *static_cast<Animation*>(other.QueryComponentImplementation(ClassID::kAnimation));
	AnimationClip& idle = NewClip();
	second.GetAnimations().push_back(&idle);
	second.BuildAnimationStates();
	m_Animation->Play("loop", 0);
	EXPECT_EQ((std::vector<Animation*>{ &second, m_Animation }), Members(m_Manager->GetFrameList()));

	// At 50 frames a second and a 0.02 s fixed step: one fixed step a
	// frame; the time moves only in the fixed pass.
	m_Animation->SetAnimatePhysics(true);
	EXPECT_EQ(std::vector<Animation*>{ m_Animation }, Members(m_Manager->GetFixedStepList()));
	EXPECT_EQ(std::vector<Animation*>{ &second }, Members(m_Manager->GetFrameList()));
	RunFrame();
	const double start = State("loop").GetTime();
	for (int frame = 0; frame < 5; ++frame)
		EXPECT_EQ(1, RunFrame());
	EXPECT_NEAR(0.1, State("loop").GetTime() - start, 1e-5);

	// Frames of 1/25 s take two fixed steps each; frames of 1/100 s none
	// every other frame.
	m_Time->SetCaptureFramerate(25);
	EXPECT_EQ(2, RunFrame());
	m_Time->SetCaptureFramerate(100);
	int steps = 0;
	for (int frame = 0; frame < 4; ++frame)
		steps += RunFrame();
	EXPECT_EQ(2, steps);

	m_Animation->SetAnimatePhysics(false);
	EXPECT_EQ((std::vector<Animation*>{ &second, m_Animation }), Members(m_Manager->GetFrameList())) << "moved to the end";
	EXPECT_TRUE(Members(m_Manager->GetFixedStepList()).empty());
	m_Animation->SetEnabled(false);
	EXPECT_EQ(std::vector<Animation*>{ &second }, Members(m_Manager->GetFrameList()));
}

// With culling, an unseen component is not updated; the renderer that sees
// it poses it at once. Unbalanced notifications never take the count
// below 0.
TEST_F(AnimationPlaybackTest, CulledComponentsWaitUntilSeen)
{
	InstallTime(10);
	Clip("loop", 1.0f);
	m_Animation->SetWrapMode(kWrapModeLoop);
	m_Animation->Play("loop", 0);
	m_Animation->SetUseVisibilityCulling();
	EXPECT_EQ(0, m_Animation->GetVisibleRendererCount());
	EXPECT_EQ(Animation::kNoList, m_Animation->GetManagerList());
	for (int frame = 0; frame < 3; ++frame)
		RunFrame();
	EXPECT_EQ(0.0f, ArmX()) << "not updated while unseen";

	m_Animation->SetVisible(true);
	EXPECT_EQ(Animation::kFrameList, m_Animation->GetManagerList());
	EXPECT_NEAR(0.3f, ArmX(), 1e-4f) << "posed at once";
	m_Animation->SetVisible(false);
	m_Animation->SetVisible(false);
	EXPECT_EQ(0, m_Animation->GetVisibleRendererCount());
	EXPECT_EQ(Animation::kNoList, m_Animation->GetManagerList());
	m_Animation->SetVisible(true);
	EXPECT_EQ(1, m_Animation->GetVisibleRendererCount());
}

// Updating and sampling a playing component allocates nothing once its
// states are bound.
TEST_F(AnimationPlaybackTest, UpdatingAllocatesNothing)
{
	InstallTime(60);
	Clip("loop", 1.0f);
	m_Animation->SetWrapMode(kWrapModeLoop);
	m_Animation->Play("loop", 0);
	RunFrame();
	RunFrame();
	BeginCountingAllocations();
	for (int frame = 0; frame < 100; ++frame)
		RunFrame();
	EXPECT_EQ(0, EndCountingAllocations());
}
}
