/*
 * Carves each bubble into equal blocks threaded into one free list stored in the free blocks
 * themselves; Allocate pops its head and Deallocate pushes onto it, and a larger bubble is made
 * only when the list runs dry.
 */
#include "Runtime/Utilities/MemoryPool.h"

#include <cstdint>
#include <limits>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kPointerSize = static_cast<int>(sizeof(void*));

void* NextFreeBlock(void* block)
{
	return *static_cast<void**>(block);
}

void SetNextFreeBlock(void* block, void* next)
{
	*static_cast<void**>(block) = next;
}

// At least a pointer (a free block holds the link to the next), rounded up to
// whole pointers. A size too large to round is a programmer error and kept as
// it is: never less than asked for.
int RoundedBlockSize(int blockSize)
{
	if (blockSize < kPointerSize)
		blockSize = kPointerSize;
	// Rounding a size this close to the int maximum would overflow.
	AssertOrReturn(blockSize <= std::numeric_limits<int>::max() - kPointerSize, blockSize);
	// With 8-byte pointers, 5 is first raised to 8, and 13 becomes (13 + 7) / 8 * 8 = 16.
	return (blockSize + kPointerSize - 1) / kPointerSize * kPointerSize;
}

int UsableBlocksPerBubble(int blocksPerBubble)
{
	AssertOrReturn(blocksPerBubble >= 1, 1);
	return blocksPerBubble;
}
}

static_assert(sizeof(MemoryPool::Bubble) % alignof(void*) == 0, "blocks behind the bubble header must stay pointer-aligned");

MemoryPool::MemoryPool(int blockSize, int blocksPerBubble, const char* name)
	: m_Name(name)
{
	m_BlockSize = RoundedBlockSize(blockSize);
	m_BlocksPerBubble = UsableBlocksPerBubble(blocksPerBubble);

	if (!AllocNewBubble())
		ErrorString("out of memory!");
}

MemoryPool::~MemoryPool()
{
	DeallocateAll();
}

bool MemoryPool::AllocNewBubble()
{
	// Each bubble is larger than the last: with 256 per bubble, the first has 256 blocks, the
	// second 512, the third 768.
	const size_t blockCount = static_cast<size_t>(m_BlocksPerBubble) * (m_Bubbles.size() + 1);
	const size_t blockSize = static_cast<size_t>(m_BlockSize);
	// Refuses a byte count whose sum with the header would not fit in size_t; blockSize is at
	// least a pointer, so the division is never by zero.
	if (blockCount > (SIZE_MAX - sizeof(Bubble)) / blockSize)
		return false;
	const size_t byteCount = blockCount * blockSize;

	Bubble* bubble = static_cast<Bubble*>(std::malloc(sizeof(Bubble) + byteCount));
	if (bubble == nullptr)
		return false;
	bubble->byteCount = byteCount;
	m_Bubbles.push_back(bubble);
	m_BlockCount += blockCount;

	// Thread the blocks in address order, the last one ending the list.
	char* block = bubble->GetBlocks();
	for (size_t i = 0; i + 1 < blockCount; ++i, block += blockSize)
		SetNextFreeBlock(block, block + blockSize);
	SetNextFreeBlock(block, nullptr);
	// Replacing the head loses nothing because the free list is empty whenever a bubble is made.
	m_HeadOfFreeList = bubble->GetBlocks();
	return true;
}

void* MemoryPool::Allocate(unsigned long size)
{
	if (size > static_cast<unsigned long>(m_BlockSize))
	{
		ErrorString("requested larger amount than block size!");
		return nullptr;
	}
	if (m_HeadOfFreeList == nullptr && !AllocNewBubble())
	{
		ErrorString("out of memory!");
		return nullptr;
	}
	void* block = m_HeadOfFreeList;
	m_HeadOfFreeList = NextFreeBlock(block);
	return block;
}

void MemoryPool::Deallocate(void* block)
{
	if (block == nullptr)
		return;
	SetNextFreeBlock(block, m_HeadOfFreeList);
	m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
	// Only bubbles are freed; blocks live inside them and need no freeing of their own.
	for (Bubble* bubble : m_Bubbles)
		std::free(bubble);
	m_Bubbles.clear();
	m_HeadOfFreeList = nullptr;
	m_BlockCount = 0;
}
