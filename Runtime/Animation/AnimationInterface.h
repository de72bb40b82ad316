#pragma once
// What the player and the script bindings reach of the animation subsystem.
// It installs its implementation; until then nothing is animated.
#include "Runtime/Utilities/Service.h"

class AnimationClip;
namespace Vorlan
{
class GameObject;
}

class AnimationInterface
{
public:
	virtual ~AnimationInterface() {}

	// AnimationManager::Update: inside a fixed step the animations that drive physics, otherwise the others.
	virtual void Update() {}
	// Poses the game object's hierarchy as the clip does at the time (in
	// seconds) with the wrap mode.
	virtual void SampleAnimation(Vorlan::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode) { (void)gameObject, (void)clip, (void)time, (void)wrapMode; }
};
