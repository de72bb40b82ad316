#pragma once
// What the player reaches of the animation manager. The animation
// subsystem installs its implementation; until then nothing is animated.

class AnimationInterface
{
public:
	virtual ~AnimationInterface() {}

	// AnimationManager::Update: inside a fixed step the animations that drive physics, otherwise the others.
	virtual void Update() {}
};

// The installed animation implementation, or one that does nothing. Never null.
AnimationInterface& GetAnimationInterface();
// Installs an implementation (null: the empty one again). The caller keeps it
// alive while it is installed.
void SetAnimationInterface(AnimationInterface* implementation);
