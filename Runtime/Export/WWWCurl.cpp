#include "Runtime/Export/WWWCurl.h"

#include <curl/curl.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char kUserAgent[] = "VorlanPlayer/1.0.1f3 (http://www.vorlan.example)";
// Redirects followed before the transfer fails: a redirect loop must end.
const long kMaxRedirects = 30;
// The wake-up polls whether its connection is open at most this often, this
// far apart.
const int kWakeUpPolls = 100;
const double kWakeUpPollInterval = 0.5;
// The largest cap: the web-stream decoder counts bytes in 32-bit signed
// integers, and a write from libcurl brings at most 64 KiB more.
const size_t kLargestMaxDownloadSize = size_t(0x7FFFFFFF) - (size_t(64) << 10);

size_t gMaxDownloadSize = WWW::kDefaultMaxDownloadSize;
double gStallTimeout = WWW::kDefaultStallTimeout;
std::string gWakeUpHost = "www.example.com";
int gWakeUpPort = 80;

long long MonotonicNanoseconds()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A byte count narrowed to single precision and rounded to the nearest
// integer (halves away from 0), as the ETA takes it.
int RoundedCount(double bytes)
{
	const float narrowed = static_cast<float>(bytes);
	if (!(narrowed < 2147483647.0F))
		return std::numeric_limits<int>::max();
	if (!(narrowed > 0.0F))
		return 0;
	return static_cast<int>(std::lround(narrowed));
}

// Whether text (a header's value up to its line end) is a decimal number,
// with optional blanks around it.
bool IsDecimalLength(const char* text, size_t length)
{
	size_t at = 0;
	while (at < length && (text[at] == ' ' || text[at] == '\t'))
		++at;
	const size_t digits = at;
	while (at < length && text[at] >= '0' && text[at] <= '9')
		++at;
	if (at == digits)
		return false;
	while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
		++at;
	return at == length;
}

bool StartsWithNoCase(const char* text, size_t length, const char* prefix)
{
	const size_t prefixLength = strlen(prefix);
	if (length < prefixLength)
		return false;
	for (size_t i = 0; i < prefixLength; ++i)
	{
		if (ToLower(text[i]) != prefix[i])
			return false;
	}
	return true;
}

class ScopedLock
{
public:
	explicit ScopedLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
	~ScopedLock() { m_Mutex.Unlock(); }
	ScopedLock(const ScopedLock&) = delete;
	ScopedLock& operator=(const ScopedLock&) = delete;

private:
	Mutex& m_Mutex;
};
}

// libcurl's callbacks, on the worker thread.
struct WWWCurlCallbacks
{
	static size_t Write(char* bytes, size_t size, size_t count, void* data)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		if (request->ShouldAbort())
			return 0; // any count but the one given fails the transfer
		const size_t n = size * count;
		request->m_LastActivity = MonotonicNanoseconds();
		// The body flows: no response header is awaited any more.
		request->m_HeaderAwaitedSince = 0;
		if (!request->AppendBytes(bytes, n))
			return 0;
		request->FeedVorlanWebStream(false);
		// Decoding took this thread's time, not the network's.
		request->m_LastActivity = MonotonicNanoseconds();
		return n;
	}

	static size_t Header(char* line, size_t size, size_t count, void* data)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		// Any count but the one given fails the transfer.
		return request->ReceiveHeaderLine(line, size * count) ? size * count : 0;
	}

	static int SocketOpened(void* data, curl_socket_t socket, curlsocktype purpose)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		if (purpose == CURLSOCKTYPE_IPCXN)
			request->m_Sockets.push_back({ socket, 0 });
		return CURL_SOCKOPT_OK;
	}

	static int SocketClosed(void* data, curl_socket_t socket)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		std::vector<WWWCurl::SocketCount>& sockets = request->m_Sockets;
		sockets.erase(std::remove_if(sockets.begin(), sockets.end(), [&](const WWWCurl::SocketCount& entry) { return entry.socket == socket; }),
			sockets.end());
		return close(socket);
	}

	static size_t Read(char* buffer, size_t size, size_t count, void* data)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		if (request->ShouldAbort())
			return CURL_READFUNC_ABORT;
		return request->PostBytes(buffer, size * count);
	}

	// libcurl calls this at least about once a second, also while nothing
	// arrives, so an abort and the stall limit stop a stalled transfer too.
	static int Progress(void* data, curl_off_t totalDownload, curl_off_t downloaded, curl_off_t totalUpload, curl_off_t uploaded)
	{
		WWWCurl* request = static_cast<WWWCurl*>(data);
		request->UpdateProgress(static_cast<double>(totalDownload), static_cast<double>(downloaded),
			static_cast<double>(totalUpload), static_cast<double>(uploaded));
		return request->ShouldAbort() || request->CheckStalled(static_cast<double>(uploaded)) ? 1 : 0;
	}
};

WWW* WWW::Create(const std::string& url, const UInt8* postData, int postLength, const WWWHeaders& headers)
{
	// Once, on the main thread, before any worker uses libcurl.
	static bool sCurlInitialized = false;
	if (!sCurlInitialized)
	{
		curl_global_init(CURL_GLOBAL_DEFAULT);
		sCurlInitialized = true;
	}
	return new WWWCurl(url, postData, postLength, headers);
}

void WWW::SetMaxDownloadSize(size_t bytes)
{
	gMaxDownloadSize = bytes < kLargestMaxDownloadSize ? bytes : kLargestMaxDownloadSize;
}

size_t WWW::GetMaxDownloadSize()
{
	return gMaxDownloadSize;
}

void WWW::SetStallTimeout(double seconds)
{
	gStallTimeout = seconds > 0.0 ? seconds : kDefaultStallTimeout;
}

double WWW::GetStallTimeout()
{
	return gStallTimeout;
}

void WWW::SetWakeUpHost(const std::string& host, int port)
{
	gWakeUpHost = host;
	gWakeUpPort = port;
}

WWWCurl::WWWCurl(const std::string& url, const UInt8* postData, int postLength, const WWWHeaders& headers)
	: m_Data(nullptr)
	, m_Capacity(0)
	, m_Size(0)
	, m_TooLarge(false)
	, m_OutOfMemory(false)
	, m_InvalidLength(false)
	, m_Stalled(kNotStalled)
	, m_HeaderBlockOpen(false)
	, m_LastStatus(0)
	, m_HeaderAwaitedSince(0)
	, m_HeaderBytesSeen(false)
	, m_LastUploaded(0.0)
	, m_LastActivity(0)
	, m_StallTimeoutNs(static_cast<long long>(m_StallTimeout * 1e9))
	, m_Abort(false)
	, m_Progress(0.0F)
	, m_UploadProgress(0.0F)
	, m_ETA(std::numeric_limits<double>::infinity())
	, m_Result(0)
	, m_Url(url)
	, m_PostLength(-1)
	, m_PostSent(0)
	, m_HeaderList(nullptr)
	, m_WakeUpHost(gWakeUpHost)
	, m_WakeUpPort(gWakeUpPort)
	, m_StartTime(MonotonicNanoseconds())
	, m_WorkerRunning(false)
	, m_RefCount(0)
{
	m_CurlError[0] = '\0';
	DoInit(postData, postLength, headers);
}

WWWCurl::~WWWCurl()
{
	// The worker has finished with the request; wait for its thread to end
	// (nothing to wait for when the worker itself destroys the request).
	m_Thread.WaitForExit();
	free(m_Data);
	curl_slist_free_all(m_HeaderList);
}

void WWWCurl::DoInit(const UInt8* postData, int postLength, const WWWHeaders& headers)
{
	m_Capacity = 2;
	m_Data = static_cast<UInt8*>(calloc(m_Capacity, 1));

	const char* error = nullptr;
	if (postData == nullptr && postLength > 0)
		error = kWWWErrNULLPostDataWithPositiveLength;
	else if (postLength < 0 && !headers.empty())
		error = kWWWErrCustomHeadersWithGET;
	else if (postData != nullptr && postLength == 0)
		error = kWWWErrZeroPostData;
	if (error != nullptr)
	{
		SetErrorText(error);
		m_Result = -1;
		m_Progress = 1.0F;
		return;
	}

	m_Headers = headers;
	if (postData != nullptr && postLength > 0)
	{
		m_PostData.assign(postData, postData + postLength);
		m_PostLength = postLength;
	}
	m_Result = 0;
	m_WorkerRunning = true;
	m_Thread.Run(&WWWCurl::WWW_ThreadEntryPoint, this);
}

void WWWCurl::SetErrorText(const std::string& text)
{
	ScopedLock lock(m_ErrorMutex);
	m_ErrorText = text;
}

void WWWCurl::Retain()
{
	ScopedLock lock(m_RefCountMutex);
	++m_RefCount;
}

void WWWCurl::Release()
{
	bool destroy = false;
	{
		ScopedLock lock(m_RefCountMutex);
		--m_RefCount;
		if (m_RefCount <= 0)
		{
			if (!m_WorkerRunning.load())
			{
				destroy = true;
			}
			else if (!m_Abort.load())
			{
				// The worker keeps the request until its transfer has stopped.
				++m_RefCount;
				m_Abort = true;
			}
			else
			{
				AssertString("WWW released below the worker's own reference");
			}
		}
	}
	if (destroy)
		delete this;
}

void WWWCurl::Cancel()
{
	SetErrorText(kWWWErrCancelled);
	ScopedLock lock(m_RefCountMutex);
	// The worker gives this reference back as it ends.
	if (m_WorkerRunning.load() && !m_Abort.load())
	{
		++m_RefCount;
		m_Abort = true;
	}
}

bool WWWCurl::IsDone() const
{
	return !m_WorkerRunning.load() || IsWebStreamReadyOrFailed();
}

double WWWCurl::GetETA() const
{
	return IsDone() ? 0.0 : m_ETA.load();
}

std::optional<std::string> WWWCurl::GetError()
{
	if (m_Result.load() != 0)
	{
		ScopedLock lock(m_ErrorMutex);
		return m_ErrorText;
	}
	if (const char* streamError = GetWebStreamError())
	{
		std::string text = std::string(streamError) + " URL: " + m_Url;
		if (text.size() > 255)
			text.resize(255);
		return text;
	}
	return std::nullopt;
}

const UInt8* WWWCurl::GetData()
{
	BlockUntilDone();
	return m_Data;
}

size_t WWWCurl::GetSize()
{
	BlockUntilDone();
	return m_Size.load();
}

void WWWCurl::BlockUntilDone()
{
	m_Thread.WaitForExit();
}

void* WWWCurl::WWW_ThreadEntryPoint(void* request)
{
	static_cast<WWWCurl*>(request)->RunWorker();
	return nullptr;
}

void WWWCurl::RunWorker()
{
	for (int attempt = 1; attempt <= 2; ++attempt)
	{
		if (attempt == 2)
		{
			const bool receivedNothing = m_Result.load() != 0 && m_Size.load() == 0;
			ResetForRetry();
			if (receivedNothing)
				WakeUp();
		}

		int result = ShouldAbort() ? CURLE_ABORTED_BY_CALLBACK : GetURL();
		// A declared length above the cap is refused by libcurl at the header.
		if (result == CURLE_FILESIZE_EXCEEDED)
			m_TooLarge = true;
		if (result != 0 && !ShouldAbort())
		{
			// The text first: a reader that sees the result sees its text.
			if (m_TooLarge)
				SetErrorText("Download exceeds the maximum size of " + std::to_string(m_MaxSize) + " bytes.");
			else if (m_OutOfMemory)
				SetErrorText("Download failed because of insufficient memory.");
			else if (m_InvalidLength)
				// The text libcurl gives for the lengths it refuses itself.
				SetErrorText("Invalid Content-Length: value");
			else if (m_Stalled == kNoData)
				SetErrorText(Format("Download stalled: no data received for %g seconds.", m_StallTimeout));
			else if (m_Stalled == kIncompleteHeader)
				SetErrorText(Format("Download stalled: no complete response header received within %g seconds.", m_StallTimeout));
			else if (result == 1 && m_CurlError[0] == '\0')
				SetErrorText("");
			else
				SetErrorText(m_CurlError[0] != '\0' ? m_CurlError : curl_easy_strerror(static_cast<CURLcode>(result)));
		}
		m_Result = result;
		WakeWaiters();

		if (ShouldAbort())
		{
			printf_console("Download aborted\n");
			break;
		}
		if (!AttemptFailed())
		{
			FeedVorlanWebStream(true);
			break;
		}
		// The same body would pass the cap again.
		if (m_TooLarge || m_OutOfMemory)
			break;
	}
	FinishWorker();
}

void WWWCurl::FinishWorker()
{
	bool destroy = false;
	{
		ScopedLock lock(m_RefCountMutex);
		m_WorkerRunning = false;
		// An abort made the worker hold one reference; give it back.
		if (m_Abort.load() && --m_RefCount <= 0)
		{
			destroy = true;
			m_Thread.DetachFromOwnThread();
		}
	}
	if (destroy)
	{
		// Nobody holds the request, so nobody waits for it.
		delete this;
		return;
	}
	// Whoever destroys the request now joins this thread first.
	WakeWaiters();
}

bool WWWCurl::AttemptFailed() const
{
	return m_Result.load() != 0 || GetWebStreamError() != nullptr;
}

void WWWCurl::ResetForRetry()
{
	// No error while the second attempt runs: the result before the text.
	m_Result = 0;
	SetErrorText("");
	{
		ScopedLock lock(m_PartialDataMutex);
		m_Size = 0;
	}
	// Takes the lock only to swap the stream out: the old stream's decoded
	// body is freed outside it.
	ResetVorlanWebStream();
	m_TooLarge = false;
	m_OutOfMemory = false;
	m_Progress = 0.0F;
	m_UploadProgress = 0.0F;
	m_ETA = std::numeric_limits<double>::infinity();
}

void WWWCurl::WakeUp()
{
	if (m_WakeUpHost.empty())
		return;
	printf_console("Wake up 3G/EDGE - start.\n");

	int socketHandle = -1;
	addrinfo hints {};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* addresses = nullptr;
	const std::string port = std::to_string(m_WakeUpPort);
	if (getaddrinfo(m_WakeUpHost.c_str(), port.c_str(), &hints, &addresses) == 0 && addresses != nullptr)
		socketHandle = socket(addresses->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if (socketHandle < 0)
	{
		printf_console("error has occured opening read stream\n");
	}
	else if (connect(socketHandle, addresses->ai_addr, addresses->ai_addrlen) != 0 && errno != EINPROGRESS)
	{
		printf_console("error has occured opening write stream\n");
		close(socketHandle);
		socketHandle = -1;
	}
	if (addresses != nullptr)
		freeaddrinfo(addresses);

	// Poll until the connection accepts bytes (or has failed for good).
	for (int poll = 0; socketHandle >= 0 && poll < kWakeUpPolls && !ShouldAbort(); ++poll)
	{
		pollfd entry { socketHandle, POLLOUT, 0 };
		if (::poll(&entry, 1, 0) > 0)
			break;
		if (poll + 1 < kWakeUpPolls)
			Thread::Sleep(kWakeUpPollInterval);
	}
	if (socketHandle >= 0)
		close(socketHandle);
	printf_console("Wake up 3G/EDGE - end.\n");
}

void WWWCurl::BuildHeaderList()
{
	curl_slist_free_all(m_HeaderList);
	m_HeaderList = nullptr;
	for (const auto& header : m_Headers)
	{
		const std::string line = header.first + ": " + header.second;
		curl_slist* appended = curl_slist_append(m_HeaderList, line.c_str());
		if (appended == nullptr)
			break;
		m_HeaderList = appended;
	}
}

int WWWCurl::GetURL()
{
	int result = 1;
	CURL* curl = curl_easy_init();
	if (curl != nullptr)
	{
		m_CurlError[0] = '\0';
		curl_easy_setopt(curl, CURLOPT_URL, m_Url.c_str());
		curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
		curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WWWCurlCallbacks::Write);
		curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
		curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WWWCurlCallbacks::Header);
		// A declared length above the cap (also one too large for 64 bits)
		// fails the transfer at the header, before any of the body.
		curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_MaxSize));
		// The connections, to count the bytes they receive.
		curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
		curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &WWWCurlCallbacks::SocketOpened);
		curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
		curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &WWWCurlCallbacks::SocketClosed);
		// Certificates are verified (libcurl's default, stated here so that
		// it stays so).
		curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
		// Worker threads must not use signals (timeouts of the resolver).
		curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
		if (m_PostLength >= 0)
		{
			m_PostSent = 0;
			curl_easy_setopt(curl, CURLOPT_POST, 1L);
			curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(m_PostLength));
			curl_easy_setopt(curl, CURLOPT_READDATA, this);
			curl_easy_setopt(curl, CURLOPT_READFUNCTION, &WWWCurlCallbacks::Read);
			char length[16];
			snprintf(length, sizeof(length), "%d", m_PostLength);
			m_Headers["Content-Length"] = length;
		}
		BuildHeaderList();
		if (m_HeaderList != nullptr)
			curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_HeaderList);
		curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
		curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
		curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WWWCurlCallbacks::Progress);
		curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
		curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
		curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_CurlError);
		curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);

		m_Stalled = kNotStalled;
		m_InvalidLength = false;
		m_HeaderBlockOpen = false;
		m_LastStatus = 0;
		m_LastUploaded = 0.0;
		m_LastActivity = MonotonicNanoseconds();
		m_HeaderAwaitedSince = m_LastActivity;
		m_HeaderBytesSeen = false;
		result = curl_easy_perform(curl);
		// libcurl counts a response that ends inside its header block as a
		// transfer of 0 bytes; it is a failed one.
		if (result == CURLE_OK && m_HeaderBlockOpen)
		{
			result = CURLE_PARTIAL_FILE;
			snprintf(m_CurlError, sizeof(m_CurlError), "%s", "The response ended before the end of its header block.");
		}
		curl_easy_cleanup(curl);
	}
	m_Progress = 1.0F;
	m_UploadProgress = 1.0F;
	m_ETA = 0.0;
	return result;
}

bool WWWCurl::AppendBytes(const char* bytes, size_t count)
{
	const size_t size = m_Size.load(std::memory_order_relaxed);
	if (size > m_MaxSize || count > m_MaxSize - size)
	{
		m_TooLarge = true;
		return false;
	}
	if (size + count > m_Capacity)
	{
		size_t capacity = 0;
		if (!GrowDownloadCapacity(m_Capacity, size, count, m_MaxSize, &capacity))
		{
			m_TooLarge = true;
			return false;
		}
		// Filled outside the lock (readers only read the old buffer
		// meanwhile); only the swap happens under it.
		UInt8* grown = static_cast<UInt8*>(malloc(capacity));
		if (grown == nullptr)
		{
			m_OutOfMemory = true;
			return false;
		}
		memcpy(grown, m_Data, size);
		UInt8* old = nullptr;
		{
			ScopedLock lock(m_PartialDataMutex);
			old = m_Data;
			m_Data = grown;
			m_Capacity = capacity;
		}
		free(old);
	}
	memcpy(m_Data + size, bytes, count);
	m_Size.store(size + count, std::memory_order_release);
	return true;
}

size_t WWWCurl::PostBytes(char* buffer, size_t count)
{
	const size_t left = static_cast<size_t>(m_PostLength) - m_PostSent;
	const size_t n = count < left ? count : left;
	if (n > 0)
		memcpy(buffer, m_PostData.data() + m_PostSent, n);
	m_PostSent += n;
	return n;
}

bool WWWCurl::ReceiveHeaderLine(const char* line, size_t length)
{
	const long long now = MonotonicNanoseconds();
	m_LastActivity = now;
	m_HeaderBytesSeen = true;
	// Every response (an interim one, a redirect, the final one) begins with
	// its status line and ends its header block with an empty line.
	if (length >= 5 && memcmp(line, "HTTP/", 5) == 0)
	{
		m_HeaderBlockOpen = true;
		const char* space = static_cast<const char*>(memchr(line, ' ', length));
		m_LastStatus = space != nullptr ? atoi(space + 1) : 0;
	}
	else if ((length == 2 && line[0] == '\r' && line[1] == '\n') || (length == 1 && line[0] == '\n'))
	{
		m_HeaderBlockOpen = false;
		// An interim or a redirect response is followed by another
		// response's header; any other by its body.
		const int kind = m_LastStatus / 100;
		m_HeaderAwaitedSince = kind == 1 || kind == 3 ? now : 0;
		m_HeaderBytesSeen = false;
	}
	else if (StartsWithNoCase(line, length, "content-length:"))
	{
		// libcurl itself refuses a value that is no number at all, or one
		// too large; a number followed by anything else it would read in
		// part.
		const size_t prefix = strlen("content-length:");
		if (!IsDecimalLength(line + prefix, length - prefix))
		{
			m_InvalidLength = true;
			return false;
		}
	}
	return true;
}

bool WWWCurl::ReceivedOnSockets()
{
	bool received = false;
	for (SocketCount& entry : m_Sockets)
	{
		tcp_info info {};
		socklen_t length = sizeof(info);
		if (getsockopt(entry.socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0
			|| length < offsetof(tcp_info, tcpi_bytes_received) + sizeof(info.tcpi_bytes_received))
			continue;
		if (info.tcpi_bytes_received > entry.received)
		{
			entry.received = info.tcpi_bytes_received;
			received = true;
		}
	}
	return received;
}

bool WWWCurl::CheckStalled(double uploaded)
{
	const long long now = MonotonicNanoseconds();
	if (uploaded > m_LastUploaded)
	{
		m_LastUploaded = uploaded;
		m_LastActivity = now;
		// The response is awaited from when the request has been sent.
		if (m_HeaderAwaitedSince != 0)
		{
			m_HeaderAwaitedSince = now;
			m_HeaderBytesSeen = false;
		}
	}
	if (ReceivedOnSockets())
	{
		m_LastActivity = now;
		if (m_HeaderAwaitedSince != 0)
			m_HeaderBytesSeen = true;
	}
	if (m_HeaderAwaitedSince != 0 && m_HeaderBytesSeen && now - m_HeaderAwaitedSince > m_StallTimeoutNs)
		m_Stalled = kIncompleteHeader;
	else if (now - m_LastActivity > m_StallTimeoutNs)
		m_Stalled = kNoData;
	return m_Stalled != kNotStalled;
}

void WWWCurl::UpdateProgress(double totalDownload, double downloaded, double totalUpload, double uploaded)
{
	if (totalDownload > 0.0)
	{
		m_Progress = static_cast<float>(downloaded / totalDownload);
		m_UploadProgress = 1.0F;
		const double elapsed = static_cast<double>(MonotonicNanoseconds() - m_StartTime) * 1e-9;
		m_ETA = CalculateEta(RoundedCount(downloaded), RoundedCount(totalDownload), elapsed);
	}
	else if (totalUpload > 0.0)
	{
		m_UploadProgress = static_cast<float>(uploaded / totalUpload);
	}
}
