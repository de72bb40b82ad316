#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Runtime/Utilities/Mutex.h"
#include "Runtime/Utilities/Thread.h"
#include "Tests/LogCapture.h"

namespace
{
struct Work
{
	std::atomic<bool> release {false};
	std::atomic<bool> done {false};
};

// Waits until released, then marks the work done.
void* WaitThenFinish(void* data)
{
	Work* work = static_cast<Work*>(data);
	while (!work->release.load())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	work->done = true;
	return nullptr;
}

// Sleeps in a cancellation point until cancelled.
void* SleepForever(void*)
{
	for (;;)
		Thread::Sleep(0.01);
	return nullptr;
}
}

TEST(Thread, RunThenWaitForExit)
{
	LogCapture log;
	Work work;
	Thread thread;
	thread.Run(WaitThenFinish, &work);
	EXPECT_TRUE(thread.IsRunning());
	work.release = true;
	thread.WaitForExit();
	EXPECT_TRUE(work.done.load());
	EXPECT_FALSE(thread.IsRunning());
	// Not running: nothing to do.
	thread.WaitForExit();

	// A thread that has already returned is joined before the next Run.
	Work second;
	second.release = true;
	thread.Run(WaitThenFinish, &second);
	while (thread.IsRunning())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	thread.Run(WaitThenFinish, &work);
	thread.WaitForExit();
	EXPECT_EQ(log.Count(), 0u);
}

TEST(Thread, DestructorJoinsAThreadStillRunning)
{
	Work work;
	std::thread releaser;
	testing::internal::CaptureStdout();
	{
		Thread thread;
		thread.Run(WaitThenFinish, &work);
		// Released only after the destructor has begun waiting.
		releaser = std::thread([&] {
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
			work.release = true;
		});
	}
	EXPECT_TRUE(work.done.load());
	releaser.join();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "***Thread was not cleaned up!***");
}

TEST(Thread, CancelStopsTheThread)
{
	testing::internal::CaptureStdout();
	{
		Thread thread;
		thread.Run(SleepForever, nullptr);
		thread.Cancel();
		EXPECT_FALSE(thread.IsRunning());
		thread.WaitForExit();
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

namespace
{
// An object that holds its own worker thread and is destroyed by it.
struct SelfOwnedWork
{
	Thread thread;
	std::atomic<bool>* destroyed = nullptr;

	static void* Run(void* data)
	{
		SelfOwnedWork* work = static_cast<SelfOwnedWork*>(data);
		std::atomic<bool>* destroyed = work->destroyed;
		work->thread.DetachFromOwnThread();
		EXPECT_FALSE(work->thread.IsRunning());
		delete work;
		destroyed->store(true);
		return nullptr;
	}
};
}

// A thread whose work ends by destroying the object holding its Thread: after
// detaching, neither the destruction nor the thread's own return touches the
// freed record (the sanitizer build checks the latter), and nothing is logged.
TEST(Thread, ThreadDestroysItsOwnRecordAfterDetaching)
{
	LogCapture log;
	testing::internal::CaptureStdout();
	std::atomic<bool> destroyed {false};
	SelfOwnedWork* work = new SelfOwnedWork;
	work->destroyed = &destroyed;
	work->thread.Run(SelfOwnedWork::Run, work);
	while (!destroyed.load())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	// Give the detached thread time to return through its entry frame.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(log.Count(), 0u);

	// From any other thread it is refused.
	log.ExpectAssertions();
	Work other;
	Thread thread;
	thread.Run(WaitThenFinish, &other);
	thread.DetachFromOwnThread();
	EXPECT_TRUE(log.Contains("Thread::DetachFromOwnThread called from another thread"));
	other.release = true;
	thread.WaitForExit();
	EXPECT_TRUE(other.done.load());
}

TEST(Thread, SleepSplitsWholeSecondsAndNanoseconds)
{
	struct Case { double seconds; long wholeSeconds; long nanoseconds; };
	const Case cases[] = {
		{1.5, 1, 500000000},
		{0.0, 0, 0},
		{-2.0, 0, 0},
		{0.000001, 0, 1000},
		// A float floor would round these up to the next whole second and
		// leave a negative fraction.
		{0.9999999, 0, 999999000},
		{2.9999999, 2, 999999000},
		{16777216.75, 16777216, 750000000},
	};
	for (const Case& c : cases)
	{
		const timespec split = SecondsToTimespec(c.seconds);
		EXPECT_EQ(split.tv_sec, c.wholeSeconds) << c.seconds;
		EXPECT_EQ(split.tv_nsec, c.nanoseconds) << c.seconds;
		EXPECT_GE(split.tv_nsec, 0);
		EXPECT_LE(split.tv_nsec, 999999999);
	}

	const auto start = std::chrono::steady_clock::now();
	Thread::Sleep(0.02);
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(Mutex, IsRecursiveAndExcludesOtherThreads)
{
	Mutex mutex;
	mutex.Lock();
	mutex.Lock();
	std::atomic<bool> acquired {false};
	std::thread other([&] {
		mutex.Lock();
		acquired = true;
		mutex.Unlock();
	});
	mutex.Unlock();
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_FALSE(acquired.load());
	mutex.Unlock();
	other.join();
	EXPECT_TRUE(acquired.load());
}
