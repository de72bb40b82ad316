/*
 * Edits, queries and clips an animation clip's curves and events. Transform rotation, position and
 * scale curves are keyed by path alone, with each record holding all components. Float curves are
 * keyed by class ID, path, property and script. Every edit that changes something, a load,
 * ClearCurves, AddEvent and the continuity pass end by passing the clip's state list to the
 * process-wide did-modify callback, and destruction passes null. ClipAnimation rewrites curves in
 * place and sends no notification.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The default callback, so gDidModifyClipCallback is always callable and no caller has to test it
// for null.
void IgnoreClipChange(AnimationClip*, List&)
{
}

// Installed by the animation states at class initialisation; a clip made
// before that (a tool, a test) tells nobody.
AnimationClip::DidModifyClipCallback* gDidModifyClipCallback = &IgnoreClipChange;

// The transform curve kinds, chosen by the property's prefix.
enum TransformCurveKind
{
	kRotation,
	kPosition,
	kScale,
	// Also the loop bound in FindTransformCurveKind, so a new kind must come before it and get a
	// matching kTransformProperties row.
	kNotTransform,
};

struct TransformProperty
{
	const char* storedName;
	const char* scriptName;
	const char* removalError; // the text before the property name, and after it
	const char* removalErrorEnd;
};

// Indexed by TransformCurveKind, so the rows must stay in rotation, position, scale order.
const TransformProperty kTransformProperties[] = {
	{ "m_LocalRotation", "localRotation", "Can't remove individual animation rotation curve ", " you must remove the entire animation curve with m_LocalRotation." },
	{ "m_LocalPosition", "localPosition", "Can't remove individual position animation curve ", " you must remove the entire animation curve with m_LocalPosition." },
	{ "m_LocalScale", "localScale", "Can't remove individual scale animation curve ", " you must remove the entire animation curve with m_LocalScale." },
};

// Matches by prefix, trying each kind in enum order: "m_LocalPosition.y" and "localPosition.y"
// both give kPosition. Any class other than Transform is a float curve.
TransformCurveKind FindTransformCurveKind(int classID, const std::string& property)
{
	if (classID != ClassID::kTransform)
		return kNotTransform;
	for (int kind = kRotation; kind < kNotTransform; ++kind)
	{
		if (BeginsWith(property, kTransformProperties[kind].storedName) || BeginsWith(property, kTransformProperties[kind].scriptName))
			return static_cast<TransformCurveKind>(kind);
	}
	return kNotTransform;
}

// The component a transform property's last letter names: x, y, z (and w
// for rotations); −1 for any other.
int ComponentOfProperty(const std::string& property, bool allowW)
{
	// An empty property reads as '\0' and so gives -1.
	const char last = property.empty() ? '\0' : property.back();
	switch (last)
	{
	case 'x': return 0;
	case 'y': return 1;
	case 'z': return 2;
	// 'w' is a component only of rotations, so "m_LocalScale.w" gives -1.
	case 'w': return allowW ? 3 : -1;
	default: return -1;
	}
}

// Sets or removes one component of the transform curve of a path; false
// when nothing changed (a refused removal, or no curve to remove).
template<class Record>
bool SetTransformCurve(std::vector<Record>& records, TransformCurveKind kind, const std::string& path, const std::string& property, const AnimationCurveTpl<float>* curve)
{
	// Takes the first record with this path; a new record is added below only when none matches.
	typename std::vector<Record>::iterator record = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.path == path; });
	const TransformProperty& names = kTransformProperties[kind];
	if (curve == nullptr)
	{
		// Removal needs the whole property: "m_LocalRotation" drops the path's rotation record,
		// while "m_LocalRotation.x" is logged and refused, because one record holds every
		// component.
		if (property != names.storedName && property != names.scriptName)
		{
			ErrorString(std::string(names.removalError) + property + names.removalErrorEnd);
			return false;
		}
		// Removing a path that has no record reports no change, so SetCurve sends no notification.
		if (record == records.end())
			return false;
		records.erase(record);
		return true;
	}

	if (record == records.end())
	{
		records.push_back(Record());
		// The wrap modes are copied only when the record is created; curves later set on other
		// components leave them unchanged.
		record = records.end() - 1;
		record->path = path;
		// Any code other than ping-pong, repeat and clamp becomes clamp.
		record->curve.SetPreInfinity(curve->GetPreInfinity());
		record->curve.SetPostInfinity(curve->GetPostInfinity());
	}
	const int component = ComponentOfProperty(property, kind == kRotation);
	// Still returns true, so a record created above stays and the states are notified.
	if (component == -1)
		ErrorString("Can't assign curve because " + property + " is not a valid Transform property.");
	else
		CombineCurve(*curve, component, record->curve);
	return true;
}
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback* callback)
{
	// Null restores the no-op instead of storing a null pointer.
	gDidModifyClipCallback = callback != nullptr ? callback : &IgnoreClipChange;
}

AnimationClip::AnimationClip(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_SampleRate(60.0f)
{
}

AnimationClip::~AnimationClip()
{
	// Null lets the callback tell destruction from an edit. The list is cleared only after the
	// callback has seen it.
	gDidModifyClipCallback(nullptr, m_AnimationStates);
	m_AnimationStates.clear();
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Notifies only after the base class has finished loading.
	NotifyStates();
}

void AnimationClip::NotifyStates()
{
	gDidModifyClipCallback(this, m_AnimationStates);
}

void AnimationClip::SetCurve(const std::string& path, int classID, PPtr<MonoScript> script, const std::string& property, const AnimationCurveTpl<float>* curve)
{
	bool changed = false;
	switch (FindTransformCurveKind(classID, property))
	{
	case kRotation:
		changed = SetTransformCurve(m_RotationCurves, kRotation, path, property, curve);
		break;
	case kPosition:
		changed = SetTransformCurve(m_PositionCurves, kPosition, path, property, curve);
		break;
	case kScale:
		changed = SetTransformCurve(m_ScaleCurves, kScale, path, property, curve);
		break;
	case kNotTransform:
	{
		// All four keys must match, so a curve that differs in any one of them, such as the
		// script, becomes a separate record.
		FloatCurves::iterator record = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& r) {
			return r.classID == classID && r.path == path && r.attribute == property && r.script == script;
		});
		// Removing a float curve that is not there changes nothing and sends no notification.
		if (curve == nullptr)
		{
			if (record != m_FloatCurves.end())
			{
				m_FloatCurves.erase(record);
				changed = true;
			}
			break;
		}
		if (record == m_FloatCurves.end())
		{
			m_FloatCurves.push_back(FloatCurve());
			record = m_FloatCurves.end() - 1;
			record->path = path;
			record->attribute = property;
			record->classID = classID;
			record->script = script;
		}
		// Replaces the whole curve, wrap modes included, each time, unlike transform records.
		record->curve = *curve;
		changed = true;
		break;
	}
	}
	if (changed)
		NotifyStates();
}

void AnimationClip::ClearCurves()
{
	m_RotationCurves.clear();
	m_PositionCurves.clear();
	m_ScaleCurves.clear();
	m_FloatCurves.clear();
	NotifyStates();
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
	// lower_bound keeps m_Events in time order and puts a new event before existing ones of equal
	// time: with times 1, 2, 2, a new event at 2 goes in at index 1.
	Events::iterator at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time, [](const AnimationEvent& e, float time) { return e.time < time; });
	AnimationEvent copy = event;
	// The stored copy has no sending state, whatever the caller's event held.
	copy.stateSender = nullptr;
	m_Events.insert(at, copy);
	NotifyStates();
}

void AnimationClip::EnsureQuaternionContinuity()
{
	for (QuaternionCurve& record : m_RotationCurves)
		::EnsureQuaternionContinuity(record.curve);
	NotifyStates();
}

template<class Range>
std::pair<float, float> AnimationClip::FoldRange(Range range) const
{
	// Starts empty as (+inf, -inf), so the first folded range sets both ends.
	std::pair<float, float> result(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
	auto fold = [&](const std::pair<float, float>& curveRange) {
		// Written as !(a < b): a NaN bound is taken, and the next curve's bound then replaces it.
		if (!(result.first < curveRange.first))
			result.first = curveRange.first;
		if (!(curveRange.second < result.second))
			result.second = curveRange.second;
	};
	for (const QuaternionCurve& record : m_RotationCurves)
		fold(range(record.curve));
	for (const Vector3Curve& record : m_PositionCurves)
		fold(range(record.curve));
	for (const Vector3Curve& record : m_ScaleCurves)
		fold(range(record.curve));
	for (const FloatCurve& record : m_FloatCurves)
		fold(range(record.curve));
	// Reads only the first and last event, relying on the time order AddEvent inserts in.
	if (!m_Events.empty())
		fold(std::make_pair(m_Events.front().time, m_Events.back().time));
	return result;
}

std::pair<float, float> AnimationClip::GetRange() const
{
	// A generic lambda, so one FoldRange serves the quaternion, vector and float curve types.
	return FoldRange([](const auto& curve) { return curve.GetRange(); });
}

std::pair<float, float> AnimationClip::GetPlayableRange() const
{
	return FoldRange([](const auto& curve) { return curve.GetPlayableRange(); });
}

namespace
{
template<class Records>
void ClipCurves(Records& records, int first, int last, float sampleRate, bool addLoopFrame)
{
	for (auto& record : records)
	{
		ClipAnimationCurve(record.curve, first, last, sampleRate);
		// Wrap mode 1 (once) is stored as clamp.
		record.curve.SetPostInfinity(1);
		record.curve.SetPreInfinity(1);
		if (addLoopFrame)
		{
			// The frame after the range, saturated at the int range.
			const long long loopFrame = static_cast<long long>(last) - first + 1;
			AddLoopingFrame(record.curve, static_cast<int>(std::min<long long>(loopFrame, INT_MAX)), sampleRate);
		}
	}
}
}

void AnimationClip::ClipAnimation(AnimationClip& clip, int a, int b, bool addLoopFrame)
{
	// Either order is accepted: a = 40 and b = 10 give first 10 and last 40.
	const int first = std::min(a, b);
	const int last = std::max(a, b);
	const float rate = clip.m_SampleRate;
	ClipCurves(clip.m_RotationCurves, first, last, rate, addLoopFrame);
	// Only rotation curves get this extra pass, which runs after their loop frame has been added.
	if (addLoopFrame)
	{
		for (QuaternionCurve& record : clip.m_RotationCurves)
			EnsureQuaternionContinuityLoopFrame(record.curve);
	}
	ClipCurves(clip.m_PositionCurves, first, last, rate, addLoopFrame);
	ClipCurves(clip.m_ScaleCurves, first, last, rate, addLoopFrame);
	// No NotifyStates call, so the states learn of the new curves only when a caller notifies
	// them.
	ClipCurves(clip.m_FloatCurves, first, last, rate, addLoopFrame);
}
