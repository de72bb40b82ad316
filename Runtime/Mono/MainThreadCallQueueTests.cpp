/*
 * Checks the main-thread call queue: a call made on the recorded main thread runs at once, while
 * calls made on another thread wait until RunQueuedMainThreadCalls drains them on the main thread,
 * in the order they were queued.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Mono/MainThreadCallQueue.h"

namespace
{
struct Record
{
	std::vector<int> calls;
	std::vector<bool> onMainThread;
};

Record gRecord;
int gValues[3] = {1, 2, 3};

void Remember(void* value)
{
	gRecord.calls.push_back(*static_cast<int*>(value));
	gRecord.onMainThread.push_back(IsMainThread());
}

TEST(MainThreadCallQueueTest, CallsFromOtherThreadsWaitForTheMainThreadInOrder)
{
	RecordMainThread();
	gRecord = Record();
	RunOnMainThread(&Remember, &gValues[0]); // the main thread: at once
	EXPECT_EQ(std::vector<int>{1}, gRecord.calls);

	std::thread other([] {
		EXPECT_FALSE(IsMainThread());
		RunOnMainThread(&Remember, &gValues[1]);
		RunOnMainThread(&Remember, &gValues[2]);
	});
	other.join();
	EXPECT_EQ(std::vector<int>{1}, gRecord.calls);

	// Only the two queued calls count here; the first call ran directly and was never queued.
	EXPECT_EQ(2, RunQueuedMainThreadCalls());
	EXPECT_EQ((std::vector<int>{1, 2, 3}), gRecord.calls);
	EXPECT_EQ((std::vector<bool>{true, true, true}), gRecord.onMainThread);
	EXPECT_EQ(0, RunQueuedMainThreadCalls());
}
}
