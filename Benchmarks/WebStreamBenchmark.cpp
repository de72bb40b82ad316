// Unpacking a 20 MB web stream (ten files of 2 MB of word-like text, about
// 3:1 under LZMA) against raw liblzma decoding of the same compressed body:
//   RawLiblzma: the stand-alone decoder over the whole body into a buffer of
//     the uncompressed size, allocated per run;
//   WebStream: a new stream given every byte at once (header, decoder set-up,
//     decompression, file table);
//   WebStreamChunked: the same bytes fed as a download does, 64 KB more on
//     each call.
// Each reports the uncompressed bytes per second; the goal is WebStream /
// RawLiblzma >= 0.9.
#include <benchmark/benchmark.h>

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"

namespace
{
const size_t kFileCount = 10;
const size_t kFileSize = 2u << 20;

struct Fixture
{
	std::vector<UInt8> stream;
	size_t bodyOffset = 0;
	size_t uncompressedSize = 0;

	Fixture()
	{
		static const char* const kWords[] = { "stone", "lamp", "door", "bridge", "river", "tower", "ember", "glass", "cinder", "moss",
			"harbour", "lantern", "quiet", "salt", "thorn", "vault", "wander", "yarrow", "zephyr", "anvil" };
		VorlanWebStreamWriter writer;
		writer.preset = 2;
		UInt32 state = 12345;
		for (size_t f = 0; f < kFileCount; f++)
		{
			std::vector<UInt8> data;
			data.reserve(kFileSize);
			while (data.size() < kFileSize)
			{
				state = state * 1664525u + 1013904223u;
				const std::string word = kWords[(state >> 16) % 20];
				data.insert(data.end(), word.begin(), word.end());
				data.push_back(((state >> 8) & 7) == 0 ? '\n' : ' ');
				if (((state >> 4) & 15) == 0)
					data.push_back(static_cast<UInt8>('0' + (state >> 24) % 10));
			}
			data.resize(kFileSize);
			writer.AddFile("file" + std::to_string(f), data);
		}
		uncompressedSize = writer.BuildBody().size();
		writer.WriteToMemory(&stream);
		VorlanWebStreamHeader header;
		ParseStreamHeader(header, stream.data(), stream.data() + stream.size());
		bodyOffset = static_cast<size_t>(header.headerSize);
	}
};

const Fixture& GetFixture()
{
	static Fixture fixture;
	return fixture;
}

void RawLiblzma(benchmark::State& state)
{
	const Fixture& f = GetFixture();
	const UInt8* body = f.stream.data() + f.bodyOffset;
	const size_t bodySize = f.stream.size() - f.bodyOffset;
	for (auto _ : state)
	{
		UInt8* out = static_cast<UInt8*>(std::malloc(f.uncompressedSize));
		lzma_stream decoder = LZMA_STREAM_INIT;
		if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK)
			state.SkipWithError("no decoder");
		decoder.next_in = body;
		decoder.avail_in = bodySize;
		decoder.next_out = out;
		decoder.avail_out = f.uncompressedSize;
		const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
		lzma_end(&decoder);
		if (result != LZMA_STREAM_END || decoder.avail_out != 0)
			state.SkipWithError("raw decoding failed");
		benchmark::DoNotOptimize(out[f.uncompressedSize - 1]);
		std::free(out);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.uncompressedSize));
}

void Unpack(benchmark::State& state, size_t chunk)
{
	const Fixture& f = GetFixture();
	const size_t size = f.stream.size();
	for (auto _ : state)
	{
		VorlanWebStream* stream = new VorlanWebStream();
		stream->Retain();
		for (size_t length = std::min(chunk, size);; length = std::min(length + chunk, size))
		{
			stream->UpdateProgress(f.stream.data(), static_cast<int>(length), length == size);
			if (length == size)
				break;
		}
		if (!stream->IsReady() || stream->GetCompressedFile()->GetFiles().size() != kFileCount)
			state.SkipWithError("the stream did not unpack");
		stream->Release();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.uncompressedSize));
}

void WebStream(benchmark::State& state)
{
	Unpack(state, GetFixture().stream.size());
}

void WebStreamChunked(benchmark::State& state)
{
	Unpack(state, 64u << 10);
}
}

BENCHMARK(RawLiblzma)->Unit(benchmark::kMillisecond);
BENCHMARK(WebStream)->Unit(benchmark::kMillisecond);
BENCHMARK(WebStreamChunked)->Unit(benchmark::kMillisecond);
