#pragma once
// The playback of one clip inside one Animation component: time and speed,
// how the time wraps, the blend weight with an optional fade, enabled,
// layer and blend mode, the transforms it may animate, its curves for the
// component's bound targets, and the firing of the clip's events as its
// time moves.
//
// Not an engine object: reference-counted (RefCounted) so that a script's
// handle may outlive the component's own reference. Time is held in double
// precision so that long-running states keep their resolution; wrapping and
// evaluation use float. Main thread only.
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/RefCounted.h"

class AnimationClip;
class Transform;
namespace Vorlan
{
class Component;
}

// Script wrap modes.
enum
{
	kWrapModeDefault = 0,
	kWrapModeOnce = 1,
	kWrapModeLoop = 2,
	kWrapModePingPong = 4,
	kWrapModeClampForever = 8,
};

// The time mapped into the range by a wrap mode: loop repeats, ping-pong
// runs forth and back, once and clamp forever clamp, any other mode leaves
// it. A range no longer than 0.0001 (one time, or an empty clip's
// (+inf, −inf)) has no period: loop and ping-pong clamp to its start.
float WrapTime(float t, const std::pair<float, float>& range, int wrapMode);

class AnimationState : public RefCounted
{
public:
	// Bits of the flag byte.
	enum
	{
		kFading = 1 << 0,
		kEnabled = 1 << 1,
		kStopWhenFaded = 1 << 2,
		kIsQueuedClone = 1 << 3,
		kOwnsCurves = 1 << 4,
		kAutomaticFadeOut = 1 << 5,
		kRemovalRequested = 1 << 6,
		kHasEvents = 1 << 7,
	};
	// Requests to the owning component (the change mask).
	enum
	{
		kRebindCurves = 1,
		kResortStates = 2,
	};
	// Event index values besides an index.
	enum
	{
		kEventIndexUnknown = -1,
		kNoFurtherEvent = -2,
	};

	typedef std::map<PPtr<Transform>, bool> MixingTransforms;
	// One slot per bound curve of the owning component: the clip curve that
	// drives that target for this state, or null.
	typedef void* CurvePointer;

	// One engine-side reference (the owner's), no clip.
	AnimationState();

	// Makes the state fresh for the clip (null allowed): its ranges, its
	// place in the clip's list of states, the name, wrap mode and global
	// time; weight 0, speed 1, layer 0, disabled, rebind and re-sort asked.
	void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode);

	void SetTime(float t);
	// The same, keeping the event position while the time stays in its pass
	// through the range (layer sync sets the time in every update: with the
	// position made unknown each time, the events passed in between would
	// never fire).
	void SetTimeKeepingEvents(float t);
	double GetTime() const { return m_Time; }
	float GetWrappedTime() const { return m_WrappedTime; }
	// Speed and synced speed; the event position is recomputed when the
	// speed turns from positive to not positive or back.
	void SetSpeed(float speed);
	float GetSpeed() const { return m_Speed; }
	float GetSyncedSpeed() const { return m_SyncedSpeed; }
	void SetSyncedSpeed(float speed) { m_SyncedSpeed = speed; }
	// Speed and synced speed, keeping the event position.
	void SetSpeedKeepingEvents(float speed) { m_Speed = m_SyncedSpeed = speed; }
	void SetWrapMode(int mode);
	int GetWrapMode() const { return m_WrapMode; }
	// Enabling starts the time step from the time manager's current time.
	void SetEnabled(bool enabled);
	bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
	// Disables, rewinds to 0 and ends a fade; weight stays. A queued clone
	// stopped while enabled asks to be removed.
	void Stop();

	// Fades the weight to target over length seconds (a fade already
	// running toward the same target never slows down).
	void SetWeightTarget(float target, float length, bool stopWhenFaded);
	void SetWeightTargetImmediate(float weight, bool stopWhenFaded);
	// The fade-out before the stop time; not a number or negative counts
	// as 0 (NaN would keep the state from ever stopping).
	void SetupFadeout(float length) { m_FadeOutLength = length > 0.0f ? length : 0.0f; }
	float GetWeight() const { return m_Weight; }
	void SetWeight(float weight) { m_Weight = weight; }
	float GetTargetWeight() const { return m_TargetWeight; }
	float GetFadeSpeed() const { return m_FadeSpeed; }
	bool IsFading() const { return (m_Flags & kFading) != 0; }
	// Has a clip, enabled, weight above 0.0001.
	bool ShouldUse() const;

	int GetLayer() const { return m_Layer; }
	// Stores the layer and asks the owner to re-sort its states.
	void SetLayer(int layer)
	{
		m_Layer = layer;
		m_ChangeMask |= kResortStates;
	}
	int GetBlendMode() const { return m_BlendMode; }
	void SetBlendMode(int mode) { m_BlendMode = mode; }

	void AddMixingTransform(Transform& transform, bool recursive);
	bool ShouldMixTransform(Transform& transform) const;
	const MixingTransforms& GetMixingTransforms() const { return m_MixingTransforms; }

	void AllocateCurves(int count);
	void SetClonedCurves(AnimationState& other);
	void CleanupCurves();
	CurvePointer* GetCurves() const { return m_Curves; }
	int GetCurveCount() const { return m_CurveCount; }

	// Advances the time by the global time step, wraps it, fires the events
	// passed through owner, runs the automatic fade-out and the weight fade.
	// A time an event handler sets (SetTime, Stop) stands, wrapped time and
	// event position with it. True only when a completed fade stopped the
	// state in this call.
	bool UpdateAnimationState(double globalTime, Vorlan::Component& owner);
	// Fires the clip's events up to time in one direction.
	void FireEvents(float time, bool ascending, int ownerID);

	int GetEventIndex() const { return m_EventIndex; }
	int GetChangeMask() const { return m_ChangeMask; }
	void SetChangeMask(int mask) { m_ChangeMask = mask; }
	void AddToChangeMask(int mask) { m_ChangeMask |= mask; }
	unsigned char GetFlags() const { return m_Flags; }
	bool IsQueuedClone() const { return (m_Flags & kIsQueuedClone) != 0; }
	void SetQueuedClone(bool clone) { SetFlag(kIsQueuedClone, clone); }
	bool IsRemovalRequested() const { return (m_Flags & kRemovalRequested) != 0; }
	float GetStopTime() const { return m_StopTime; }
	float GetFadeOutLength() const { return m_FadeOutLength; }
	float GetStoppedWrappedTime() const { return m_StoppedWrappedTime; }
	// The wrapped time and the one at which a fade stopped the state trade
	// places (posing a stopped state one last time; twice restores both).
	void SwapStoppedTime() { std::swap(m_WrappedTime, m_StoppedWrappedTime); }
	// The enabled bit alone: the time step's start is not touched.
	void SetEnabledFlag(bool enabled) { SetFlag(kEnabled, enabled); }
	float GetSavedWeight() const { return m_SavedWeight; }
	void SetSavedWeight(float weight) { m_SavedWeight = weight; }
	const std::pair<float, float>& GetRange() const { return m_Range; }
	// The range end: the state's length as scripts see it.
	float GetLength() const { return m_Range.second; }
	AnimationClip* GetClip() const { return m_Clip; }
	const std::string& GetName() const { return m_Name; }
	void SetName(const std::string& name) { m_Name = name; }

	// Installs DidModifyAnimationClip as the clips' change callback.
	static void InitializeClass();
	// A clip changed or was loaded (clip given) or is going away (null):
	// every state playing it refreshes its ranges or lets go of it, and asks
	// its owner to rebind.
	static void DidModifyAnimationClip(AnimationClip* clip, List& states);

protected:
	~AnimationState() override;
	// Lets go of the clip, the mixing set, the name and the curve table.
	void Cleanup() override;

private:
	void SetFlag(unsigned char flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
	void ReadClipRanges();
	// The clip's event count now (a handler may have edited the clip).
	int EventCount() const;

	CurvePointer* m_Curves = nullptr;
	int m_CurveCount = 0;
	float m_Weight = 0.0f;
	float m_WrappedTime = 0.0f;
	double m_Time = 0.0;
	double m_LastGlobalTime = 0.0;
	int m_Layer = 0;
	float m_Speed = 1.0f;
	float m_SyncedSpeed = 1.0f;
	float m_StopTime = std::numeric_limits<float>::infinity();
	float m_FadeOutLength = 0.0f;
	float m_TargetWeight = 0.0f;
	unsigned char m_Flags = 0;
	int m_EventIndex = kEventIndexUnknown;
	int m_ChangeMask = 0;
	int m_WrapMode = kWrapModeDefault;
	int m_BlendMode = 0;
	float m_FadeSpeed = 0.0f;
	float m_StoppedWrappedTime = 0.0f;
	float m_SavedWeight = 0.0f;
	std::pair<float, float> m_Range;
	std::pair<float, float> m_PlayableRange;
	AnimationClip* m_Clip = nullptr;
	ListNode<AnimationState*> m_ClipNode;
	std::string m_Name;
	MixingTransforms m_MixingTransforms;
};
