/*
 * Checks MemoryPool through its public calls: block-size rounding, growth by bubbles, last-in
 * first-out reuse, refusal of oversized requests, and the memory_pool allocator, which shares one
 * pool per node size with standard node-based containers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Utilities/MemoryPool.h"
#include "Tests/LogCapture.h"

TEST(MemoryPool, GrowsByOneMoreBubbleSizeEachTime)
{
	// A 28-byte request gives 32-byte blocks, and the first bubble of 256 blocks exists before any
	// allocation (the 0-allocation step).
	MemoryPool pool(28, 256, "test");
	EXPECT_EQ(pool.GetBlockSize(), 32);
	EXPECT_STREQ(pool.GetName(), "test");

	// Allocations after which the pool holds the given bubbles and blocks.
	struct Step { size_t allocations; size_t bubbles; size_t blocks; };
	// Each new bubble holds 256 blocks more than the one before: the 257th allocation adds 512
	// (768 in all), the 769th adds 768 (1536), the 1537th adds 1024 (2560).
	const Step steps[] = {
		{0, 1, 256}, {256, 1, 256}, {257, 2, 768}, {768, 2, 768}, {769, 3, 1536}, {1537, 4, 2560},
	};
	std::vector<char*> blocks;
	for (const Step& step : steps)
	{
		while (blocks.size() < step.allocations)
		{
			char* block = static_cast<char*>(pool.Allocate());
			ASSERT_NE(block, nullptr);
			ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
			blocks.push_back(block);
		}
		EXPECT_EQ(pool.GetBubbleCount(), step.bubbles) << step.allocations;
		EXPECT_EQ(pool.GetBlockCount(), step.blocks) << step.allocations;
	}
	// Blocks never overlap: write each one whole, then check every one.
	for (size_t i = 0; i < blocks.size(); ++i)
		std::memset(blocks[i], static_cast<int>(i & 0xFF), 32);
	// Blocks were filled in allocation order, so an overlap would leave an earlier block's first
	// byte holding a later index.
	for (size_t i = 0; i < blocks.size(); ++i)
		ASSERT_EQ(blocks[i][0], static_cast<char>(i & 0xFF)) << i;
	// A bubble's blocks follow each other in address order.
	EXPECT_EQ(blocks[1] - blocks[0], 32);

	pool.DeallocateAll();
	EXPECT_EQ(pool.GetBubbleCount(), 0u);
	// Growth starts over after DeallocateAll: the next allocation makes a bubble of 256 blocks
	// again.
	ASSERT_NE(pool.Allocate(), nullptr);
	EXPECT_EQ(pool.GetBlockCount(), 256u);
}

TEST(MemoryPool, LastFreedIsFirstReused)
{
	MemoryPool pool(16, 4, "test");
	void* a = pool.Allocate();
	void* b = pool.Allocate();
	// b, freed last, is the first block handed out again.
	pool.Deallocate(a);
	pool.Deallocate(b);
	EXPECT_EQ(pool.Allocate(), b);
	EXPECT_EQ(pool.Allocate(), a);

	// Null changes nothing: the next block is still the untouched third.
	void* c = pool.Allocate();
	pool.Deallocate(c);
	pool.Deallocate(nullptr);
	EXPECT_EQ(pool.Allocate(), c);
	EXPECT_EQ(pool.GetBubbleCount(), 1u);
}

TEST(MemoryPool, SmallBlocksHoldAPointer)
{
	LogCapture log;
	MemoryPool pool(2, 1, "tiny");
	EXPECT_EQ(pool.GetBlockSize(), static_cast<int>(sizeof(void*)));
	// Block size 2 is raised to a pointer's size; one byte more is refused with null and one log
	// entry of mode 1, and the block count stays at one.
	EXPECT_EQ(pool.Allocate(sizeof(void*) + 1), nullptr);
	ASSERT_EQ(log.Count(), 1u);
	EXPECT_EQ(log.Logs()[0].message, "requested larger amount than block size!");
	EXPECT_EQ(log.Logs()[0].mode, 1);
	EXPECT_EQ(pool.GetBlockCount(), 1u);

	// One block per bubble: consecutive allocations need new bubbles.
	void* first = pool.Allocate(sizeof(void*));
	void* second = pool.Allocate(1);
	EXPECT_NE(first, nullptr);
	EXPECT_NE(second, nullptr);
	EXPECT_NE(first, second);
	EXPECT_EQ(pool.GetBubbleCount(), 2u);
	EXPECT_EQ(log.Count(), 1u);
}

namespace
{
struct Node40 { void* link[5]; };
}

TEST(MemoryPool, AllocatorTakesNodesFromTheSharedPoolOfTheirSize)
{
	// One pool is kept per block size, so Node40 (five pointers) and the literal 40 name the same
	// pool.
	MemoryPool& pool = memory_pool_impl<sizeof(Node40)>::pool();
	EXPECT_EQ(&pool, &memory_pool_impl<40>::pool());
	EXPECT_EQ(pool.GetBlockSize(), 40);
	EXPECT_STREQ(pool.GetName(), "mempoolalloc");

	memory_pool<Node40> allocator;
	Node40* node = allocator.allocate(1);
	allocator.deallocate(node, 1);
	// The node freed through the allocator is the next block the shared pool hands out.
	void* reused = pool.Allocate();
	EXPECT_EQ(reused, node);
	pool.Deallocate(reused);

	// Node-based containers work on top of it.
	std::map<int, int, std::less<int>, memory_pool<std::pair<const int, int>>> map;
	for (int i = 0; i < 1000; ++i)
		map[i] = i * 2;
	// The copy takes its own nodes from the same pool; erasing half of the original must leave the
	// copy whole.
	auto copy = map;
	for (int i = 0; i < 1000; i += 2)
		map.erase(i);
	EXPECT_EQ(map.size(), 500u);
	EXPECT_EQ(copy.size(), 1000u);
	EXPECT_EQ(map[999], 1998);
	std::set<long, std::less<long>, memory_pool<long>> set {3, 1, 2, 3};
	EXPECT_EQ(set.size(), 3u);
	EXPECT_EQ(*set.begin(), 1);
}
