/*
 * Checks the curve editing helpers on small curves built in place, where each expected slope,
 * value, time or key count can be worked out by hand from the keys. Table-driven tests rebuild the
 * curve for every case, so one case's edits never reach the next; exact equality is used where the
 * arithmetic is exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/AnimationTestHelpers.h"

namespace
{
using namespace AnimationTest;

TEST(AnimationCurveUtilityTest, SplineSlopes)
{
	struct Case
	{
		const char* name;
		std::initializer_list<FloatCurve::Keyframe> keys;
		int key;
		float bias;
		float expected;
	};
	// Keys (0,0), (1,1), (2,0): key 1 has incoming difference 1 and outgoing −1, so bias 0 gives
	// their mean 0. In the near-zero case the outgoing time step 0.000005 is within 0.00001, so
	// that difference counts as 0 and the mean is 0.5.
	const Case cases[] = {
		{ "mean of the differences", { Key(0, 0), Key(1, 1), Key(2, 0) }, 1, 0.0f, 0.0f },
		{ "incoming alone", { Key(0, 0), Key(1, 1), Key(2, 0) }, 1, 1.0f, 1.0f },
		{ "outgoing alone", { Key(0, 0), Key(1, 1), Key(2, 0) }, 1, -1.0f, -1.0f },
		{ "first key, any bias", { Key(0, 0), Key(1, 1), Key(2, 0) }, 0, -1.0f, 1.0f },
		{ "last key, any bias", { Key(0, 0), Key(1, 1), Key(2, 0) }, 2, 1.0f, -1.0f },
		{ "a near-zero outgoing difference counts as zero", { Key(0, 0), Key(1, 1), Key(1.000005f, 2) }, 1, 0.0f, 0.5f },
		// Equal end times: a zero slope, not inf (a step) or NaN.
		{ "equal first times", { Key(1, 0), Key(1, 1), Key(2, 0) }, 0, 0.0f, 0.0f },
		{ "equal last times", { Key(0, 0), Key(2, 1), Key(2, 3) }, 2, 0.0f, 0.0f },
	};
	for (const Case& c : cases)
	{
		FloatCurve curve = MakeCurve(c.keys);
		// Fills the cache first, so the check below shows that the edit left it invalid.
		curve.Evaluate(0.5f);
		RecalculateSplineSlope(curve, c.key, c.bias);
		EXPECT_FLOAT_EQ(c.expected, curve.GetKey(c.key).inSlope) << c.name;
		EXPECT_FLOAT_EQ(c.expected, curve.GetKey(c.key).outSlope) << c.name;
		EXPECT_EQ(kInf, curve.GetCache().time) << c.name;
	}
	// A single key has no neighbour to take a difference from, so its slopes of 7 are kept.
	FloatCurve one = MakeCurve({ Key(0, 3, 7, 7) });
	RecalculateSplineSlope(one, 0, 0.0f);
	EXPECT_EQ(7.0f, one.GetKey(0).inSlope) << "a lone key stays";

	QuaternionCurve rotation;
	rotation.GetKeys().assign({ QuaternionCurve::Keyframe(0, Quaternionf(0, 0, 0, 1)), QuaternionCurve::Keyframe(2, Quaternionf(1, 0, 0, 0)) });
	RecalculateSplineSlope(rotation, 0, 0.0f);
	// Key 0 takes the outgoing difference alone: ((1,0,0,0) − (0,0,0,1)) / 2, component by
	// component.
	EXPECT_EQ(Quaternionf(0.5f, 0, 0, -0.5f), rotation.GetKey(0).outSlope);
}

TEST(AnimationCurveUtilityTest, SafeDeltaDivide)
{
	EXPECT_EQ(4.0f, SafeDeltaDivide(2.0f, 0.5f));
	// The threshold is strict: x equal to 0.00001 still gives 0.
	EXPECT_EQ(0.0f, SafeDeltaDivide(2.0f, 0.00001f));
	EXPECT_EQ(Vector3f(0, 0, 0), SafeDeltaDivide(Vector3f(1, 2, 3), -0.000001f));
	EXPECT_EQ(Quaternionf(0, 0, 0, 0), SafeDeltaDivide(Quaternionf(1, 2, 3, 4), 0.0f));
}

TEST(AnimationCurveUtilityTest, AddKeySmoothTangents)
{
	FloatCurve curve;
	EXPECT_EQ(0, AddKeySmoothTangents(curve, 1, 5));
	EXPECT_EQ(0.0f, curve.GetKey(0).inSlope) << "a lone key gets slope 0";
	EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);
	// With keys (1,5) and (3,1), each end key takes the one difference (1 − 5) / (3 − 1) = −2.
	EXPECT_EQ(1, AddKeySmoothTangents(curve, 3, 1));
	EXPECT_FLOAT_EQ(-2.0f, curve.GetKey(0).outSlope);
	EXPECT_FLOAT_EQ(-2.0f, curve.GetKey(1).inSlope);
	// Key (2,5) lands at index 1: incoming (5 − 5) / 1 = 0, outgoing (1 − 5) / 1 = −4.
	EXPECT_EQ(1, AddKeySmoothTangents(curve, 2, 5));
	EXPECT_FLOAT_EQ(-2.0f, curve.GetKey(1).outSlope) << "the mean of 0 and −4";
	// Time 2 is taken, so nothing is added and the value 5 stays.
	EXPECT_EQ(-1, AddKeySmoothTangents(curve, 2, 9));
	EXPECT_EQ(5.0f, curve.GetKey(1).value);
	EXPECT_EQ(3, curve.GetKeyCount());
}

TEST(AnimationCurveUtilityTest, InbetweenKeys)
{
	const FloatCurve::Keyframe left = Key(0, 0), right = Key(2, 2);
	// At u = 0.5 with zero slopes the Hermite derivative is 1.5 · (2 − 0) = 3 per unit of u, which
	// divided by the segment length 2 gives 1.5 per second.
	const FloatCurve::Keyframe middle = CalculateInbetweenKey(left, right, 1.0f);
	EXPECT_FLOAT_EQ(1.0f, middle.value);
	EXPECT_FLOAT_EQ(1.5f, middle.inSlope);
	EXPECT_FLOAT_EQ(1.5f, middle.outSlope);
	EXPECT_EQ(1.0f, middle.time);

	// −0.001 lies before the segment: the result copies the left key at that time, with zero
	// slopes in place of its own slopes of 1.
	const FloatCurve::Keyframe before = CalculateInbetweenKey(Key(0, 3, 1, 1), right, -0.001f);
	EXPECT_EQ(-0.001f, before.time);
	EXPECT_EQ(3.0f, before.value);
	EXPECT_EQ(0.0f, before.inSlope);
	const FloatCurve::Keyframe after = CalculateInbetweenKey(left, Key(2, 2, 4, 4), 2.01f);
	EXPECT_EQ(2.0f, after.value);
	EXPECT_EQ(0.0f, after.outSlope);

	// A segment of 1e-7 s is under the length threshold, so the slope is the fixed large finite
	// value, not inf.
	const FloatCurve::Keyframe tiny = CalculateInbetweenKey(Key(0, 0), Key(1e-7f, 1), 0.5e-7f);
	EXPECT_EQ(5.729578e6f, tiny.outSlope);

	// Two in-between keys reproduce the segment's cubic between them.
	FloatCurve curve = MakeCurve({ Key(0, 0, 0, 3), Key(2, 1, -1, 0) });
	// Splitting at 0.7 must keep the shape: samples on both halves agree to 1e-5.
	FloatCurve halves = MakeCurve({ curve.GetKey(0), CalculateInbetweenKey(curve, 0.7f), curve.GetKey(1) });
	for (float t : { 0.2f, 0.7f, 1.1f, 1.9f })
		EXPECT_NEAR(curve.EvaluateWithoutCache(t), halves.EvaluateWithoutCache(t), 1e-5f) << t;

	// Outside the range, and on a curve whose keys are out of order (no
	// segment found), the nearer end key is held.
	EXPECT_EQ(0.0f, CalculateInbetweenKey(curve, -1.0f).value);
	EXPECT_EQ(1.0f, CalculateInbetweenKey(curve, 3.0f).value);
	FloatCurve backwards = MakeCurve({ Key(2, 5), Key(1, 6) });
	// Keys at times 2 then 1: no segment holds 1.5, so the first key's value 5 is held.
	EXPECT_EQ(5.0f, CalculateInbetweenKey(backwards, 1.5f).value);
	EXPECT_EQ(0.0f, CalculateInbetweenKey(FloatCurve(), 1.5f).value);
}

TEST(AnimationCurveUtilityTest, MoveCurveKey)
{
	struct Case
	{
		const char* name;
		int key;
		float time;
		int expectedIndex;
		float expectedTime;
	};
	// Base keys (0,0), (1,1), (2,2); the moved key carries value 9 and slopes 3 in, 4 out.
	// 1.000001 is within 0.00001 of key 1, so key 0 keeps time 0 and index 0 but takes the new
	// value and slopes; moving key 1 onto time 2 likewise leaves it at time 1.
	const Case cases[] = {
		{ "within 0.00001 of a key: keeps its old time", 0, 1.000001f, 0, 0.0f },
		{ "to a free time", 0, 1.5f, 1, 1.5f },
		{ "past the last key", 0, 4.0f, 2, 4.0f },
		{ "onto the last key's time", 1, 2.0f, 1, 1.0f },
	};
	for (const Case& c : cases)
	{
		FloatCurve curve = MakeCurve({ Key(0, 0), Key(1, 1), Key(2, 2) });
		const int index = MoveCurveKey(curve, c.key, Key(c.time, 9, 3, 4));
		ASSERT_EQ(c.expectedIndex, index) << c.name;
		EXPECT_EQ(c.expectedTime, curve.GetKey(index).time) << c.name;
		EXPECT_EQ(9.0f, curve.GetKey(index).value) << c.name;
		EXPECT_EQ(4.0f, curve.GetKey(index).outSlope) << c.name;
	}
	FloatCurve one = MakeCurve({ Key(0, 0) });
	EXPECT_EQ(0, MoveCurveKey(one, 0, Key(5, 1)));
	EXPECT_EQ(5.0f, one.GetKey(0).time);

	// Keys of one time (a script's SetKeys keeps them): a key that cannot
	// be placed is refused and the curve keeps it as it was.
	FloatCurve twins = MakeCurve({ Key(0, 0), Key(1, 1), Key(1, 5), Key(2, 2) });
	// Key 1 would keep its old time 1, which key 2 also has, so the move is refused.
	EXPECT_EQ(-1, MoveCurveKey(twins, 1, Key(1.000001f, 9)));
	ASSERT_EQ(4, twins.GetKeyCount());
	const float values[] = { 0, 1, 5, 2 };
	for (int k = 0; k < 4; ++k)
		EXPECT_EQ(values[k], twins.GetKey(k).value) << k;
}

TEST(AnimationCurveUtilityTest, LoopingFrame)
{
	FloatCurve curve = MakeCurve({ Key(0, 0), Key(10, 1) });
	AddLoopingFrame(curve, 11, 1.0f);
	ASSERT_EQ(3, curve.GetKeyCount());
	EXPECT_EQ(11.0f, curve.GetKey(2).time);
	EXPECT_EQ(0.0f, curve.GetKey(2).value);
	// The loop key at 11 s repeats value 0. Key 0: outgoing (1 − 0) / 10 and, across the seam, (0
	// − 1) / (0 − 10), both 0.1. Key 2: incoming (0 − 1) / (11 − 10) and, across the seam, (1 − 0)
	// / (10 − 11), both −1.
	EXPECT_FLOAT_EQ(0.1f, curve.GetKey(0).outSlope);
	EXPECT_FLOAT_EQ(-1.0f, curve.GetKey(2).inSlope);

	// A key already at the loop frame's time stays.
	FloatCurve closed = MakeCurve({ Key(0, 0), Key(10, 4) });
	// Frame 10 at rate 1 is time 10, already key 1's time.
	AddLoopingFrame(closed, 10, 1.0f);
	ASSERT_EQ(2, closed.GetKeyCount());
	EXPECT_EQ(4.0f, closed.GetKey(1).value);

	FloatCurve one = MakeCurve({ Key(0, 0) });
	AddLoopingFrame(one, 10, 1.0f);
	EXPECT_EQ(1, one.GetKeyCount());

	VectorCurve vector;
	vector.GetKeys().assign({ VectorCurve::Keyframe(0, Vector3f(1, 2, 3)), VectorCurve::Keyframe(1, Vector3f(0, 0, 0)) });
	// Frame 60 at 30 per second is time 2.
	AddLoopingFrame(vector, 60, 30.0f);
	ASSERT_EQ(3, vector.GetKeyCount());
	EXPECT_EQ(Vector3f(1, 2, 3), vector.GetKey(2).value);
}

TEST(AnimationCurveUtilityTest, QuaternionContinuity)
{
	const Quaternionf a(0.5f, -0.5f, 0.5f, 0.5f);
	struct Case
	{
		const char* name;
		Quaternionf values[3];
	};
	// In the second case key 0 flips to match the last key A, then key 1 flips to match key 0.
	// With every value A, each difference is zero, and so is every slope.
	const Case cases[] = {
		{ "A, −A, A", { a, -a, a } },
		{ "−A, −A, A: the first key is compared with the last", { -a, -a, a } },
	};
	for (const Case& c : cases)
	{
		QuaternionCurve curve;
		for (int k = 0; k < 3; ++k)
			curve.GetKeys().push_back(QuaternionCurve::Keyframe(static_cast<float>(k), c.values[k]));
		EnsureQuaternionContinuity(curve);
		for (int k = 0; k < 3; ++k)
		{
			EXPECT_EQ(a, curve.GetKey(k).value) << c.name << " key " << k;
			EXPECT_EQ(Quaternionf(0, 0, 0, 0), curve.GetKey(k).outSlope) << c.name << " key " << k;
		}
	}

	QuaternionCurve loop;
	loop.GetKeys().assign({ QuaternionCurve::Keyframe(0, a), QuaternionCurve::Keyframe(1, Quaternionf(0, 0, 0, 1)), QuaternionCurve::Keyframe(2, -a) });
	// −A has a negative dot product with the identity key before it, so it flips.
	EnsureQuaternionContinuityLoopFrame(loop);
	EXPECT_EQ(a, loop.GetKey(2).value) << "flipped toward the key before it";
}

TEST(AnimationCurveUtilityTest, CombineIntoAnEmptyCurve)
{
	FloatCurve source = MakeCurve({ Key(0, 1, 2, 3), Key(1, 4, 5, 6) });
	VectorCurve destination;
	// Component 1 is y; x and z stay zero.
	CombineCurve(source, 1, destination);
	ASSERT_EQ(2, destination.GetKeyCount());
	EXPECT_EQ(Vector3f(0, 1, 0), destination.GetKey(0).value);
	EXPECT_EQ(Vector3f(0, 2, 0), destination.GetKey(0).inSlope);
	EXPECT_EQ(Vector3f(0, 6, 0), destination.GetKey(1).outSlope);

	QuaternionCurve rotation;
	CombineCurve(source, 3, rotation);
	EXPECT_EQ(Quaternionf(0, 0, 0, 4), rotation.GetKey(1).value) << "zero in every other component, w included";
}

TEST(AnimationCurveUtilityTest, CombineIntoAnExistingCurve)
{
	VectorCurve destination;
	for (float t : { 0.0f, 0.5f, 1.0f })
		destination.GetKeys().push_back(VectorCurve::Keyframe(t, Vector3f(7, 7, 7)));
	// 0.5015 is within 0.002 of the destination key at 0.5, so that key takes the source key's own
	// value 3 and in-slope 4 and no key is added.
	FloatCurve source = MakeCurve({ Key(0, 1, 0, 2), Key(0.5015f, 3, 4, 5) });
	CombineCurve(source, 2, destination);
	ASSERT_EQ(3, destination.GetKeyCount()) << "no key within 0.002 s of another";
	EXPECT_EQ(Vector3f(7, 7, 1), destination.GetKey(0).value);
	EXPECT_EQ(2.0f, destination.GetKey(0).outSlope.z);
	EXPECT_EQ(Vector3f(7, 7, 3), destination.GetKey(1).value);
	EXPECT_EQ(4.0f, destination.GetKey(1).inSlope.z);
	// Time 1 is past the source's last key, whose value is held with zero slopes.
	EXPECT_EQ(Vector3f(7, 7, 3), destination.GetKey(2).value) << "the source's last value held";
	EXPECT_EQ(0.0f, destination.GetKey(2).inSlope.z);
	EXPECT_EQ(0.0f, destination.GetKey(2).outSlope.z);

	// Source keys between the destination's add keys on its segments, which
	// keep the other components' shape.
	VectorCurve shaped;
	VectorCurve::Keyframe left(0, Vector3f(0, 0, 0)), right(2, Vector3f(2, 2, 2));
	shaped.GetKeys().assign({ left, right });
	// The key added at 1 lies on the segment (0,0)–(2,2), so y is 1 with slope 1.5, as in
	// InbetweenKeys, while x takes the source's 5.
	CombineCurve(MakeCurve({ Key(0, 0), Key(1, 5), Key(2, 0) }), 0, shaped);
	ASSERT_EQ(3, shaped.GetKeyCount());
	EXPECT_EQ(1.0f, shaped.GetKey(1).time);
	EXPECT_FLOAT_EQ(1.0f, shaped.GetKey(1).value.y);
	EXPECT_FLOAT_EQ(1.5f, shaped.GetKey(1).inSlope.y);
	EXPECT_EQ(5.0f, shaped.GetKey(1).value.x);

	// One destination key is copied to every source time.
	VectorCurve single;
	single.GetKeys().push_back(VectorCurve::Keyframe(0.25f, Vector3f(1, 1, 1)));
	CombineCurve(MakeCurve({ Key(0, 3), Key(1, 4) }), 0, single);
	ASSERT_EQ(3, single.GetKeyCount());
	EXPECT_EQ(Vector3f(3, 1, 1), single.GetKey(0).value);
	EXPECT_EQ(Vector3f(4, 1, 1), single.GetKey(2).value);

	// An empty source leaves the destination as it was.
	VectorCurve kept = destination;
	CombineCurve(FloatCurve(), 0, kept);
	ASSERT_EQ(3, kept.GetKeyCount());
	EXPECT_EQ(Vector3f(7, 7, 1), kept.GetKey(0).value);
}

TEST(AnimationCurveUtilityTest, ClipAnimationCurve)
{
	const float rate = 30.0f;
	// The keys sit at frame / 30 s and hold their frame as their value.
	auto framesCurve = [&](std::initializer_list<int> frames) {
		FloatCurve curve;
		for (int frame : frames)
			curve.GetKeys().push_back(Key(static_cast<float>(frame) / rate, static_cast<float>(frame), 1, 1));
		return curve;
	};

	FloatCurve one = framesCurve({ 3 });
	ClipAnimationCurve(one, 0, 10, rate);
	EXPECT_EQ(0, one.GetKeyCount()) << "one key: emptied";

	FloatCurve collapsed = framesCurve({ 0, 10 });
	ClipAnimationCurve(collapsed, 20, 40, rate);
	EXPECT_EQ(0, collapsed.GetKeyCount()) << "a range clamped to one frame: emptied";

	FloatCurve sparse = framesCurve({ 0, 10, 20, 30 });
	// Frame 5 lies between keys, so the clipped start key must match the unclipped curve sampled
	// there.
	const float at5 = sparse.EvaluateWithoutCache(5 / rate);
	ClipAnimationCurve(sparse, 5, 25, rate);
	ASSERT_EQ(2, sparse.GetKeyCount()) << "the keys at frames 10 and 20 are not carried over";
	EXPECT_EQ(0.0f, sparse.GetKey(0).time);
	EXPECT_FLOAT_EQ(20 / rate, sparse.GetKey(1).time);
	EXPECT_NEAR(at5, sparse.GetKey(0).value, 1e-5f);

	FloatCurve every;
	for (int frame = 0; frame <= 30; ++frame)
		every.GetKeys().push_back(Key(static_cast<float>(frame) / rate, static_cast<float>(frame * frame)));
	// With a key on every frame both ends are exact: key k sits at k / 30 s and keeps the value of
	// frame k + 5.
	ClipAnimationCurve(every, 5, 25, rate);
	ASSERT_EQ(21, every.GetKeyCount());
	for (int k = 0; k < 21; ++k)
	{
		EXPECT_NEAR(static_cast<float>(k) / rate, every.GetKey(k).time, 1e-6f) << k;
		EXPECT_EQ(static_cast<float>((k + 5) * (k + 5)), every.GetKey(k).value) << k;
	}

	FloatCurve whole = framesCurve({ 0, 10, 20, 30 });
	// −10 and 1000 clamp to the keys' frames 0 and 30, so nothing is cut.
	ClipAnimationCurve(whole, -10, 1000, rate);
	ASSERT_EQ(4, whole.GetKeyCount());
	EXPECT_EQ(30.0f, whole.GetKey(3).value);

	// A loaded curve whose keys are out of order clips without reading
	// outside its keys.
	FloatCurve backwards = framesCurve({ 30, 0, 20, 10 });
	ClipAnimationCurve(backwards, 0, 30, rate);
	EXPECT_LE(backwards.GetKeyCount(), 6);

	QuaternionCurve rotation;
	for (int frame : { 0, 10, 20 })
		rotation.GetKeys().push_back(QuaternionCurve::Keyframe(static_cast<float>(frame) / rate, Quaternionf(0, 0, 0, 1)));
	// The start key at frame 5 lies between identity keys, and the key at frame 20 ends the curve.
	ClipAnimationCurve(rotation, 5, 20, rate);
	ASSERT_EQ(2, rotation.GetKeyCount());
	EXPECT_EQ(Quaternionf(0, 0, 0, 1), rotation.GetKey(1).value);
}
}
