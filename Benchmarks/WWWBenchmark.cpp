// Web downloads from a loopback server: a whole download through WWW (worker
// thread, growing buffer, web-stream judging, the main thread polling as the
// player loop does) against the same transfer done by libcurl alone into a
// string on the calling thread; and the per-frame polling of a running
// request against a plain atomic load.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <string>
#include <thread>

#include "Runtime/Export/WWW.h"
#include "Tests/LoopbackHttpServer.h"

namespace
{
LoopbackHttpServer& Server()
{
	static LoopbackHttpServer* server = [] {
		LoopbackHttpServer* s = new LoopbackHttpServer();
		static const std::string body(16 << 20, 'w');
		s->Handle("/body", [](const LoopbackHttpServer::Request&, LoopbackHttpServer::Connection& c) {
			c.Send(LoopbackHttpServer::Response(200, body));
		});
		s->Handle("/stall", [](const LoopbackHttpServer::Request&, LoopbackHttpServer::Connection& c) {
			c.WaitUntil([] { return false; });
		});
		WWW::SetWakeUpHost("", 0);
		return s;
	}();
	return *server;
}

void BM_WWWDownload(benchmark::State& state)
{
	const std::string url = Server().Url("/body");
	for (auto _ : state)
	{
		WWW* request = WWW::Create(url, nullptr, -1, WWWHeaders());
		request->Retain();
		while (!request->IsDone())
			std::this_thread::yield();
		benchmark::DoNotOptimize(request->GetData());
		if (request->GetSize() != (16u << 20))
			state.SkipWithError("short download");
		request->Release();
	}
	state.SetBytesProcessed(state.iterations() * (int64_t(16) << 20));
}
BENCHMARK(BM_WWWDownload)->Unit(benchmark::kMillisecond);

size_t AppendToString(char* bytes, size_t size, size_t count, void* out)
{
	static_cast<std::string*>(out)->append(bytes, size * count);
	return size * count;
}

void BM_ReferenceCurlDownload(benchmark::State& state)
{
	const std::string url = Server().Url("/body");
	curl_global_init(CURL_GLOBAL_DEFAULT);
	for (auto _ : state)
	{
		std::string body;
		CURL* curl = curl_easy_init();
		curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
		curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
		curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
		curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
		curl_easy_perform(curl);
		curl_easy_cleanup(curl);
		if (body.size() != (16u << 20))
			state.SkipWithError("short download");
		benchmark::DoNotOptimize(body.data());
	}
	state.SetBytesProcessed(state.iterations() * (int64_t(16) << 20));
}
BENCHMARK(BM_ReferenceCurlDownload)->Unit(benchmark::kMillisecond);

// What the player loop pays per frame for a running download: done state,
// progress and ETA.
void BM_WWWPollRunning(benchmark::State& state)
{
	WWW* request = WWW::Create(Server().Url("/stall"), nullptr, -1, WWWHeaders());
	request->Retain();
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(request->IsDone());
		benchmark::DoNotOptimize(request->GetProgress());
		benchmark::DoNotOptimize(request->GetETA());
	}
	// The worker aborts and frees the request.
	request->Release();
}
BENCHMARK(BM_WWWPollRunning);

void BM_ReferenceAtomicLoads(benchmark::State& state)
{
	std::atomic<bool> done { false };
	std::atomic<float> progress { 0.5F };
	std::atomic<double> eta { 1.0 };
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(done.load());
		benchmark::DoNotOptimize(progress.load());
		benchmark::DoNotOptimize(eta.load());
	}
}
BENCHMARK(BM_ReferenceAtomicLoads);
}
