#pragma once
// A platform thread running one entry function. No thread outlives its Thread
// object: the destructor joins a thread that was started and not yet joined.
#include <atomic>
#include <pthread.h>
#include <time.h>

class Thread
{
public:
	typedef void* (*EntryFunction)(void*);

	Thread() = default;
	~Thread();
	Thread(const Thread&) = delete;
	Thread& operator=(const Thread&) = delete;

	// Starts a thread calling entry(data). A previous thread that has
	// finished but was not joined is joined first; starting while one is
	// still running is a programmer error and starts nothing.
	void Run(EntryFunction entry, void* data);
	// Joins the thread (also one whose entry function has already returned)
	// and clears the running flag.
	void WaitForExit();
	// When running, requests cancellation and clears the running flag; the
	// thread is joined later by WaitForExit, Run or the destructor.
	void Cancel();
	// True from Run until the entry function has returned or the thread was
	// cancelled or joined.
	bool IsRunning() const { return m_Running.load(); }

	// Called by the thread itself, for a thread whose work ends by destroying
	// the object that holds this Thread: the platform thread is detached (it
	// frees its own resources when it ends), the running flag is cleared, and
	// the thread touches this Thread no more, so the object may be destroyed
	// while the entry function is still returning. Calling it from any other
	// thread is a programmer error and does nothing.
	void DetachFromOwnThread();

	// Sleeps for the given seconds at microsecond resolution; 0 or less
	// returns at once.
	static void Sleep(double seconds);

private:
	static void* ThreadEntry(void* thread);
	void Join();

	pthread_t m_Thread {};
	void* m_UserData = nullptr;
	EntryFunction m_EntryPoint = nullptr;
	// Cleared by the worker when its entry function returns, so it is atomic:
	// the owner may read it while the worker runs.
	std::atomic<bool> m_Running {false};
	// True from Run until the platform thread was joined.
	bool m_Joinable = false;
};

// Splits a non-negative duration into whole seconds and a nanosecond part in
// [0, 999999000] (microsecond resolution).
timespec SecondsToTimespec(double seconds);
