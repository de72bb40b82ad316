#pragma once
// Game time. Once per frame the player loop calls Update, which advances the
// frame clock from the start-up clock (clamped and scaled), then calls
// StepFixedTime until it returns false, once for every fixed-rate step that
// fits into the time that passed. Both leave a copy of the running clock in
// the active record, which every time query reads: inside a fixed step the
// queries see the fixed clock, outside it the frame clock.
//
// Times are doubles in seconds, deltas floats in seconds. Context slot 7.
#include "Runtime/BaseClasses/GameManager.h"

class TimeManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(TimeManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(TimeManager)

	// One clock reading.
	struct TimeHolder
	{
		double m_CurFrameTime = 0.0;  // time of this frame (or fixed step)
		double m_LastFrameTime = 0.0; // time of the previous one
		float m_DeltaTime = 0.0F;     // current - last
		float m_SmoothDeltaTime = 0.0F;
		float m_InvDeltaTime = 0.0F;  // 1 / delta, or 1 when delta <= kMinimumDeltaTime
	};

	// The smallest frame step, also the advance of two frames closer than it.
	static constexpr float kMinimumDeltaTime = 1e-5F;
	// The largest frame advance before scaling: a longer stall counts as this.
	static constexpr float kMaximumDeltaTime = 0.33333334F;
	// The frame step after a resume, before scaling.
	static constexpr float kStepAfterPause = 0.02F;
	static constexpr float kMinimumFixedTimestep = 0.0001F;
	static constexpr float kMaximumFixedTimestep = 10.0F;
	// Scales of this or more are refused.
	static constexpr float kMaximumTimeScale = 100.0F;

	// Default settings (time scale 1, fixed step 0.02 s), then ResetTime.
	explicit TimeManager(ObjectCreationMode mode);

	// Applies the two stored settings (each clamped into range, written back).
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Advances the frame clock by one frame.
	void Update() override;
	// Takes one fixed step when one is due and makes the fixed clock active;
	// otherwise makes the frame clock active again and returns false.
	bool StepFixedTime();
	// Moves the frame clock to the time and re-anchors it to the start-up
	// clock, so that real time and game time agree from here on.
	void SetTime(double time);
	// Back to time 0: the next frame keeps time 0 and takes one fixed step at
	// fixed time 0.
	void ResetTime();
	// The next frame advances by a plain 0.02 s times the scale, so the time
	// spent paused is not counted. The argument is not used.
	void SetPause(bool pause);
	// Scales below 0 (and -0) count as 0, which pauses game time; 100 or more,
	// or not a number, is refused with an error and the scale kept.
	void SetTimeScale(float scale);
	// Clamped to [0.0001, 10] s. The stored setting is not changed.
	void SetFixedDeltaTime(float step);
	// Seconds of the start-up clock since the last reset.
	double GetRealtime() const;
	// Makes the time since level load start from 0 at the current frame time.
	void DidFinishLoadingLevel();

	// What the time queries read.
	double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
	double GetActiveTime() const { return m_ActiveTime.m_CurFrameTime; }
	float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
	float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
	float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
	double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
	double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
	float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
	float GetTimeScale() const { return m_ActiveTimeScale; }
	int GetFrameCount() const { return m_FrameCount; }
	int GetFrameNumber() const { return m_FrameCount; }
	int GetRenderFrameCount() const { return m_RenderFrameCount; }
	int GetCaptureFramerate() const { return m_CaptureFramerate; }
	// Stored unchecked; a rate of 0 or less lets the clock follow real time.
	void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }
	// True while a fixed step runs.
	bool IsUsingFixedTimeStep() const { return m_ActiveFixedStep; }

	const TimeHolder& GetDynamicTimeHolder() const { return m_DynamicTime; }
	const TimeHolder& GetFixedTimeHolder() const { return m_FixedTime; }

	// The stored settings.
	float GetStoredTimeScale() const { return m_TimeScale; }
	float GetStoredFixedTimestep() const { return m_FixedTimestep; }

private:
	// Records time - last as the holder's delta, with its inverse and the
	// smoothed delta.
	static void UpdateDelta(TimeHolder& holder);

	TimeHolder m_FixedTime;
	TimeHolder m_DynamicTime;
	TimeHolder m_ActiveTime;
	bool m_FirstFrameAfterReset = true;
	bool m_FirstFrameAfterPause = true;
	bool m_FirstFixedFrameAfterReset = true;
	int m_FrameCount = 0;
	int m_RenderFrameCount = 0;
	int m_CaptureFramerate = 0;
	double m_ZeroTime = 0.0;        // start-up time at which game time was 0
	double m_RealZeroTime = 0.0;    // start-up time of the last reset
	double m_LevelLoadOffset = 0.0; // minus the frame time at the last level load
	double m_RealTime = 0.0;        // real seconds since the zero time, at the last Update
	bool m_ActiveFixedStep = false;
	float m_ActiveTimeScale = 1.0F;

	// Stored.
	float m_TimeScale = 1.0F;
	float m_FixedTimestep = 0.02F;
};

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_FixedTimestep, "Fixed Timestep", 2048);
	transfer.Transfer(m_TimeScale, "m_TimeScale", 2048);
}

// The time manager of the manager context; null before it is created.
TimeManager* GetTimeManager();
