#pragma once
// The keyframed animation asset (class 74): rotation, position and scale
// curves of the transforms of an animated hierarchy by relative path, float
// curves of component and script properties by path, class ID, property and
// script, a sample rate and events in time order.
//
// Every change, load and destruction is reported to the states that play the
// clip through one process-wide callback (SetDidModifyClipCallback, which
// the animation states install at class initialisation): after an edit or a
// load with the clip, at destruction with null.
//
// Stored as "AnimationClip", version 2: "m_Name", "m_RotationCurves",
// "m_PositionCurves", "m_ScaleCurves", "m_FloatCurves" (each meta flag 1),
// "m_SampleRate" (0), "m_Events" (1).
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LinkedList.h"

class AnimationClip : public NamedObject
{
	REGISTER_DERIVED_CLASS(AnimationClip, NamedObject)
	DECLARE_OBJECT_SERIALIZE(AnimationClip)

	struct QuaternionCurve
	{
		std::string path;
		AnimationCurveTpl<Quaternionf> curve;

		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
		static const char* GetTypeString() { return "QuaternionCurve"; }
		static bool CanHoldReferences() { return false; }
	};
	struct Vector3Curve
	{
		std::string path;
		AnimationCurveTpl<Vector3f> curve;

		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
		static const char* GetTypeString() { return "Vector3Curve"; }
		static bool CanHoldReferences() { return false; }
	};
	struct FloatCurve
	{
		std::string path;
		std::string attribute; // the animated property's name
		int classID = 0;       // 114 for a script's property
		PPtr<MonoScript> script;
		AnimationCurveTpl<float> curve;

		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
		static const char* GetTypeString() { return "FloatCurve"; }
		static bool CanHoldReferences() { return true; }
	};

	typedef std::vector<QuaternionCurve> QuaternionCurves;
	typedef std::vector<Vector3Curve> Vector3Curves;
	typedef std::vector<FloatCurve> FloatCurves;
	typedef std::vector<AnimationEvent> Events;

	// (the clip, or null when it is being destroyed; the states playing it).
	typedef void DidModifyClipCallback(AnimationClip* clip, List& states);
	static void SetDidModifyClipCallback(DidModifyClipCallback* callback);

	// Empty, sample rate 60.
	explicit AnimationClip(ObjectCreationMode mode);
	// Tells the states (with null), then lets go of them.
	~AnimationClip() override;
	// Tells the states that the clip was loaded.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Sets (curve given, copied) or removes (null) the curve of a property:
	// for class 4 (Transform) the local rotation, position or scale by the
	// property's prefix, one component chosen by its last letter; otherwise
	// a float curve. Refusals are logged; see AnimationClip.cpp.
	void SetCurve(const std::string& path, int classID, PPtr<MonoScript> script, const std::string& property, const AnimationCurveTpl<float>* curve);
	// Removes every curve; the events stay.
	void ClearCurves();
	// Inserts a copy before the first event whose time is not less.
	void AddEvent(const AnimationEvent& event);
	// Keeps every rotation curve's keys in one hemisphere.
	void EnsureQuaternionContinuity();

	// The time range of every curve and the first and last event;
	// (+inf, −inf) for a clip with neither.
	std::pair<float, float> GetRange() const;
	// The same from the curves' playable ranges.
	std::pair<float, float> GetPlayableRange() const;

	// Cuts every curve to the frames between a and b (either order) at the
	// sample rate, starting at time 0, clamping on both sides, with a loop
	// key one frame past the range when asked. Events stay; no callback.
	static void ClipAnimation(AnimationClip& clip, int a, int b, bool addLoopFrame);

	float GetSampleRate() const { return m_SampleRate; }
	void SetSampleRate(float rate) { m_SampleRate = rate; }
	QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
	Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
	Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
	FloatCurves& GetFloatCurves() { return m_FloatCurves; }
	const QuaternionCurves& GetRotationCurves() const { return m_RotationCurves; }
	const Vector3Curves& GetPositionCurves() const { return m_PositionCurves; }
	const Vector3Curves& GetScaleCurves() const { return m_ScaleCurves; }
	const FloatCurves& GetFloatCurves() const { return m_FloatCurves; }
	const Events& GetEvents() const { return m_Events; }
	// The states playing the clip link their nodes in here.
	List& GetAnimationStates() { return m_AnimationStates; }

	// Calls the did-modify callback with this clip.
	void NotifyStates();

private:
	template<class Range>
	std::pair<float, float> FoldRange(Range range) const;

	List m_AnimationStates;
	float m_SampleRate;
	QuaternionCurves m_RotationCurves;
	Vector3Curves m_PositionCurves;
	Vector3Curves m_ScaleCurves;
	FloatCurves m_FloatCurves;
	Events m_Events;
};

template<class TransferFunction>
void AnimationClip::QuaternionCurve::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(curve, "curve");
	transfer.Transfer(path, "path");
}

template<class TransferFunction>
void AnimationClip::Vector3Curve::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(curve, "curve");
	transfer.Transfer(path, "path");
}

template<class TransferFunction>
void AnimationClip::FloatCurve::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(curve, "curve");
	transfer.Transfer(attribute, "attribute");
	transfer.Transfer(path, "path");
	transfer.Transfer(classID, "classID");
	transfer.Transfer(script, "script");
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_RotationCurves, "m_RotationCurves", kProtocolFieldFlag);
	transfer.Transfer(m_PositionCurves, "m_PositionCurves", kProtocolFieldFlag);
	transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kProtocolFieldFlag);
	transfer.Transfer(m_FloatCurves, "m_FloatCurves", kProtocolFieldFlag);
	transfer.Transfer(m_SampleRate, "m_SampleRate");
	transfer.Transfer(m_Events, "m_Events", kProtocolFieldFlag);
}
