#pragma once
// The web download over libcurl: one blocking transfer per attempt, on a
// worker thread that starts at creation; up to two attempts, the second from
// an empty buffer.
//
// Lifetime: the request lives while its reference count is above 0 or its
// worker runs. A Release to 0 (or a Cancel) while the worker runs makes the
// worker hold one reference and abort the transfer; the worker gives that
// reference back as it ends, destroying the request when it was the last one.
// The count, the abort flag and the worker's running flag change together
// under the reference-count lock, so that exactly one side destroys.
#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Export/WWW.h"
#include "Runtime/Utilities/Mutex.h"
#include "Runtime/Utilities/Thread.h"

struct curl_slist;
struct WWWCurlCallbacks;

class WWWCurl : public WWW
{
public:
	WWWCurl(const std::string& url, const UInt8* postData, int postLength, const WWWHeaders& headers);

	void Retain() override;
	void Release() override;
	const UInt8* GetData() override;
	size_t GetSize() override;
	const UInt8* GetPartialData() const override { return m_Data; }
	size_t GetPartialSize() const override { return m_Size.load(std::memory_order_acquire); }
	double GetETA() const override;
	void LockPartialData() const override { m_PartialDataMutex.Lock(); }
	void UnlockPartialData() const override { m_PartialDataMutex.Unlock(); }
	void Cancel() override;
	bool IsDone() const override;
	float GetProgress() const override { return m_Progress.load(); }
	float GetUploadProgress() const override { return m_UploadProgress.load(); }
	std::optional<std::string> GetError() override;
	const std::string& GetUrl() const override { return m_Url; }
	void BlockUntilDone() override;
	bool HasTransferEnded() const override { return !m_WorkerRunning.load(); }

private:
	friend struct WWWCurlCallbacks;

	~WWWCurl() override;

	void DoInit(const UInt8* postData, int postLength, const WWWHeaders& headers);
	void SetErrorText(const std::string& text);

	// Worker thread.
	static void* WWW_ThreadEntryPoint(void* request);
	void RunWorker();
	void FinishWorker();
	void WakeUp();
	// Empties the buffer and the web stream before the second attempt.
	void ResetForRetry();
	// One attempt: libcurl's result, 1 when no transfer handle could be made.
	int GetURL();
	void BuildHeaderList();
	// Whether the finished attempt failed: a transfer error, or an error of
	// the web stream.
	bool AttemptFailed() const;
	// False when the bytes would pass the size cap or no memory is left.
	bool AppendBytes(const char* bytes, size_t count);
	size_t PostBytes(char* buffer, size_t count);
	// One header line of the response (with its line end): tracks whether
	// the header block of the last response was closed by its blank line
	// and whether another response's header is awaited; false for a
	// "Content-Length" whose value is not a number, which fails the
	// transfer.
	bool ReceiveHeaderLine(const char* line, size_t length);
	void UpdateProgress(double totalDownload, double downloaded, double totalUpload, double uploaded);
	// Whether the attempt has stalled: nothing arrived or was sent for
	// longer than the stall limit, or a response header awaited for longer
	// than that is still incomplete; marks the attempt stalled when so.
	bool CheckStalled(double uploaded);
	// Whether bytes arrived on the transfer's connections since the last
	// call (counted by the system, so also bytes libcurl holds back until a
	// header line is complete).
	bool ReceivedOnSockets();
	bool ShouldAbort() const { return m_Abort.load(); }

	// Data: written only by the worker. A larger buffer is filled outside
	// the partial-data lock and swapped in under it; bytes are copied behind
	// the data outside it and then counted in m_Size, so a reader holding
	// the lock sees at most the bytes counted.
	mutable Mutex m_PartialDataMutex;
	UInt8* m_Data;
	size_t m_Capacity;
	std::atomic<size_t> m_Size;
	// Set by the worker when the body passed the cap (or the response
	// declared a longer one), memory ran out, or a declared length was no
	// number.
	bool m_TooLarge;
	bool m_OutOfMemory;
	bool m_InvalidLength;
	// Worker only, per attempt: why the attempt stalled (kNotStalled while
	// it did not); a status line of a response arrived and its header block
	// has not been closed yet; the status of the last response; since when a
	// response header is awaited (0: none is, the body flows); the bytes
	// sent at the last check, and when a byte last moved either way
	// (monotonic nanoseconds).
	enum StallKind { kNotStalled, kNoData, kIncompleteHeader };
	StallKind m_Stalled;
	bool m_HeaderBlockOpen;
	int m_LastStatus;
	long long m_HeaderAwaitedSince;
	// Bytes arrived since the awaited header began to be awaited.
	bool m_HeaderBytesSeen;
	double m_LastUploaded;
	long long m_LastActivity;
	long long m_StallTimeoutNs;
	// The transfer's open sockets, with the bytes the system counted as
	// received on each at the last check.
	struct SocketCount
	{
		int socket;
		unsigned long long received;
	};
	std::vector<SocketCount> m_Sockets;

	// The error reported to the main thread, written by both threads under
	// its own lock. libcurl writes only m_CurlError, on the worker.
	Mutex m_ErrorMutex;
	std::string m_ErrorText;
	char m_CurlError[256];

	std::atomic<bool> m_Abort;
	std::atomic<float> m_Progress;
	std::atomic<float> m_UploadProgress;
	std::atomic<double> m_ETA;
	// 0 until an attempt fails; then libcurl's result of the last attempt, 1
	// when no transfer handle could be made, -1 for a rejected request.
	std::atomic<int> m_Result;

	// Worker only after creation.
	std::string m_Url;
	std::vector<UInt8> m_PostData;
	int m_PostLength; // -1: a GET
	size_t m_PostSent;
	WWWHeaders m_Headers;
	curl_slist* m_HeaderList;
	std::string m_WakeUpHost;
	int m_WakeUpPort;
	// Monotonic nanoseconds at creation, for the ETA.
	long long m_StartTime;

	Thread m_Thread;
	// True from the worker's start until it has finished with the request.
	std::atomic<bool> m_WorkerRunning;

	int m_RefCount;
	Mutex m_RefCountMutex;
};
