#pragma once
// The animation manager (class 71, manager slot 8): drives the Animation
// components of the running scene. It keeps two lists of components, those
// updated once a frame and those updated once per fixed step (animating
// physics); each Update advances the list that matches the player loop's
// phase. It stores nothing of its own.
//
// Components join and leave the lists themselves (Animation::AddToManager
// and RemoveFromManager); a component is in at most one list. Main thread
// only.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/LinkedList.h"

class Animation;

class AnimationManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(AnimationManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(AnimationManager)

	explicit AnimationManager(ObjectCreationMode mode) : GlobalGameManager(mode) {}
	// Unlinks every component of both lists.
	~AnimationManager() override;

	// Updates every component of the fixed-step list while the time manager
	// runs a fixed step, of the frame list otherwise, in the order they
	// joined, at the time manager's current time. A component that leaves
	// its list, moves to the other one or is destroyed during the pass is
	// not updated after that; one that joins during the pass waits for the
	// next.
	void Update() override;

	// Appends the component (leaving any list it is in).
	void AddToFrameList(Animation& animation);
	void AddToFixedStepList(Animation& animation);

	List& GetFrameList() { return m_FrameList; }
	List& GetFixedStepList() { return m_FixedStepList; }

private:
	List m_FrameList;
	List m_FixedStepList;
	// The instance IDs of the components one pass updates, taken before it
	// starts; grown only, so a pass allocates nothing in steady state.
	std::vector<int> m_Pass;
};

template<class TransferFunction>
void AnimationManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The manager of context slot 8, or null.
AnimationManager* GetAnimationManager();
