#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

AnimationManager* GetAnimationManager()
{
	return static_cast<AnimationManager*>(GetManagerPtrFromContext(ManagerContext::kAnimationManager));
}

AnimationManager::~AnimationManager()
{
	m_FrameList.clear();
	m_FixedStepList.clear();
}

void AnimationManager::AddToFrameList(Animation& animation)
{
	m_FrameList.push_back(animation.GetManagerNode());
}

void AnimationManager::AddToFixedStepList(Animation& animation)
{
	m_FixedStepList.push_back(animation.GetManagerNode());
}

void AnimationManager::Update()
{
	TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
	const double now = time != nullptr ? time->GetCurTime() : 0.0;
	const bool fixedStep = time != nullptr && time->IsUsingFixedTimeStep();
	List& list = fixedStep ? m_FixedStepList : m_FrameList;
	const Animation::ManagerList which = fixedStep ? Animation::kFixedStepList : Animation::kFrameList;

	// Event handlers may destroy, disable or move any component of the list
	// while it is walked: the pass walks the IDs taken before it starts and
	// updates only those still alive and still in this list.
	const size_t first = m_Pass.size();
	for (ListNode_& node : list)
		m_Pass.push_back(static_cast<ListNode<Animation*>&>(node).GetData()->GetInstanceID());
	const size_t last = m_Pass.size();
	for (size_t i = first; i < last; ++i)
	{
		Object* object = Object::IDToPointer(m_Pass[i]);
		if (object == nullptr || object->GetClassID() != ClassID::kAnimation)
			continue;
		Animation& animation = *static_cast<Animation*>(object);
		if (animation.GetManagerList() == which)
			animation.UpdateAnimation(now);
	}
	// A nested pass (an event handler that runs the player loop's update)
	// appended after this one and has already dropped its IDs.
	m_Pass.resize(first);
}
