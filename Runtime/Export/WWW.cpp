#include "Runtime/Export/WWW.h"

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
	: m_WebStream(nullptr)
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
	if (!m_HeaderJudged)
	{
		PartialDataLock lock(*this);
		VorlanWebStreamHeader header;
		const UInt8* data = GetPartialData();
		const int parsed = ParseStreamHeader(header, data, data + GetPartialSize());
		if (parsed == 0)
		{
			VorlanWebStream* stream = new VorlanWebStream();
			stream->Retain();
			m_WebStream.store(stream, std::memory_order_release);
			m_HeaderJudged = true;
		}
		else if (parsed == 2)
		{
			m_HeaderJudged = true;
		}
	}

	if (VorlanWebStream* stream = m_WebStream.load(std::memory_order_acquire))
	{
		PartialDataLock lock(*this);
		stream->UpdateProgress(GetPartialData(), static_cast<int>(GetPartialSize()), done);
	}
}

void WWW::ResetVorlanWebStream()
{
	if (VorlanWebStream* stream = m_WebStream.exchange(nullptr))
		stream->Release();
	m_HeaderJudged = false;
}

bool WWW::IsWebStreamReadyOrFailed() const
{
	if (m_WebStream.load(std::memory_order_acquire) == nullptr)
		return false;
	// The worker replaces the stream only under the partial-data lock.
	PartialDataLock lock(*this);
	VorlanWebStream* stream = m_WebStream.load(std::memory_order_acquire);
	return stream != nullptr && (stream->IsReady() || stream->GetError() != nullptr);
}

const char* WWW::GetWebStreamError() const
{
	if (m_WebStream.load(std::memory_order_acquire) == nullptr)
		return nullptr;
	PartialDataLock lock(*this);
	VorlanWebStream* stream = m_WebStream.load(std::memory_order_acquire);
	// The texts are the stream's static constants: valid after the unlock.
	return stream != nullptr ? stream->GetError() : nullptr;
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
	if (GetUrl().compare(0, 7, "file://") == 0)
		return true;
	ErrorString("You are trying to load data from a www stream which has not completed the download yet.\nYou need to yield the download or wait until isDone returns true.");
	return false;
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
	request->BlockUntilDone();
	const bool ready = request->HasDownloadedOrMayBlock();
	if (ready)
		out->assign(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
	request->Release();
	return ready;
}
