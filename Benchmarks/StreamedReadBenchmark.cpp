// The native-order streamed reader against memcpy of the same bytes: a
// buffer holding several large vectors of floats (the shape of mesh and
// animation data), read through a MemoryCacherRead. The reader reads each
// vector with one block copy after one exact-size allocation; the reference
// copies the whole buffer into memory that already exists.
//
// StreamedRead reads into an object whose vectors already have their size
// (no allocation); StreamedReadFresh reads into a new object each time, so
// it also pays for the allocation and the zeroing of every vector.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
const int kVectorCount = 4;

struct FloatArrays
{
	std::vector<float> arrays[kVectorCount];

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		for (std::vector<float>& array : arrays)
			transfer.Transfer(array, "array");
	}
};

// The stored bytes of kVectorCount vectors of `floats` floats each.
std::vector<unsigned char> MakeStream(int floats)
{
	FloatArrays source;
	for (int v = 0; v < kVectorCount; ++v)
	{
		source.arrays[v].resize(floats);
		for (int i = 0; i < floats; ++i)
			source.arrays[v][i] = static_cast<float>(i * (v + 1));
	}
	std::vector<unsigned char> bytes;
	MemoryCacher cacher(&bytes, 0);
	StreamedBinaryWrite<false> writer;
	writer.Init(0);
	writer.m_Cache.InitWrite(cacher, 0);
	source.Transfer(writer);
	writer.m_Cache.End();
	return bytes;
}

void Read(FloatArrays& target, std::vector<unsigned char>& bytes)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<false> reader;
	reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
	target.Transfer(reader);
	reader.m_Cache.End();
}

void BM_StreamedRead(benchmark::State& state)
{
	std::vector<unsigned char> bytes = MakeStream(static_cast<int>(state.range(0)));
	FloatArrays target;
	Read(target, bytes);
	for (auto _ : state)
	{
		Read(target, bytes);
		benchmark::DoNotOptimize(target.arrays[kVectorCount - 1].data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_StreamedReadFresh(benchmark::State& state)
{
	std::vector<unsigned char> bytes = MakeStream(static_cast<int>(state.range(0)));
	for (auto _ : state)
	{
		FloatArrays target;
		Read(target, bytes);
		benchmark::DoNotOptimize(target.arrays[kVectorCount - 1].data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_Memcpy(benchmark::State& state)
{
	std::vector<unsigned char> bytes = MakeStream(static_cast<int>(state.range(0)));
	std::vector<unsigned char> target(bytes.size());
	for (auto _ : state)
	{
		std::memcpy(target.data(), bytes.data(), bytes.size());
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// Floats per vector: 16 K (256 KB in all, cache-resident) and 1 M (16 MB).
BENCHMARK(BM_StreamedRead)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(BM_StreamedReadFresh)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(BM_Memcpy)->Arg(16 << 10)->Arg(1 << 20);
}
