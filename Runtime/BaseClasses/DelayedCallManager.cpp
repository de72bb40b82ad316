#include "Runtime/BaseClasses/DelayedCallManager.h"

#include <utility>
#include <vector>

#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The active clock and the frame counter; 0 and 0 without a time manager.
double ActiveTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetActiveTime() : 0.0;
}

int FrameNumber()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFrameNumber() : 0;
}

typedef std::vector<std::pair<DelayedCallManager::CleanupUserData, void*>> CleanupList;
}

DelayedCallManager::DelayedCallManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_NextIterator(m_CallObjects.end())
	, m_TimeStamp(0)
	, m_RunningCopy(m_CallObjects.end())
	, m_RunningCopyCleanupDeferred(false)
{
}

DelayedCallManager::~DelayedCallManager()
{
	ClearAll();
}

void DelayedCallManager::Schedule(DelayedCall call, PPtr<Object> object, float delay, void* userData, float repeatRate, CleanupUserData cleanup, int mode)
{
	if (delay == 0.0F)
		delay = -1.0F;
	Callback callback;
	callback.time = static_cast<float>(ActiveTime() + delay);
	callback.frame = (mode & kNotThisFrame) != 0 ? FrameNumber() + 1 : -1;
	callback.repeatRate = repeatRate;
	callback.repeat = repeatRate != 0.0F;
	callback.userData = userData;
	callback.call = call;
	callback.cleanup = cleanup;
	callback.object = object;
	callback.mode = mode;
	callback.timeStamp = m_TimeStamp;
	// A multiset inserts after every element with an equal key.
	m_CallObjects.insert(callback);
}

void DelayedCallManager::Update(int mask)
{
	const float now = static_cast<float>(ActiveTime());
	const int frame = FrameNumber();
	++m_TimeStamp;

	m_NextIterator = m_CallObjects.begin();
	while (m_NextIterator != m_CallObjects.end())
	{
		iterator it = m_NextIterator;
		// Written so that a time that is not a number also stops the pass.
		if (!(it->time <= now))
			break;
		++m_NextIterator;

		const Callback& callback = *it;
		if ((callback.mode & mask) == 0 || callback.timeStamp == m_TimeStamp || frame < callback.frame)
			continue;

		Object* object = callback.object;
		if (object == nullptr)
		{
			Remove(callback, it);
			continue;
		}

		// The entry is erased before the call runs; work on a copy.
		Callback running = callback;
		if (!running.repeat)
		{
			RemoveNoCleanup(callback, it);
			running.call(object, running.userData);
			if (running.cleanup != nullptr && running.userData != nullptr)
				running.cleanup(running.userData);
			continue;
		}

		Callback next = running;
		next.time += next.repeatRate;
		// A rate below the rounding step of the due time (a tiny rate late
		// in the game, or a hugely negative due time) leaves the time where
		// it was; the copy then counts as scheduled in this pass and waits
		// for the next one, or two such calls would take turns for ever.
		if (!(next.time > running.time))
			next.timeStamp = m_TimeStamp;
		if ((next.mode & kNotThisFrame) != 0)
			next.frame = FrameNumber() + 1;
		iterator copy = m_CallObjects.insert(next);
		RemoveNoCleanup(callback, it);

		m_RunningCopy = copy;
		m_RunningCopyCleanupDeferred = false;
		running.call(object, running.userData);
		m_RunningCopy = m_CallObjects.end();
		// The call cancelled itself (or was cleared): its data is released
		// only now that it has returned.
		if (m_RunningCopyCleanupDeferred)
		{
			m_RunningCopyCleanupDeferred = false;
			running.cleanup(running.userData);
		}
	}
	m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::CleanupOrDefer(const Callback& callback, bool isRunningCopy)
{
	if (callback.cleanup == nullptr || callback.userData == nullptr)
		return;
	if (isRunningCopy)
		m_RunningCopyCleanupDeferred = true;
	else
		callback.cleanup(callback.userData);
}

void DelayedCallManager::RemoveNoCleanup(const Callback&, iterator it)
{
	if (m_NextIterator == it)
		++m_NextIterator;
	if (m_RunningCopy == it)
		m_RunningCopy = m_CallObjects.end();
	m_CallObjects.erase(it);
}

void DelayedCallManager::Remove(const Callback& callback, iterator it)
{
	// The clean-up may schedule or cancel calls: erase first, from a copy.
	const Callback removed = callback;
	const bool isRunningCopy = m_RunningCopy == it;
	RemoveNoCleanup(callback, it);
	CleanupOrDefer(removed, isRunningCopy);
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCall call, ShouldCancelCall match, void* matchData)
{
	// Every matching entry is erased before any clean-up runs, so clean-ups
	// that change the queue never meet a half-walked queue.
	std::vector<Callback> removed;
	std::vector<bool> runningCopy;
	for (iterator it = m_CallObjects.begin(); it != m_CallObjects.end();)
	{
		iterator current = it++;
		if (current->object != object || current->call != call)
			continue;
		if (match != nullptr && !match(current->userData, matchData))
			continue;
		removed.push_back(*current);
		runningCopy.push_back(m_RunningCopy == current);
		RemoveNoCleanup(*current, current);
	}
	for (size_t i = 0; i < removed.size(); ++i)
		CleanupOrDefer(removed[i], runningCopy[i]);
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCall callA, DelayedCall callB)
{
	std::vector<Callback> removed;
	std::vector<bool> runningCopy;
	for (iterator it = m_CallObjects.begin(); it != m_CallObjects.end();)
	{
		iterator current = it++;
		if (current->object != object || (current->call != callA && current->call != callB))
			continue;
		removed.push_back(*current);
		runningCopy.push_back(m_RunningCopy == current);
		RemoveNoCleanup(*current, current);
	}
	for (size_t i = 0; i < removed.size(); ++i)
		CleanupOrDefer(removed[i], runningCopy[i]);
}

bool DelayedCallManager::HasDelayedCall(PPtr<Object> object, DelayedCall call, ShouldCancelCall match, void* matchData) const
{
	for (Container::const_iterator it = m_CallObjects.begin(); it != m_CallObjects.end(); ++it)
	{
		if (it->object != object || it->call != call)
			continue;
		if (match == nullptr || match(it->userData, matchData))
			return true;
	}
	return false;
}

void DelayedCallManager::ClearAll()
{
	const bool hasRunningCopy = m_RunningCopy != m_CallObjects.end();
	const iterator runningCopy = m_RunningCopy;
	Container calls;
	calls.swap(m_CallObjects);
	m_NextIterator = m_CallObjects.end();
	m_RunningCopy = m_CallObjects.end();
	// Iterators to elements stay valid across the swap: they now point into
	// `calls`.
	for (iterator it = calls.begin(); it != calls.end(); ++it)
		CleanupOrDefer(*it, hasRunningCopy && it == runningCopy);
}

DelayedCallManager* GetDelayedCallManager()
{
	return static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

void CallDelayed(DelayedCallManager::DelayedCall call, PPtr<Object> object, float delay, void* userData, float repeatRate,
	DelayedCallManager::CleanupUserData cleanup, int mode)
{
	DelayedCallManager* manager = GetDelayedCallManager();
	if (manager == nullptr)
	{
		AssertString("CallDelayed: there is no delayed-call manager");
		if (cleanup != nullptr && userData != nullptr)
			cleanup(userData);
		return;
	}
	manager->Schedule(call, object, delay, userData, repeatRate, cleanup, mode);
}

void DelayedDestroyCallback(Object* o, void*)
{
	DestroyObject(o);
}

void DestroyObjectDelayed(Object* o, float delay)
{
	CallDelayed(&DelayedDestroyCallback, PPtr<Object>(o), delay, nullptr, 0.0F, nullptr, DelayedCallManager::kPassFixedStep | DelayedCallManager::kPassFrame);
}

IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)
