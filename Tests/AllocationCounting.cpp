#include "Tests/AllocationCounting.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every unaligned form of the global operators is replaced, so that whatever
// one of them allocates (the GL driver's code included) the matching one
// frees: all go to malloc and free.
static std::atomic<bool> gCountAllocations{false};
static std::atomic<bool> gCountCallingThreadOnly{false};
static thread_local bool tCallsCounting = false;
static std::atomic<long> gAllocationCount{0};

void BeginCountingAllocations(bool callingThreadOnly)
{
	gAllocationCount = 0;
	tCallsCounting = true;
	gCountCallingThreadOnly = callingThreadOnly;
	gCountAllocations = true;
}

long EndCountingAllocations()
{
	gCountAllocations = false;
	tCallsCounting = false;
	return gAllocationCount;
}

static void* CountedAllocate(std::size_t size) noexcept
{
	if (gCountAllocations.load(std::memory_order_relaxed) && (tCallsCounting || !gCountCallingThreadOnly.load(std::memory_order_relaxed)))
		gAllocationCount.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size != 0 ? size : 1);
}

void* operator new(std::size_t size)
{
	if (void* block = CountedAllocate(size))
		return block;
	throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
	if (void* block = CountedAllocate(size))
		return block;
	throw std::bad_alloc();
}

// Not inlined into the delete operators, so that the compiler does not take a
// delete expression for a free of memory that new allocated.
__attribute__((noinline)) static void CountedFree(void* block) noexcept
{
	std::free(block);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { CountedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { CountedFree(block); }
