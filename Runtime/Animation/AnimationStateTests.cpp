/*
 * Tests AnimationState's playback on clips that hold one x-position curve. The tests cover time
 * wrapping per wrap mode, stopping at a clip's end, weight fades, the event position kept across
 * speed and time changes, mixing transforms, and the state's life after cleanup. Each test builds
 * its clips and states through the fixture, so TearDown releases every state and destroys every
 * kept object. States start at global time 0, so the first update's argument is also the time
 * elapsed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/LogCapture.h"

// Playback states without scripts: time, wrap, fades and the clip's
// callbacks. (The events they fire reach scripts; the C# tests show those.)
namespace
{
using namespace AnimationTest;

// Adds clip and state builders to AnimationObjectsTest. The owner component that
// UpdateAnimationState takes is made once per test and is kept for destruction.
class AnimationStateTest : public AnimationObjectsTest
{
protected:
	// A clip whose one curve spans [start, end].
	AnimationClip& NewClip(float start, float end, int post = FloatCurve::kInternalClamp)
	{
		AnimationClip& clip = AnimationObjectsTest::NewClip();
		// The pre-wrap is always clamp and only the post-wrap varies; a repeating post-wrap gives
		// a clip with no playable end, as the default-mode test shows.
		FloatCurve curve = MakeCurve({ Key(start, 0), Key(end, 1) }, FloatCurve::kInternalClamp, post);
		clip.SetCurve("", ClassID::kTransform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
		return clip;
	}

	// An enabled state at time t of the clip, updated from global time 0.
	AnimationState& Play(AnimationClip& clip, int wrapMode, float speed, float t)
	{
		AnimationState& state = NewState();
		// Init at global time 0.0, so a later update's global time is also the time elapsed since
		// Init.
		state.Init("test", &clip, 0.0, wrapMode);
		state.SetEnabled(true);
		state.SetWeight(1.0f);
		state.SetSpeed(speed);
		state.SetTime(t);
		return state;
	}

	Vorlan::Component& Owner()
	{
		// Made lazily because every update asks for the owner but one is enough; its ID goes into
		// m_Owned so that TearDown destroys it.
		if (m_Owner == nullptr)
		{
			Vorlan::GameObject* go = CreateGameObject("owner", "Transform", nullptr);
			m_Owned.push_back(go->GetInstanceID());
			m_Owner = go->QueryComponentImplementation(ClassID::kTransform);
		}
		return *static_cast<Vorlan::Component*>(m_Owner);
	}

	// The owner's transform component, cached; it stays null until the first Owner() call.
	Object* m_Owner = nullptr;
};

TEST_F(AnimationStateTest, WrapTimeByMode)
{
	// With a period of 2, loop shifts by the period (2.5→0.5, −0.5→1.5) and ping-pong reflects at
	// the ends (2.5→1.5, −0.5→0.5). Once and clamp-forever clamp (3→2, −1→0), while the default
	// mode and mode 5 leave the time as it is.
	const std::pair<float, float> range(0.0f, 2.0f);
	struct Case
	{
		int mode;
		float t, expected;
	};
	const Case cases[] = {
		{ kWrapModeLoop, 2.5f, 0.5f },
		{ kWrapModeLoop, -0.5f, 1.5f },
		{ kWrapModePingPong, 2.5f, 1.5f },
		{ kWrapModePingPong, -0.5f, 0.5f },
		{ kWrapModeOnce, 3.0f, 2.0f },
		{ kWrapModeClampForever, -1.0f, 0.0f },
		{ kWrapModeDefault, 3.0f, 3.0f },
		{ 5, -3.0f, -3.0f },
		{ kWrapModeLoop, 1.0f, 1.0f },
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(c.expected, WrapTime(c.t, range, c.mode)) << c.mode << " " << c.t;

	// No period: loop and ping-pong clamp at the start instead of dividing
	// by zero; an empty clip's range too.
	const float inf = std::numeric_limits<float>::infinity();
	EXPECT_EQ(1.0f, WrapTime(5.0f, std::make_pair(1.0f, 1.0f), kWrapModeLoop));
	EXPECT_EQ(1.0f, WrapTime(-5.0f, std::make_pair(1.0f, 1.0f), kWrapModePingPong));
	EXPECT_FALSE(std::isnan(WrapTime(5.0f, std::make_pair(inf, -inf), kWrapModeLoop)));
	// A range near the float limit: twice its length overflows to +inf,
	// which holds the time instead of turning it into NaN.
	EXPECT_EQ(0.0f, WrapTime(0.0f, std::make_pair(-1.7e38f, 0.0f), kWrapModePingPong));
	EXPECT_FALSE(std::isnan(WrapTime(1.0f, std::make_pair(-1.7e38f, 0.0f), kWrapModePingPong)));
}

// A range wider than the float limit: its length overflows to +inf, and
// ping-pong keeps the time of the first pass instead of turning it into NaN.
TEST_F(AnimationStateTest, PingPongOverARangeWiderThanTheFloatLimit)
{
	// The length is 2.66e38 − (−1.7e38) = 4.36e38, which is past the float maximum of about
	// 3.4e38, so it becomes +inf.
	AnimationClip& wide = NewClip(-1.7e38f, 2.66e38f);
	AnimationState& state = Play(wide, kWrapModePingPong, 1.0f, 0.0f);
	state.UpdateAnimationState(0.0, Owner());
	EXPECT_EQ(0.0f, state.GetWrappedTime());
	// At speed 1 from time 0, global time 0.5 puts the time at 0.5, still in the first pass, so it
	// is not reflected.
	state.UpdateAnimationState(0.5, Owner());
	EXPECT_EQ(0.5f, state.GetWrappedTime());
}

TEST_F(AnimationStateTest, LoopWrapsForwardAndBackward)
{
	AnimationClip& clip = NewClip(0.0f, 2.0f);
	AnimationState& forward = Play(clip, kWrapModeLoop, 1.0f, 1.5f);
	// 1.5 + 1 = 2.5 wraps to 0.5, while GetTime keeps the unwrapped 2.5; false means the state did
	// not stop.
	EXPECT_FALSE(forward.UpdateAnimationState(1.0, Owner()));
	EXPECT_FLOAT_EQ(0.5f, forward.GetWrappedTime());
	EXPECT_DOUBLE_EQ(2.5, forward.GetTime());

	// At speed −1 from 0.5, the time reaches −0.5, which wraps to 1.5.
	AnimationState& backward = Play(clip, kWrapModeLoop, -1.0f, 0.5f);
	backward.UpdateAnimationState(1.0, Owner());
	EXPECT_FLOAT_EQ(1.5f, backward.GetWrappedTime());
	EXPECT_DOUBLE_EQ(-0.5, backward.GetTime());

	// Ping-pong reflects 2.5 at the end 2, back to 1.5.
	AnimationState& pingPong = Play(clip, kWrapModePingPong, 1.0f, 1.5f);
	pingPong.UpdateAnimationState(1.0, Owner());
	EXPECT_FLOAT_EQ(1.5f, pingPong.GetWrappedTime());
}

TEST_F(AnimationStateTest, OnceStopsAtTheEndInTheSameUpdate)
{
	AnimationClip& clip = NewClip(0.0f, 1.0f);
	// The state starts 1/120 s before the end, so one 1/60 s frame crosses the end by 1/120.
	AnimationState& state = Play(clip, kWrapModeOnce, 1.0f, 1.0f - 1.0f / 120.0f);
	// True reports the stop. The stop disables the state, resets its time to 0 and zeroes its
	// weight, and the clamped end 1.0 stays readable as the stopped wrapped time.
	EXPECT_TRUE(state.UpdateAnimationState(1.0 / 60.0, Owner()));
	EXPECT_FALSE(state.GetEnabled());
	EXPECT_EQ(0.0, state.GetTime());
	EXPECT_EQ(1.0f, state.GetStoppedWrappedTime());
	EXPECT_EQ(0.0f, state.GetWeight());
}

TEST_F(AnimationStateTest, DefaultModeRunsPastTheEndUntilThePlayableEnd)
{
	AnimationClip& clamped = NewClip(0.0f, 1.0f);
	AnimationState& state = Play(clamped, kWrapModeDefault, 1.0f, 0.5f);
	// 0.5 + 0.6 = 1.1, which is past the playable end of 1.0.
	EXPECT_TRUE(state.UpdateAnimationState(0.6, Owner())) << "stopped once past the playable end";
	EXPECT_FLOAT_EQ(1.1f, state.GetStoppedWrappedTime()) << "the time ran past the end, not wrapped";

	AnimationState& fading = Play(clamped, kWrapModeDefault, 1.0f, 0.5f);
	fading.SetupFadeout(0.3f);
	// 0.5 + 0.25 = 0.75 leaves 0.25 to the end, which is within the 0.3 fade-out.
	EXPECT_FALSE(fading.UpdateAnimationState(0.25, Owner()));
	EXPECT_TRUE(fading.IsFading()) << "within the fade-out length of the playable end";
	// The weight falls over the whole 0.25 step at 1/0.3 per second: 1 − 0.25/0.3 ≈ 0.167.
	EXPECT_NEAR(1.0f - 0.25f / 0.3f, fading.GetWeight(), 1e-5f);

	// A curve that repeats has no playable end: never stopped.
	AnimationClip& looping = NewClip(0.0f, 1.0f, FloatCurve::kInternalRepeat);
	AnimationState& endless = Play(looping, kWrapModeDefault, 1.0f, 0.0f);
	EXPECT_EQ(std::numeric_limits<float>::infinity(), endless.GetStopTime());
	// Global times 1 to 5 run the time up to five times the curve's length.
	for (int second = 1; second <= 5; ++second)
		EXPECT_FALSE(endless.UpdateAnimationState(second, Owner()));
	EXPECT_TRUE(endless.GetEnabled());
}

TEST_F(AnimationStateTest, FadeSpeeds)
{
	AnimationClip& clip = NewClip(0.0f, 1.0f);
	// Going from weight 0 to target 1 over 0.3 s gives a speed of 1/0.3 ≈ 3.333 per second.
	AnimationState& state = Play(clip, kWrapModeLoop, 1.0f, 0.0f);
	state.SetWeight(0.0f);
	state.SetWeightTarget(1.0f, 0.3f, false);
	EXPECT_NEAR(3.3333f, state.GetFadeSpeed(), 1e-4f);
	state.SetWeightTarget(1.0f, 0.3f, false);
	EXPECT_NEAR(3.3333f, state.GetFadeSpeed(), 1e-4f) << "a repeat keeps the speed";
	// 0.15 s at 3.333 per second raises the weight from 0 to 0.5.
	state.UpdateAnimationState(0.15, Owner());
	EXPECT_NEAR(0.5f, state.GetWeight(), 1e-4f);
	// From 0.5, this call alone would need only 0.5/0.3 ≈ 1.667, yet the faster 3.333 stays.
	state.SetWeightTarget(1.0f, 0.3f, false);
	EXPECT_NEAR(3.3333f, state.GetFadeSpeed(), 1e-4f) << "a repeat never slows a fade";
	// Going from 0.5 down to 0.2 over 0.0005 s, the expected speed is −0.3 × 1000 = −300 rather
	// than −0.3/0.0005 = −600, so a length below 0.001 counts as 0.001.
	state.SetWeightTarget(0.2f, 0.0005f, false);
	EXPECT_NEAR(1000.0f * (0.2f - 0.5f), state.GetFadeSpeed(), 1e-2f);

	// With the weight already at the target, the speed is 1000; the next update leaves the weight
	// at 0.5 and ends the fade.
	state.SetWeightTargetImmediate(0.5f, false);
	state.SetWeightTarget(0.5f, 1.0f, false);
	EXPECT_EQ(1000.0f, state.GetFadeSpeed());
	state.UpdateAnimationState(0.2, Owner());
	EXPECT_EQ(0.5f, state.GetWeight());
	EXPECT_FALSE(state.IsFading());

	// ShouldUse's threshold lies between the weights 0.0001 and 0.0002.
	state.SetWeight(0.0001f);
	EXPECT_FALSE(state.ShouldUse());
	state.SetWeight(0.0002f);
	EXPECT_TRUE(state.ShouldUse());
}

TEST_F(AnimationStateTest, SpeedSignChangesResetTheEventPosition)
{
	AnimationClip& clip = NewClip(0.0f, 1.0f);
	AnimationEvent event;
	event.time = 0.5f;
	clip.AddEvent(event);
	// The event is at 0.5, so after the first update to 0.1 the next event is index 0.
	AnimationState& state = Play(clip, kWrapModeLoop, 1.0f, 0.0f);
	state.UpdateAnimationState(0.1, Owner());
	ASSERT_EQ(0, state.GetEventIndex());
	struct Case
	{
		float from, to;
		bool reset;
	};
	// The same sign keeps the position (1→2). Reversing (1→−1) or starting from speed 0 (0→1)
	// resets it, and stopping (−1→0) keeps it.
	const Case cases[] = { { 1, 2, false }, { 1, -1, true }, { 0, 1, true }, { -1, 0, false } };
	for (const Case& c : cases)
	{
		state.SetSpeed(c.from);
		// This update passes the same global time 0.1 as the first one, so the time stays put; the
		// position must be known again, as asserted next, before the speed changes.
		state.UpdateAnimationState(0.1, Owner());
		const int before = state.GetEventIndex();
		ASSERT_NE(AnimationState::kEventIndexUnknown, before);
		state.SetSpeed(c.to);
		EXPECT_EQ(c.reset, state.GetEventIndex() == AnimationState::kEventIndexUnknown) << c.from << " to " << c.to;
	}
}

// Layer sync's time setter keeps the event position while the time stays in
// its pass through the range; into another pass it is found anew.
TEST_F(AnimationStateTest, SyncedTimesKeepTheEventPositionWithinAPass)
{
	AnimationClip& clip = NewClip(0.0f, 1.0f);
	AnimationEvent event;
	event.time = 0.5f;
	clip.AddEvent(event);
	const struct
	{
		float to;
		bool kept;
	} cases[] = { { 0.45f, true }, { 0.1f, true }, { 0.9f, true }, { 1.2f, false }, { -0.1f, false } };
	for (const auto& c : cases)
	{
		// From 0.2, the update to global time 0.1 puts the time at 0.3, before the event at 0.5,
		// so the index is 0.
		AnimationState& state = Play(clip, kWrapModeLoop, 1.0f, 0.2f);
		state.UpdateAnimationState(0.1, Owner());
		ASSERT_EQ(0, state.GetEventIndex());
		state.SetTimeKeepingEvents(c.to);
		// The expected value is shifted by one period of 1: 1.2 gives 0.2, −0.1 gives 0.9, and
		// times within [0, 1] stay as they are.
		EXPECT_FLOAT_EQ(c.to < 0.0f ? c.to + 1.0f : c.to > 1.0f ? c.to - 1.0f : c.to, state.GetWrappedTime()) << c.to;
		// 0.45, 0.1 and 0.9 stay in the first pass and keep index 0, even 0.9, which is past the
		// event; 1.2 and −0.1 land in other passes.
		EXPECT_EQ(c.kept ? 0 : static_cast<int>(AnimationState::kEventIndexUnknown), state.GetEventIndex()) << c.to;
	}
}

TEST_F(AnimationStateTest, MixingTransforms)
{
	Vorlan::GameObject* root = CreateGameObject("root", "Transform", nullptr);
	Vorlan::GameObject* child = CreateGameObject("child", "Transform", nullptr);
	m_Owned.push_back(root->GetInstanceID());
	Transform& rootTransform = *static_cast<Transform*>(root->QueryComponentImplementation(ClassID::kTransform));
	Transform& childTransform = *static_cast<Transform*>(child->QueryComponentImplementation(ClassID::kTransform));
	childTransform.SetParent(&rootTransform, 0);

	AnimationClip& clip = NewClip(0.0f, 1.0f);
	AnimationState& state = Play(clip, kWrapModeLoop, 1.0f, 0.0f);
	EXPECT_TRUE(state.ShouldMixTransform(childTransform)) << "an empty set mixes everything";
	// The mask is cleared first so that the value read after AddMixingTransform holds only what
	// that call set.
	state.SetChangeMask(0);
	state.AddMixingTransform(rootTransform, false);
	EXPECT_EQ(AnimationState::kRebindCurves, state.GetChangeMask());
	EXPECT_TRUE(state.ShouldMixTransform(rootTransform));
	EXPECT_FALSE(state.ShouldMixTransform(childTransform)) << "not the children of a non-recursive entry";
	// A second add of the same transform, now recursive, changes nothing: the child stays out.
	state.AddMixingTransform(rootTransform, true);
	EXPECT_FALSE(state.ShouldMixTransform(childTransform)) << "an entry keeps its first flag";

	AnimationState& recursive = Play(clip, kWrapModeLoop, 1.0f, 0.0f);
	recursive.AddMixingTransform(rootTransform, true);
	EXPECT_TRUE(recursive.ShouldMixTransform(childTransform));
}

TEST_F(AnimationStateTest, ACleanedUpStateLivesOnForItsHandles)
{
	AnimationClip& clip = NewClip(0.0f, 1.0f);
	// Made with new rather than NewState so that TearDown does not release it; the mono reference
	// keeps it alive after Release.
	AnimationState* state = new AnimationState();
	state->Init("kept", &clip, 0.0, kWrapModeLoop);
	state->AllocateCurves(3);
	state->RetainMonoReference();
	state->SetWeight(0.75f);
	state->Release(); // the owner lets go
	// Release cleared the clip, the curves and the name but kept the weight, which the handles can
	// still read.
	EXPECT_EQ(nullptr, state->GetClip());
	EXPECT_EQ(nullptr, state->GetCurves());
	EXPECT_EQ("", state->GetName());
	EXPECT_TRUE(clip.GetAnimationStates().empty()) << "it left the clip's list";
	EXPECT_EQ(0.75f, state->GetWeight());
	state->ReleaseMonoReference(); // deletes it
}

TEST_F(AnimationStateTest, AZeroLengthClipClampsAtItsStart)
{
	// Start and end are both 1, so the length is 0, and every mode holds the time at 1 after 2.5
	// s.
	AnimationClip& clip = NewClip(1.0f, 1.0f);
	for (int mode : { kWrapModeLoop, kWrapModePingPong, kWrapModeOnce, kWrapModeClampForever })
	{
		AnimationState& state = Play(clip, mode, 1.0f, 0.0f);
		state.UpdateAnimationState(2.5, Owner());
		EXPECT_EQ(1.0f, state.GetWrappedTime()) << mode;
	}
	// An empty clip: range (+inf, −inf), length −inf.
	AnimationState& state = Play(AnimationObjectsTest::NewClip(), kWrapModeLoop, 1.0f, 0.0f);
	state.UpdateAnimationState(1.0, Owner());
	EXPECT_FALSE(std::isnan(state.GetWrappedTime()));
}
}
