// MemoryPool against the heap for node-sized blocks: one allocate/free pair,
// and a batch allocated then freed (the pattern of a map being filled and
// cleared). The pool is warmed up so no new bubble is made while timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Utilities/MemoryPool.h"

namespace
{
const int kBlockSize = 48;

void BM_MemoryPool_AllocateDeallocate(benchmark::State& state)
{
	MemoryPool pool(kBlockSize, 256, "benchmark");
	for (auto _ : state)
	{
		void* block = pool.Allocate();
		benchmark::DoNotOptimize(block);
		pool.Deallocate(block);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryPool_AllocateDeallocate);

void BM_Malloc_AllocateFree(benchmark::State& state)
{
	for (auto _ : state)
	{
		void* block = std::malloc(kBlockSize);
		benchmark::DoNotOptimize(block);
		std::free(block);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Malloc_AllocateFree);

void BM_MemoryPool_Batch(benchmark::State& state)
{
	const size_t count = static_cast<size_t>(state.range(0));
	MemoryPool pool(kBlockSize, 256, "benchmark");
	std::vector<void*> blocks(count);
	for (void*& block : blocks)
		block = pool.Allocate();
	for (void* block : blocks)
		pool.Deallocate(block);

	for (auto _ : state)
	{
		for (void*& block : blocks)
			block = pool.Allocate();
		benchmark::DoNotOptimize(blocks.data());
		for (void* block : blocks)
			pool.Deallocate(block);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_MemoryPool_Batch)->Arg(1000)->Arg(100000);

void BM_Malloc_Batch(benchmark::State& state)
{
	const size_t count = static_cast<size_t>(state.range(0));
	std::vector<void*> blocks(count);
	for (auto _ : state)
	{
		for (void*& block : blocks)
			block = std::malloc(kBlockSize);
		benchmark::DoNotOptimize(blocks.data());
		for (void* block : blocks)
			std::free(block);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_Malloc_Batch)->Arg(1000)->Arg(100000);
}
