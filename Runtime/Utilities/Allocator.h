#pragma once
// A container allocator that tags its storage with an allocation category:
// the bytes each category holds are counted, so a subsystem's share of the
// heap can be told apart from the rest (the keys of animation curves, the
// arrays of meshes, ...). Allocation itself is the global operator new.
#include <atomic>
#include <cstddef>
#include <new>

enum class AllocId
{
	Animation,
	Geometry,
	GeometryTemp,
	TempSerialization,
	AudioData,
	Count
};

// Bytes currently allocated in a category by every Allocator of it; updated
// with relaxed atomics, so any thread may allocate.
inline std::atomic<size_t>& AllocatedBytes(AllocId category)
{
	static std::atomic<size_t> bytes[static_cast<int>(AllocId::Count)];
	return bytes[static_cast<int>(category)];
}

template<class T, AllocId kCategory>
class Allocator
{
public:
	typedef T value_type;
	template<class U>
	struct rebind
	{
		typedef Allocator<U, kCategory> other;
	};

	Allocator() = default;
	template<class U>
	Allocator(const Allocator<U, kCategory>&) {}

	T* allocate(size_t count)
	{
		T* memory = static_cast<T*>(::operator new(count * sizeof(T)));
		AllocatedBytes(kCategory).fetch_add(count * sizeof(T), std::memory_order_relaxed);
		return memory;
	}
	void deallocate(T* memory, size_t count)
	{
		AllocatedBytes(kCategory).fetch_sub(count * sizeof(T), std::memory_order_relaxed);
		::operator delete(memory);
	}

	template<class U>
	bool operator==(const Allocator<U, kCategory>&) const { return true; }
	template<class U>
	bool operator!=(const Allocator<U, kCategory>&) const { return false; }
};
