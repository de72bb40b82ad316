#pragma once
// Keyframed curves: a value over time by cubic Hermite segments between keys
// kept in time order, wrapped before the first key (pre-infinity) and after
// the last (post-infinity). One template serves float, Vector3f and
// Quaternionf values with the same code; vector and quaternion arithmetic is
// component-wise and a quaternion curve is never normalised.
//
// Evaluation keeps the cubic of the segment it used last in the curve, so
// that playback, whose times move a little each frame, costs one polynomial
// a value while it stays in a segment. Evaluate is const but rewrites that
// cache: a curve is never evaluated from two threads at once.
//
// Stored as "AnimationCurve", version 2: "m_Curve" (a "set" of "Keyframe"
// elements, each "time", "value", "inSlope", "outSlope"), "m_PreInfinity" and
// "m_PostInfinity" (ints, the internal wrap codes), each with meta flag 1.
// Reading keeps the stored keys as they are (no sorting, no checks) and
// invalidates the cache.
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/Allocator.h"

// The components of a curve value, for the operations that treat each
// component on its own (stepped segments, combining curves).
template<class T>
struct CurveValueTraits;

template<>
struct CurveValueTraits<float>
{
	static constexpr int kComponents = 1;
	static float Zero() { return 0.0f; }
	static float& Component(float& value, int) { return value; }
	static float Component(const float& value, int) { return value; }
};

template<>
struct CurveValueTraits<Vector3f>
{
	static constexpr int kComponents = 3;
	static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
	static float& Component(Vector3f& value, int c) { return value[c]; }
	static float Component(const Vector3f& value, int c) { return value[c]; }
};

template<>
struct CurveValueTraits<Quaternionf>
{
	static constexpr int kComponents = 4;
	static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
	static float& Component(Quaternionf& value, int c) { return value[c]; }
	static float Component(const Quaternionf& value, int c) { return value[c]; }
};

// One key: a plain record, not initialised by its default constructor.
template<class T>
struct KeyframeTpl
{
	float time;
	T value;
	T inSlope;  // value units per second, arriving at the key
	T outSlope; // leaving the key; +infinity in a component steps the segment

	KeyframeTpl() = default;
	// A key with zero slopes.
	KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero()) {}

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(time, "time");
		transfer.Transfer(value, "value");
		transfer.Transfer(inSlope, "inSlope");
		transfer.Transfer(outSlope, "outSlope");
	}
	static const char* GetTypeString() { return "Keyframe"; }
	static bool IsBlockReadable() { return SerializeTraits<T>::IsBlockReadable(); }
	static bool CanHoldReferences() { return false; }

	// Keys are ordered by time alone.
	bool operator<(const KeyframeTpl& other) const { return time < other.time; }
};

// t minus the whole periods of length it holds: in [0, length) for a
// positive length, up to rounding. The periods are counted in floating
// point, so times far beyond the int range still wrap.
float Repeat(float t, float length);

// The cubic Hermite segment from p0 to p1 with the slopes m0 and m1 scaled
// to the segment (slope × segment length), at u in [0, 1].
template<class T>
inline T HermiteInterpolate(float u, const T& p0, const T& m0, const T& m1, const T& p1)
{
	const float u2 = u * u;
	const float u3 = u2 * u;
	return p0 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m0 * (u3 - 2.0f * u2 + u) + m1 * (u3 - u2) + p1 * (3.0f * u2 - 2.0f * u3);
}

// Nearest(x): the nearest integer, halves away from zero; saturated at the
// int range (a frame far outside any clip).
int RoundToNearestFrame(float x);

template<class T>
class AnimationCurveTpl
{
public:
	typedef KeyframeTpl<T> Keyframe;
	typedef std::vector<Keyframe, Allocator<Keyframe, AllocId::Animation>> KeyframeContainer;

	// The wrap codes stored in the members and in files. A stored value
	// other than these wraps as repeat and is evaluated without the cache.
	enum
	{
		kInternalPingPong = 0,
		kInternalRepeat = 1,
		kInternalClamp = 2,
	};

	// A key range no longer than this (keys at one time, an empty curve) has
	// no period to repeat or run back and forth over: it wraps as clamp.
	static constexpr float kMinimumWrapLength = 0.0001f;
	// A segment shorter than this is evaluated as if it lasted this long, so
	// equal key times give finite coefficients.
	static constexpr float kMinimumSegmentLength = 0.0001f;

	// The cubic of the segment evaluated last, in powers of (t − time):
	// coeff[0] the cubic term ... coeff[3] the constant. Valid for times
	// strictly between time and timeEnd; index is the segment's left key and
	// where the next segment search starts.
	struct Cache
	{
		int index;
		float time;
		float timeEnd;
		T coeff[4];
	};

	// No keys, both wrap codes clamp, an invalid cache.
	AnimationCurveTpl() : m_Cache(), m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp) { InvalidateCache(); }

	// The value at a time. An empty curve gives zero and a one-key curve its
	// key's value; nothing is read outside the keys.
	T Evaluate(float time) const;
	// The same without filling the cache (its index is read as a search
	// hint).
	T EvaluateWithoutCache(float time) const;
	// The time mapped into the key range by the wrap codes.
	float WrapTime(float time) const;

	// The segment (left key index) for a time strictly inside the key range,
	// else −1.
	int FindIndex(float time) const;
	// The segment for any time, clamped to the existing segments, searched
	// from the hint's index (at most three keys either way, then binary
	// search). Needs at least two keys; a hint outside the segments is
	// clamped first.
	int FindIndex(const Cache& hint, float time) const;
	// Fills the cache with segment i's cubic, its interval shifted by
	// timeShift. Needs i in 0 .. n − 2.
	void CalculateCacheData(Cache& cache, int segment, float timeShift) const;

	void InvalidateCache()
	{
		m_Cache.index = 0;
		m_Cache.time = std::numeric_limits<float>::infinity();
	}
	const Cache& GetCache() const { return m_Cache; }

	// Inserts the key in time order: its index, or −1 (keys unchanged) when
	// a key has that time already.
	int AddKey(const Keyframe& key);
	// Erases the keys [first, last).
	void RemoveKeys(int first, int last);

	// Script wrap modes in and out: 2 (loop) is repeat, 4 (ping-pong) is
	// ping-pong, anything else clamps and reads back as 8 (clamp forever).
	void SetPreInfinity(int scriptWrapMode);
	void SetPostInfinity(int scriptWrapMode);
	int GetPreInfinity() const;
	int GetPostInfinity() const;
	int GetPreInfinityCode() const { return m_PreInfinity; }
	int GetPostInfinityCode() const { return m_PostInfinity; }
	void SetInfinityCodes(int pre, int post)
	{
		m_PreInfinity = pre;
		m_PostInfinity = post;
		InvalidateCache();
	}

	// (first key's time, last key's time); (+inf, −inf) without keys.
	std::pair<float, float> GetRange() const;
	// The range, open (±inf) at an end that does not clamp.
	std::pair<float, float> GetPlayableRange() const;

	// Frame searches for clipping, frames at sampleRate per second: the key
	// on or after frame (or just before it) whose nearest frame is at or
	// after it, and likewise the key at or before frame; −1 for none.
	int FindFirstFrame(int frame, float sampleRate) const;
	int FindLastFrame(int frame, float sampleRate) const;

	// True when the curve can be evaluated: at least two keys.
	bool IsValid() const { return m_Curve.size() > 1; }

	KeyframeContainer& GetKeys() { return m_Curve; }
	const KeyframeContainer& GetKeys() const { return m_Curve; }
	int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
	Keyframe& GetKey(int i) { return m_Curve[static_cast<size_t>(i)]; }
	const Keyframe& GetKey(int i) const { return m_Curve[static_cast<size_t>(i)]; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer);

	static const char* GetTypeString() { return "AnimationCurve"; }
	static bool CanHoldReferences() { return false; }

private:
	// The key list under its stored type name, "set".
	struct StoredKeys
	{
		KeyframeContainer& keys;

		template<class TransferFunction>
		void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(keys); }
		static const char* GetTypeString() { return "set"; }
		static bool CanHoldReferences() { return false; }
	};

	// The value of a curve with fewer than two keys.
	T EvaluateShort() const { return m_Curve.empty() ? CurveValueTraits<T>::Zero() : m_Curve[0].value; }
	// Caches the constant value for (begin, end).
	void CacheConstant(float begin, float end, const T& value) const;
	// Fills cache with the segment that gives t's value: inside the keys
	// t's own; repeated, the segment shifted into t's period; otherwise the
	// segment of the wrapped time. Returns the time to evaluate it at. The
	// cached and the uncached paths both take their cubic from here, so they
	// agree to the bit.
	float FindSegment(Cache& cache, float t) const;
	static T Polynomial(const Cache& cache, float t)
	{
		const float dt = t - cache.time;
		return cache.coeff[3] + (cache.coeff[2] + (cache.coeff[1] + cache.coeff[0] * dt) * dt) * dt;
	}
	// The wrap code in force for a key range of this length.
	static int EffectiveWrapCode(int code, float length) { return length > kMinimumWrapLength ? code : static_cast<int>(kInternalClamp); }

	mutable Cache m_Cache;
	KeyframeContainer m_Curve;
	int m_PreInfinity;
	int m_PostInfinity;
};

template<class T>
inline T AnimationCurveTpl<T>::Evaluate(float t) const
{
	if (!(m_Cache.time < t && t < m_Cache.timeEnd))
	{
		const int n = GetKeyCount();
		if (n < 2)
			return EvaluateShort();
		const float start = m_Curve[0].time;
		const float end = m_Curve[static_cast<size_t>(n - 1)].time;
		if (t > end || t < start)
		{
			const int code = EffectiveWrapCode(t > end ? m_PostInfinity : m_PreInfinity, end - start);
			if (code == kInternalClamp)
			{
				if (t > end)
					CacheConstant(end, std::numeric_limits<float>::infinity(), EvaluateWithoutCache(end));
				else
					CacheConstant(t - 1000.0f, start, EvaluateWithoutCache(start));
			}
			else if (code == kInternalRepeat)
				FindSegment(m_Cache, t);
			else
				return EvaluateWithoutCache(t);
		}
		else
			FindSegment(m_Cache, t);
	}
	return Polynomial(m_Cache, t);
}

template<class T>
template<class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
	transfer.SetVersion(2);
	StoredKeys keys = { m_Curve };
	transfer.Transfer(keys, "m_Curve", kProtocolFieldFlag);
	transfer.Transfer(m_PreInfinity, "m_PreInfinity", kProtocolFieldFlag);
	transfer.Transfer(m_PostInfinity, "m_PostInfinity", kProtocolFieldFlag);
	if (transfer.IsReading())
		InvalidateCache();
}

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
