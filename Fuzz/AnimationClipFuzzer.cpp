// Feeds stored bytes to an animation clip or an Animation component through
// the streamed reader (either byte order) or through the safe reader with a
// stored type tree, then uses the object the way the engine does.
//
// A clip is woken, its ranges taken, copies of it cut to frame ranges, it
// is played with states of every wrap mode at several speeds (firing its
// events), and bound and sampled through an Animation component over a
// small hierarchy (which SampleAnimation also poses). An Animation
// component's clip references are pointed at two clips of the target's own
// (or at none), it is put on such a hierarchy, and its states are built,
// bound, blended and sampled. Whatever the input, nothing may read outside
// the clips' keys and events or the component's states and bound curves,
// and nothing may divide by a zero-length range into a NaN time.
//
// The input is a stored object's (StoredObjectFuzzInput.h); options bit 2
// selects an Animation component, otherwise it is a clip.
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
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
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

// A hierarchy whose paths the corpus clips name, below a root with the
// components given (a null-terminated list after "Transform").
template<class... Components>
Vorlan::GameObject* MakeRig(Components... components)
{
	Vorlan::GameObject* root = CreateGameObject("Root", "Transform", components..., nullptr);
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
	return root;
}

// The component's states enabled at weight 0.5, every other one additive,
// then blended and sampled at several times (and, with a clip, the rig
// posed from it).
void SampleStates(Vorlan::GameObject& root, Animation& animation, AnimationClip* clip)
{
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
		animation.ClearCachedMaterials();
		if (clip != nullptr)
			SampleAnimation(root, *clip, t, kWrapModeOnce);
	}
}

// The rig with an Animation on its root playing the clip twice.
void SampleOnRig(AnimationClip& clip)
{
	Vorlan::GameObject* root = MakeRig("Animation");
	Animation& animation = *static_cast<Animation*>(root->QueryComponentImplementation(ClassID::kAnimation));
	animation.GetAnimations().push_back(&clip);
	animation.GetAnimations().push_back(&clip);
	SampleStates(*root, animation, &clip);
	DestroyObject(root);
}

// Two clips of the target's own, kept for the process, on paths of the rig
// (and one it lacks), on the transforms, the component's own bool and a
// renderer material the rig does not have.
AnimationClip* const* TargetClips()
{
	static AnimationClip* clips[2] = {};
	if (clips[0] == nullptr)
	{
		AnimationCurveTpl<float> ramp;
		ramp.GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(0.0f, 0.0f));
		ramp.GetKeys().push_back(AnimationCurveTpl<float>::Keyframe(1.0f, 1.0f));
		for (int i = 0; i < 2; ++i)
		{
			clips[i] = static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip));
			clips[i]->SetName(i == 0 ? "walk" : "wave");
		}
		clips[0]->SetCurve("Arm/Hand", ClassID::kTransform, PPtr<MonoScript>(), "m_LocalRotation.z", &ramp);
		clips[0]->SetCurve("Leg", ClassID::kTransform, PPtr<MonoScript>(), "m_LocalPosition.y", &ramp);
		clips[0]->SetCurve("Missing/Child", ClassID::kTransform, PPtr<MonoScript>(), "m_LocalScale.x", &ramp);
		clips[1]->SetCurve("Hips/Spine/Right Arm", ClassID::kTransform, PPtr<MonoScript>(), "m_LocalRotation.x", &ramp);
		clips[1]->SetCurve("", ClassID::kAnimation, PPtr<MonoScript>(), "m_PlayAutomatically", &ramp);
		clips[1]->SetCurve("Lamp", ClassID::kMaterial, PPtr<MonoScript>(), "_Color.r", &ramp);
	}
	return clips;
}

// Every stored clip reference becomes one of the target's two clips or
// null (a clip that no longer exists), chosen by its instance ID.
class PointAtTargetClips : public GenerateIDFunctor
{
public:
	long GenerateInstanceID(long instanceID, int) override
	{
		const long pick = ((instanceID % 3) + 3) % 3;
		return instanceID == 0 || pick == 2 ? 0 : TargetClips()[pick]->GetInstanceID();
	}
};

// A stored component: its game object reference is dropped (the fuzzed
// bytes name any object), its clip references pointed at the target's
// clips; then it joins the rig as a loaded component would.
void UseAnimation(Animation& animation)
{
	animation.SetGameObject(nullptr);
	PointAtTargetClips point;
	RemapPPtrTransfer remap(0);
	remap.SetGenerateIDFunctor(&point);
	animation.VirtualRedirectTransfer(remap);

	Vorlan::GameObject* root = MakeRig();
	root->AddComponent(&animation);
	animation.AwakeFromLoad(kDidLoadFromDisk);
	SampleStates(*root, animation, nullptr);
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
	if (size > 0 && (data[0] & 4) != 0)
	{
		Animation* animation = static_cast<Animation*>(Object::Produce(ClassID::kAnimation));
		if (ReadFuzzedObject(*animation, data, size))
			UseAnimation(*animation);
		else
			DestroyObject(animation);
		return 0;
	}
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
