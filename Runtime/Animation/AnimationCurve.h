#pragma once
// An animation curve's data: its keys, its two wrap codes and its evaluation
// cache, with the stored form every curve shares. Only the data and its
// transfer are here; evaluating and editing curves belong to the animation
// system, which does not exist yet. Script components store their curve
// fields through this transfer, and the script API's AnimationCurve owns one
// float curve.
//
// Stored as "AnimationCurve", version 2: "m_Curve" (a "set" of "Keyframe"
// elements, each "time", "value", "inSlope", "outSlope"), "m_PreInfinity" and
// "m_PostInfinity" (ints), each with meta flag 1. Reading keeps the stored
// keys as they are (no sorting, no checks) and invalidates the cache.
#include <limits>
#include <vector>

#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// One key: a plain record, not initialised by its constructor.
template<class T>
struct KeyframeTpl
{
	float time;
	T value;
	T inSlope;  // value units per second, arriving at the key
	T outSlope; // leaving the key

	KeyframeTpl() = default;
	KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(), outSlope() {}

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

	bool operator<(const KeyframeTpl& other) const { return time < other.time; }
};

template<class T>
class AnimationCurveTpl
{
public:
	typedef KeyframeTpl<T> Keyframe;
	typedef std::vector<Keyframe> KeyframeContainer;

	// The wrap codes stored in the members and in files.
	enum
	{
		kInternalPingPong = 0,
		kInternalRepeat = 1,
		kInternalClamp = 2,
	};

	// The cubic of the segment evaluated last; valid for times strictly
	// between time and timeEnd.
	struct Cache
	{
		int index;
		float time;
		float timeEnd;
		T coeff[4];
	};

	// No keys, both wrap codes clamp, an invalid cache.
	AnimationCurveTpl() : m_Cache(), m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp) { InvalidateCache(); }

	void InvalidateCache()
	{
		m_Cache.index = 0;
		m_Cache.time = std::numeric_limits<float>::infinity();
	}

	KeyframeContainer& GetKeys() { return m_Curve; }
	const KeyframeContainer& GetKeys() const { return m_Curve; }
	int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
	int GetPreInfinityCode() const { return m_PreInfinity; }
	int GetPostInfinityCode() const { return m_PostInfinity; }
	void SetInfinityCodes(int pre, int post)
	{
		m_PreInfinity = pre;
		m_PostInfinity = post;
		InvalidateCache();
	}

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

	Cache m_Cache;
	KeyframeContainer m_Curve;
	int m_PreInfinity;
	int m_PostInfinity;
};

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
