/*
 * Update takes the first case that applies: a capture rate, the first frame after a reset, the
 * first frame after a pause, or the clamped real-time gap. In every case but the scale-1 one, it
 * moves the frame clock through SetTime. SetTime re-anchors m_ZeroTime to the start-up clock, so
 * the next Update measures its gap from that moment. The scale-1 case leaves the anchor alone,
 * which keeps game time equal to the real seconds since the last anchoring. StepFixedTime moves
 * the fixed clock up behind the frame clock. ResetTime and AwakeFromLoad rebuild the running
 * values from the two stored settings, clamped.
 */
#include "Runtime/Misc/TimeManager.h"

#include <cmath>

#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TimeSinceStartup.h"

namespace
{
// Keeps the fixed step in [0.0001, 10]: 0 or -1 becomes 0.0001, 20 becomes 10.
float ClampFixedTimestep(float step)
{
	// Written so that a step that is not a number becomes the minimum.
	if (!(step >= TimeManager::kMinimumFixedTimestep))
		return TimeManager::kMinimumFixedTimestep;
	if (step > TimeManager::kMaximumFixedTimestep)
		return TimeManager::kMaximumFixedTimestep;
	return step;
}

// A stored scale below 0 or not a number would run time backwards: it
// becomes 0. One of 100 or more becomes the largest scale allowed.
float ClampStoredTimeScale(float scale)
{
	if (!(scale > 0.0F))
		return 0.0F;
	// nextafter toward 0 gives the largest float below 100, a value SetTimeScale would still
	// accept, since it refuses only 100 or more.
	if (scale >= TimeManager::kMaximumTimeScale)
		return std::nextafter(TimeManager::kMaximumTimeScale, 0.0F);
	return scale;
}
}

TimeManager::TimeManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
	ResetTime();
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// The clamped values are written back, so the stored settings and every later ResetTime see
	// them.
	m_TimeScale = ClampStoredTimeScale(m_TimeScale);
	m_ActiveTimeScale = m_TimeScale;
	m_FixedTimestep = ClampFixedTimestep(m_FixedTimestep);
	m_FixedTime.m_DeltaTime = m_FixedTimestep;
	m_FixedTime.m_SmoothDeltaTime = m_FixedTimestep;
	// The clamp keeps the step at 0.0001 or more, so this inverse stays finite.
	m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTimestep;
}

void TimeManager::UpdateDelta(TimeHolder& holder)
{
	holder.m_DeltaTime = static_cast<float>(holder.m_CurFrameTime - holder.m_LastFrameTime);
	// Deltas at or below 1e-5, including 0 at scale 0, get inverse 1 instead of a huge or infinite
	// one.
	holder.m_InvDeltaTime = holder.m_DeltaTime > kMinimumDeltaTime ? 1.0F / holder.m_DeltaTime : 1.0F;
	// A smoothed delta of 0 (as after a reset) takes the raw delta; otherwise the blend turns 0.02
	// and a new 0.05 delta into 0.026.
	if (holder.m_SmoothDeltaTime == 0.0F)
		holder.m_SmoothDeltaTime = holder.m_DeltaTime;
	else
		holder.m_SmoothDeltaTime = holder.m_SmoothDeltaTime * 0.8F + holder.m_DeltaTime * 0.2F;
}

void TimeManager::Update()
{
	// Both counters advance in every case, even on the first frame, which keeps time 0.
	++m_FrameCount;
	++m_RenderFrameCount;
	const double current = m_DynamicTime.m_CurFrameTime;

	// Capturing: every frame is exactly 1/rate of game time.
	if (m_CaptureFramerate > 0)
	{
		// At scale 2 and rate 30 each frame adds 0.0667 s, whatever real time passed; this check
		// comes before the reset and pause flags, so it holds on the first frame too.
		const float step = m_ActiveTimeScale * (1.0F / static_cast<float>(m_CaptureFramerate));
		SetTime(current + step);
		return;
	}
	// The first frame after a reset keeps time 0.
	if (m_FirstFrameAfterReset)
	{
		m_FirstFrameAfterReset = false;
		return;
	}
	// The first frame after a pause takes one plain step.
	if (m_FirstFrameAfterPause)
	{
		m_FirstFrameAfterPause = false;
		// SetTime re-anchors here, so the real seconds spent paused never reach the next frame's
		// gap.
		SetTime(current + m_ActiveTimeScale * kStepAfterPause);
		return;
	}

	// Real seconds since the last anchoring; minus the frame time, this gives the real gap of this
	// frame.
	m_RealTime = GetTimeSinceStartup() - m_ZeroTime;
	const double gap = m_RealTime - current;
	// A 5 s stall at scale 2 advances 2 × 0.33333334 = 0.6667 s.
	if (gap > static_cast<double>(kMaximumDeltaTime))
		SetTime(current + m_ActiveTimeScale * kMaximumDeltaTime);
	else if (gap < static_cast<double>(kMinimumDeltaTime))
	{
		// Time always moves on by the minimum step, except at scale 0, where
		// game time stands still.
		SetTime(m_ActiveTimeScale > 0.0F ? current + kMinimumDeltaTime : current);
	}
	else if (std::fabs(m_ActiveTimeScale - 1.0F) < 1e-6F)
	{
		// At scale 1 the clock follows real time directly, without
		// re-anchoring.
		m_DynamicTime.m_LastFrameTime = current;
		m_DynamicTime.m_CurFrameTime = m_RealTime;
		UpdateDelta(m_DynamicTime);
		m_ActiveTime = m_DynamicTime;
	}
	else
		SetTime(current + m_ActiveTimeScale * static_cast<float>(gap));
}

void TimeManager::SetTime(double time)
{
	m_DynamicTime.m_LastFrameTime = m_DynamicTime.m_CurFrameTime;
	m_DynamicTime.m_CurFrameTime = time;
	UpdateDelta(m_DynamicTime);
	m_ActiveTime = m_DynamicTime;
	// Start-up time minus game time, so the next Update's gap counts from this call.
	m_ZeroTime = GetTimeSinceStartup() - m_DynamicTime.m_CurFrameTime;
}

bool TimeManager::StepFixedTime()
{
	const double next = m_FixedTime.m_CurFrameTime + m_FixedTime.m_DeltaTime;
	// A step due exactly at the frame time is taken. With fixed time 0.02, step 0.02 and frame
	// time 0.09, steps land at 0.04, 0.06 and 0.08, and 0.10 is refused.
	if (next > m_DynamicTime.m_CurFrameTime && !m_FirstFixedFrameAfterReset)
	{
		// The frame clock becomes active again for the rest of the frame.
		m_ActiveTime = m_DynamicTime;
		m_ActiveFixedStep = false;
		return false;
	}

	// Only the times move; the fixed delta stays the set step, so queries inside a step read it.
	m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
	// After a reset the first step runs at the current fixed time.
	if (!m_FirstFixedFrameAfterReset)
		m_FixedTime.m_CurFrameTime = next;
	m_ActiveTime = m_FixedTime;
	m_FirstFixedFrameAfterReset = false;
	m_ActiveFixedStep = true;
	return true;
}

void TimeManager::ResetTime()
{
	// The stored scale and step are taken again, dropping any values set since through
	// SetTimeScale and SetFixedDeltaTime.
	m_ActiveTimeScale = ClampStoredTimeScale(m_TimeScale);
	m_FixedTime.m_DeltaTime = m_FixedTimestep;
	m_DynamicTime.m_CurFrameTime = 0.0;
	m_DynamicTime.m_LastFrameTime = 0.0;
	m_FixedTime.m_CurFrameTime = 0.0;
	m_FixedTime.m_LastFrameTime = 0.0;
	m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;
	m_FrameCount = 0;
	m_RenderFrameCount = 0;
	if (IsWorldPlaying())
	{
		// While the world plays, the first frame, which keeps time 0, still reports a 0.02 s delta
		// with inverse 50.
		m_DynamicTime.m_DeltaTime = 0.02F;
		m_DynamicTime.m_InvDeltaTime = 50.0F;
	}
	else
	{
		m_DynamicTime.m_DeltaTime = 0.0F;
		m_DynamicTime.m_InvDeltaTime = 0.0F;
	}
	m_DynamicTime.m_SmoothDeltaTime = 0.0F;
	m_ActiveTime = m_DynamicTime;
	// With both frame flags set, the first frame keeps 0 and the second takes the plain
	// after-pause step.
	m_FirstFrameAfterReset = true;
	m_FirstFrameAfterPause = true;
	m_FirstFixedFrameAfterReset = true;
	m_LevelLoadOffset = 0.0;
	m_CaptureFramerate = 0;
	m_RealTime = 0.0;
	m_ZeroTime = GetTimeSinceStartup();
	// Unlike m_ZeroTime, SetTime never moves this, so GetRealtime counts every real second since
	// the reset.
	m_RealZeroTime = m_ZeroTime;
}

void TimeManager::SetPause(bool)
{
	m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
	// Written so that not a number fails as well; 100 is the first value refused.
	if (!(scale < kMaximumTimeScale))
	{
		ErrorStringObject("Time.timeScale is out of range. Needs to be between 0.01 and 100.", this);
		return;
	}
	// Maps -0 and negatives to +0.
	m_ActiveTimeScale = scale > 0.0F ? scale : 0.0F;
	// Only the active scale changes; ResetTime goes back to the stored m_TimeScale.
	SetDirty();
}

void TimeManager::SetFixedDeltaTime(float step)
{
	step = ClampFixedTimestep(step);
	// StepFixedTime adds this delta, so the next fixed step already uses it.
	m_FixedTime.m_DeltaTime = step;
	m_FixedTime.m_SmoothDeltaTime = step;
	m_FixedTime.m_InvDeltaTime = 1.0F / step;
}

double TimeManager::GetRealtime() const
{
	return GetTimeSinceStartup() - m_RealZeroTime;
}

void TimeManager::DidFinishLoadingLevel()
{
	// The offset is taken from the frame clock, but inside a fixed step GetTimeSinceLevelLoad adds
	// it to the fixed clock.
	m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
}

TimeManager* GetTimeManager()
{
	return static_cast<TimeManager*>(GetManagerFromContext(ManagerContext::kTimeManager));
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)
