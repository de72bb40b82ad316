#include "Runtime/Export/WWW.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Utilities/LogAssert.h"

const char* kWWWErrCancelled = "WWW request was cancelled";
const char* kWWWErrNULLPostDataWithPositiveLength = "Internal error when creating request. Post data is NULL but length is larger than 0";
const char* kWWWErrZeroPostData = "Error when creating request. POST request with a zero-sized post buffer is not supported.";
const char* kWWWErrCustomHeadersWithGET = "Error when creating request. GET request with custom headers is not supported.";

std::atomic<int> WWW::ms_LiveRequests {0};

namespace
{
// Holds the request's partial data for the scope.
class PartialDataLock
{
public:
	explicit PartialDataLock(const WWW& request) : m_Request(request) { m_Request.LockPartialData(); }
	~PartialDataLock() { m_Request.UnlockPartialData(); }
	PartialDataLock(const PartialDataLock&) = delete;
	PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
	const WWW& m_Request;
};

// The record behind CallWhenDone; it holds one reference to the request.
struct WWWDelayCall
{
	WWW* request;
	WWW::DoneCallback callback;
	Object* object;
	void* user;
	WWW::CleanupCallback cleanup;

	static void Callback(Object* object, void* data);
	static void Cleanup(void* data);
	static bool MatchForCancel(void* data, void* match) { return data == match; }
};

void WWWDelayCall::Callback(Object* object, void* data)
{
	WWWDelayCall* record = static_cast<WWWDelayCall*>(data);
	if (!record->request->IsDone())
		return;
	// Taken first: the callback may destroy the object.
	const PPtr<Object> owner(object);
	record->callback(object, record->user);
	// Cancelling the running call defers its clean-up until it has returned.
	if (DelayedCallManager* manager = GetDelayedCallManager())
		manager->CancelCallDelayed(owner, &WWWDelayCall::Callback, &WWWDelayCall::MatchForCancel, record);
}

void WWWDelayCall::Cleanup(void* data)
{
	WWWDelayCall* record = static_cast<WWWDelayCall*>(data);
	record->request->Release();
	if (record->cleanup != nullptr)
		record->cleanup(record->user);
	delete record;
}
}

WWW::WWW()
	: m_MaxSize(GetMaxDownloadSize())
	, m_StallTimeout(GetStallTimeout())
	, m_WebStream(nullptr)
	, m_WebStreamDone(false)
	, m_WebStreamSettled(false)
	, m_WebStreamError(nullptr)
	, m_HeaderJudged(false)
{
	++ms_LiveRequests;
}

WWW::~WWW()
{
	if (VorlanWebStream* stream = m_WebStream.exchange(nullptr))
		stream->Release();
	--ms_LiveRequests;
}

void WWW::FeedVorlanWebStream(bool done)
{
	// The data buffer changes only on this thread: no lock while judging
	// and decoding.
	const UInt8* data = GetPartialData();
	const size_t size = GetPartialSize();
	if (!m_HeaderJudged)
	{
		VorlanWebStreamHeader header;
		const int parsed = ParseStreamHeader(header, data, data + size);
		if (parsed == 0)
		{
			VorlanWebStream* stream = new VorlanWebStream(static_cast<SInt64>(m_MaxSize));
			stream->Retain();
			PartialDataLock lock(*this);
			m_WebStream.store(stream, std::memory_order_release);
			m_HeaderJudged = true;
		}
		else if (parsed == 2)
		{
			m_HeaderJudged = true;
		}
	}

	VorlanWebStream* stream = m_WebStream.load(std::memory_order_acquire);
	if (stream == nullptr)
		return;
	stream->UpdateProgress(data, static_cast<int>(size), done);

	const char* error = stream->GetError();
	const bool doneNow = stream->IsReady() || error != nullptr;
	const bool settledNow = stream->IsComplete() || error != nullptr;
	if (doneNow == m_WebStreamDone.load(std::memory_order_relaxed) && settledNow == m_WebStreamSettled.load(std::memory_order_relaxed)
		&& error == m_WebStreamError.load(std::memory_order_relaxed))
		return;
	// The error first: a reader that sees the request done sees why.
	m_WebStreamError.store(error, std::memory_order_release);
	m_WebStreamSettled.store(settledNow, std::memory_order_release);
	m_WebStreamDone.store(doneNow, std::memory_order_release);
	WakeWaiters();
}

void WWW::ResetVorlanWebStream()
{
	m_WebStreamDone.store(false, std::memory_order_release);
	m_WebStreamSettled.store(false, std::memory_order_release);
	m_WebStreamError.store(nullptr, std::memory_order_release);
	VorlanWebStream* stream = nullptr;
	{
		PartialDataLock lock(*this);
		stream = m_WebStream.exchange(nullptr);
	}
	// Released outside the lock: freeing a large decoded body takes a while.
	if (stream != nullptr)
		stream->Release();
	m_HeaderJudged = false;
}

void WWW::WakeWaiters()
{
	// Taking the mutex orders the state change before a waiter's next check
	// of it: a waiter that has just found it unchanged is already waiting.
	{
		std::lock_guard<std::mutex> lock(m_WaitMutex);
	}
	m_WaitCondition.notify_all();
}

template<class Condition>
bool WWW::WaitAtMostStallLimit(Condition ready)
{
	std::unique_lock<std::mutex> lock(m_WaitMutex);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_StallTimeout);
	return m_WaitCondition.wait_until(lock, deadline, ready);
}

bool WWW::IsLocalFile() const
{
	return GetUrl().compare(0, 7, "file://") == 0;
}

bool WWW::RefuseUnfinished()
{
	ErrorString("You are trying to load data from a www stream which has not completed the download yet.\nYou need to yield the download or wait until isDone returns true.");
	return false;
}

bool WWW::HasDownloadedOrMayBlock()
{
	if (std::optional<std::string> error = GetError())
	{
		ErrorString("You are trying to load data from a www stream which had the following error when downloading.\n" + *error);
		return false;
	}
	if (IsDone())
		return true;
	if (IsLocalFile())
		return true;
	return RefuseUnfinished();
}

bool WWW::MayReadData()
{
	if (!HasDownloadedOrMayBlock())
		return false;
	if (HasTransferEnded())
		return true;
	// Only a local file is read through; a remote transfer that still runs
	// has not delivered all its bytes, whatever its web stream says.
	if (!IsLocalFile())
		return RefuseUnfinished();
	WaitAtMostStallLimit([&] { return HasTransferEnded() || GetError().has_value(); });
	// The transfer may have failed meanwhile: the checks again.
	if (!HasDownloadedOrMayBlock())
		return false;
	return HasTransferEnded() ? true : RefuseUnfinished();
}

bool WWW::MayReadWebStream(VorlanWebStream** stream)
{
	*stream = nullptr;
	if (!HasDownloadedOrMayBlock())
		return false;
	auto settled = [&] { return HasTransferEnded() || m_WebStreamSettled.load(std::memory_order_acquire); };
	if (!settled())
	{
		WaitAtMostStallLimit([&] { return settled() || GetError().has_value(); });
		if (!HasDownloadedOrMayBlock())
			return false;
	}

	VorlanWebStream* retained = nullptr;
	{
		PartialDataLock lock(*this);
		retained = m_WebStream.load(std::memory_order_acquire);
		if (retained != nullptr)
			retained->Retain();
	}
	// A second attempt may have begun a new stream since the check: its
	// files may still change.
	if (retained != nullptr && !retained->IsComplete() && retained->GetError() == nullptr && !HasTransferEnded())
	{
		retained->Release();
		return RefuseUnfinished();
	}
	if (retained == nullptr && !HasTransferEnded())
		return RefuseUnfinished();
	*stream = retained;
	return true;
}

void WWW::CallWhenDone(DoneCallback callback, Object* object, void* user, CleanupCallback cleanup)
{
	WWWDelayCall* record = new WWWDelayCall { this, callback, object, user, cleanup };
	Retain();
	// Delay 0 and repeat rate -1 keep the call due at every pass after the
	// scripts' updates, from the next frame on, until it cancels itself.
	CallDelayed(&WWWDelayCall::Callback, object, 0.0F, record, -1.0F, &WWWDelayCall::Cleanup,
		DelayedCallManager::kPassFrame | DelayedCallManager::kNotThisFrame);
}

WWW::DoneCallback WWW::GetCallWhenDoneCall()
{
	return &WWWDelayCall::Callback;
}

double CalculateEta(int downloaded, int total, double elapsed)
{
	if (elapsed < 0.1)
		elapsed = 0.1;
	const float rate = static_cast<float>(downloaded / elapsed);
	float remaining = static_cast<float>(total - downloaded);
	if (remaining < 0.0F)
		remaining = 0.0F;
	if (rate <= 0.0F)
		return std::numeric_limits<double>::infinity();
	return remaining / rate;
}

bool GrowDownloadCapacity(size_t capacity, size_t size, size_t incoming, size_t cap, size_t* newCapacity)
{
	if (size > cap || incoming > cap - size)
		return false;
	size_t grown = cap;
	// incoming + 2 * capacity, computed so that it cannot wrap.
	if (capacity <= (cap - incoming) / 2)
		grown = incoming + 2 * capacity;
	if (grown < size + incoming)
		grown = size + incoming;
	*newCapacity = grown;
	return true;
}

bool DownloadBlocking(const std::string& url, std::string* out)
{
	out->clear();
	WWW* request = WWW::Create(url, nullptr, -1, WWWHeaders());
	request->Retain();
	// A remote transfer has only just begun: not ready, and the release
	// below aborts it.
	const bool ready = request->MayReadData();
	if (ready)
		out->assign(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
	request->Release();
	return ready;
}
