#pragma once
// A background HTTP download (GET, or POST with a body and custom headers),
// reference-counted, whose transfer runs on a worker thread of its own while
// the game goes on. The main thread creates it, polls it (IsDone, progress,
// error), waits for it (CallWhenDone) and reads its bytes. Bytes that form a
// web stream are handed to the web-stream decoder as they arrive, so an
// asset bundle's files can be opened as soon as the stream is ready.
//
// Threads: everything here is called on the main thread, except what the
// worker calls itself (FeedVorlanWebStream). Reading progress, the done state
// and the error never waits for the network.
#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "Runtime/Utilities/Types.h"

class Object;
class VorlanWebStream;

// The request errors.
extern const char* kWWWErrCancelled;
extern const char* kWWWErrNULLPostDataWithPositiveLength;
extern const char* kWWWErrZeroPostData;
extern const char* kWWWErrCustomHeadersWithGET;

// Custom request headers, by name in byte-wise order (the order they are sent).
typedef std::map<std::string, std::string> WWWHeaders;

class WWW
{
public:
	// A new request with reference count 0; the caller retains it. The
	// request is checked at once (a rejected one is done with its error and
	// progress 1); otherwise its worker starts the transfer. postLength -1
	// means a GET (postData is then ignored, and custom headers are refused);
	// a POST copies its body.
	static WWW* Create(const std::string& url, const UInt8* postData, int postLength, const WWWHeaders& headers);

	virtual void Retain() = 0;
	// At a count of 0 the request is destroyed at once when its worker has
	// ended; while the transfer runs it is aborted instead and the worker
	// destroys the request when it stops.
	virtual void Release() = 0;

	// Wait for the worker to end, then the final bytes (GetData is never
	// null) and their count.
	virtual const UInt8* GetData() = 0;
	virtual size_t GetSize() = 0;
	// The bytes as they are now, without waiting; valid while the reader
	// holds LockPartialData.
	virtual const UInt8* GetPartialData() const = 0;
	virtual size_t GetPartialSize() const = 0;
	// Seconds until the download is expected to end: 0 once done, +infinity
	// while nothing has arrived.
	virtual double GetETA() const = 0;
	virtual void LockPartialData() const = 0;
	virtual void UnlockPartialData() const = 0;
	// Reports kWWWErrCancelled from now on and aborts a running transfer.
	virtual void Cancel() = 0;
	// True when the worker has ended; earlier for a web-stream download whose
	// stream is ready or has failed.
	virtual bool IsDone() const = 0;
	virtual float GetProgress() const = 0;
	virtual float GetUploadProgress() const = 0;
	// The error of a failed or rejected request (possibly an empty text), or
	// none.
	virtual std::optional<std::string> GetError() = 0;
	virtual const std::string& GetUrl() const = 0;
	// Whether the data may be read now: logs why not (the download failed,
	// or has not finished and is not a local "file://" one) and returns
	// false. A local file's data may be read before the worker has ended;
	// reading it waits.
	bool HasDownloadedOrMayBlock();
	// Waits for the worker to end.
	virtual void BlockUntilDone() = 0;

	// Runs callback(object, user) once on the main thread, in the delayed-
	// call pass after the scripts' updates of a later frame, when the request
	// is done; cleanup(user) runs after it (cleanup may be null). When object
	// is destroyed first, only cleanup runs. The request is retained until
	// then.
	typedef void (*DoneCallback)(Object* object, void* user);
	typedef void (*CleanupCallback)(void* user);
	void CallWhenDone(DoneCallback callback, Object* object, void* user, CleanupCallback cleanup);
	// The delayed call behind CallWhenDone, queued for the object: cancelling
	// an object's calls of it (DelayedCallManager) ends their waits, each
	// with its clean-up.
	static DoneCallback GetCallWhenDoneCall();

	// The web stream the download's bytes feed, or null (not a web stream, or
	// its header has not arrived yet). Read on the main thread once the
	// request is done.
	VorlanWebStream* GetVorlanWebStream() const { return m_WebStream.load(std::memory_order_acquire); }

	// Requests that exist (created and not yet destroyed), for leak checks.
	static int GetLiveRequestCount() { return ms_LiveRequests.load(); }

	// The default cap on the bytes one request keeps (see SetMaxDownloadSize).
	static constexpr size_t kDefaultMaxDownloadSize = size_t(256) << 20;
	// A download whose body would pass this many bytes fails with the error
	// "Download exceeds the maximum size of N bytes." (not retried). Applies
	// to requests created afterwards; at most 2^31 - 1 - 64 KiB.
	static void SetMaxDownloadSize(size_t bytes);
	static size_t GetMaxDownloadSize();
	// The default stall limit (see SetStallTimeout), in seconds.
	static constexpr double kDefaultStallTimeout = 30.0;
	// An attempt during which no byte arrives (and none is sent) for this
	// many seconds ends with the error "Download stalled: no data received
	// for N seconds." and is tried again like any failed transfer; a server
	// that accepts the connection and never answers, or stops in the middle
	// of a body, cannot keep a download from ending. Applies to requests
	// created afterwards; tests shorten it.
	static void SetStallTimeout(double seconds);
	static double GetStallTimeout();
	// Before a second attempt whose first one received nothing, the worker
	// opens a TCP connection to this host and port, to wake a sleeping mobile
	// data link. An empty host turns the wake-up off (tests do). Applies to
	// requests created afterwards.
	static void SetWakeUpHost(const std::string& host, int port);

protected:
	WWW();
	virtual ~WWW();
	WWW(const WWW&) = delete;
	WWW& operator=(const WWW&) = delete;

	// Worker thread: judges the first bytes (web stream or not) and feeds
	// the stream what has arrived; done is true once the transfer has ended.
	// The caller holds the partial data while the stream decodes.
	void FeedVorlanWebStream(bool done);
	// Worker thread, between attempts (with the partial data locked):
	// releases the stream so that the next attempt judges its bytes afresh.
	void ResetVorlanWebStream();

	// Whether a web stream exists and is ready or has failed; takes the
	// partial-data lock only when there is a stream.
	bool IsWebStreamReadyOrFailed() const;
	// The stream's error (one of its fixed texts), or null; same locking.
	const char* GetWebStreamError() const;

	static std::atomic<int> ms_LiveRequests;

private:
	// Written by the worker (under the partial-data lock), read by the main
	// thread; the request holds one reference.
	std::atomic<VorlanWebStream*> m_WebStream;
	// Worker only.
	bool m_HeaderJudged;
};

// The ETA, in seconds, from the bytes downloaded of total after elapsed
// seconds: the remaining bytes at the average rate so far, in single
// precision; the elapsed time counts at least 0.1 s; +infinity while nothing
// has arrived.
double CalculateEta(int downloaded, int total, double elapsed);

// The data buffer's next capacity when incoming bytes are added behind size
// bytes in a buffer of capacity bytes: incoming + 2 * capacity, at most cap.
// False when size + incoming would pass cap. Exact for any sizes (no wrap).
bool GrowDownloadCapacity(size_t capacity, size_t size, size_t incoming, size_t cap, size_t* newCapacity);

// A blocking download of url (a GET without headers): waits for the transfer
// to end, then gives its bytes. False, with nothing in out, when the data may
// not be read (the readiness check has logged why).
bool DownloadBlocking(const std::string& url, std::string* out);
