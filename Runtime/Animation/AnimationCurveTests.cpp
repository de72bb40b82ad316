/*
 * Unit tests for the keyframed curve templates. Small curves are built with the Key and MakeCurve
 * helpers and evaluated inside, at and beyond their keys under each pre and post wrap code. Many
 * expectations read the evaluation cache through GetCache right after an Evaluate, so they depend
 * on the order of calls within a test; the tests treat a cache time of kInf as an invalidated
 * cache. Other tests cover hinted key search, key editing, ranges, frame searches, allocations and
 * the stored form in both byte orders. A randomized sweep checks that cached and uncached
 * evaluation agree for float, Vector3f and Quaternionf curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationTestHelpers.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace AnimationTest;

// Keys (0, 0) and (1, 1) with zero slopes: the smoothstep 3t² − 2t³.
FloatCurve UnitCurve(int pre = FloatCurve::kInternalClamp, int post = FloatCurve::kInternalClamp)
{
	// Both wrap codes default to clamp, so tests pass other codes only where they exercise
	// wrapping.
	return MakeCurve({ Key(0, 0), Key(1, 1) }, pre, post);
}

// Reference value for UnitCurve: at t = 0.25 it gives 3·0.0625 − 2·0.015625 = 0.15625.
float Smoothstep(float t)
{
	return 3 * t * t - 2 * t * t * t;
}

TEST(AnimationCurveTest, EvaluateInsideTheKeysAndAtThem)
{
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(1, 1), Key(3, -1, 2, 2) });
	// Smoothstep(0.5) is 0.75 − 0.25 = 0.5, so the plain 0.5 here is also the Hermite value on the
	// first segment.
	EXPECT_FLOAT_EQ(0.5f, curve.Evaluate(0.5f));
	EXPECT_FLOAT_EQ(Smoothstep(0.25f), curve.Evaluate(0.25f));
	EXPECT_FLOAT_EQ(0.0f, curve.Evaluate(0.0f));
	EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(1.0f));
	// At the last key's time: the last segment's end value.
	EXPECT_NEAR(-1.0f, curve.Evaluate(3.0f), 1e-5f);
}

TEST(AnimationCurveTest, ClampedEndsCacheTheirConstant)
{
	FloatCurve curve = UnitCurve();
	// Past the last key a clamped curve holds 1, and the cached span is expected to start at the
	// last key time 1 and run to +inf, so any later time beyond the keys hits the cache.
	EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(2.0f));
	EXPECT_EQ(1.0f, curve.GetCache().time);
	EXPECT_EQ(kInf, curve.GetCache().timeEnd);
	// Before the first key, the cached span is expected to end at the first key's time 0.
	EXPECT_FLOAT_EQ(0.0f, curve.Evaluate(-3.0f));
	EXPECT_EQ(-1003.0f, curve.GetCache().time);
	EXPECT_EQ(0.0f, curve.GetCache().timeEnd);
}

TEST(AnimationCurveTest, RepeatCachesTheSegmentShiftedIntoThePeriod)
{
	// The uncached value at 0.25 is the reference for 1.25, one period of length 1 later.
	FloatCurve curve = UnitCurve(FloatCurve::kInternalRepeat, FloatCurve::kInternalRepeat);
	const float expected = curve.EvaluateWithoutCache(0.25f);
	EXPECT_FLOAT_EQ(expected, curve.Evaluate(1.25f));
	// The cached span is the key segment [0, 1] moved by one period to [1, 2].
	EXPECT_EQ(1.0f, curve.GetCache().time);
	EXPECT_EQ(2.0f, curve.GetCache().timeEnd);
	// Repeat maps −0.25 to −0.25 + 1 = 0.75.
	EXPECT_FLOAT_EQ(Smoothstep(0.75f), curve.Evaluate(-0.25f)) << "before the keys by the pre code";
}

TEST(AnimationCurveTest, PingPongRunsBackAndIsNotCached)
{
	FloatCurve curve = UnitCurve(FloatCurve::kInternalPingPong, FloatCurve::kInternalPingPong);
	// This fills the cache inside the keys; the expectations that follow check that the wrapped
	// ping-pong results leave it exactly as it was.
	curve.Evaluate(0.5f);
	const FloatCurve::Cache before = curve.GetCache();
	// 1.25 runs back to 1 − 0.25 = 0.75, 2.25 runs forward again to 0.25, and −0.25 mirrors to
	// 0.25.
	EXPECT_FLOAT_EQ(Smoothstep(0.75f), curve.Evaluate(1.25f));
	EXPECT_FLOAT_EQ(Smoothstep(0.25f), curve.Evaluate(2.25f));
	EXPECT_FLOAT_EQ(Smoothstep(0.25f), curve.Evaluate(-0.25f));
	EXPECT_EQ(before.time, curve.GetCache().time);
	EXPECT_EQ(before.timeEnd, curve.GetCache().timeEnd);
	EXPECT_EQ(before.index, curve.GetCache().index);
}

TEST(AnimationCurveTest, AnUnknownCodeWrapsAsRepeatWithoutTheCache)
{
	// Post code 7 is passed as a raw number; 1.25 still reads Smoothstep(0.25) as repeat would,
	// while the cache time stays kInf.
	FloatCurve curve = UnitCurve(FloatCurve::kInternalClamp, 7);
	EXPECT_FLOAT_EQ(Smoothstep(0.25f), curve.Evaluate(1.25f));
	EXPECT_EQ(kInf, curve.GetCache().time);
}

TEST(AnimationCurveTest, StepsComeOnlyFromPositiveInfinity)
{
	struct Case
	{
		const char* name;
		float leftOut, rightIn;
		float expected; // at 0.5 on keys (0, 2) and (1, 6)
	};
	// Each case puts +inf on one or both slopes facing the segment from key (0, 2) to key (1, 6)
	// and expects a held key value from both evaluation paths.
	const Case cases[] = {
		{ "left out +inf holds the right key", kInf, 0.0f, 6.0f },
		{ "right in +inf holds the left key", 0.0f, kInf, 2.0f },
		{ "both +inf: the left key's slope wins", kInf, kInf, 6.0f },
	};
	for (const Case& c : cases)
	{
		FloatCurve curve = MakeCurve({ Key(0, 2, 0, c.leftOut), Key(1, 6, c.rightIn, 0) });
		// The comparison is exact because a step returns a key value untouched.
		EXPECT_EQ(c.expected, curve.Evaluate(0.5f)) << c.name;
		EXPECT_EQ(c.expected, curve.EvaluateWithoutCache(0.5f)) << c.name;
	}
	// A −inf slope is expected to give a non-finite value rather than a step.
	FloatCurve negative = MakeCurve({ Key(0, 2, 0, -kInf), Key(1, 6) });
	EXPECT_FALSE(std::isfinite(negative.Evaluate(0.5f))) << "−inf is a slope, not a step";

	// Vector curves step per component: x has +inf on the left key's out slope and takes the right
	// key's 5, y has +inf on the right key's in slope and keeps the left key's 2, and z
	// interpolates.
	VectorCurve vector;
	VectorCurve::Keyframe left(0, Vector3f(1, 2, 3));
	VectorCurve::Keyframe right(1, Vector3f(5, 6, 7));
	left.outSlope = Vector3f(kInf, 0, 0);
	right.inSlope = Vector3f(0, kInf, 0);
	vector.GetKeys().assign({ left, right });
	const Vector3f value = vector.Evaluate(0.5f);
	EXPECT_EQ(5.0f, value.x);
	EXPECT_EQ(2.0f, value.y);
	// z is 3 + 4·Smoothstep(0.5) = 5, computed rather than held, hence the float comparison.
	EXPECT_FLOAT_EQ(5.0f, value.z);

	QuaternionCurve rotation;
	QuaternionCurve::Keyframe a(0, Quaternionf(0, 0, 0, 1));
	QuaternionCurve::Keyframe b(1, Quaternionf(0, 0, 0, 1));
	a.outSlope = Quaternionf(kInf, 0, 0, 0);
	rotation.GetKeys().assign({ a, b });
	EXPECT_FALSE(std::isfinite(rotation.Evaluate(0.5f).x)) << "quaternion curves have no steps";
}

TEST(AnimationCurveTest, ShortSegmentsUseTheLengthFloor)
{
	// The first segment is only 0.00001 s long; the expectation assumes it is treated as 0.0001 s
	// long, giving u = 0.000001 / 0.0001 = 0.01.
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(0.00001f, 1), Key(1, 1) });
	// Over a segment of 0.0001 s the smoothstep reaches 0.028 at 0.000001 s.
	EXPECT_NEAR(Smoothstep(0.01f), curve.Evaluate(0.000001f), 1e-6f);
	// Two keys at time 0 make a zero-length segment; only a finite result is required, not which
	// key's value comes back.
	FloatCurve equal = MakeCurve({ Key(0, 0), Key(0, 1), Key(1, 1) });
	EXPECT_TRUE(std::isfinite(equal.Evaluate(0.0f)));
	EXPECT_TRUE(std::isfinite(equal.EvaluateWithoutCache(0.5f)));
}

// A curve with fewer than two keys reads nothing outside its keys.
TEST(AnimationCurveTest, EmptyAndOneKeyCurves)
{
	// An empty curve evaluates to 0 on both paths and has no segment to find.
	FloatCurve empty;
	EXPECT_EQ(0.0f, empty.Evaluate(1.0f));
	EXPECT_EQ(0.0f, empty.EvaluateWithoutCache(1.0f));
	EXPECT_EQ(-1, empty.FindIndex(0.0f));
	// A single key's value holds at every time: before, at and after the key.
	FloatCurve one = MakeCurve({ Key(2, 7) });
	for (float t : { -5.0f, 2.0f, 9.0f })
	{
		EXPECT_EQ(7.0f, one.Evaluate(t));
		EXPECT_EQ(7.0f, one.EvaluateWithoutCache(t));
	}
	// An empty quaternion curve evaluates to a quaternion with w 0, not the identity, and reports
	// itself invalid.
	QuaternionCurve rotation;
	const Quaternionf zero = rotation.Evaluate(0.0f);
	EXPECT_EQ(0.0f, zero.w);
	EXPECT_FALSE(rotation.IsValid());
}

// Keys at one time have no period: every wrap code clamps there instead of
// dividing by zero.
TEST(AnimationCurveTest, AZeroLengthRangeWrapsAsClamp)
{
	// Each code, including 5, must give one of the two key values and a finite wrapped time, for
	// times before, between and far after the keys.
	for (int code : { 0, 1, 2, 5 })
	{
		FloatCurve curve = MakeCurve({ Key(1, 3), Key(1, 5) }, code, code);
		for (float t : { -10.0f, 0.5f, 1.5f, 1e9f })
		{
			const float value = curve.Evaluate(t);
			EXPECT_TRUE(value == 3.0f || value == 5.0f) << "code " << code << " at " << t << ": " << value;
			EXPECT_TRUE(std::isfinite(curve.WrapTime(t))) << code;
		}
	}
}

TEST(AnimationCurveTest, RepeatWrapsTimesBeyondTheIntRange)
{
	// −1.5 + 2 = 0.5 and 4.25 − 4·1 = 0.25.
	EXPECT_FLOAT_EQ(0.5f, Repeat(-1.5f, 2.0f));
	EXPECT_FLOAT_EQ(0.25f, Repeat(4.25f, 1.0f));
	// 3e12 / 0.001 = 3e15 periods, far past INT_MAX, so the result is checked only to lie within
	// one period.
	const float far = Repeat(3e12f, 0.001f);
	EXPECT_GE(far, 0.0f);
	EXPECT_LE(far, 0.001f);
	FloatCurve curve = UnitCurve(FloatCurve::kInternalRepeat, FloatCurve::kInternalRepeat);
	EXPECT_TRUE(std::isfinite(curve.Evaluate(1e12f)));
	EXPECT_TRUE(std::isfinite(curve.Evaluate(-1e12f)));
}

TEST(AnimationCurveTest, WrapModesConvertToCodesAndBack)
{
	struct Case
	{
		int mode, code, readBack;
	};
	// Each row is a mode, the code it stores and the mode read back: 2 and 4 store codes 1 and 0
	// and read back unchanged, while 0, 1, 8 and 99 all store 2 and read back as 8.
	const Case cases[] = { { 2, 1, 2 }, { 4, 0, 4 }, { 0, 2, 8 }, { 1, 2, 8 }, { 8, 2, 8 }, { 99, 2, 8 } };
	for (const Case& c : cases)
	{
		FloatCurve curve = UnitCurve();
		// This fills the cache so that SetPreInfinity can be seen to clear it.
		curve.Evaluate(0.5f);
		curve.SetPreInfinity(c.mode);
		EXPECT_EQ(kInf, curve.GetCache().time) << "the cache is invalidated";
		curve.SetPostInfinity(c.mode);
		EXPECT_EQ(c.code, curve.GetPreInfinityCode()) << c.mode;
		EXPECT_EQ(c.code, curve.GetPostInfinityCode()) << c.mode;
		EXPECT_EQ(c.readBack, curve.GetPreInfinity()) << c.mode;
		EXPECT_EQ(c.readBack, curve.GetPostInfinity()) << c.mode;
	}
}

TEST(AnimationCurveTest, FindIndexWithAndWithoutHint)
{
	FloatCurve curve;
	// Keys at times 0 to 9, one per second.
	for (int i = 0; i < 10; ++i)
		curve.GetKeys().push_back(Key(static_cast<float>(i), 0));
	// Without a hint, FindIndex returns −1 at the first and last key times and outside them;
	// inside, it gives the segment's left key, 4 for 4.5.
	EXPECT_EQ(-1, curve.FindIndex(0.0f));
	EXPECT_EQ(-1, curve.FindIndex(9.0f));
	EXPECT_EQ(-1, curve.FindIndex(-1.0f));
	EXPECT_EQ(4, curve.FindIndex(4.5f));

	struct Case
	{
		int hint;
		float time;
		int expected;
	};
	const Case cases[] = {
		{ 2, 2.5f, 2 },     // inside the hint's segment
		{ 2, 4.5f, 4 },     // forward scan
		{ 2, 3.0f, 3 },     // an inner key's time forward: the segment starting there
		{ 6, 3.5f, 3 },     // backward scan
		{ 6, 6.0f, 5 },     // at the hint's own key, backward: the segment ending there
		{ 0, 8.5f, 8 },     // beyond the scan: binary search
		{ 0, -4.0f, 0 },    // clamped to the first segment
		{ 3, 40.0f, 8 },    // and to the last
		{ 50, 4.5f, 4 },    // a stale hint past the keys is clamped first
		{ -7, 1.5f, 1 },
		{ -1, 7.5f, 7 },
	};
	for (const Case& c : cases)
	{
		// Only the hint's index is set. The rows with times and hints outside the keys expect the
		// answer to be clamped to a real segment.
		FloatCurve::Cache hint;
		hint.index = c.hint;
		EXPECT_EQ(c.expected, curve.FindIndex(hint, c.time)) << c.hint << " " << c.time;
	}
}

TEST(AnimationCurveTest, AddKeyKeepsTimesUniqueAndRemoveKeysErases)
{
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(2, 2) });
	// Each AddKey follows an Evaluate that fills the cache, so its invalidation can be seen.
	curve.Evaluate(1.0f);
	// AddKey returns the sorted position: 1 between times 0 and 2, and later 3 for time 3 after
	// keys 0, 1 and 2.
	EXPECT_EQ(1, curve.AddKey(Key(1, 5)));
	EXPECT_EQ(kInf, curve.GetCache().time);
	curve.Evaluate(1.0f);
	// A second key at time 1 is refused with −1, and the stored value 5 stays.
	EXPECT_EQ(-1, curve.AddKey(Key(1, 9)));
	EXPECT_EQ(kInf, curve.GetCache().time) << "a refused key invalidates too";
	EXPECT_EQ(5.0f, curve.GetKey(1).value);
	EXPECT_EQ(3, curve.AddKey(Key(3, 0)));
	// RemoveKeys erases the half-open range [0, 2): times 0 and 1 go, and times 2 and 3 remain.
	curve.RemoveKeys(0, 2);
	ASSERT_EQ(2, curve.GetKeyCount());
	EXPECT_EQ(2.0f, curve.GetKey(0).time);
}

TEST(AnimationCurveTest, Ranges)
{
	FloatCurve empty;
	// An empty curve's ranges are the inverted pair (+inf, −inf).
	EXPECT_EQ(std::make_pair(kInf, -kInf), empty.GetRange());
	EXPECT_EQ(std::make_pair(kInf, -kInf), empty.GetPlayableRange());
	FloatCurve curve = MakeCurve({ Key(0.5f, 0), Key(2, 1) });
	EXPECT_EQ(std::make_pair(0.5f, 2.0f), curve.GetRange());
	EXPECT_EQ(std::make_pair(0.5f, 2.0f), curve.GetPlayableRange());
	// A pre mode of 2 opens the playable range to −inf on that side, and a post mode of 4 then
	// opens it to +inf.
	curve.SetPreInfinity(2);
	EXPECT_EQ(std::make_pair(-kInf, 2.0f), curve.GetPlayableRange());
	curve.SetPostInfinity(4);
	EXPECT_EQ(std::make_pair(-kInf, kInf), curve.GetPlayableRange());
}

TEST(AnimationCurveTest, FrameSearches)
{
	// Keys at frames 0, 10, 20, 30 at 30 frames a second.
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(10 / 30.0f, 1), Key(20 / 30.0f, 2), Key(1, 3) });
	struct Case
	{
		int frame, first, last;
	};
	// FindFirstFrame gives the first key at or after the frame and FindLastFrame the last key at
	// or before it, or −1 when there is none. Frame 5 lies between keys 0 and 1, frame 31 after
	// all keys and frame −4 before them.
	const Case cases[] = { { 0, 0, 0 }, { 5, 1, 0 }, { 10, 1, 1 }, { 25, 3, 2 }, { 30, 3, 3 }, { 31, -1, 3 }, { -4, 0, -1 } };
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.first, curve.FindFirstFrame(c.frame, 30.0f)) << c.frame;
		EXPECT_EQ(c.last, curve.FindLastFrame(c.frame, 30.0f)) << c.frame;
	}
	FloatCurve empty;
	EXPECT_EQ(-1, empty.FindFirstFrame(0, 30.0f));
	EXPECT_EQ(-1, empty.FindLastFrame(0, 30.0f));
	// Halves round away from zero, out-of-range values saturate to INT_MAX, and NaN gives INT_MIN.
	EXPECT_EQ(3, RoundToNearestFrame(2.5f));
	EXPECT_EQ(-3, RoundToNearestFrame(-2.5f));
	EXPECT_EQ(INT_MAX, RoundToNearestFrame(1e20f));
	EXPECT_EQ(INT_MIN, RoundToNearestFrame(std::numeric_limits<float>::quiet_NaN()));
}

// Cached evaluation agrees with the uncached path, whatever order the times
// come in, for every instance and wrap code.
template<class T>
T ValueOf(float a, float b, float c);
// Builds a test value from three random numbers; a float uses only the first.
template<>
float ValueOf<float>(float a, float, float)
{
	return a;
}
template<>
Vector3f ValueOf<Vector3f>(float a, float b, float c)
{
	return Vector3f(a, b, c);
}
template<>
Quaternionf ValueOf<Quaternionf>(float a, float b, float c)
{
	// The quaternion's w is a − b and nothing normalizes it, so the sweep also runs on non-unit
	// quaternions.
	return Quaternionf(a, b, c, a - b);
}

// A per-component view, so one comparison loop serves all three value types.
float Component(float v, int)
{
	return v;
}
float Component(const Vector3f& v, int c)
{
	return v[c];
}
float Component(const Quaternionf& v, int c)
{
	return v[c];
}

template<class T>
void ExpectCachedAgreesWithUncached()
{
	typedef AnimationCurveTpl<T> Curve;
	// A fixed seed gives the same keys and times on every run.
	std::mt19937 random(17);
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	Curve curve;
	// Nine keys from −0.7 s, with gaps of 0.05 + (u + 1)·0.4 for u in [−1, 1), that is 0.05 to
	// 0.85 s, so segment lengths differ.
	float time = -0.7f;
	for (int i = 0; i < 9; ++i)
	{
		typename Curve::Keyframe key(time, ValueOf<T>(unit(random), unit(random), unit(random)));
		key.inSlope = ValueOf<T>(unit(random) * 3, unit(random), unit(random));
		key.outSlope = ValueOf<T>(unit(random) * 3, unit(random), unit(random));
		curve.GetKeys().push_back(key);
		time += 0.05f + (unit(random) + 1.0f) * 0.4f;
	}
	const std::pair<float, float> range = curve.GetRange();
	std::vector<float> times;
	// 10000 evenly spaced times from 5 s before the first key to 5 s after the last.
	for (int i = 0; i < 10000; ++i)
		times.push_back(range.first - 5.0f + (range.second - range.first + 10.0f) * static_cast<float>(i) / 10000.0f);
	// The same times again in reverse order, so the cache sees backward steps as well as forward
	// ones.
	const size_t forward = times.size();
	for (size_t i = forward; i-- > 0;)
		times.push_back(times[i]);
	// Then 10000 random times up to 20 s outside the keys, which jump between distant segments and
	// periods, and finally each key's own time.
	std::uniform_real_distribution<float> anywhere(range.first - 20.0f, range.second + 20.0f);
	for (int i = 0; i < 10000; ++i)
		times.push_back(anywhere(random));
	for (const typename Curve::Keyframe& key : curve.GetKeys())
		times.push_back(key.time);

	// Codes 0 to 3 on both ends; the cache carries over from one code's pass into the next.
	for (int code : { 0, 1, 2, 3 })
	{
		curve.SetInfinityCodes(code, code);
		// Counts mismatches per code; only the first five in each pass are reported.
		int failures = 0;
		for (float t : times)
		{
			const T cached = curve.Evaluate(t);
			const T uncached = curve.EvaluateWithoutCache(t);
			for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
			{
				const float a = Component(cached, c), b = Component(uncached, c);
				// The tolerance is 1e-5 relative, or 1e-5 absolute when both values are under 1 in
				// size; a NaN on either side fails the <= test and so counts as a mismatch.
				if (!(std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)))) && failures++ < 5)
					ADD_FAILURE() << "code " << code << " at " << t << " component " << c << ": " << a << " cached, " << b << " uncached";
			}
		}
	}
}

TEST(AnimationCurveTest, CachedAndUncachedEvaluationAgree)
{
	ExpectCachedAgreesWithUncached<float>();
	ExpectCachedAgreesWithUncached<Vector3f>();
	ExpectCachedAgreesWithUncached<Quaternionf>();
}

TEST(AnimationCurveTest, EvaluationAllocatesNothing)
{
	// Ping-pong before the keys and repeat after them, so both wrapped paths run in the counted
	// loop.
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(1, 1), Key(2, 0), Key(3, 4) }, FloatCurve::kInternalPingPong, FloatCurve::kInternalRepeat);
	float sum = 0.0f;
	BeginCountingAllocations();
	for (int i = 0; i < 1000; ++i)
	{
		sum += curve.Evaluate(static_cast<float>(i) * 0.013f - 4.0f);
		sum += curve.EvaluateWithoutCache(static_cast<float>(i) * 0.007f);
	}
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_TRUE(std::isfinite(sum));
}

TEST(AnimationCurveTest, KeysAreCountedUnderTheAnimationCategory)
{
	// Bytes counted under the Animation category before the curve exists.
	const size_t before = AllocatedBytes(AllocId::Animation).load();
	{
		FloatCurve curve;
		curve.GetKeys().resize(100);
		EXPECT_GE(AllocatedBytes(AllocId::Animation).load(), before + 100 * sizeof(FloatCurve::Keyframe));
	}
	// Once the curve leaves scope the count is back where it started, so the key storage was
	// charged to and released from this category.
	EXPECT_EQ(before, AllocatedBytes(AllocId::Animation).load());
}

// The stored form: written and read by the engine's transfer functions in
// both byte orders; reading keeps the stored key order and invalidates the
// cache.
TEST(AnimationCurveTest, StoredFormRoundTripsInBothByteOrders)
{
	QuaternionCurve curve;
	QuaternionCurve::Keyframe a(2, Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
	QuaternionCurve::Keyframe b(1, Quaternionf(-0.5f, 0.5f, 0.5f, 0.5f));
	a.inSlope = Quaternionf(1, 2, 3, 4);
	b.outSlope = Quaternionf(-1, -2, -3, -4);
	curve.GetKeys().assign({ a, b }); // out of order on purpose
	// The two codes differ, so swapping pre and post on the way through would show.
	curve.SetInfinityCodes(0, 1);

	std::vector<UInt8> bytes = WriteToBytes(curve);
	// A key count, 13 floats a key, two codes: every field a 32-bit word, so
	// the other byte order swaps each word.
	ASSERT_EQ(4u + 2u * 13u * 4u + 8u, bytes.size());
	// Reversing each 4-byte word gives the same data in the other byte order, which
	// ReadFromBytes<true> reads back; the 13 floats per key are the time plus four components each
	// of value, in slope and out slope.
	std::vector<UInt8> swapped = bytes;
	for (size_t i = 0; i < swapped.size(); i += 4)
		std::swap(swapped[i], swapped[i + 3]), std::swap(swapped[i + 1], swapped[i + 2]);

	QuaternionCurve native, other;
	// native's cache is filled before reading so the read can be seen to invalidate it.
	native.Evaluate(0.0f);
	EXPECT_FALSE(ReadFromBytes<false>(native, bytes).failed);
	EXPECT_FALSE(ReadFromBytes<true>(other, swapped).failed);
	for (const QuaternionCurve* read : { &native, &other })
	{
		ASSERT_EQ(2, read->GetKeyCount());
		EXPECT_EQ(2.0f, read->GetKey(0).time) << "stays out of order";
		EXPECT_EQ(Quaternionf(1, 2, 3, 4), read->GetKey(0).inSlope);
		EXPECT_EQ(Quaternionf(-0.5f, 0.5f, 0.5f, 0.5f), read->GetKey(1).value);
		EXPECT_EQ(Quaternionf(-1, -2, -3, -4), read->GetKey(1).outSlope);
		EXPECT_EQ(0, read->GetPreInfinityCode());
		EXPECT_EQ(1, read->GetPostInfinityCode());
		EXPECT_EQ(kInf, read->GetCache().time);
		// An out-of-order curve evaluates without reading outside its keys.
		EXPECT_TRUE(std::isfinite(read->Evaluate(1.5f).x));
	}
}
}
