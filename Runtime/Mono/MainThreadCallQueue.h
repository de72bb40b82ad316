#pragma once
// Calls that other threads hand to the main thread. The managed runtime's
// finalizer thread releases native records (coroutines, downloads, curves,
// ...) through internal calls, but engine state is main-thread only: such a
// release is queued here and runs on the main thread, at the next player
// loop or at the runtime's shutdown.
//
// Thread-safe. Queuing and draining allocate nothing once the queue has grown
// to its working size.

// The thread that called this first is the main thread; the script host
// records it when the runtime starts.
void RecordMainThread();
// True on the main thread (and before any thread was recorded).
bool IsMainThread();

typedef void MainThreadCall(void* userData);
// On the main thread: calls call(userData) at once. On any other thread:
// queues it for RunQueuedMainThreadCalls.
void RunOnMainThread(MainThreadCall* call, void* userData);
// Main thread: runs every queued call in the order it was queued, including
// calls queued while they run. Returns how many ran.
int RunQueuedMainThreadCalls();
