/*
 * Implements segment search, the cubic cache and wrapping for AnimationCurveTpl, plus the helpers
 * Repeat and RoundToNearestFrame. FindSegment maps a time to a segment through the wrap codes and
 * FindIndex, a hinted short scan falling back to binary search. CalculateCacheData then turns that
 * segment's two keys into power-basis coefficients that Polynomial evaluates. Every method here
 * that changes the keys or wrap codes invalidates the cache first. The three value types are
 * instantiated at the end.
 */
#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <climits>
#include <cmath>

float Repeat(float t, float length)
{
	// Whole periods counted in double precision, and the result kept inside
	// the period where rounding (huge times, tiny lengths) would step out of
	// it. An infinite period (twice a range near the float limit) holds any
	// time as it is.
	if (std::isinf(length))
		return t;
	const double period = static_cast<double>(length);
	// For example, t = −0.5 with length 2 gives −0.5 − floor(−0.25) × 2 = 1.5.
	const float repeated = static_cast<float>(static_cast<double>(t) - std::floor(static_cast<double>(t) / period) * period);
	if (length > 0.0f)
		return std::clamp(repeated, 0.0f, length);
	return repeated;
}

int RoundToNearestFrame(float x)
{
	// Saturate before converting: beyond the int range (and for NaN) the
	// conversion would be undefined.
	const double rounded = x > 0.0f ? std::floor(static_cast<double>(x) + 0.5) : -std::floor(0.5 - static_cast<double>(x));
	if (!(rounded > static_cast<double>(INT_MIN)))
		return INT_MIN;
	if (rounded >= static_cast<double>(INT_MAX))
		return INT_MAX;
	return static_cast<int>(rounded);
}

namespace
{
// Stepped segments: a component whose left key leaves with slope +inf holds
// the right key's value over the segment, else one whose right key arrives
// with +inf holds the left key's. Quaternion curves have no steps.
template<class T>
void SetupStepped(T* coeff, const KeyframeTpl<T>& left, const KeyframeTpl<T>& right)
{
	typedef CurveValueTraits<T> Traits;
	const float inf = std::numeric_limits<float>::infinity();
	for (int c = 0; c < Traits::kComponents; ++c)
	{
		float held;
		// The left key's out-slope is checked first, so when both slopes are infinite the right
		// value is held. Components without an infinite slope keep their Hermite coefficients, so
		// a Vector3f segment can step on one axis and ease on the others.
		if (Traits::Component(left.outSlope, c) == inf)
			held = Traits::Component(right.value, c);
		else if (Traits::Component(right.inSlope, c) == inf)
			held = Traits::Component(left.value, c);
		else
			continue;
		Traits::Component(coeff[0], c) = 0.0f;
		Traits::Component(coeff[1], c) = 0.0f;
		Traits::Component(coeff[2], c) = 0.0f;
		Traits::Component(coeff[3], c) = held;
	}
}

// A non-template overload, preferred over the template for an exact quaternion match, which leaves
// quaternion coefficients untouched.
void SetupStepped(Quaternionf*, const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&)
{
}

// The keys' time order for lower_bound.
template<class Keyframe>
bool KeyTimeLess(const Keyframe& key, float time)
{
	return key.time < time;
}
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int i, float timeShift) const
{
	const Keyframe& left = m_Curve[static_cast<size_t>(i)];
	const Keyframe& right = m_Curve[static_cast<size_t>(i + 1)];
	cache.index = i;
	cache.time = timeShift + left.time;
	cache.timeEnd = timeShift + right.time;

	float dx = right.time - left.time;
	// The negated test also catches NaN. Keys out of order give a negative dx, which is likewise
	// replaced.
	if (!(dx >= kMinimumSegmentLength))
		dx = kMinimumSegmentLength;
	const T dy = right.value - left.value;
	const T m1 = left.outSlope * dx;
	const T m2 = right.inSlope * dx;
	const float inverse = 1.0f / (dx * dx);
	// The Hermite cubic in powers of (t − time): a = (m1 + m2 − 2dy)/dx³ and b = (3dy − 2m1 −
	// m2)/dx². For keys (0, 0) and (1, 1) with zero slopes this gives −2 and 3, the curve 3t² −
	// 2t³.
	cache.coeff[0] = (m1 + m2 - dy - dy) * (inverse / dx);
	cache.coeff[1] = (dy + dy + dy - m1 - m1 - m2) * inverse;
	cache.coeff[2] = left.outSlope;
	cache.coeff[3] = left.value;
	SetupStepped(cache.coeff, left, right);
}

template<class T>
void AnimationCurveTpl<T>::CacheConstant(float begin, float end, const T& value) const
{
	m_Cache.time = begin;
	m_Cache.timeEnd = end;
	m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = CurveValueTraits<T>::Zero();
	m_Cache.coeff[3] = value;
}

template<class T>
float AnimationCurveTpl<T>::FindSegment(Cache& cache, float t) const
{
	const float start = m_Curve.front().time;
	const float end = m_Curve.back().time;
	if (t > end || t < start)
	{
		const float length = end - start;
		// Only an end whose effective code is repeat keeps the curve's shape outside the range
		// without folding the time.
		if (EffectiveWrapCode(t > end ? m_PostInfinity : m_PreInfinity, length) == kInternalRepeat)
		{
			const float wrapped = start + Repeat(t - start, length);
			// Caching the segment shifted by one whole number of periods lets later times in the
			// same period hit the cache. For example, keys 0 to 2 at t = 5 give wrapped = 1 and a
			// shift of 4.
			CalculateCacheData(cache, FindIndex(cache, wrapped), t - wrapped);
			return t;
		}
		// Clamp, ping-pong and unknown codes evaluate the wrapped time itself, with no shift.
		const float wrapped = WrapTime(t);
		CalculateCacheData(cache, FindIndex(cache, wrapped), 0.0f);
		return wrapped;
	}
	CalculateCacheData(cache, FindIndex(cache, t), 0.0f);
	return t;
}

template<class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
	if (m_Curve.size() < 2)
		return EvaluateShort();
	// A cache of its own; the curve's lends its index as the search hint.
	Cache segment;
	// Only the index is copied, as a search hint. FindSegment fills the rest.
	segment.index = m_Cache.index;
	return Polynomial(segment, FindSegment(segment, t));
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
	if (m_Curve.size() < 2)
		return t;
	const float start = m_Curve.front().time;
	const float end = m_Curve.back().time;
	const float length = end - start;
	if (t < start || t > end)
	{
		const bool before = t < start;
		const int code = EffectiveWrapCode(before ? m_PreInfinity : m_PostInfinity, length);
		if (code == kInternalClamp)
			return before ? start : end;
		// The time is folded over a period of twice the length. For keys 0 to 2 at t = 2.5: Repeat
		// gives 2.5, |2.5 − 2| = 0.5, and 2 − 0.5 = 1.5.
		if (code == kInternalPingPong)
			return start + (length - std::fabs(Repeat(t - start, 2.0f * length) - length));
		// Repeat, and any code other than the three, wraps modulo the key range.
		return start + Repeat(t - start, length);
	}
	return t;
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(float t) const
{
	// The comparisons are strict, so a time equal to the first or last key, or NaN, gives −1.
	if (m_Curve.empty() || !(t > m_Curve.front().time && t < m_Curve.back().time))
		return -1;
	Cache hint;
	hint.index = -1;
	return FindIndex(hint, t);
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(const Cache& hint, float t) const
{
	const int n = GetKeyCount();
	int i = hint.index;
	if (i != -1)
	{
		// The hint may be stale (keys replaced since it was set).
		i = std::clamp(i, 0, n - 2);
		// Scans forward only while i + 3 < n, so j + 1 stays in range. The backward scan likewise
		// needs i ≥ 3 so that j stays at 0 or above.
		if (t > m_Curve[static_cast<size_t>(i)].time && i + 3 < n)
		{
			for (int j = i; j < i + 3; ++j)
				if (t < m_Curve[static_cast<size_t>(j + 1)].time)
					return j;
		}
		else if (t <= m_Curve[static_cast<size_t>(i)].time && i >= 3)
		{
			for (int j = i - 1; j >= i - 3; --j)
				if (t > m_Curve[static_cast<size_t>(j)].time)
					return j;
		}
	}
	const int p = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), t, KeyTimeLess<Keyframe>) - m_Curve.begin());
	// lower_bound finds the first key at or after t, whose predecessor is the left key. For keys
	// 0, 1, 2: t = 1.5 gives p = 2, segment 1; t = 1 gives segment 0; t = 5 gives min(2, 1) = 1.
	return std::max(std::min(p - 1, n - 2), 0);
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
	InvalidateCache();
	// Orders by operator<, which compares time alone.
	typename KeyframeContainer::iterator it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key);
	// The cache is already invalidated even when a duplicate leaves the keys unchanged.
	if (it != m_Curve.end() && it->time == key.time)
		return -1;
	// The insertion may reallocate: take the position after it.
	it = m_Curve.insert(it, key);
	return static_cast<int>(it - m_Curve.begin());
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
	InvalidateCache();
	m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

namespace
{
int WrapModeToCode(int mode)
{
	return mode == 2 ? 1 : mode == 4 ? 0 : 2;
}

int CodeToWrapMode(int code)
{
	// A stored code outside 0 .. 2 also reads back as 8.
	return code == 1 ? 2 : code == 0 ? 4 : 8;
}
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(int mode)
{
	m_PreInfinity = WrapModeToCode(mode);
	InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(int mode)
{
	m_PostInfinity = WrapModeToCode(mode);
	InvalidateCache();
}

template<class T>
int AnimationCurveTpl<T>::GetPreInfinity() const
{
	return CodeToWrapMode(m_PreInfinity);
}

template<class T>
int AnimationCurveTpl<T>::GetPostInfinity() const
{
	return CodeToWrapMode(m_PostInfinity);
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
	const float inf = std::numeric_limits<float>::infinity();
	if (m_Curve.empty())
		return std::make_pair(inf, -inf);
	return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetPlayableRange() const
{
	const float inf = std::numeric_limits<float>::infinity();
	if (m_Curve.empty())
		return std::make_pair(inf, -inf);
	// Only the clamp code closes an end; repeat, ping-pong and any other code leave it open.
	return std::make_pair(m_PreInfinity == kInternalClamp ? m_Curve.front().time : -inf, m_PostInfinity == kInternalClamp ? m_Curve.back().time : inf);
}

template<class T>
int AnimationCurveTpl<T>::FindFirstFrame(int frame, float sampleRate) const
{
	const int n = GetKeyCount();
	const float time = static_cast<float>(frame) / sampleRate;
	const int p = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), time, KeyTimeLess<Keyframe>) - m_Curve.begin());
	// Every key lies before the frame's time. The last key still counts if it rounds to the frame
	// or later; for example, with the last key at frame 40, frame 41 gives −1.
	if (p == n)
		return n > 0 && RoundToNearestFrame(sampleRate * m_Curve.back().time) >= frame ? n - 1 : -1;
	if (RoundToNearestFrame(sampleRate * m_Curve[static_cast<size_t>(p)].time) >= frame)
		return p;
	const int j = std::max(p - 1, 0);
	// Rounding the product can put a key before the frame's time on the frame itself, so the key
	// before p is checked as well.
	return RoundToNearestFrame(sampleRate * m_Curve[static_cast<size_t>(j)].time) >= frame ? j : -1;
}

template<class T>
int AnimationCurveTpl<T>::FindLastFrame(int frame, float sampleRate) const
{
	const int n = GetKeyCount();
	const float time = static_cast<float>(frame) / sampleRate;
	const int p = static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), time, KeyTimeLess<Keyframe>) - m_Curve.begin());
	if (p == n)
		return n == 0 || RoundToNearestFrame(sampleRate * m_Curve.back().time) > frame ? -1 : n - 1;
	if (RoundToNearestFrame(sampleRate * m_Curve[static_cast<size_t>(p)].time) <= frame)
		return p;
	const int j = std::max(p - 1, 0);
	return RoundToNearestFrame(sampleRate * m_Curve[static_cast<size_t>(j)].time) <= frame ? j : -1;
}

// These explicit instantiations provide the definitions that the header's extern template
// declarations refer to.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
