#pragma once
// What the player and the script bindings reach of the animation subsystem.
// It installs its implementation; until then nothing is animated.
#include "Runtime/Utilities/Service.h"

class AnimationClip;
namespace Vorlan
{
class Component;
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
	// Animation::SetUseVisibilityCulling: the Animation component (class
	// 111) plays only while at least one renderer reports it visible.
	virtual void SetUseVisibilityCulling(Vorlan::Component& animation) { (void)animation; }
	// Animation::SetVisible: one of its renderers became visible or
	// invisible.
	virtual void SetVisible(Vorlan::Component& animation, bool visible) { (void)animation, (void)visible; }
};
