#include "Runtime/Animation/AnimationState.h"

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// A range this short has no period to repeat or run back and forth over.
const float kMinimumWrapLength = 0.0001f;

double CurrentGlobalTime()
{
	// No time manager (a tool, a test without a player): time 0.
	TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
	return time != nullptr ? time->GetCurTime() : 0.0;
}

float PingPong(float t, float start, float length)
{
	// A range wider than the float limit (its length overflows to +inf) is
	// never run through: the time is still in its first pass.
	if (!std::isfinite(length))
		return t;
	return start + (length - std::fabs(Repeat(t - start, 2.0f * length) - length));
}
}

float WrapTime(float t, const std::pair<float, float>& range, int wrapMode)
{
	const float start = range.first;
	const float end = range.second;
	if (!(t > end) && !(t < start))
		return t;
	const float length = end - start;
	const bool periodic = length > kMinimumWrapLength;
	switch (wrapMode)
	{
	case kWrapModeLoop:
		return periodic ? start + Repeat(t - start, length) : start;
	case kWrapModePingPong:
		return periodic ? PingPong(t, start, length) : start;
	case kWrapModeOnce:
	case kWrapModeClampForever:
		return t > end ? end : start;
	default:
		return t;
	}
}

AnimationState::AnimationState()
	: m_Range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity())
	, m_PlayableRange(m_Range)
{
	m_ClipNode.GetData() = this;
}

AnimationState::~AnimationState()
{
	CleanupCurves();
}

void AnimationState::ReadClipRanges()
{
	m_Range = m_Clip->GetRange();
	m_PlayableRange = m_Clip->GetPlayableRange();
	SetFlag(kHasEvents, !m_Clip->GetEvents().empty());
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode)
{
	m_Clip = clip;
	SetFlag(kHasEvents, false);
	if (clip != nullptr)
	{
		ReadClipRanges();
		clip->GetAnimationStates().push_back(m_ClipNode);
		m_Name = name;
	}
	m_BlendMode = 0;
	m_Flags &= ~(kFading | kStopWhenFaded | kIsQueuedClone | kAutomaticFadeOut | kRemovalRequested | kEnabled);
	m_EventIndex = kEventIndexUnknown;
	m_Weight = 0.0f;
	m_FadeOutLength = 0.0f;
	SetWrapMode(wrapMode);
	m_Time = 0.0;
	m_WrappedTime = WrapTime(0.0f, m_Range, m_WrapMode);
	m_LastGlobalTime = globalTime;
	m_Layer = 0;
	m_Speed = m_SyncedSpeed = 1.0f;
	m_ChangeMask = kRebindCurves | kResortStates;
}

void AnimationState::SetTime(float t)
{
	m_Time = t;
	m_WrappedTime = WrapTime(t, m_Range, m_WrapMode);
	m_EventIndex = kEventIndexUnknown;
}

void AnimationState::SetTimeKeepingEvents(float t)
{
	const double before = m_Time;
	const int eventIndex = m_EventIndex;
	SetTime(t);
	// A time moved into another pass (a wrap between) finds its position
	// anew.
	const double start = static_cast<double>(m_Range.first);
	const double length = static_cast<double>(m_Range.second) - start;
	if (length > kMinimumWrapLength && std::floor((before - start) / length) == std::floor((m_Time - start) / length))
		m_EventIndex = eventIndex;
}

void AnimationState::SetSpeed(float speed)
{
	if ((m_Speed > 0.0f) != (speed > 0.0f))
		m_EventIndex = kEventIndexUnknown;
	m_Speed = m_SyncedSpeed = speed;
}

void AnimationState::SetWrapMode(int mode)
{
	m_WrapMode = mode;
	if (mode == kWrapModeOnce)
		m_StopTime = m_Range.second;
	else if (mode == kWrapModeDefault)
		m_StopTime = m_PlayableRange.second;
	else
		m_StopTime = std::numeric_limits<float>::infinity();
}

void AnimationState::SetEnabled(bool enabled)
{
	if (enabled && !GetEnabled())
		m_LastGlobalTime = CurrentGlobalTime();
	SetFlag(kEnabled, enabled);
}

void AnimationState::Stop()
{
	if (GetEnabled() && IsQueuedClone())
		m_Flags |= kRemovalRequested;
	m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
	m_Time = 0.0;
	m_WrappedTime = WrapTime(0.0f, m_Range, m_WrapMode);
	m_EventIndex = kEventIndexUnknown;
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
	float speed = static_cast<double>(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 1000.0f;
	// A repeated request never slows a running fade down.
	if (IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(speed))
		speed = m_FadeSpeed;
	m_FadeSpeed = speed;
	m_TargetWeight = target;
	m_Flags |= kFading;
	SetFlag(kStopWhenFaded, stopWhenFaded);
	m_Flags &= ~kAutomaticFadeOut;
	if (std::fabs(m_FadeSpeed) < 0.0001f)
		m_FadeSpeed = 1000.0f;
}

void AnimationState::SetWeightTargetImmediate(float weight, bool stopWhenFaded)
{
	m_Weight = weight;
	SetFlag(kStopWhenFaded, stopWhenFaded);
	m_Flags &= ~(kFading | kAutomaticFadeOut);
}

bool AnimationState::ShouldUse() const
{
	return m_Clip != nullptr && GetEnabled() && m_Weight > 0.0001f;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
	m_MixingTransforms.insert(std::make_pair(PPtr<Transform>(&transform), recursive));
	m_ChangeMask |= kRebindCurves;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
	if (m_MixingTransforms.empty())
		return true;
	for (const MixingTransforms::value_type& entry : m_MixingTransforms)
	{
		if (entry.second)
		{
			Transform* root = entry.first;
			if (root != nullptr && IsChildOrSameTransform(transform, *root))
				return true;
		}
		else if (entry.first.GetInstanceID() == transform.GetInstanceID())
			return true;
	}
	return false;
}

void AnimationState::AllocateCurves(int count)
{
	CleanupCurves();
	m_Curves = new CurvePointer[static_cast<size_t>(count)]();
	m_CurveCount = count;
	m_Flags |= kOwnsCurves;
}

void AnimationState::SetClonedCurves(AnimationState& other)
{
	CleanupCurves();
	m_Curves = other.m_Curves;
	m_CurveCount = other.m_CurveCount;
	m_Flags &= ~kOwnsCurves;
}

void AnimationState::CleanupCurves()
{
	if (m_Flags & kOwnsCurves)
		delete[] m_Curves;
	m_Flags &= ~kOwnsCurves;
	m_Curves = nullptr;
}

int AnimationState::EventCount() const
{
	return m_Clip != nullptr ? static_cast<int>(m_Clip->GetEvents().size()) : 0;
}

void AnimationState::FireEvents(float time, bool ascending, int ownerID)
{
	if (m_Clip == nullptr)
		return;
	if (m_EventIndex == kEventIndexUnknown)
	{
		const AnimationClip::Events& events = m_Clip->GetEvents();
		const int count = static_cast<int>(events.size());
		int found = kNoFurtherEvent;
		if (ascending)
		{
			for (int i = 0; i < count && found == kNoFurtherEvent; ++i)
				if (events[static_cast<size_t>(i)].time >= time)
					found = i;
		}
		else
		{
			for (int i = count - 1; i >= 0 && found == kNoFurtherEvent; --i)
				if (events[static_cast<size_t>(i)].time <= time)
					found = i;
		}
		m_EventIndex = found;
	}
	// A handler may add or remove events, destroy the clip, or stop, remove
	// or release this state: the event fired is a copy, and the clip (which
	// the state drops when it is destroyed) and the index are read anew
	// after every call. The caller holds a reference on the state.
	while (m_Clip != nullptr && m_EventIndex >= 0 && m_EventIndex < EventCount())
	{
		AnimationEvent event = m_Clip->GetEvents()[static_cast<size_t>(m_EventIndex)];
		if (ascending ? event.time > time : event.time < time)
			break;
		// A handler may also destroy the owner (the events' receiver): it
		// is looked up by its ID before every event, and none fires without
		// it.
		Object* owner = Object::IDToPointer(ownerID);
		if (owner == nullptr)
			break;
		FireEvent(event, *this, *static_cast<Vorlan::Component*>(owner));
		// A handler that moved the time (the index is then unknown) ends
		// this pass: moving on from the unknown index would start over
		// from the first event, and a handler that moves the time at every
		// call would never let the pass end.
		if (m_EventIndex < 0)
			break;
		m_EventIndex += ascending ? 1 : -1;
	}
}

bool AnimationState::UpdateAnimationState(double globalTime, Vorlan::Component& owner)
{
	// Event handlers may release the owner's reference: hold one until the
	// update is done. They may destroy the owner too: it is reached by its
	// ID from here on.
	Retain();
	const int ownerID = owner.GetInstanceID();
	const float delta = static_cast<float>(globalTime - m_LastGlobalTime);
	m_LastGlobalTime = globalTime;
	const float advance = delta * m_SyncedSpeed;
	const double oldTime = m_Time;
	m_Time += advance;
	float candidate = m_WrappedTime + advance;

	const float start = m_Range.first;
	const float end = m_Range.second;
	const float length = end - start;
	// A range without a period (one time, or no keys at all) has nothing to
	// loop or run back and forth over: those modes clamp at its start.
	const bool periodic = length > kMinimumWrapLength;
	const bool events = (m_Flags & kHasEvents) != 0;
	// An event handler that set the time (SetTime, Stop) has wrapped it and
	// made the event position unknown itself: what this update worked out
	// from the time before would undo that, so it is kept.
	const double advancedTime = m_Time;
	auto timeSetByHandler = [&]() { return m_Time != advancedTime; };

	if (m_WrapMode == kWrapModePingPong && periodic)
	{
		candidate = PingPong(static_cast<float>(m_Time), start, length);
		if (events)
		{
			const double oldPass = std::floor(oldTime / static_cast<double>(length));
			const double newPass = std::floor(m_Time / static_cast<double>(length));
			const bool odd = std::fmod(std::fabs(newPass), 2.0) == 1.0;
			const bool ascending = (m_SyncedSpeed >= 0.0f) != odd;
			if (oldPass == newPass)
				FireEvents(candidate, ascending, ownerID);
			else if (ascending)
			{
				FireEvents(start, false, ownerID);
				if (!timeSetByHandler())
				{
					m_EventIndex = 0;
					FireEvents(candidate, true, ownerID);
				}
			}
			else
			{
				FireEvents(end, true, ownerID);
				if (!timeSetByHandler())
				{
					m_EventIndex = EventCount() - 1;
					FireEvents(candidate, false, ownerID);
				}
			}
		}
	}
	else if (candidate > end || candidate < start)
	{
		const bool after = candidate > end;
		if (m_WrapMode == kWrapModeLoop && periodic)
		{
			candidate = start + Repeat(static_cast<float>(m_Time) - start, length);
			if (events)
			{
				FireEvents(after ? end : start, after, ownerID);
				if (!timeSetByHandler())
				{
					m_EventIndex = after ? 0 : EventCount() - 1;
					FireEvents(candidate, after, ownerID);
				}
			}
		}
		else
		{
			if (m_WrapMode == kWrapModeOnce || m_WrapMode == kWrapModeClampForever)
				candidate = after ? end : start;
			else if (m_WrapMode == kWrapModeLoop || m_WrapMode == kWrapModePingPong)
				candidate = start;
			if (events)
			{
				FireEvents(after ? end : start, after, ownerID);
				if (!timeSetByHandler())
					m_EventIndex = kNoFurtherEvent;
			}
		}
	}
	else if (events)
		FireEvents(candidate, m_SyncedSpeed >= 0.0f, ownerID);

	if (!(events && timeSetByHandler()))
		m_WrappedTime = candidate;

	if (m_Time > static_cast<double>(m_StopTime - m_FadeOutLength) && !(m_Flags & kAutomaticFadeOut))
	{
		SetWeightTarget(0.0f, m_FadeOutLength, true);
		m_Flags |= kAutomaticFadeOut;
	}

	bool stopped = false;
	if (IsFading())
	{
		m_Weight += delta * m_FadeSpeed;
		const bool complete = m_FadeSpeed > 0.0f ? m_Weight > m_TargetWeight : m_Weight < m_TargetWeight;
		if (complete)
		{
			m_Weight = m_TargetWeight;
			m_Flags &= ~(kFading | kAutomaticFadeOut);
			if (m_Flags & kStopWhenFaded)
			{
				m_StoppedWrappedTime = m_WrappedTime;
				Stop();
				stopped = true;
			}
		}
	}
	// Nothing of this state is touched after its release.
	Release();
	return stopped;
}

void AnimationState::InitializeClass()
{
	AnimationClip::SetDidModifyClipCallback(&AnimationState::DidModifyAnimationClip);
}

void AnimationState::DidModifyAnimationClip(AnimationClip* clip, List& states)
{
	for (ListNode_& node : states)
	{
		AnimationState& state = *static_cast<ListNode<AnimationState*>&>(node).GetData();
		if (clip != nullptr)
			state.ReadClipRanges();
		else
		{
			state.m_Clip = nullptr;
			state.SetFlag(kHasEvents, false);
		}
		state.m_ChangeMask |= kRebindCurves;
	}
	if (clip == nullptr)
		states.clear();
}

void AnimationState::Cleanup()
{
	m_Clip = nullptr;
	m_MixingTransforms.clear();
	m_Name.clear();
	CleanupCurves();
	m_ClipNode.RemoveFromList();
}
