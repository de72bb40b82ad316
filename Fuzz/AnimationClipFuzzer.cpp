// Feeds stored bytes to an animation clip through the streamed reader
// (either byte order) or through the safe reader with a stored type tree,
// then uses the clip the way the engine does: wakes it, takes its ranges,
// cuts a copy of it to frame ranges, plays it with states of every wrap
// mode at several speeds (firing its events), and binds and samples it
// through an Animation component over a small hierarchy (and poses the
// hierarchy with SampleAnimation). Whatever the input, nothing
// may read outside the clip's keys and events, and nothing may divide by a
// zero-length range into a NaN time.
//
// The input is a stored object's (StoredObjectFuzzInput.h).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Fuzz/StoredObjectFuzzInput.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		return true;
	}();
	(void)initialized;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

// Every curve evaluated across its range and beyond it.
template<class Records>
void EvaluateCurves(const Records& records, float start, float end)
{
	for (const auto& record : records)
	{
		for (int i = 0; i <= 8; ++i)
			(void)record.curve.Evaluate(start + (end - start) * (static_cast<float>(i) - 2.0f) / 4.0f);
	}
}

// States of every wrap mode and several speeds, updated in steps.
void Play(AnimationClip& clip, Vorlan::Component& owner)
{
	for (int mode : { kWrapModeDefault, kWrapModeOnce, kWrapModeLoop, kWrapModePingPong, kWrapModeClampForever })
	{
		for (float speed : { 1.0f, -1.0f, 2.5f, 0.0f })
		{
			AnimationState* state = new AnimationState();
			state->Init("fuzz", &clip, 0.0, mode);
			state->SetEnabled(true);
			state->SetWeight(1.0f);
			state->SetSpeed(speed);
			state->SetupFadeout(0.2f);
			double time = 0.0;
			for (double step : { 0.0, 0.1, 0.37, 1.5, 0.016, 7.25 })
			{
				time += step;
				state->UpdateAnimationState(time, owner);
				if (std::isfinite(clip.GetRange().first) && std::isfinite(clip.GetRange().second) && mode != kWrapModeDefault)
					Require(!std::isnan(state->GetWrappedTime()));
				const int index = state->GetEventIndex();
				Require(index >= AnimationState::kNoFurtherEvent && index <= static_cast<int>(clip.GetEvents().size()));
			}
			state->Release();
		}
	}
}

// A hierarchy whose paths the corpus clips name, with an Animation on its
// root playing the clip: bound, blended and sampled at several times.
void SampleOnRig(AnimationClip& clip)
{
	Vorlan::GameObject* root = CreateGameObject("Root", "Transform", "Animation", nullptr);
	Transform* rootTransform = static_cast<Transform*>(root->QueryComponentImplementation(ClassID::kTransform));
	const char* const chains[][3] = { { "Hips", "Spine", "Right Arm" }, { "Arm", "Hand", nullptr }, { "Leg", nullptr, nullptr }, { "Lamp", nullptr, nullptr } };
	for (const auto& chain : chains)
	{
		Transform* parent = rootTransform;
		for (const char* name : chain)
		{
			if (name == nullptr)
				break;
			Transform* existing = FindRelativeTransformWithPath(*parent, name);
			if (existing == nullptr)
			{
				Vorlan::GameObject* go = CreateGameObject(name, "Transform", nullptr);
				existing = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
				existing->SetParent(parent, 0);
			}
			parent = existing;
		}
	}
	Animation& animation = *static_cast<Animation*>(root->QueryComponentImplementation(ClassID::kAnimation));
	animation.GetAnimations().push_back(&clip);
	animation.GetAnimations().push_back(&clip);
	animation.BuildAnimationStates();
	int k = 0;
	for (AnimationState* state : animation.GetStates())
	{
		state->SetEnabled(true);
		state->SetWeight(0.5f);
		state->SetBlendMode(k++ % 2);
	}
	for (float t : { 0.0f, 0.3f, 1.7f, -2.0f, 40.0f })
	{
		for (AnimationState* state : animation.GetStates())
			state->SetTime(t);
		animation.Sample();
		SampleAnimation(*root, clip, t, kWrapModeOnce);
	}
	DestroyObject(root);
}

void UseClip(AnimationClip& clip, Vorlan::Component& owner)
{
	SampleOnRig(clip);
	const std::pair<float, float> range = clip.GetRange();
	const std::pair<float, float> playable = clip.GetPlayableRange();
	(void)playable;
	if (std::isfinite(range.first) && std::isfinite(range.second))
	{
		EvaluateCurves(clip.GetRotationCurves(), range.first, range.second);
		EvaluateCurves(clip.GetPositionCurves(), range.first, range.second);
		EvaluateCurves(clip.GetScaleCurves(), range.first, range.second);
		EvaluateCurves(clip.GetFloatCurves(), range.first, range.second);
	}
	Play(clip, owner);

	// Copies cut to frame ranges, with and without a loop frame.
	std::vector<UInt8> bytes;
	WriteObjectToVector(clip, &bytes, 0);
	const int cuts[][3] = { { 2, 40, 1 }, { 30, 10, 0 }, { -10, 1000000, 1 } };
	for (const int* cut : cuts)
	{
		AnimationClip* copy = static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip));
		Require(!StreamedReadObject(*copy, bytes));
		AnimationClip::ClipAnimation(*copy, cut[0], cut[1], cut[2] != 0);
		const std::pair<float, float> cutRange = copy->GetRange();
		if (std::isfinite(cutRange.first) && std::isfinite(cutRange.second))
			EvaluateCurves(copy->GetFloatCurves(), cutRange.first, cutRange.second);
		Play(*copy, owner);
		DestroyObject(copy);
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size > 1 << 18)
		return 0;
	AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip));
	if (ReadFuzzedObject(*clip, data, size))
	{
		clip->AwakeFromLoad(kDidLoadFromDisk);
		Vorlan::GameObject* owner = CreateGameObject("owner", "Transform", nullptr);
		UseClip(*clip, *static_cast<Vorlan::Component*>(owner->QueryComponentImplementation(ClassID::kTransform)));
		DestroyObject(owner);
	}
	DestroyObject(clip);
	return 0;
}
