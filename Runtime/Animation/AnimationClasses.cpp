/*
 * Registers the class-table rows whose home is Animation and installs one file-scope
 * AnimationInterface service. The service forwards engine calls to the animation manager, to
 * Animation components, or to the free SampleAnimation function.
 */
#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationInterface.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ClassTable.h"

namespace
{
// What the rest of the engine reaches of animation.
class AnimationService : public AnimationInterface
{
public:
	void Update() override
	{
		// Does nothing while no animation manager exists.
		if (AnimationManager* manager = GetAnimationManager())
			manager->Update();
	}
	void SetUseVisibilityCulling(Vorlan::Component& animation) override
	{
		// The class ID check is what permits the static_cast; any other component passed in is
		// skipped without error.
		if (animation.GetClassID() == ClassID::kAnimation)
			static_cast<Animation&>(animation).SetUseVisibilityCulling();
	}
	void SetVisible(Vorlan::Component& animation, bool visible) override
	{
		if (animation.GetClassID() == ClassID::kAnimation)
			static_cast<Animation&>(animation).SetVisible(visible);
	}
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
	// The service is a file-scope object, so the installed pointer stays valid for the rest of the
	// process.
	Service<AnimationInterface>::Install(&gAnimationService);
}
