#pragma once
// Fixed-size blocks handed out from large heap allocations (bubbles) and taken
// back onto a free list, so a block costs no heap call of its own. Not locked:
// main thread only.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

class MemoryPool
{
public:
	// blockSize is raised to at least one pointer and rounded up to a whole
	// number of pointers, so that every block is pointer-aligned and can hold
	// the free-list link. name is borrowed: it must outlive the pool (a
	// literal). The first bubble is made at once.
	MemoryPool(int blockSize, int blocksPerBubble, const char* name);
	~MemoryPool();
	MemoryPool(const MemoryPool&) = delete;
	MemoryPool& operator=(const MemoryPool&) = delete;

	// A block for a request of size bytes, or null when size exceeds the
	// block size or the heap cannot supply a new bubble (both logged). The
	// block's contents are not cleared.
	void* Allocate(unsigned long size);
	void* Allocate() { return Allocate(static_cast<unsigned long>(m_BlockSize)); }
	// Puts a block back (last freed, first reused); null is ignored. The block
	// must come from this pool and be returned only once; this is not checked.
	void Deallocate(void* block);
	// Releases every bubble; every block handed out becomes invalid.
	void DeallocateAll();

	int GetBlockSize() const { return m_BlockSize; }
	const char* GetName() const { return m_Name; }
	size_t GetBubbleCount() const { return m_Bubbles.size(); }
	// The number of blocks in all bubbles, free or handed out.
	size_t GetBlockCount() const { return m_BlockCount; }

	// One heap allocation: a pointer-sized header with the byte count of its
	// blocks, followed by the blocks packed one after the other.
	struct Bubble
	{
		size_t byteCount;
		char* GetBlocks() { return reinterpret_cast<char*>(this + 1); }
	};

private:
	// Makes the next bubble, blocksPerBubble × (bubbles so far + 1) blocks,
	// and makes its blocks the free list. Called only when the free list is
	// empty. Returns false when the heap cannot supply it.
	bool AllocNewBubble();

	int m_BlockSize;
	int m_BlocksPerBubble;
	std::vector<Bubble*> m_Bubbles; // in the order made
	void* m_HeadOfFreeList = nullptr; // each free block's first word points to the next
	const char* m_Name;
	size_t m_BlockCount = 0;
};

// The shared pool of N-byte blocks behind memory_pool. Made on first use, so a
// static initialiser of any module may already allocate through it, and never
// destroyed: static containers torn down at exit after any given destructor of
// ours still give their nodes back to it. The process releases its memory.
template<size_t N>
struct memory_pool_impl
{
	static MemoryPool& pool()
	{
		static MemoryPool* const s_Pool = new MemoryPool(static_cast<int>(N), 256, "mempoolalloc");
		return *s_Pool;
	}
};

// The allocator of node-based standard containers (ordered maps and sets):
// every node comes from memory_pool_impl<sizeof(node)>::pool. Requests for
// more than one element, which such containers never make, go to the heap.
template<class T>
class memory_pool
{
public:
	typedef T value_type;
	typedef std::true_type is_always_equal;
	template<class U> struct rebind { typedef memory_pool<U> other; };

	memory_pool() noexcept = default;
	template<class U> memory_pool(const memory_pool<U>&) noexcept {}

	T* allocate(size_t count)
	{
		static_assert(alignof(T) <= alignof(void*), "memory_pool blocks are only pointer-aligned");
		if (count != 1)
			return static_cast<T*>(::operator new(count * sizeof(T)));
		void* block = memory_pool_impl<sizeof(T)>::pool().Allocate();
		// The pool has logged "out of memory!"; a container cannot go on
		// without its node.
		if (block == nullptr)
			std::abort();
		return static_cast<T*>(block);
	}

	void deallocate(T* block, size_t count) noexcept
	{
		if (count != 1)
			::operator delete(block);
		else
			memory_pool_impl<sizeof(T)>::pool().Deallocate(block);
	}

	template<class U> bool operator==(const memory_pool<U>&) const noexcept { return true; }
	template<class U> bool operator!=(const memory_pool<U>&) const noexcept { return false; }
};
