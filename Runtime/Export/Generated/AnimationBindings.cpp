// The native side of the internal calls of the animation subsystem.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/Generated/BindingConventions.h"

// Poses the game object as the clip does at the time, clamped to the clip.
void GameObject_CUSTOM_SampleAnimation(Reference<Vorlan::GameObject> self, Reference<AnimationClip> animation, float time)
{
	Vorlan::GameObject* gameObject = self.GetReference();
	if (gameObject == nullptr)
		return;
	AnimationClip* clip = animation.GetReference();
	if (clip == nullptr)
		return;
	Service<AnimationInterface>::Get().SampleAnimation(*gameObject, *clip, time, 1);
}
