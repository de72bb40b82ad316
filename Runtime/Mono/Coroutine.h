#pragma once
// The native record of a running coroutine: a script's enumerator that the
// engine steps (MoveNext) and resumes when what it yielded says so. Every
// yield becomes one delayed call of the owning script component
// (ContinueCoroutine, with CleanupCoroutine as its clean-up), a wait for a
// download, or a wait for another coroutine to finish:
//
//   null, and anything else   the next frame, after the scripts' "Update"
//   WaitForSeconds(s)         the first frame pass s seconds of game time on
//   WaitForFixedUpdate        after the next fixed step
//   WaitForEndOfFrame         at the end of the frame, after rendering
//   a Coroutine               right after that coroutine finishes (one
//                             waiter per coroutine)
//   a WWW with a request      the first frame pass in which it is done
//
// Reference counting: one reference for the starter (until the start call
// returns), one per queued continuation or download wait (dropped by the
// call's clean-up after it ran or was cancelled), one while waiting for
// another coroutine. At zero the record leaves its component's list and is
// freed, unless a managed "Coroutine" handle still holds its address: then
// it waits, finished, for that handle's finalizer (CleanupCoroutineGC).
//
// Main thread only. The finalizer of a managed handle runs on the runtime's
// finalizer thread: its release is handed to the main thread
// (ReleaseFromManagedHandle).
#include <mono/metadata/object.h>

#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/Types.h"

class MonoBehaviour;
class Object;

// The node links the record into its component's list of running
// coroutines, and, once it has finished while a managed handle still holds
// it, into the list of records kept for handles.
class Coroutine : public ListNode_
{
public:
	// A new record of behaviour with one reference (the starter's), listed
	// by the component. The enumerator is held by a GC handle.
	Coroutine(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* coroutineMethod, MonoMethod* moveNext, MonoMethod* current);

	// One step: MoveNext, then the continuation of the value yielded. An
	// exception ends the coroutine (logged against the component); a
	// finished coroutine runs the coroutine waiting for it.
	void Run();

	// The delayed call that resumes a coroutine; object is the component
	// the call was queued for.
	static void ContinueCoroutine(Object* object, void* coroutine);
	// Drops one reference (see above).
	static void CleanupCoroutine(void* coroutine);
	// Whether the coroutine was started by a method of that name (a C
	// string); false for one started from an enumerator.
	static bool CompareCoroutineMethodName(void* coroutine, void* methodName);
	// The managed handle of the coroutine is gone: main thread only.
	static void CleanupCoroutineGC(void* coroutine);
	// What the handle's finalizer calls, on any thread: CleanupCoroutineGC
	// on the main thread (at once there, else at the next player loop).
	static void ReleaseFromManagedHandle(Coroutine* coroutine);

	// The enumerator; null once the runtime is gone.
	MonoObject* GetEnumerator() const;

	// Records that exist (allocated and not yet freed).
	static int GetLiveCount() { return ms_LiveCount; }
	// At the runtime's shutdown, after the last finalizer: frees the
	// records that only a managed handle still held.
	static void FreeRecordsKeptForManagedHandles();

	// The enumerator's GC handle (not pinned: the enumerator is fetched
	// from it for each step, never kept in native memory).
	UInt32 m_CoroutineEnumeratorGCHandle;
	// The script method that returned the enumerator; null for a coroutine
	// started from an enumerator.
	MonoMethod* m_CoroutineMethod;
	MonoMethod* m_MoveNext;
	// m_MoveNext's unmanaged thunk: MonoBoolean (MonoObject*, MonoException**).
	void* m_MoveNextThunk;
	MonoMethod* m_Current;
	// The owning script component; null once the coroutine was stopped.
	MonoBehaviour* m_Behaviour;
	int m_RefCount;
	// A managed "Coroutine" handle holds the record's address.
	bool m_IsReferencedByMono;
	// The coroutine waiting for this one to finish (at most one).
	Coroutine* m_ContinueWhenFinished;
	// The coroutine this one waits for.
	Coroutine* m_WaitingFor;

private:
	// Frees the GC handle; only through the reference counting.
	~Coroutine();
	Coroutine(const Coroutine&) = delete;
	Coroutine& operator=(const Coroutine&) = delete;

	// Queues the next step: after delay seconds, in the passes of mode.
	void QueueContinuation(float delay, int mode);
	// The continuation of a yielded value (step 5 of Run).
	void HandleYieldedValue(MonoObject* value);
	// Waits for other to finish; false (nothing queued) when other already
	// has a waiter.
	bool WaitFor(Coroutine& other);

	static int ms_LiveCount;
};
