// Sample() of a 50-bone rig (a chain of transforms, each with a rotation and
// a position curve: 100 targets) under an Animation component, with 1, 2
// and 4 states blending on one layer, against a plain loop in the same
// binary that evaluates the same curves, sums them with the same weights,
// writes the same local values and sends one transform-changed message per
// root. Reported per target.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
const int kBones = 50;

struct Rig
{
	Vorlan::GameObject* root = nullptr;
	Animation* animation = nullptr;
	std::vector<Transform*> bones;
	std::vector<AnimationClip*> clips;
};

// A clip turning and moving every bone of the chain, slightly differently
// per clip.
AnimationClip* MakeClip(const std::vector<std::string>& paths, int variant)
{
	AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(ClassID::kAnimationClip));
	clip->SetName("clip" + std::to_string(variant));
	for (size_t b = 0; b < paths.size(); ++b)
	{
		const float phase = static_cast<float>(b) * 0.1f + static_cast<float>(variant);
		for (const char* property : { "m_LocalRotation.z", "m_LocalRotation.w", "m_LocalPosition.y" })
		{
			AnimationCurveTpl<float> curve;
			for (int k = 0; k <= 8; ++k)
			{
				const float t = static_cast<float>(k) * 0.25f;
				AddKeySmoothTangents(curve, t, 0.5f + 0.4f * std::sin(phase + t * 3.0f));
			}
			curve.SetPostInfinity(2);
			clip->SetCurve(paths[b], ClassID::kTransform, PPtr<MonoScript>(), property, &curve);
		}
	}
	return clip;
}

Rig MakeRig(int states)
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		return true;
	}();
	(void)initialized;
	Rig rig;
	rig.root = CreateGameObject("Root", "Transform", "Animation", nullptr);
	rig.animation = static_cast<Animation*>(rig.root->QueryComponentImplementation(ClassID::kAnimation));
	Transform* parent = static_cast<Transform*>(rig.root->QueryComponentImplementation(ClassID::kTransform));
	std::vector<std::string> paths;
	std::string path;
	for (int b = 0; b < kBones; ++b)
	{
		const std::string name = "b" + std::to_string(b);
		path = path.empty() ? name : path + "/" + name;
		Vorlan::GameObject* go = CreateGameObject(name, "Transform", nullptr);
		Transform* bone = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
		bone->SetParent(parent, 0);
		rig.bones.push_back(bone);
		paths.push_back(path);
		parent = bone;
	}
	for (int s = 0; s < states; ++s)
	{
		rig.clips.push_back(MakeClip(paths, s));
		rig.animation->GetAnimations().push_back(rig.clips.back());
	}
	rig.animation->BuildAnimationStates();
	for (AnimationState* state : rig.animation->GetStates())
	{
		state->SetEnabled(true);
		state->SetWeight(1.0f);
	}
	rig.animation->Sample();
	return rig;
}

void DestroyRig(Rig& rig)
{
	DestroyObject(rig.root);
	for (AnimationClip* clip : rig.clips)
		DestroyObject(clip);
}

void BM_Sample(benchmark::State& state)
{
	Rig rig = MakeRig(static_cast<int>(state.range(0)));
	float time = 0.0f;
	for (auto _ : state)
	{
		time += 1.0f / 60.0f;
		for (AnimationState* animationState : rig.animation->GetStates())
			animationState->SetTime(time);
		rig.animation->Sample();
	}
	state.SetItemsProcessed(state.iterations() * kBones * 2);
	DestroyRig(rig);
}

// The same work by hand: the same curves, weights 1/n, the same writes, one
// message to the root of the animated chain.
void BM_PlainLoop(benchmark::State& state)
{
	const int states = static_cast<int>(state.range(0));
	Rig rig = MakeRig(states);
	const float weight = 1.0f / static_cast<float>(states);
	float time = 0.0f;
	for (auto _ : state)
	{
		time += 1.0f / 60.0f;
		const float wrapped = WrapTime(time, std::make_pair(0.0f, 2.0f), kWrapModeLoop);
		for (int b = 0; b < kBones; ++b)
		{
			Quaternionf rotation(0, 0, 0, 0);
			Vector3f position(0, 0, 0);
			for (AnimationClip* clip : rig.clips)
			{
				const Quaternionf q = clip->GetRotationCurves()[static_cast<size_t>(b)].curve.Evaluate(wrapped);
				rotation += q * (Dot(q, rotation) < 0.0f ? -weight : weight);
				position += clip->GetPositionCurves()[static_cast<size_t>(b)].curve.Evaluate(wrapped) * weight;
			}
			rig.bones[static_cast<size_t>(b)]->GetLocalRotationRef() = NormalizeSafe(rotation);
			rig.bones[static_cast<size_t>(b)]->GetLocalPositionRef() = position;
		}
		rig.bones[0]->SendTransformChanged(3);
	}
	state.SetItemsProcessed(state.iterations() * kBones * 2);
	DestroyRig(rig);
}
}

BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(2)->Arg(4);
BENCHMARK(BM_Sample)->Arg(1)->Arg(2)->Arg(4);
