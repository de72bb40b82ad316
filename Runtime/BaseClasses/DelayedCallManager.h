#pragma once
// The engine's one timer queue. Anything that must happen later, or at a
// particular point of the frame, schedules a call bound to an object (by
// instance ID). The main loop runs the queue several times per frame, each
// time with a mask naming the point it has reached; every call whose time
// has come and whose mode shares a bit with the mask runs. A call whose
// object no longer exists is dropped, with its clean-up, when it comes due.
//
// Times are seconds of the time manager's active clock. Calls run in time
// order and, for equal times, in scheduling order. A call scheduled during
// a pass (or a repeat whose rate did not move its time) never runs in that
// pass. Callbacks may schedule and cancel any call, the next one included.
#include <set>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/MemoryPool.h"

class DelayedCallManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(DelayedCallManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(DelayedCallManager)

	typedef void (*DelayedCall)(Object* object, void* userData);
	typedef void (*CleanupUserData)(void* userData);
	typedef bool (*ShouldCancelCall)(void* userData, void* matchData);

	// Mode bits. A call runs in a pass when its mode shares a bit with the
	// pass mask; kNotThisFrame is a condition, not a pass.
	enum
	{
		kPassFixedStep = 1,    // after each fixed time step
		kPassFrame = 2,        // after the scripts' Update, and after their LateUpdate
		kPassAfterInput = 4,   // at the start of the frame, after input
		kNotThisFrame = 8,     // not before the frame after scheduling (or the last repeat)
		kPassAfterLoad = 16,   // after a scene was loaded
		kPassEndOfFrame = 32,  // after every camera has rendered
	};

	struct Callback
	{
		float time;           // due time, seconds of the active clock
		int frame;            // must not run before this frame; -1 without kNotThisFrame
		float repeatRate;     // seconds added to time after each run
		bool repeat;          // repeatRate != 0
		void* userData;       // passed to call and cleanup
		DelayedCall call;
		CleanupUserData cleanup; // may be null
		PPtr<Object> object;  // the call runs only while this resolves
		int mode;
		int timeStamp;        // the manager's pass number at scheduling

		// Ordered by time alone; equal times keep their scheduling order.
		bool operator<(const Callback& other) const { return time < other.time; }
	};
	// Nodes come from a pool: a call that schedules itself again every frame
	// allocates nothing once the pool has grown.
	typedef std::multiset<Callback, std::less<Callback>, memory_pool<Callback>> Container;
	typedef Container::iterator iterator;

	explicit DelayedCallManager(ObjectCreationMode mode);
	// Runs every pending clean-up (ClearAll).
	~DelayedCallManager() override;

	// One pass with a pass mask. The manager's generic per-frame Update
	// (without a mask) stays GameManager's, which does nothing.
	using GlobalGameManager::Update;
	virtual void Update(int mask);

	// Removes, with clean-up, every call of object whose function is call
	// and, when match is given, for which match(userData, matchData) is true.
	void CancelCallDelayed(PPtr<Object> object, DelayedCall call, ShouldCancelCall match, void* matchData);
	// Removes, with clean-up, every call of object whose function is callA
	// or callB.
	void CancelCallDelayed2(PPtr<Object> object, DelayedCall callA, DelayedCall callB);
	// True when CancelCallDelayed with these arguments would remove a call.
	bool HasDelayedCall(PPtr<Object> object, DelayedCall call, ShouldCancelCall match, void* matchData) const;

	// Erase one entry (keeping the pass's next entry valid); Remove then
	// runs the clean-up when both it and the user data are set.
	void Remove(const Callback& callback, iterator it);
	void RemoveNoCleanup(const Callback& callback, iterator it);
	// Runs every clean-up in queue order and empties the queue.
	void ClearAll();

	// Schedules one call (see CallDelayed).
	void Schedule(DelayedCall call, PPtr<Object> object, float delay, void* userData, float repeatRate, CleanupUserData cleanup, int mode);

	const Container& GetCallObjects() const { return m_CallObjects; }
	int GetTimeStamp() const { return m_TimeStamp; }

private:
	// Runs a clean-up, unless it belongs to the repeating call that is
	// running now: that one waits until the call has returned, so a call
	// that cancels itself keeps its data while it runs.
	void CleanupOrDefer(const Callback& callback, bool isRunningCopy);

	Container m_CallObjects;
	// During a pass, the entry the pass visits next; end() otherwise.
	iterator m_NextIterator;
	int m_TimeStamp;
	// During a repeating call, the rescheduled copy of that call; end()
	// otherwise. Its clean-up is deferred until the call returns.
	iterator m_RunningCopy;
	bool m_RunningCopyCleanupDeferred;
};

template<class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The manager of the manager context (slot 9); null while there is none.
DelayedCallManager* GetDelayedCallManager();

// Schedules call(object, userData) on the context's manager: due after
// delay seconds of the active clock (a delay of exactly 0 counts as -1, so
// the call goes before those due exactly now), repeating every repeatRate
// seconds when that is not 0; cleanup(userData) runs when the call's life
// ends without running it again. Without a manager the call is dropped
// with its clean-up.
void CallDelayed(DelayedCallManager::DelayedCall call, PPtr<Object> object, float delay, void* userData, float repeatRate,
	DelayedCallManager::CleanupUserData cleanup, int mode);

// Destroys o after delay seconds (mode kPassFixedStep | kPassFrame). A null
// o schedules a call on instance ID 0, dropped when it comes due.
void DestroyObjectDelayed(Object* o, float delay);
void DelayedDestroyCallback(Object* o, void* userData);
