#pragma once
// What the player reaches of the animation manager. The animation
// subsystem installs its implementation; until then nothing is animated.
#include "Runtime/Utilities/Service.h"

class AnimationInterface
{
public:
	virtual ~AnimationInterface() {}

	// AnimationManager::Update: inside a fixed step the animations that drive physics, otherwise the others.
	virtual void Update() {}
};
