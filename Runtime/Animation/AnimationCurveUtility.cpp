/*
 * Editing helpers for keyframed float, Vector3f and Quaternionf curves. They derive spline slopes
 * for a key from its neighbours, insert, move and cut keys, close loops, align quaternion signs,
 * merge a float curve into one component of a wider curve, and clip a curve to a frame range.
 * Slopes come from neighbour differences through SafeDeltaDivide. CalculateInbetweenKey uses the
 * Hermite value and derivative to give a new key that follows the segment it is cut from. The
 * helpers edit the key list in place through the curve's AddKey, RemoveKeys and FindIndex, and
 * direct edits are followed by InvalidateCache, either called here or reached through a slope
 * recalculation.
 */
#include "Runtime/Animation/AnimationCurveUtility.h"

#include <algorithm>
#include <cmath>

namespace
{
template<class T>
T Zero()
{
	return CurveValueTraits<T>::Zero();
}

// A copy of key moved to time with both slopes zero, so the value holds flat there; used for times
// outside a segment or the curve.
template<class T>
KeyframeTpl<T> HeldKey(const KeyframeTpl<T>& key, float time)
{
	KeyframeTpl<T> held = key;
	held.time = time;
	held.inSlope = held.outSlope = Zero<T>();
	return held;
}

// Blends a key's incoming and outgoing slopes: bias 0 averages them, 1 takes only in and −1 only
// out; for example, in 2 and out 0 with bias 0 give 1.
template<class T>
T BiasedSlope(const T& in, const T& out, float bias)
{
	return out * ((1.0f - bias) * 0.5f) + in * (0.5f + bias * 0.5f);
}

template<class T>
void SetBothSlopes(KeyframeTpl<T>& key, const T& slope)
{
	key.inSlope = slope;
	key.outSlope = slope;
}

// Within 0.002 s: a key that close counts as the same time when curves are
// combined.
bool SameCombineTime(float a, float b)
{
	return std::fabs(a - b) <= 0.002f;
}
}

template<class T>
T SafeDeltaDivide(const T& y, float x)
{
	return std::fabs(x) > 0.00001f ? y / x : Zero<T>();
}

// Sets key k's in and out slopes to one value from its neighbours' differences, so the curve is
// smooth through k. Slopes depend only on key times and values, never on other slopes, so
// recalculating several keys gives the same result in any order. For example, keys (0, 0), (1, 2),
// (3, 2) give key 1 an in difference of 2 and an out difference of 0, hence slope 1 at bias 0. k
// must be a valid index.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int k, float bias)
{
	const int n = curve.GetKeyCount();
	if (n < 2)
		return;
	// The end keys take their one difference; near-zero time differences
	// (equal end times) give a zero slope instead of inf or NaN, which +inf
	// would turn into a step.
	T slope;
	if (k == 0)
		slope = SafeDeltaDivide(curve.GetKey(1).value - curve.GetKey(0).value, curve.GetKey(1).time - curve.GetKey(0).time);
	else if (k == n - 1)
		slope = SafeDeltaDivide(curve.GetKey(k).value - curve.GetKey(k - 1).value, curve.GetKey(k).time - curve.GetKey(k - 1).time);
	else
	{
		const T in = SafeDeltaDivide(curve.GetKey(k).value - curve.GetKey(k - 1).value, curve.GetKey(k).time - curve.GetKey(k - 1).time);
		const T out = SafeDeltaDivide(curve.GetKey(k + 1).value - curve.GetKey(k).value, curve.GetKey(k + 1).time - curve.GetKey(k).time);
		slope = BiasedSlope(in, out, bias);
	}
	SetBothSlopes(curve.GetKey(k), slope);
	curve.InvalidateCache();
}

// As RecalculateSplineSlope, but neighbours wrap for a loop whose last key repeats the first: key
// 0 looks back to key n − 2, skipping the last key, and the last key looks forward to key 1. With
// two keys, key 0's previous key is itself, so its in difference has zero time and becomes 0.
template<class T>
void RecalculateSplineSlopeLoop(AnimationCurveTpl<T>& curve, int k, float bias)
{
	const int n = curve.GetKeyCount();
	if (n < 2)
		return;
	const int previous = k == 0 ? n - 2 : k - 1;
	const int next = k != 0 && k + 1 == n ? 1 : k + 1;
	const KeyframeTpl<T>& key = curve.GetKey(k);
	const T in = SafeDeltaDivide(key.value - curve.GetKey(previous).value, key.time - curve.GetKey(previous).time);
	const T out = SafeDeltaDivide(curve.GetKey(next).value - key.value, curve.GetKey(next).time - key.time);
	SetBothSlopes(curve.GetKey(k), BiasedSlope(in, out, bias));
	curve.InvalidateCache();
}

// Adds the key, then gives it and its neighbours bias-0 spline slopes, because the new key changes
// the differences their slopes come from. A key at a time already present is refused by AddKey,
// and −1 comes back with nothing recalculated.
int AddKeySmoothTangents(AnimationCurveTpl<float>& curve, float time, float value)
{
	const int i = curve.AddKey(KeyframeTpl<float>(time, value));
	if (i == -1)
		return -1;
	if (i > 0)
		RecalculateSplineSlope(curve, i - 1, 0.0f);
	RecalculateSplineSlope(curve, i, 0.0f);
	if (i + 1 < curve.GetKeyCount())
		RecalculateSplineSlope(curve, i + 1, 0.0f);
	return i;
}

// Derivative in u of the cubic Hermite blend of p0, m0, m1 and p1; each weight is the derivative
// of its basis polynomial, for example 6u² − 6u from 2u³ − 3u² + 1. Dividing by the segment length
// turns it into a slope per unit time.
template<class T>
T HermiteInterpolateDerived(float u, const T& p0, const T& m0, const T& m1, const T& p1)
{
	const float u2 = u * u;
	return p0 * (6.0f * u2 - 6.0f * u) + m0 * (3.0f * u2 - 4.0f * u + 1.0f) + m1 * (3.0f * u2 - 2.0f * u) + p1 * (6.0f * u - 6.0f * u2);
}

// Cuts a key at time on the segment from left to right, taking the segment's value and derivative.
// For example, left (0, 0) and right (1, 1) with zero slopes at time 0.5 give u = 0.5 and m0 = m1
// = 0; only p1's weight 6·0.5 − 6·0.25 = 1.5 remains, so both slopes are 1.5.
template<class T>
KeyframeTpl<T> CalculateInbetweenKey(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, float time)
{
	const float dx = right.time - left.time;
	const float u = (time - left.time) / dx;
	// Times more than 0.00001 of a segment length outside it get a held copy of the nearer key
	// instead of an extrapolated cubic.
	if (u < -0.00001f)
		return HeldKey(left, time);
	if (u > 1.00001f)
		return HeldKey(right, time);
	// Slopes are per unit time; scaling by dx gives tangents per unit of u for the Hermite form.
	const T m0 = left.outSlope * dx;
	const T m1 = right.inSlope * dx;
	T slope;
	// On segments no longer than this threshold, the derivative is not divided by dx; each slope
	// component is set to one fixed large constant instead.
	if (dx > 1.7453293e-7f)
		slope = HermiteInterpolateDerived(u, left.value, m0, m1, right.value) / dx;
	else
	{
		slope = Zero<T>();
		for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
			CurveValueTraits<T>::Component(slope, c) = 5.729578e6f;
	}
	KeyframeTpl<T> key;
	key.time = time;
	key.value = HermiteInterpolate(u, left.value, m0, m1, right.value);
	SetBothSlopes(key, slope);
	return key;
}

// An empty curve gives a key with a zero value. FindIndex gives −1 at or beyond either end key's
// time, so such times take a held copy of the first key when at or before its time, and of the
// last key otherwise.
template<class T>
KeyframeTpl<T> CalculateInbetweenKey(const AnimationCurveTpl<T>& curve, float time)
{
	const int n = curve.GetKeyCount();
	if (n == 0)
		return KeyframeTpl<T>(time, Zero<T>());
	const int i = curve.FindIndex(time);
	if (i == -1)
		return HeldKey(time <= curve.GetKey(0).time ? curve.GetKey(0) : curve.GetKey(n - 1), time);
	return CalculateInbetweenKey(curve.GetKey(i), curve.GetKey(i + 1), time);
}

// Moves key i to newKey's time and value and returns its new index, or −1. If another key lies
// within 0.00001 of the target time, the moved key keeps its old time and takes only the rest of
// newKey. i must be a valid index.
int MoveCurveKey(AnimationCurveTpl<float>& curve, int i, KeyframeTpl<float> newKey)
{
	const KeyframeTpl<float> oldKey = curve.GetKey(i);
	const float oldTime = oldKey.time;
	// Removing first stops the key from matching its own old time and lets AddKey place it afresh.
	curve.RemoveKeys(i, i + 1);
	const int n = curve.GetKeyCount();
	if (n > 0)
	{
		const int j = curve.FindIndex(newKey.time);
		// Candidates around the found segment, plus the last key. When FindIndex gives −1 they are
		// −2, −1, 0 and n − 1, clamped to 0 and n − 1, so both ends are checked.
		const int near[] = { j - 1, j, j + 1, n - 1 };
		for (int position : near)
		{
			if (std::fabs(curve.GetKey(std::clamp(position, 0, n - 1)).time - newKey.time) < 0.00001f)
			{
				newKey.time = oldTime;
				break;
			}
		}
	}
	const int index = curve.AddKey(newKey);
	// Refused (another key has that very time: keys of equal times are
	// possible): the key goes back as it was.
	if (index == -1)
		curve.GetKeys().insert(curve.GetKeys().begin() + i, oldKey);
	return index;
}

// Adds a copy of the first key at frame / sampleRate (frame 30 at 30 fps gives time 1), so the
// curve ends where it began, then gives the first and last keys loop slopes. Curves with fewer
// than two keys are left unchanged.
template<class T>
void AddLoopingFrame(AnimationCurveTpl<T>& curve, int frame, float sampleRate)
{
	if (curve.GetKeyCount() < 2)
		return;
	KeyframeTpl<T> loop = curve.GetKey(0);
	loop.time = static_cast<float>(frame) / sampleRate;
	loop.inSlope = loop.outSlope;
	curve.AddKey(loop);
	RecalculateSplineSlopeLoop(curve, 0, 0.0f);
	RecalculateSplineSlopeLoop(curve, curve.GetKeyCount() - 1, 0.0f);
}

// q and −q are the same rotation, so a key is flipped when its dot product with the key before it
// is negative, keeping neighbours on one hemisphere for interpolation. The reference starts at the
// last key, so the first key is matched to the last one too. All slopes are then recomputed from
// the new values.
void EnsureQuaternionContinuity(AnimationCurveTpl<Quaternionf>& curve)
{
	const int n = curve.GetKeyCount();
	if (n < 2)
		return;
	Quaternionf reference = curve.GetKey(n - 1).value;
	for (int k = 0; k < n; ++k)
	{
		Quaternionf& value = curve.GetKey(k).value;
		if (Dot(reference, value) < 0.0f)
			value = -value;
		reference = value;
	}
	for (int k = 0; k < n; ++k)
		RecalculateSplineSlope(curve, k, 0.0f);
}

// Only the last key is matched to the one before it and given a loop slope; the other keys are
// left unchanged.
void EnsureQuaternionContinuityLoopFrame(AnimationCurveTpl<Quaternionf>& curve)
{
	const int n = curve.GetKeyCount();
	if (n < 2)
		return;
	if (Dot(curve.GetKey(n - 2).value, curve.GetKey(n - 1).value) < 0.0f)
		curve.GetKey(n - 1).value = -curve.GetKey(n - 1).value;
	RecalculateSplineSlopeLoop(curve, n - 1, 0.0f);
}

// Writes source's value and slopes into component c of destination. An empty destination gets one
// key per source key, with other components zero. Otherwise, keys are first added at source times
// not within 0.002 s of a destination key, cut from destination's own segments so its other
// components keep their shape. Then component c of every destination key is set from source: from
// the source key when one is within 0.002 s, or else from a key cut from source's segment.
template<class T>
void CombineCurve(const AnimationCurveTpl<float>& source, int c, AnimationCurveTpl<T>& destination)
{
	typedef CurveValueTraits<T> Traits;
	const int sourceCount = source.GetKeyCount();
	if (destination.GetKeyCount() == 0)
	{
		for (int k = 0; k < sourceCount; ++k)
		{
			const KeyframeTpl<float>& from = source.GetKey(k);
			KeyframeTpl<T> key(from.time, Zero<T>());
			Traits::Component(key.value, c) = from.value;
			Traits::Component(key.inSlope, c) = from.inSlope;
			Traits::Component(key.outSlope, c) = from.outSlope;
			destination.GetKeys().push_back(key);
		}
		destination.InvalidateCache();
		return;
	}
	if (sourceCount == 0)
		return;

	// Keys at the source's times, none close to an existing key.
	typename AnimationCurveTpl<T>::Cache hint;
	hint.index = 0;
	for (int k = 0; k < sourceCount; ++k)
	{
		const float time = source.GetKey(k).time;
		// A one-key destination has no segment to cut from, so its key is copied to the source
		// time.
		if (destination.GetKeyCount() == 1)
		{
			KeyframeTpl<T> copy = destination.GetKey(0);
			copy.time = time;
			destination.AddKey(copy);
			continue;
		}
		// FindIndex with a hint clamps to a real segment, so left and right exist even for times
		// outside destination's keys; such times get a held key from CalculateInbetweenKey.
		hint.index = destination.FindIndex(hint, time);
		const KeyframeTpl<T>& left = destination.GetKey(hint.index);
		const KeyframeTpl<T>& right = destination.GetKey(hint.index + 1);
		if (SameCombineTime(time, left.time) || SameCombineTime(time, right.time))
			continue;
		destination.AddKey(CalculateInbetweenKey(left, right, time));
		// AddKey shifts later indices, so the hint restarts at the first segment.
		hint.index = 0;
	}

	// The component from the source at every destination key.
	AnimationCurveTpl<float>::Cache sourceHint;
	sourceHint.index = 0;
	for (int k = 0; k < destination.GetKeyCount(); ++k)
	{
		KeyframeTpl<T>& key = destination.GetKey(k);
		KeyframeTpl<float> from;
		// A one-key source gives that key's value and slopes at every destination time.
		if (sourceCount == 1)
			from = source.GetKey(0);
		else
		{
			// Destination times beyond source's keys land on a clamped end segment and take that
			// end's value with zero slopes.
			sourceHint.index = source.FindIndex(sourceHint, key.time);
			const KeyframeTpl<float>& left = source.GetKey(sourceHint.index);
			const KeyframeTpl<float>& right = source.GetKey(sourceHint.index + 1);
			if (SameCombineTime(key.time, left.time))
				from = left;
			else if (SameCombineTime(key.time, right.time))
				from = right;
			else
				from = CalculateInbetweenKey(left, right, key.time);
		}
		Traits::Component(key.value, c) = from.value;
		Traits::Component(key.inSlope, c) = from.inSlope;
		Traits::Component(key.outSlope, c) = from.outSlope;
	}
	destination.InvalidateCache();
}

// Cuts the curve to frames start to end at sampleRate and shifts it so that start becomes time 0.
// Fewer than two keys, or a range that is empty after clamping, clears the curve. Each end of the
// result is the key found on that frame, or a key cut from the curve at the frame's time. For
// example, keys at frames 0, 10, 20 and 30 at 30 fps clipped to frames 10 to 20 keep keys 1 and 2,
// at times 0 and 1/3.
template<class T>
void ClipAnimationCurve(AnimationCurveTpl<T>& curve, int start, int end, float sampleRate)
{
	if (curve.GetKeyCount() < 2)
	{
		curve.GetKeys().clear();
		curve.InvalidateCache();
		return;
	}
	const std::pair<float, float> range = curve.GetRange();
	const int firstFrame = RoundToNearestFrame(sampleRate * range.first);
	const int lastFrame = RoundToNearestFrame(sampleRate * range.second);
	// Both frames are clamped to the key frames: keys spanning 0 to 1 s at 30 fps give frames 0 to
	// 30, so a start of −5 becomes 0 and an end of 40 becomes 30.
	start = start < firstFrame ? firstFrame : std::min(start, lastFrame);
	end = end < firstFrame ? firstFrame : std::min(end, lastFrame);
	if (start == end)
	{
		curve.GetKeys().clear();
		curve.InvalidateCache();
		return;
	}

	// f is the first key at or after start and l the last key at or before end, or −1 when there
	// is none.
	const int f = curve.FindFirstFrame(start, sampleRate);
	const int l = curve.FindLastFrame(end, sampleRate);
	typename AnimationCurveTpl<T>::KeyframeContainer keys;
	// Room for the two end keys and the keys copied from between f and l.
	keys.reserve(static_cast<size_t>(std::max(l - f, 0) + 3));
	// A search that found nothing (keys out of order) takes the key on the
	// segment, as a key off the frame does.
	if (f != -1 && (f == 0 || RoundToNearestFrame(sampleRate * curve.GetKey(f).time) == start))
		keys.push_back(curve.GetKey(f));
	else
		keys.push_back(CalculateInbetweenKey(curve, static_cast<float>(start) / sampleRate));
	// Copies the keys after f and before l.
	if (f != -1 && l != -1 && f < l)
		keys.insert(keys.end(), curve.GetKeys().begin() + f + 1, curve.GetKeys().begin() + l);
	if (l != -1 && RoundToNearestFrame(sampleRate * curve.GetKey(l).time) == end)
		keys.push_back(curve.GetKey(l));
	else
		keys.push_back(CalculateInbetweenKey(curve, static_cast<float>(end) / sampleRate));
	// Subtracting start's time makes the clip begin at 0.
	const float shift = static_cast<float>(start) / sampleRate;
	for (KeyframeTpl<T>& key : keys)
		key.time -= shift;
	// The swap replaces the keys in one step; the old keys go away with the local container.
	curve.GetKeys().swap(keys);
	curve.InvalidateCache();
}

// Explicit instantiations emit these template definitions in this file for the listed value types.
template float SafeDeltaDivide(const float&, float);
template Vector3f SafeDeltaDivide(const Vector3f&, float);
template Quaternionf SafeDeltaDivide(const Quaternionf&, float);
template void RecalculateSplineSlope(AnimationCurveTpl<float>&, int, float);
template void RecalculateSplineSlope(AnimationCurveTpl<Quaternionf>&, int, float);
template void RecalculateSplineSlopeLoop(AnimationCurveTpl<float>&, int, float);
template void RecalculateSplineSlopeLoop(AnimationCurveTpl<Vector3f>&, int, float);
template void RecalculateSplineSlopeLoop(AnimationCurveTpl<Quaternionf>&, int, float);
template float HermiteInterpolateDerived(float, const float&, const float&, const float&, const float&);
template Vector3f HermiteInterpolateDerived(float, const Vector3f&, const Vector3f&, const Vector3f&, const Vector3f&);
template Quaternionf HermiteInterpolateDerived(float, const Quaternionf&, const Quaternionf&, const Quaternionf&, const Quaternionf&);
template KeyframeTpl<float> CalculateInbetweenKey(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float);
template KeyframeTpl<Vector3f> CalculateInbetweenKey(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, float);
template KeyframeTpl<Quaternionf> CalculateInbetweenKey(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, float);
template KeyframeTpl<float> CalculateInbetweenKey(const AnimationCurveTpl<float>&, float);
template KeyframeTpl<Vector3f> CalculateInbetweenKey(const AnimationCurveTpl<Vector3f>&, float);
template KeyframeTpl<Quaternionf> CalculateInbetweenKey(const AnimationCurveTpl<Quaternionf>&, float);
template void AddLoopingFrame(AnimationCurveTpl<float>&, int, float);
template void AddLoopingFrame(AnimationCurveTpl<Vector3f>&, int, float);
template void AddLoopingFrame(AnimationCurveTpl<Quaternionf>&, int, float);
template void CombineCurve(const AnimationCurveTpl<float>&, int, AnimationCurveTpl<Vector3f>&);
template void CombineCurve(const AnimationCurveTpl<float>&, int, AnimationCurveTpl<Quaternionf>&);
template void ClipAnimationCurve(AnimationCurveTpl<float>&, int, int, float);
template void ClipAnimationCurve(AnimationCurveTpl<Vector3f>&, int, int, float);
template void ClipAnimationCurve(AnimationCurveTpl<Quaternionf>&, int, int, float);
