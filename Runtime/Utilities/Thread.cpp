#include "Runtime/Utilities/Thread.h"

#include <cerrno>
#include <cmath>

#include "Runtime/Utilities/LogAssert.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORLAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLAN_ASAN 1
#endif
#endif
#if defined(VORLAN_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace
{
// A cancelled thread is unwound without running the epilogues of its frames,
// which under AddressSanitizer leaves their red zones poisoned on the stack
// that the thread's own teardown then reuses. Runs as the thread's outermost
// frame unwinds, on cancellation and normal return alike; only uninstrumented
// library frames remain on the stack afterwards.
struct ThreadStackCleanup
{
	~ThreadStackCleanup()
	{
#if defined(VORLAN_ASAN)
		pthread_attr_t attributes;
		if (pthread_getattr_np(pthread_self(), &attributes) != 0)
			return;
		void* stack = nullptr;
		size_t stackSize = 0;
		if (pthread_attr_getstack(&attributes, &stack, &stackSize) == 0)
			ASAN_UNPOISON_MEMORY_REGION(stack, stackSize);
		pthread_attr_destroy(&attributes);
#endif
	}
};

// Set by DetachFromOwnThread: the running thread's Thread may be gone.
thread_local bool tDetachedFromRecord = false;
}

Thread::~Thread()
{
	if (m_Running.load())
		printf_console("***Thread was not cleaned up!***");
	if (m_Joinable)
		Join();
	m_Running = false;
}

void* Thread::ThreadEntry(void* thread)
{
	ThreadStackCleanup stackCleanup;
	Thread* self = static_cast<Thread*>(thread);
	tDetachedFromRecord = false;
	void* result = self->m_EntryPoint(self->m_UserData);
	if (!tDetachedFromRecord)
		self->m_Running = false;
	return result;
}

void Thread::Run(EntryFunction entry, void* data)
{
	if (m_Running.load())
	{
		AssertString("Thread::Run called while the thread is still running");
		return;
	}
	if (m_Joinable)
		Join();

	m_EntryPoint = entry;
	m_UserData = data;
	m_Running = true;
	// Joinable before the thread starts, so that the thread may detach itself
	// at once.
	m_Joinable = true;
	if (pthread_create(&m_Thread, nullptr, ThreadEntry, this) != 0)
	{
		m_Running = false;
		m_Joinable = false;
		ErrorString("Error creating thread");
		return;
	}
}

void Thread::Join()
{
	if (pthread_join(m_Thread, nullptr) != 0)
		ErrorString("Error joining threads");
	m_Joinable = false;
}

void Thread::WaitForExit()
{
	if (!m_Joinable)
		return;
	Join();
	if (m_Running.load())
		ErrorString("Thread shouldn't be running anymore");
	m_Running = false;
}

void Thread::DetachFromOwnThread()
{
	if (!m_Joinable || !pthread_equal(pthread_self(), m_Thread))
	{
		AssertString("Thread::DetachFromOwnThread called from another thread");
		return;
	}
	pthread_detach(m_Thread);
	m_Joinable = false;
	m_Running = false;
	tDetachedFromRecord = true;
}

void Thread::Cancel()
{
	if (!m_Running.load())
		return;
	pthread_cancel(m_Thread);
	m_Running = false;
}

timespec SecondsToTimespec(double seconds)
{
	timespec result {};
	if (!(seconds > 0.0))
		return result;
	// Whole and fraction both come from the double, so the fraction is in
	// [0, 1) and the nanosecond part can never go negative or reach 10^9.
	// Longer than any sleep the engine asks for; keeps the seconds in range.
	const double kMaxSeconds = 2147483647.0;
	if (seconds > kMaxSeconds)
		seconds = kMaxSeconds;
	const double whole = std::floor(seconds);
	long microseconds = static_cast<long>((seconds - whole) * 1000000.0);
	if (microseconds > 999999)
		microseconds = 999999;
	result.tv_sec = static_cast<time_t>(whole);
	result.tv_nsec = microseconds * 1000;
	return result;
}

void Thread::Sleep(double seconds)
{
	timespec request = SecondsToTimespec(seconds);
	timespec remaining;
	// A signal interrupts the sleep; sleep on for what is left.
	while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
		request = remaining;
}
