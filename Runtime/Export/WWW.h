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
// and the error never waits for the network, nor for a lock that the worker
// holds while it decodes or copies: the worker publishes that state through
// atomics, and holds the partial-data lock only to swap a pointer.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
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
	// The readiness check of the members that read the received bytes (text,
	// byte array, size, pictures, sound): HasDownloadedOrMayBlock, then the
	// bytes must all be there. True once the transfer has ended without an
	// error; GetData and GetSize then return at once. A local "file://"
	// request is waited for until its transfer ends or fails, at most the
	// stall limit. Never waits on the network: a remote transfer that still
	// runs (also one whose web stream is ready, making the request done)
	// gives false, logged as for an unfinished download.
	bool MayReadData();
	// The readiness check of the asset bundle read: HasDownloadedOrMayBlock,
	// then the web stream must not change any more. True, with the stream
	// retained for the caller in *stream (null when the download holds no
	// web stream; the caller releases it), once every entry of the stream is
	// complete, it has failed, or the transfer has ended. A stream that is
	// ready while entries are still to come, and a local file, are waited for
	// until one of these holds or the request fails, at most the stall limit;
	// otherwise false, logged as for an unfinished download (or its error).
	bool MayReadWebStream(VorlanWebStream** stream);
	// Waits for the worker to end (joins it).
	virtual void BlockUntilDone() = 0;
	// True once the worker has ended (at once for a rejected request): the
	// data is final.
	virtual bool HasTransferEnded() const = 0;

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
	// its header has not arrived yet). A second attempt replaces it: use it
	// on the main thread only once the transfer has ended, or retain it
	// through MayReadWebStream.
	VorlanWebStream* GetVorlanWebStream() const { return m_WebStream.load(std::memory_order_acquire); }

	// Requests that exist (created and not yet destroyed), for leak checks.
	static int GetLiveRequestCount() { return ms_LiveRequests.load(); }

	// The default cap on the bytes one request keeps (see SetMaxDownloadSize).
	static constexpr size_t kDefaultMaxDownloadSize = size_t(256) << 20;
	// A download whose body would pass this many bytes, or whose response
	// declares a longer body, fails with the error "Download exceeds the
	// maximum size of N bytes." (not retried). A web stream whose body
	// decompresses to more than this fails with the stream's error
	// VorlanWebStream::kTooLarge. Applies to requests created afterwards; at
	// most 2^31 - 1 - 64 KiB.
	static void SetMaxDownloadSize(size_t bytes);
	static size_t GetMaxDownloadSize();
	// The default stall limit (see SetStallTimeout), in seconds.
	static constexpr double kDefaultStallTimeout = 30.0;
	// An attempt during which no byte arrives (and none is sent) for this
	// many seconds ends with the error "Download stalled: no data received
	// for N seconds." and is tried again like any failed transfer; a server
	// that accepts the connection and never answers, or stops in the middle
	// of a body, cannot keep a download from ending. A response header must
	// also be complete within this many seconds of the request (or of the
	// previous interim or redirect response): one whose bytes come too
	// slowly ends with "Download stalled: no complete response header
	// received within N seconds.". The readiness checks never wait longer
	// than this either. Applies to requests created afterwards; tests
	// shorten it.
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
	// Runs without the partial-data lock: only the worker changes the data
	// buffer, so its bytes stay in place while the stream decodes them.
	void FeedVorlanWebStream(bool done);
	// Worker thread, between attempts: drops the stream so that the next
	// attempt judges its bytes afresh.
	void ResetVorlanWebStream();

	// Whether a web stream exists and is ready or has failed; never locks.
	bool IsWebStreamReadyOrFailed() const { return m_WebStreamDone.load(std::memory_order_acquire); }
	// The stream's error (one of its fixed texts), or null; never locks.
	const char* GetWebStreamError() const { return m_WebStreamError.load(std::memory_order_acquire); }

	// Worker thread: wakes the main thread's bounded waits after the
	// transfer's state changed (an attempt's result, the worker's end).
	void WakeWaiters();

	static std::atomic<int> ms_LiveRequests;

	// The request's limits, taken from SetMaxDownloadSize and
	// SetStallTimeout at creation.
	const size_t m_MaxSize;
	const double m_StallTimeout; // seconds

private:
	// Waits until ready() holds (checked at every wake-up), at most the
	// stall limit; whether it holds.
	template<class Condition>
	bool WaitAtMostStallLimit(Condition ready);
	bool IsLocalFile() const;
	// Logs that the download has not completed; false.
	static bool RefuseUnfinished();

	// Written by the worker, read by the main thread; the request holds one
	// reference. Replaced and read for retaining only under the partial-data
	// lock, so that a reader never retains a stream being released.
	std::atomic<VorlanWebStream*> m_WebStream;
	// The stream's state, published by the worker after every feed: ready
	// or failed (the request counts as done); complete or failed (nothing
	// changes the stream any more); its error text (a static constant).
	std::atomic<bool> m_WebStreamDone;
	std::atomic<bool> m_WebStreamSettled;
	std::atomic<const char*> m_WebStreamError;
	// Worker only.
	bool m_HeaderJudged;

	// The main thread's bounded waits sleep here; the worker wakes them.
	std::mutex m_WaitMutex;
	std::condition_variable m_WaitCondition;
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

// A download of url (a GET without headers) read at once: a local "file://"
// one is read through (waiting at most the stall limit for its end); a
// remote one has not finished, so it gives nothing. False, with nothing in
// out, when the data may not be read (the readiness check has logged why).
bool DownloadBlocking(const std::string& url, std::string* out);
