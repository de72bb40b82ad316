#include "Runtime/Mono/MainThreadCallQueue.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct QueuedCall
{
	MainThreadCall* call;
	void* userData;
};

std::atomic<bool> gMainThreadRecorded{false};
pthread_t gMainThread;

std::mutex gQueueMutex;
std::vector<QueuedCall> gQueue;
// Readers check this without the lock, so an empty queue costs no lock.
std::atomic<size_t> gQueuedCount{0};
// The calls being run, swapped out of the queue; kept to reuse its storage.
std::vector<QueuedCall> gRunning;
}

void RecordMainThread()
{
	if (gMainThreadRecorded.load())
		return;
	gMainThread = pthread_self();
	gMainThreadRecorded.store(true);
}

bool IsMainThread()
{
	return !gMainThreadRecorded.load() || pthread_equal(gMainThread, pthread_self()) != 0;
}

void RunOnMainThread(MainThreadCall* call, void* userData)
{
	AssertOrReturn(call != nullptr);
	if (IsMainThread())
	{
		call(userData);
		return;
	}
	std::lock_guard<std::mutex> lock(gQueueMutex);
	gQueue.push_back(QueuedCall{call, userData});
	gQueuedCount.store(gQueue.size());
}

int RunQueuedMainThreadCalls()
{
	AssertOrReturn(IsMainThread(), 0);
	int ran = 0;
	while (gQueuedCount.load() != 0)
	{
		{
			std::lock_guard<std::mutex> lock(gQueueMutex);
			gRunning.swap(gQueue);
			gQueuedCount.store(0);
		}
		for (const QueuedCall& queued : gRunning)
			queued.call(queued.userData);
		ran += static_cast<int>(gRunning.size());
		gRunning.clear();
	}
	return ran;
}
