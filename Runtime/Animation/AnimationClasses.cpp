#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/BaseClasses/ClassTable.h"

namespace
{
// What the rest of the engine reaches of animation.
class AnimationService : public AnimationInterface
{
public:
	void SampleAnimation(Vorlan::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode) override
	{
		::SampleAnimation(gameObject, clip, time, wrapMode);
	}
};

AnimationService gAnimationService;
}

void RegisterAnimationSubsystemClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Animation, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<AnimationInterface>::Install(&gAnimationService);
}
