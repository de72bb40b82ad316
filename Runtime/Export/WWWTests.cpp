#include <gtest/gtest.h>

#include <curl/curl.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"
#include "Tests/LoopbackHttpServer.h"
#include "Tests/LoopbackTlsServer.h"
#include "Tests/TemporaryFolder.h"

namespace
{
using namespace BehaviourTesting;
typedef LoopbackHttpServer::Request Request;
typedef LoopbackHttpServer::Connection Connection;

// How long a test waits for something that must happen soon. Generous: the
// sanitizer build is slow, and nothing here measures speed.
const double kPatience = 30.0;

// Waits (polling, as the player loop does once per frame) until done() holds
// or the patience runs out.
template<class Condition>
bool Eventually(Condition done)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
	while (!done())
	{
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

std::string Text(WWW& request)
{
	return std::string(reinterpret_cast<const char*>(request.GetData()), request.GetSize());
}

size_t PartialSize(WWW& request)
{
	request.LockPartialData();
	const size_t size = request.GetPartialSize();
	request.UnlockPartialData();
	return size;
}

// The head of a response without the body; lengthHeader may be empty.
std::string Head(const std::string& lengthHeader)
{
	return "HTTP/1.1 200 OK\r\n" + lengthHeader + "Connection: close\r\n\r\n";
}

std::string ContentLength(size_t length)
{
	return "Content-Length: " + std::to_string(length) + "\r\n";
}

// Text that LZMA cannot shrink much, so that a stream spans many writes.
std::string NoiseText(size_t size, UInt32 seed)
{
	std::string text(size, ' ');
	UInt32 state = seed * 2654435761u + 7;
	for (size_t i = 0; i < size; i++)
	{
		state = state * 1664525u + 1013904223u;
		text[i] = static_cast<char>((state >> 24) % 60 + '!');
	}
	return text;
}

// No call a frame makes on a request may wait for the network or for the
// worker. One that does not wait returns in well under a millisecond; one
// that does takes far longer here (the tests' stall limits are 0.5 to 1 s;
// decoding the 32 MiB stream takes a sixth of a second or more). The bound,
// six frames, leaves room for a loaded machine where a thread waits its turn.
// The worst wait measured is printed.
const double kFrameWaitBound = 0.1;
// What a bounded wait may take past its limit on a loaded machine: far less
// than the transfer it does not wait for.
const double kWakeUpSlack = 1.0;

// Times calls; the longest one counts.
class CallTimer
{
public:
	template<class Call>
	auto operator()(Call call) -> decltype(call())
	{
		struct Stop
		{
			CallTimer& timer;
			std::chrono::steady_clock::time_point start;
			~Stop() { timer.m_Worst = std::max(timer.m_Worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()); }
		} stop { *this, std::chrono::steady_clock::now() };
		return call();
	}
	double Worst() const { return m_Worst; }

private:
	double m_Worst = 0.0;
};

const char kNotCompleted[] = "You are trying to load data from a www stream which has not completed the download yet.\n"
							 "You need to yield the download or wait until isDone returns true.";

class WWWTest : public BehaviourFixture
{
protected:
	void SetUp() override
	{
		BehaviourFixture::SetUp();
		ASSERT_TRUE(m_Server.IsListening());
		WWW::SetWakeUpHost("", 0);
		WWW::SetMaxDownloadSize(WWW::kDefaultMaxDownloadSize);
		m_LiveBefore = WWW::GetLiveRequestCount();
	}

	void TearDown() override
	{
		m_Server.Stop();
		// Every request of the test has been destroyed, also those whose
		// worker frees them after an abort.
		EXPECT_TRUE(Eventually([&] { return WWW::GetLiveRequestCount() == m_LiveBefore; }));
		WWW::SetMaxDownloadSize(WWW::kDefaultMaxDownloadSize);
		WWW::SetStallTimeout(WWW::kDefaultStallTimeout);
		BehaviourFixture::TearDown();
	}

	// A started request, retained once for the test (as a script's handle).
	WWW& Start(const std::string& url, const UInt8* postData = nullptr, int postLength = -1, const WWWHeaders& headers = WWWHeaders())
	{
		WWW* request = WWW::Create(url, postData, postLength, headers);
		request->Retain();
		return *request;
	}

	bool WaitDone(WWW& request)
	{
		return Eventually([&] { return request.IsDone(); });
	}

	bool AllFreed()
	{
		return Eventually([&] { return WWW::GetLiveRequestCount() == m_LiveBefore; });
	}

	// Polls the request as the frame loop does (its state, progress, ETA,
	// error and partial size), each call timed, until done() holds.
	template<class Condition>
	bool PollUntil(WWW& request, CallTimer& timer, Condition done)
	{
		return Eventually([&] {
			timer([&] { return request.IsDone(); });
			timer([&] { return request.GetProgress(); });
			timer([&] { return request.GetETA(); });
			timer([&] { return request.GetError(); });
			timer([&] { return PartialSize(request); });
			return done();
		});
	}

	// Prints and checks the worst wait of a frame's call.
	void ExpectNoFrameWaited(const CallTimer& timer, const std::string& what)
	{
		printf("worst wait of one call (%s): %.3f ms\n", what.c_str(), timer.Worst() * 1e3);
		EXPECT_LT(timer.Worst(), kFrameWaitBound) << what;
	}

	LoopbackHttpServer m_Server;
	int m_LiveBefore = 0;
};
}

// A GET: done with its bytes, progress 1, ETA 0 and no error; the player's
// user agent goes with it, and no body or length header.
TEST_F(WWWTest, GetDownloadsTheBody)
{
	m_Server.Handle("/hello", [](const Request&, Connection& c) { c.Send(LoopbackHttpServer::Response(200, "Hello, world")); });
	WWW& request = Start(m_Server.Url("/hello"));
	EXPECT_EQ(m_Server.Url("/hello"), request.GetUrl());
	ASSERT_TRUE(WaitDone(request));
	EXPECT_EQ(std::nullopt, request.GetError());
	EXPECT_TRUE(request.HasDownloadedOrMayBlock());
	EXPECT_EQ("Hello, world", Text(request));
	EXPECT_EQ(1.0F, request.GetProgress());
	EXPECT_EQ(1.0F, request.GetUploadProgress());
	EXPECT_EQ(0.0, request.GetETA());
	EXPECT_EQ(nullptr, request.GetVorlanWebStream());
	request.Release();
	EXPECT_EQ(m_LiveBefore, WWW::GetLiveRequestCount()) << "released after the transfer: freed at once";

	const std::vector<Request> received = m_Server.GetRequests();
	ASSERT_EQ(1u, received.size());
	EXPECT_EQ("GET", received[0].method);
	EXPECT_EQ(0u, received[0].Header("User-Agent").find("VorlanPlayer/1.0.1f3 (")) << received[0].Header("User-Agent");
	EXPECT_EQ("", received[0].Header("Content-Length"));
	EXPECT_EQ(0u, m_Log.Count());
}

// Requests refused at creation are done at once with progress 1 and their
// error, and reach no server; reading their data logs the error. A null body
// of length 0 is a GET that keeps its headers.
TEST_F(WWWTest, RequestsRefusedAtCreation)
{
	const UInt8 body[] = { 1, 2, 3 };
	struct Case
	{
		const UInt8* data;
		int length;
		WWWHeaders headers;
		const char* error;
	};
	const Case cases[] = {
		{ nullptr, -1, { { "X-Custom", "1" } }, "Error when creating request. GET request with custom headers is not supported." },
		{ body, 0, {}, "Error when creating request. POST request with a zero-sized post buffer is not supported." },
		{ nullptr, 5, {}, "Internal error when creating request. Post data is NULL but length is larger than 0" },
	};
	for (const Case& c : cases)
	{
		m_Log.Clear();
		WWW& request = Start(m_Server.Url("/refused"), c.data, c.length, c.headers);
		EXPECT_TRUE(request.IsDone()) << c.error;
		EXPECT_EQ(1.0F, request.GetProgress()) << c.error;
		EXPECT_EQ(0.0, request.GetETA()) << c.error;
		EXPECT_EQ(std::optional<std::string>(c.error), request.GetError());
		EXPECT_FALSE(request.HasDownloadedOrMayBlock());
		EXPECT_EQ(std::vector<std::string> { std::string("You are trying to load data from a www stream which had the following error when downloading.\n") + c.error },
			m_Log.Messages());
		request.Release();
	}
	EXPECT_EQ(0, m_Server.CountRequests("/refused"));

	m_Server.Handle("/get", [](const Request&, Connection& c) { c.Send(LoopbackHttpServer::Response(200, "fine")); });
	WWW& request = Start(m_Server.Url("/get"), nullptr, 0, { { "X-Custom", "kept" } });
	ASSERT_TRUE(WaitDone(request));
	EXPECT_EQ(std::nullopt, request.GetError());
	EXPECT_EQ("fine", Text(request));
	request.Release();
	ASSERT_EQ(1u, m_Server.GetRequests().size());
	EXPECT_EQ("GET", m_Server.GetRequests()[0].method);
	EXPECT_EQ("kept", m_Server.GetRequests()[0].Header("X-Custom"));
}

// A POST sends its body with "Content-Length" set to the body's length (over
// any given value), and its headers in byte-wise name order.
TEST_F(WWWTest, PostSendsBodyAndHeadersInNameOrder)
{
	m_Server.Handle("/post", [](const Request& r, Connection& c) { c.Send(LoopbackHttpServer::Response(200, "got " + r.body)); });
	const std::string body = "0123456789";
	const WWWHeaders headers = { { "X-Extra", "x" }, { "Content-Length", "999" }, { "Accept", "text/plain" } };
	WWW& request = Start(m_Server.Url("/post"), reinterpret_cast<const UInt8*>(body.data()), 10, headers);
	ASSERT_TRUE(WaitDone(request));
	EXPECT_EQ(std::nullopt, request.GetError());
	EXPECT_EQ("got 0123456789", Text(request));
	EXPECT_EQ(1.0F, request.GetUploadProgress());
	request.Release();

	const std::vector<Request> received = m_Server.GetRequests();
	ASSERT_EQ(1u, received.size());
	EXPECT_EQ("POST", received[0].method);
	EXPECT_EQ(body, received[0].body);
	EXPECT_EQ("10", received[0].Header("Content-Length"));
	std::vector<std::string> custom;
	for (const auto& header : received[0].headers)
	{
		if (header.first == "Accept" || header.first == "Content-Length" || header.first == "X-Extra")
			custom.push_back(header.first + ": " + header.second);
	}
	EXPECT_EQ((std::vector<std::string> { "Accept: text/plain", "Content-Length: 10", "X-Extra: x" }), custom);
}

// While the transfer runs the request is not done and polling it never waits:
// the ETA is +infinity until bytes arrive; with a length the progress is the
// fraction received, without one it stays 0 until the end; once done the
// progress is 1 and the ETA 0.
TEST_F(WWWTest, ProgressWhileRunning)
{
	const std::string first(600, 'a');
	const std::string second(400, 'b');
	for (bool withLength : { true, false })
	{
		SCOPED_TRACE(withLength ? "with a length" : "without a length");
		std::atomic<bool> headSent { false };
		std::atomic<bool> sendFirst { false };
		std::atomic<bool> sendSecond { false };
		m_Server.Handle("/parts", [&](const Request&, Connection& c) {
			if (!c.Send(Head(withLength ? ContentLength(1000) : "")))
				return;
			headSent = true;
			if (c.WaitUntil([&] { return sendFirst.load(); }) && c.Send(first) && c.WaitUntil([&] { return sendSecond.load(); }))
				c.Send(second);
		});
		WWW& request = Start(m_Server.Url("/parts"));
		ASSERT_TRUE(Eventually([&] { return headSent.load(); }));
		EXPECT_FALSE(request.IsDone());
		EXPECT_EQ(std::numeric_limits<double>::infinity(), request.GetETA());
		EXPECT_EQ(0.0F, request.GetProgress());
		sendFirst = true;
		ASSERT_TRUE(Eventually([&] { return PartialSize(request) == first.size(); }));
		if (withLength)
		{
			// No more than the first part can have been counted.
			ASSERT_TRUE(Eventually([&] { return request.GetProgress() >= 0.6F; }));
			EXPECT_FLOAT_EQ(0.6F, request.GetProgress());
			EXPECT_LT(request.GetETA(), std::numeric_limits<double>::infinity());
		}
		else
		{
			EXPECT_EQ(0.0F, request.GetProgress());
		}
		EXPECT_FALSE(request.IsDone());
		m_Log.Clear();
		EXPECT_FALSE(request.HasDownloadedOrMayBlock());
		EXPECT_EQ(std::vector<std::string> { "You are trying to load data from a www stream which has not completed the download yet.\n"
											 "You need to yield the download or wait until isDone returns true." },
			m_Log.Messages());
		sendSecond = true;
		ASSERT_TRUE(WaitDone(request));
		EXPECT_EQ(std::nullopt, request.GetError());
		EXPECT_EQ(first + second, Text(request));
		EXPECT_EQ(1.0F, request.GetProgress());
		EXPECT_EQ(0.0, request.GetETA());
		request.Release();
		m_Log.Clear();
	}
}

// A first attempt that fails after part of the body arrived is followed by a
// second one that starts from an empty buffer: the result is the second
// body alone. Bytes had arrived, so there is no wake-up.
TEST_F(WWWTest, SecondAttemptStartsFromAnEmptyBuffer)
{
	LoopbackHttpServer wakeUpTarget;
	WWW::SetWakeUpHost("127.0.0.1", wakeUpTarget.GetPort());
	std::atomic<int> attempts { 0 };
	const std::string good = "the whole body of the second attempt";
	m_Server.Handle("/flaky", [&](const Request&, Connection& c) {
		if (attempts++ == 0)
		{
			// Dropped after 20 of the body's bytes.
			c.Send(Head(ContentLength(good.size())) + std::string(20, 'x'));
			return;
		}
		c.Send(LoopbackHttpServer::Response(200, good));
	});
	testing::internal::CaptureStdout();
	WWW& request = Start(m_Server.Url("/flaky"));
	ASSERT_TRUE(WaitDone(request));
	EXPECT_EQ(std::nullopt, request.GetError());
	EXPECT_EQ(good, Text(request));
	request.Release();
	EXPECT_EQ("", testing::internal::GetCapturedStdout());
	EXPECT_EQ(2, attempts.load());
}

// A first attempt that received nothing wakes the data link (a connection to
// the configured host) before the second attempt.
TEST_F(WWWTest, WakeUpBeforeASecondAttemptThatFollowsNothing)
{
	LoopbackHttpServer wakeUpTarget;
	WWW::SetWakeUpHost("127.0.0.1", wakeUpTarget.GetPort());
	std::atomic<int> attempts { 0 };
	m_Server.Handle("/late", [&](const Request&, Connection& c) {
		// The first connection is closed without an answer.
		if (attempts++ > 0)
			c.Send(LoopbackHttpServer::Response(200, "second"));
	});
	testing::internal::CaptureStdout();
	WWW& request = Start(m_Server.Url("/late"));
	ASSERT_TRUE(WaitDone(request));
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(std::nullopt, request.GetError());
	EXPECT_EQ("second", Text(request));
	request.Release();
	EXPECT_EQ("Wake up 3G/EDGE - start.\nWake up 3G/EDGE - end.\n", out);
	EXPECT_EQ(2, attempts.load());
}

// Misbehaving servers: both attempts fail and the request ends with the last
// attempt's error, never with a false success.
TEST_F(WWWTest, MisbehavingServersEndInAnError)
{
	m_Server.Handle("/truncated", [](const Request&, Connection& c) { c.Send(Head(ContentLength(100)) + std::string(40, 't')); });
	m_Server.Handle("/longer", [](const Request&, Connection& c) { c.Send(Head(ContentLength(1000000)) + std::string(1000, 'l')); });
	m_Server.Handle("/silent", [](const Request&, Connection&) {});
	// The connection closes in the middle of the header block.
	m_Server.Handle("/cut-head", [](const Request&, Connection& c) { c.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Le"); });
	m_Server.Handle("/loop", [&](const Request&, Connection& c) {
		c.Send(LoopbackHttpServer::Response(302, "", "Location: " + m_Server.Url("/loop") + "\r\n"));
	});
	struct Case
	{
		const char* path;
		const char* error;
		int requests;
	};
	const Case cases[] = {
		{ "/truncated", "transfer closed with 60 bytes remaining to read", 2 },
		{ "/longer", "transfer closed with 999000 bytes remaining to read", 2 },
		{ "/silent", "Empty reply from server", 2 },
		{ "/cut-head", "The response ended before the end of its header block.", 2 },
		{ "/loop", "Maximum (30) redirects followed", 62 },
	};
	for (const Case& c : cases)
	{
		WWW& request = Start(m_Server.Url(c.path));
		ASSERT_TRUE(WaitDone(request)) << c.path;
		EXPECT_EQ(std::optional<std::string>(c.error), request.GetError()) << c.path;
		EXPECT_EQ(1.0F, request.GetProgress()) << c.path;
		m_Log.Clear();
		EXPECT_FALSE(request.HasDownloadedOrMayBlock()) << c.path;
		EXPECT_EQ(1u, m_Log.Count()) << c.path;
		request.Release();
		EXPECT_EQ(c.requests, m_Server.CountRequests(c.path)) << c.path;
	}
	m_Log.Clear();
}

// A transfer during which nothing arrives for the stall limit ends with its
// own error, after a second attempt that stalls too: a server that accepts
// and never answers, one that stops in the middle of a body, and one that
// announces a large body (within the size cap) and sends none of it. A slow
// body whose bytes keep coming, longer in all than the limit, is not
// stopped.
TEST_F(WWWTest, StalledTransfersEndWithTheirOwnError)
{
	WWW::SetStallTimeout(0.5);
	auto silence = [](Connection& c) { c.WaitUntil([] { return false; }); };
	m_Server.Handle("/mute", [&](const Request&, Connection& c) { silence(c); });
	m_Server.Handle("/stops-in-the-body", [&](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(100)) + "part"))
			silence(c);
	});
	m_Server.Handle("/huge-and-silent", [&](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(size_t(200) << 20))))
			silence(c);
	});
	const std::string slowBody(20, 's');
	m_Server.Handle("/slow", [&](const Request&, Connection& c) {
		if (!c.Send(Head(ContentLength(slowBody.size()))))
			return;
		for (char byte : slowBody)
		{
			if (!c.Sleep(0.1) || !c.Send(std::string(1, byte)))
				return;
		}
	});
	struct Case
	{
		const char* path;
		std::optional<std::string> error;
		int requests;
	};
	const std::string stalled = "Download stalled: no data received for 0.5 seconds.";
	const Case cases[] = {
		{ "/mute", stalled, 2 },
		{ "/stops-in-the-body", stalled, 2 },
		{ "/huge-and-silent", stalled, 2 },
		{ "/slow", std::nullopt, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.path);
		WWW& request = Start(m_Server.Url(c.path));
		ASSERT_TRUE(WaitDone(request));
		EXPECT_EQ(c.error, request.GetError());
		EXPECT_EQ(1.0F, request.GetProgress());
		EXPECT_EQ(0.0, request.GetETA());
		if (!c.error)
		{
			EXPECT_EQ(slowBody, Text(request));
		}
		request.Release();
		EXPECT_EQ(c.requests, m_Server.CountRequests(c.path));
	}
}

// A body without end stops at the byte cap: the download fails with its own
// error and is not tried again, and never holds more than the cap.
TEST_F(WWWTest, EndlessBodyStopsAtTheCap)
{
	const size_t cap = 1 << 20;
	WWW::SetMaxDownloadSize(cap);
	m_Server.Handle("/endless", [](const Request&, Connection& c) {
		const std::string chunk(65536, 'e');
		if (!c.Send(Head("")))
			return;
		for (int i = 0; i < 100000 && c.Send(chunk); i++)
		{
		}
	});
	WWW& request = Start(m_Server.Url("/endless"));
	size_t largest = 0;
	ASSERT_TRUE(Eventually([&] {
		largest = std::max(largest, PartialSize(request));
		return request.IsDone();
	}));
	EXPECT_EQ(std::optional<std::string>("Download exceeds the maximum size of 1048576 bytes."), request.GetError());
	EXPECT_LE(largest, cap);
	EXPECT_LE(request.GetSize(), cap);
	request.Release();
	EXPECT_EQ(1, m_Server.CountRequests("/endless"));
}

// Releasing the last reference while the transfer runs aborts it, whether
// bytes are dripping, stalled after part of the body or never came; the
// worker prints "Download aborted" and frees the request. Polling never
// waited for the slow server meanwhile.
TEST_F(WWWTest, ReleasedWhileRunningAbortsAndFrees)
{
	m_Server.Handle("/drip", [](const Request&, Connection& c) {
		if (!c.Send(Head(ContentLength(100000))))
			return;
		while (c.Send("d") && c.Sleep(0.005))
		{
		}
	});
	m_Server.Handle("/stalled", [](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(100000)) + "part"))
			c.WaitUntil([] { return false; });
	});
	m_Server.Handle("/mute", [](const Request&, Connection& c) { c.WaitUntil([] { return false; }); });
	for (const char* path : { "/drip", "/stalled", "/mute" })
	{
		SCOPED_TRACE(path);
		testing::internal::CaptureStdout();
		WWW& request = Start(m_Server.Url(path));
		ASSERT_TRUE(Eventually([&] { return m_Server.CountRequests(path) == 1; }));
		if (std::string(path) == "/drip")
		{
			// Bytes keep arriving between polls of a request that is not done.
			ASSERT_TRUE(Eventually([&] { return PartialSize(request) >= 3; }));
			const size_t seen = PartialSize(request);
			ASSERT_TRUE(Eventually([&] { return PartialSize(request) > seen; }));
			EXPECT_FALSE(request.IsDone());
		}
		request.Release();
		EXPECT_TRUE(AllFreed());
		EXPECT_EQ("Download aborted\n", testing::internal::GetCapturedStdout());
		EXPECT_EQ(1, m_Server.CountRequests(path)) << "an aborted request is not tried again";
	}
}

// Cancel reports "WWW request was cancelled" once the transfer has stopped;
// the handle still holds the request, and its release frees it at once.
TEST_F(WWWTest, CancelStopsTheTransfer)
{
	m_Server.Handle("/stalled", [](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(100)) + "part"))
			c.WaitUntil([] { return false; });
	});
	testing::internal::CaptureStdout();
	WWW& request = Start(m_Server.Url("/stalled"));
	ASSERT_TRUE(Eventually([&] { return PartialSize(request) == 4; }));
	request.Cancel();
	request.Cancel();
	ASSERT_TRUE(WaitDone(request));
	EXPECT_EQ(std::optional<std::string>(kWWWErrCancelled), request.GetError());
	EXPECT_EQ(m_LiveBefore + 1, WWW::GetLiveRequestCount());
	request.Release();
	EXPECT_EQ(m_LiveBefore, WWW::GetLiveRequestCount());
	EXPECT_EQ("Download aborted\n", testing::internal::GetCapturedStdout());
}

namespace
{
size_t AppendTo(char* bytes, size_t size, size_t count, void* out)
{
	static_cast<std::string*>(out)->append(bytes, size * count);
	return size * count;
}
}

// Certificates are verified: a server whose certificate nobody vouches for is
// refused (both attempts), although it answers a client that skips the check.
TEST_F(WWWTest, UntrustedCertificateIsRefused)
{
	LoopbackTlsServer server(LoopbackHttpServer::Response(200, "secret"));
	ASSERT_TRUE(server.IsListening());

	std::string body;
	CURL* curl = curl_easy_init();
	ASSERT_TRUE(curl != nullptr);
	curl_easy_setopt(curl, CURLOPT_URL, server.Url("/").c_str());
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendTo);
	curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
	curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
	curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
	EXPECT_EQ(CURLE_OK, curl_easy_perform(curl));
	curl_easy_cleanup(curl);
	EXPECT_EQ("secret", body);
	EXPECT_EQ(1, server.CountHandshakes());

	WWW& request = Start(server.Url("/"));
	ASSERT_TRUE(WaitDone(request));
	const std::optional<std::string> error = request.GetError();
	ASSERT_TRUE(error.has_value());
	EXPECT_EQ(0u, error->find("SSL certificate problem: ")) << *error;
	EXPECT_FALSE(request.HasDownloadedOrMayBlock());
	m_Log.Clear();
	request.Release();
	EXPECT_EQ(1, server.CountHandshakes()) << "no handshake of the download completed";
}

TEST(WWWEta, RemainingBytesAtTheAverageRate)
{
	const double infinity = std::numeric_limits<double>::infinity();
	struct Case
	{
		int downloaded;
		int total;
		double elapsed;
		double eta;
	};
	const Case cases[] = {
		{ 0, 100, 1.0, infinity },    // nothing yet
		{ 50, 100, 1.0, 1.0 },        // 50 B/s, 50 B left
		{ 50, 100, 0.01, 0.1 },       // elapsed counts at least 0.1 s
		{ 150, 100, 2.0, 0.0 },       // more than announced: nothing left
		{ 1000, 4000, 10.0, 30.0 },
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(static_cast<float>(c.eta), static_cast<float>(CalculateEta(c.downloaded, c.total, c.elapsed))) << c.downloaded << " of " << c.total;
}

// The buffer grows by at least doubling, never past the cap, and the sums
// cannot wrap however large the sizes.
TEST(WWWCapacity, GrowthIsCheckedAndCapped)
{
	const size_t most = std::numeric_limits<size_t>::max();
	const size_t twoGB = size_t(1) << 31;
	struct Case
	{
		size_t capacity, size, incoming, cap;
		bool fits;
		size_t grown;
	};
	const Case cases[] = {
		{ 2, 0, 10, 1 << 20, true, 14 },
		{ 600, 600, 100, 1000, true, 1000 },          // clamped to the cap
		{ 1000, 950, 100, 1000, false, 0 },           // past the cap
		{ twoGB - 16, twoGB - 16, 65536, most, true, 2 * (twoGB - 16) + 65536 }, // past 2 GB: no 32-bit wrap
		{ most / 2 + 1, 16, 16, most, true, most },   // doubling would wrap: the cap
		{ 2, most - 8, 16, most, false, 0 },          // size + incoming would wrap
	};
	for (const Case& c : cases)
	{
		size_t grown = 0;
		EXPECT_EQ(c.fits, GrowDownloadCapacity(c.capacity, c.size, c.incoming, c.cap, &grown)) << c.capacity << " " << c.size;
		if (c.fits)
		{
			EXPECT_EQ(c.grown, grown) << c.capacity << " " << c.size;
			EXPECT_GE(grown, c.size + c.incoming);
		}
	}
}

// A local file may be read before its request is done: the read waits for
// the worker. (A named pipe holds the transfer open until written.)
TEST_F(WWWTest, LocalFileMayBeReadBeforeItIsDone)
{
	TemporaryFolder folder;
	const std::string pipe = folder.Path() + "/pipe";
	ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
	WWW& request = Start("file://" + pipe);
	EXPECT_FALSE(request.IsDone());
	EXPECT_TRUE(request.HasDownloadedOrMayBlock());
	std::thread writer([&] {
		const int fd = open(pipe.c_str(), O_WRONLY);
		if (fd >= 0)
		{
			EXPECT_EQ(5, write(fd, "local", 5));
			close(fd);
		}
	});
	EXPECT_EQ("local", Text(request));
	writer.join();
	EXPECT_TRUE(request.IsDone());
	EXPECT_EQ(std::nullopt, request.GetError());
	request.Release();
	EXPECT_EQ(0u, m_Log.Count());
}

// A blocking download reads a local file through, but never waits on the
// network: a remote download has only just begun, so it gives nothing at once
// and logs that it has not completed, however soon the server would answer.
TEST_F(WWWTest, BlockingDownloadReadsOnlyLocalFiles)
{
	TemporaryFolder folder;
	const std::string path = folder.Path() + "/local.txt";
	{
		std::ofstream file(path);
		file << "read through";
	}
	std::string text;
	EXPECT_TRUE(DownloadBlocking("file://" + path, &text));
	EXPECT_EQ("read through", text);
	EXPECT_EQ(0u, m_Log.Count());

	m_Server.Handle("/slow", [](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(10)) + "01234") && c.Sleep(0.2))
			c.Send("56789");
	});
	m_Server.Handle("/now", [](const Request&, Connection& c) { c.Send(LoopbackHttpServer::Response(200, "at once")); });
	for (const char* path : { "/slow", "/now" })
	{
		SCOPED_TRACE(path);
		CallTimer timer;
		text = "left over";
		EXPECT_FALSE(timer([&] { return DownloadBlocking(m_Server.Url(path), &text); }));
		EXPECT_EQ("", text);
		EXPECT_EQ(std::vector<std::string> { kNotCompleted }, m_Log.Messages());
		ExpectNoFrameWaited(timer, std::string("GetURL of ") + path);
		m_Log.Clear();
	}
	EXPECT_TRUE(AllFreed()) << "the dropped downloads were aborted and freed";
}

// CallWhenDone runs its callback once, in a frame pass after the download is
// done, then its clean-up, also when the callback destroys the object; when
// the object is destroyed first only the clean-up runs. Either way the
// request is let go.
TEST_F(WWWTest, CallWhenDone)
{
	TimeManager* time = static_cast<TimeManager*>(InstallManager(ManagerContext::kTimeManager, ClassID::kTimeManager));
	time->SetCaptureFramerate(1000);
	DelayedCallManager* calls = static_cast<DelayedCallManager*>(InstallManager(ManagerContext::kDelayedCallManager, ClassID::kDelayedCallManager));
	std::atomic<bool> finish { false };
	m_Server.Handle("/gated", [&](const Request&, Connection& c) {
		if (c.WaitUntil([&] { return finish.load(); }))
			c.Send(LoopbackHttpServer::Response(200, "done"));
	});
	struct Record
	{
		int calls = 0;
		int cleanups = 0;
		WWW* request = nullptr;
		std::string text;
		bool destroyOwner = false;
	};
	auto onDone = [](Object* owner, void* user) {
		Record* record = static_cast<Record*>(user);
		++record->calls;
		record->text = Text(*record->request);
		if (record->destroyOwner)
			DestroyObject(owner);
	};
	auto cleanup = [](void* user) { ++static_cast<Record*>(user)->cleanups; };
	auto frame = [&] {
		time->Update();
		calls->Update(DelayedCallManager::kPassFrame);
	};

	enum Owner { kAlive, kDestroyedFirst, kDestroyedByTheCallback };
	for (Owner ownerCase : { kAlive, kDestroyedFirst, kDestroyedByTheCallback })
	{
		SCOPED_TRACE(ownerCase);
		const bool destroyFirst = ownerCase == kDestroyedFirst;
		finish = false;
		Object& owner = MakeGameObject("owner");
		const int ownerID = owner.GetInstanceID();
		Record record;
		record.destroyOwner = ownerCase == kDestroyedByTheCallback;
		WWW* request = WWW::Create(m_Server.Url("/gated"), nullptr, -1, WWWHeaders());
		record.request = request;
		request->CallWhenDone(onDone, &owner, &record, cleanup);
		frame();
		frame();
		EXPECT_EQ(0, record.calls);
		if (destroyFirst)
			DestroyObject(&owner);
		finish = true;
		ASSERT_TRUE(WaitDone(*request));
		for (int i = 0; i < 3; i++)
			frame();
		EXPECT_EQ(destroyFirst ? 0 : 1, record.calls);
		EXPECT_EQ(destroyFirst ? "" : "done", record.text);
		EXPECT_EQ(1, record.cleanups);
		EXPECT_EQ(ownerCase == kAlive, Object::IDToPointer(ownerID) != nullptr);
		EXPECT_EQ(m_LiveBefore, WWW::GetLiveRequestCount()) << "the record's reference was the only one";
	}
}

namespace
{
// Downloads of web streams over a persistent manager of their own.
class WWWWebStreamTest : public WWWTest
{
protected:
	void SetUp() override
	{
		WWWTest::SetUp();
		m_Manager.reset(new PathNamePersistentManager(0, 2));
	}

	void TearDown() override
	{
		WWWTest::TearDown();
		m_Manager.reset();
	}

	// The serialized file "CAB-main": the bundle "bundle" (file ID 1)
	// listing the text "Poem" (file ID 2) under "texts/poem".
	std::vector<UInt8> PackBundleFile()
	{
		TextAsset* poem = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
		poem->SetName("Poem");
		poem->SetScript(m_Poem);
		AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
		bundle->SetName("bundle");
		AssetBundle::AssetInfo info;
		info.asset = poem;
		bundle->m_Container.insert({ "texts/poem", info });
		const int poemID = poem->GetInstanceID();
		const int bundleID = bundle->GetInstanceID();
		SerializedFileWriter writer("CAB-main");
		writer.SetReferenceResolver([&](int instanceID, std::string* path, int* fileID) {
			*path = "CAB-main";
			*fileID = instanceID == bundleID ? 1 : instanceID == poemID ? 2 : 0;
			return *fileID != 0;
		});
		EXPECT_TRUE(writer.AddObject(*bundle, 1));
		EXPECT_TRUE(writer.AddObject(*poem, 2));
		std::vector<UInt8> file = WriteFileBytes(writer);
		DestroyObject(bundle);
		DestroyObject(poem);
		return file;
	}

	// A web stream of that one file.
	std::string PackBundleStream()
	{
		VorlanWebStreamWriter stream;
		stream.AddFile("CAB-main", PackBundleFile());
		std::vector<UInt8> bytes;
		EXPECT_TRUE(stream.WriteToMemory(&bytes));
		return std::string(bytes.begin(), bytes.end());
	}

	// The poem read through the stream's bundle; the bundle is unloaded.
	std::string LoadPoem(VorlanWebStream& stream)
	{
		AssetBundle* bundle = GetAssetBundleFromWebStream(stream);
		if (bundle == nullptr)
			return "<no bundle>";
		std::string text = "<no poem>";
		AssetBundle::range r = bundle->GetPathRange("texts/poem");
		if (r.first != r.second)
		{
			Object* poem = r.first->second.asset;
			if (poem != nullptr)
				text = static_cast<TextAsset*>(poem)->GetScript();
		}
		UnloadAssetBundle(*bundle, true);
		return text;
	}

	std::unique_ptr<PathNamePersistentManager> m_Manager;
	const std::string m_Poem = NoiseText(30000, 3);
};
}

// A web stream arrives in pieces and is decoded as it comes; its bundle
// loads. The request counts as done as soon as the stream is ready, before
// the transfer has ended. After a first attempt that dropped halfway the
// stream starts afresh and loads the same.
TEST_F(WWWWebStreamTest, AssetBundleDownloadsAndLoads)
{
	const std::string stream = PackBundleStream();
	ASSERT_GT(stream.size(), 20000u);
	for (bool dropFirst : { false, true })
	{
		SCOPED_TRACE(dropFirst ? "first attempt dropped" : "one attempt");
		std::atomic<int> attempts { 0 };
		std::atomic<bool> finish { false };
		m_Server.Handle("/bundle", [&](const Request&, Connection& c) {
			if (dropFirst && attempts++ == 0)
			{
				c.Send(Head(ContentLength(stream.size())) + stream.substr(0, stream.size() / 2));
				return;
			}
			// No length: the transfer ends when the connection closes,
			// which waits for the test.
			if (!c.Send(Head("")))
				return;
			for (size_t at = 0; at < stream.size(); at += 1000)
			{
				if (!c.Send(stream.substr(at, 1000)) || !c.Sleep(0.001))
					return;
			}
			c.WaitUntil([&] { return finish.load(); });
		});
		WWW& request = Start(m_Server.Url("/bundle"));
		ASSERT_TRUE(WaitDone(request));
		// Done early: the stream is ready while the connection is still open.
		EXPECT_EQ(std::nullopt, request.GetError());
		ASSERT_TRUE(request.GetVorlanWebStream() != nullptr);
		EXPECT_TRUE(request.GetVorlanWebStream()->IsReady());
		finish = true;
		request.BlockUntilDone();
		EXPECT_EQ(std::nullopt, request.GetError());
		EXPECT_EQ(stream.size(), request.GetSize());
		VorlanWebStream* webStream = request.GetVorlanWebStream();
		ASSERT_TRUE(webStream != nullptr);
		EXPECT_EQ(m_Poem, LoadPoem(*webStream));
		request.Release();
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}

// A download whose stream turns out corrupt is not a success: the request
// reports the stream's error with the URL (after its second attempt).
TEST_F(WWWWebStreamTest, CorruptStreamReportsItsError)
{
	std::string stream = PackBundleStream();
	for (size_t i = stream.size() - 6; i < stream.size(); i++)
		stream[i] = static_cast<char>(stream[i] ^ 0xA5);
	m_Server.Handle("/corrupt", [&](const Request&, Connection& c) { c.Send(LoopbackHttpServer::Response(200, stream)); });
	WWW& request = Start(m_Server.Url("/corrupt"));
	ASSERT_TRUE(WaitDone(request));
	request.BlockUntilDone();
	EXPECT_EQ(std::optional<std::string>(std::string(VorlanWebStream::kInvalidWebFile) + " URL: " + m_Server.Url("/corrupt")), request.GetError());
	EXPECT_EQ(2, m_Server.CountRequests("/corrupt"));
	request.Release();
}

// A web stream that is whole while its transfer goes on (the server holds the
// connection, or drips more bytes): the request is done, and the asset bundle
// is read at once; the bytes, which have not all arrived, are refused at once
// as for an unfinished download. No call of the frame loop waits meanwhile.
TEST_F(WWWWebStreamTest, AReadyStreamIsReadWithoutWaitingForTheTransfer)
{
	WWW::SetStallTimeout(1.0);
	const std::string stream = PackBundleStream();
	std::atomic<bool> finish { false };
	m_Server.Handle("/then-held", [&](const Request&, Connection& c) {
		if (c.Send(Head(ContentLength(stream.size() + 100)) + stream))
			c.WaitUntil([&] { return finish.load(); });
	});
	m_Server.Handle("/then-dripping", [&](const Request&, Connection& c) {
		if (!c.Send(Head(ContentLength(stream.size() + 100)) + stream))
			return;
		for (int i = 0; i < 100 && !finish.load(); i++)
		{
			if (!c.Sleep(0.05) || !c.Send("x"))
				return;
		}
	});
	for (const char* path : { "/then-held", "/then-dripping" })
	{
		SCOPED_TRACE(path);
		finish = false;
		CallTimer timer;
		WWW& request = Start(m_Server.Url(path));
		ASSERT_TRUE(PollUntil(request, timer, [&] { return request.IsDone(); }));
		EXPECT_FALSE(request.HasTransferEnded());
		EXPECT_EQ(std::nullopt, timer([&] { return request.GetError(); }));
		EXPECT_FALSE(timer([&] { return request.MayReadData(); }));
		EXPECT_EQ(std::vector<std::string> { kNotCompleted }, m_Log.Messages());
		m_Log.Clear();
		VorlanWebStream* webStream = nullptr;
		EXPECT_TRUE(timer([&] { return request.MayReadWebStream(&webStream); }));
		ASSERT_TRUE(webStream != nullptr);
		EXPECT_TRUE(webStream->IsComplete());
		EXPECT_EQ(m_Poem, LoadPoem(*webStream));
		webStream->Release();
		EXPECT_FALSE(request.HasTransferEnded()) << "still running: nothing waited for it";
		ExpectNoFrameWaited(timer, path);
		finish = true;
		request.Release();
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}

// A stream that is ready before all its entries are complete: reading its
// bundle waits for the remaining entries, at most the stall limit. While the
// rest drips in too slowly the read gives up after the limit, logged as for an
// unfinished download; once the rest comes the read returns as soon as the
// stream is complete, not when the transfer ends.
TEST_F(WWWWebStreamTest, BundleOfAReadyStreamWaitsAtMostTheStallLimit)
{
	const double limit = 0.5;
	WWW::SetStallTimeout(limit);
	// Ready with the bundle's file; a second file of noise follows.
	VorlanWebStreamWriter writer;
	writer.entriesRequired = 1;
	writer.AddFile("CAB-main", PackBundleFile());
	const std::string noise = NoiseText(40000, 11);
	writer.AddFile("CAB-more", std::vector<UInt8>(noise.begin(), noise.end()));
	std::vector<UInt8> bytes;
	ASSERT_TRUE(writer.WriteToMemory(&bytes));
	const std::string stream(bytes.begin(), bytes.end());
	const size_t held = 2000;
	std::atomic<bool> fast { false };
	std::atomic<bool> finish { false };
	// The body goes on after the stream: its transfer does not end with it.
	m_Server.Handle("/partly", [&](const Request&, Connection& c) {
		if (!c.Send(Head(ContentLength(stream.size() + 100)) + stream.substr(0, stream.size() - held)))
			return;
		// One byte every 50 ms (the transfer does not stall) until told to
		// hurry.
		size_t at = stream.size() - held;
		while (at < stream.size() && !fast.load())
		{
			if (!c.Sleep(0.05) || !c.Send(stream.substr(at++, 1)))
				return;
		}
		if (c.Send(stream.substr(at)))
			c.WaitUntil([&] { return finish.load(); });
	});

	WWW& request = Start(m_Server.Url("/partly"));
	ASSERT_TRUE(WaitDone(request));
	VorlanWebStream* webStream = nullptr;
	auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(request.MayReadWebStream(&webStream));
	const double gaveUpAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	EXPECT_EQ(nullptr, webStream);
	EXPECT_GE(gaveUpAfter, limit * 0.9);
	EXPECT_LT(gaveUpAfter, limit + kWakeUpSlack);
	EXPECT_EQ(std::vector<std::string> { kNotCompleted }, m_Log.Messages());
	m_Log.Clear();

	fast = true;
	start = std::chrono::steady_clock::now();
	EXPECT_TRUE(request.MayReadWebStream(&webStream));
	EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), limit);
	ASSERT_TRUE(webStream != nullptr);
	EXPECT_TRUE(webStream->IsComplete());
	EXPECT_EQ(2u, webStream->GetCompressedFile()->GetFiles().size());
	EXPECT_FALSE(request.HasTransferEnded()) << "the transfer was not waited for";
	EXPECT_EQ(m_Poem, LoadPoem(*webStream));
	webStream->Release();
	finish = true;
	request.Release();
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A local file is read through: its end is awaited, but at most the stall
// limit. (A named pipe holds the transfer open until written.)
TEST_F(WWWTest, LocalFileIsAwaitedAtMostTheStallLimit)
{
	const double limit = 0.3;
	WWW::SetStallTimeout(limit);
	TemporaryFolder folder;
	const std::string pipe = folder.Path() + "/pipe";
	ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
	auto writeAndClose = [&](const char* text) {
		const int fd = open(pipe.c_str(), O_WRONLY);
		if (fd >= 0)
		{
			EXPECT_EQ(static_cast<ssize_t>(strlen(text)), write(fd, text, strlen(text)));
			close(fd);
		}
	};

	// Nobody writes in time: refused after the limit.
	WWW& unwritten = Start("file://" + pipe);
	const auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(unwritten.MayReadData());
	const double gaveUpAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	EXPECT_GE(gaveUpAfter, limit * 0.9);
	EXPECT_LT(gaveUpAfter, limit + kWakeUpSlack);
	EXPECT_EQ(std::vector<std::string> { kNotCompleted }, m_Log.Messages());
	m_Log.Clear();
	// Written now (again for a second attempt: the first one may have
	// counted the wait for a writer as a stall). The reader may close the
	// pipe between the open and the write: the write then fails instead of
	// raising SIGPIPE.
	const sighandler_t previousPipeHandler = signal(SIGPIPE, SIG_IGN);
	ASSERT_TRUE(Eventually([&] {
		const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
		if (fd >= 0)
		{
			const ssize_t written = write(fd, "late", 4);
			EXPECT_TRUE(written == 4 || (written < 0 && errno == EPIPE)) << written;
			close(fd);
		}
		return unwritten.HasTransferEnded();
	}));
	signal(SIGPIPE, previousPipeHandler);
	unwritten.Release();

	// Written while the read waits: read through.
	WWW& written = Start("file://" + pipe);
	std::thread writer([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		writeAndClose("local");
	});
	EXPECT_TRUE(written.MayReadData());
	writer.join();
	EXPECT_TRUE(written.HasTransferEnded());
	EXPECT_EQ("local", Text(written));
	written.Release();
	EXPECT_EQ(0u, m_Log.Count());
}

// A stream whose body unpacks to more than the size cap fails with its own
// error before anything is decompressed (a 2 MiB body under a cap of 1 MiB).
// One within the cap that takes long to decompress (32 MiB of zeros) is
// decoded by the worker while the frame loop's polls go on without waiting.
TEST_F(WWWTest, UnpackedSizeIsBoundedAndDecodingNeverHoldsPolls)
{
	struct Case
	{
		const char* path;
		size_t cap;
		size_t unpacked;
		bool refused;
	};
	const Case cases[] = {
		{ "/too-large", size_t(1) << 20, size_t(2) << 20, true },
		{ "/slow-to-decode", WWW::kDefaultMaxDownloadSize, size_t(32) << 20, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.path);
		WWW::SetMaxDownloadSize(c.cap);
		std::string stream;
		{
			VorlanWebStreamWriter writer;
			writer.preset = 0;
			writer.AddFile("CAB-zeros", std::vector<UInt8>(c.unpacked, 0));
			std::vector<UInt8> bytes;
			ASSERT_TRUE(writer.WriteToMemory(&bytes));
			stream.assign(bytes.begin(), bytes.end());
		}
		m_Server.Handle(c.path, [stream](const Request&, Connection& conn) { conn.Send(LoopbackHttpServer::Response(200, stream)); });
		CallTimer timer;
		WWW& request = Start(m_Server.Url(c.path));
		ASSERT_TRUE(PollUntil(request, timer, [&] { return request.HasTransferEnded(); }));
		if (c.refused)
		{
			EXPECT_EQ(std::optional<std::string>(std::string(VorlanWebStream::kTooLarge) + " URL: " + m_Server.Url(c.path)), request.GetError());
			ASSERT_TRUE(request.GetVorlanWebStream() != nullptr);
			EXPECT_EQ(nullptr, request.GetVorlanWebStream()->GetCompressedFile()) << "nothing was allocated for the body";
		}
		else
		{
			EXPECT_EQ(std::nullopt, request.GetError());
			ASSERT_TRUE(request.GetVorlanWebStream() != nullptr);
			EXPECT_TRUE(request.GetVorlanWebStream()->IsComplete());
			ExpectNoFrameWaited(timer, c.path);
		}
		request.Release();
	}
}

// Declared lengths are checked at the header: one above the size cap (also
// one too large for 64 bits, which libcurl would otherwise ignore) fails the
// download with the size error before any of the body, and is not tried
// again; one that is no number is an error too, never a short success. A
// length of exactly the cap is downloaded.
TEST_F(WWWTest, DeclaredLengthsAreCheckedAtTheHeader)
{
	const size_t cap = 1 << 20;
	WWW::SetMaxDownloadSize(cap);
	WWW::SetStallTimeout(0.5);
	const std::string tooLarge = "Download exceeds the maximum size of 1048576 bytes.";
	const std::string notANumber = "Invalid Content-Length: value";
	struct Case
	{
		const char* path;
		std::string head;
		std::string body;
		bool thenSilent;
		std::optional<std::string> error;
		int requests;
	};
	const Case cases[] = {
		{ "/beyond-64-bits", Head("Content-Length: 99999999999999999999999\r\n"), "abc", false, tooLarge, 1 },
		{ "/far-over-the-cap", Head(ContentLength(size_t(1) << 40)), "", true, tooLarge, 1 },
		{ "/just-over-the-cap", Head(ContentLength(cap + 1)), std::string(1000, 'o'), true, tooLarge, 1 },
		{ "/no-number", Head("Content-Length: abc\r\n"), "abcdef", false, notANumber, 2 },
		{ "/negative", Head("Content-Length: -3\r\n"), "abcdef", false, notANumber, 2 },
		{ "/trailing-junk", Head("Content-Length: 3abc\r\n"), "abcdef", false, notANumber, 2 },
		{ "/two-numbers", Head("Content-Length: 3 4\r\n"), "abcdef", false, notANumber, 2 },
		{ "/exactly-the-cap", Head(ContentLength(cap)), std::string(cap, 'c'), false, std::nullopt, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.path);
		m_Server.Handle(c.path, [&](const Request&, Connection& conn) {
			if (conn.Send(c.head + c.body) && c.thenSilent)
				conn.WaitUntil([] { return false; });
		});
		CallTimer timer;
		WWW& request = Start(m_Server.Url(c.path));
		ASSERT_TRUE(PollUntil(request, timer, [&] { return request.IsDone(); }));
		EXPECT_EQ(c.error, request.GetError());
		if (c.error)
		{
			EXPECT_EQ(0u, request.GetSize()) << "no byte of the body was kept";
		}
		else
		{
			EXPECT_EQ(c.body, Text(request));
		}
		ExpectNoFrameWaited(timer, c.path);
		request.Release();
		EXPECT_EQ(c.requests, m_Server.CountRequests(c.path));
	}
}

// A response header that comes too slowly ends the attempt when the stall
// limit has passed since the request, with an error that says so, although
// bytes kept arriving: a status line dripped a byte at a time, and header
// lines without end. A server that sends nothing still ends with "no data
// received", and a header that is slow but complete in time is downloaded.
TEST_F(WWWTest, SlowResponseHeaderEndsWithItsOwnError)
{
	const double limit = 0.5;
	WWW::SetStallTimeout(limit);
	m_Server.Handle("/dripping-status", [](const Request&, Connection& c) {
		const std::string head = Head(ContentLength(2)) + "ok";
		for (char byte : head)
		{
			if (!c.Send(std::string(1, byte)) || !c.Sleep(0.1))
				return;
		}
	});
	m_Server.Handle("/endless-header", [](const Request&, Connection& c) {
		if (!c.Send("HTTP/1.1 200 OK\r\n"))
			return;
		while (c.Send("X-More: 1\r\n") && c.Sleep(0.05))
		{
		}
	});
	m_Server.Handle("/mute", [](const Request&, Connection& c) { c.WaitUntil([] { return false; }); });
	m_Server.Handle("/slow-but-in-time", [](const Request&, Connection& c) {
		if (c.Send("HTTP/1.1 200 OK\r\nContent-Le") && c.Sleep(0.2))
			c.Send("ngth: 4\r\nConnection: close\r\n\r\nfine");
	});
	const std::string incomplete = "Download stalled: no complete response header received within 0.5 seconds.";
	struct Case
	{
		const char* path;
		std::optional<std::string> error;
		int requests;
	};
	const Case cases[] = {
		{ "/dripping-status", incomplete, 2 },
		{ "/endless-header", incomplete, 2 },
		{ "/mute", std::string("Download stalled: no data received for 0.5 seconds."), 2 },
		{ "/slow-but-in-time", std::nullopt, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.path);
		CallTimer timer;
		WWW& request = Start(m_Server.Url(c.path));
		ASSERT_TRUE(PollUntil(request, timer, [&] { return request.IsDone(); }));
		EXPECT_EQ(c.error, request.GetError());
		if (!c.error)
		{
			EXPECT_EQ("fine", Text(request));
		}
		ExpectNoFrameWaited(timer, c.path);
		request.Release();
		EXPECT_EQ(c.requests, m_Server.CountRequests(c.path));
	}
}
