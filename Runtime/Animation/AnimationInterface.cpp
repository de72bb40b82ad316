/*
 * Hands out the installed animation implementation, or else a default whose methods do nothing.
 */
#include "Runtime/Animation/AnimationInterface.h"

namespace
{
AnimationInterface gEmptyAnimationInterface;
AnimationInterface* gInstalledAnimationInterface = nullptr;
}

AnimationInterface& GetAnimationInterface()
{
	return gInstalledAnimationInterface != nullptr ? *gInstalledAnimationInterface : gEmptyAnimationInterface;
}

// Passing null falls back to that default.
void SetAnimationInterface(AnimationInterface* implementation)
{
	gInstalledAnimationInterface = implementation;
}
