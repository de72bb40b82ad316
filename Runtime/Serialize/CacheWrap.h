#pragma once
// The cursor through which the transfer functions read and write a store.
//
// One block of the store is locked at a time. A value that lies inside the
// locked block is copied directly at the cursor (the inline fast paths below);
// everything else takes an out-of-line slow path that changes blocks, checks
// the bounds of the read range and reports corrupt data once. After the first
// bounds failure the wrap is "out of bounds" for good: slow-path reads yield
// zeros and the position no longer moves.
//
// Invariant: the cursor is either null (no block locked) or lies in
// [block begin, block capacity end]; it may pass the valid end only by an
// alignment. Nothing is ever read from or written to memory outside a block
// the store handed out, and no block outside the store is locked for a
// read range that starts outside it.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/FileCache.h"

class CacheWrap
{
public:
	CacheWrap() {}
	// Does nothing: End() must have been called.
	~CacheWrap() {}
	CacheWrap(const CacheWrap&) = delete;
	CacheWrap& operator=(const CacheWrap&) = delete;

	// Read mode over [position, position + size) of the store.
	void InitRead(CacheBase& cache, int position, int size);
	// Write mode from position.
	void InitWrite(CacheBase& cache, int position);
	// Returns the final position; afterwards no block is locked.
	int End();

	// Reads one value at an absolute position and leaves the cursor after it.
	// No byte swapping. Arithmetic values only, so that an array argument
	// picks Read(void*, int).
	template<class T>
		requires std::is_arithmetic_v<T>
	void Read(T& value, int position)
	{
		const SInt64 offset = static_cast<SInt64>(position) - static_cast<SInt64>(m_Block) * m_BlockSize;
		if (offset >= 0 && offset + static_cast<SInt64>(sizeof(T)) <= m_CacheEnd - m_CacheBegin)
		{
			std::memcpy(&value, m_CacheBegin + offset, sizeof(T));
			m_Cursor = m_CacheBegin + offset + sizeof(T);
		}
		else
			ReadAt(position, &value, sizeof(T));
	}

	// Reads one value at the cursor; inline when it lies in the locked block.
	template<class T>
		requires std::is_trivially_copyable_v<T>
	void ReadValue(T& value)
	{
		if (m_CacheEnd - m_Cursor >= static_cast<ptrdiff_t>(sizeof(T)))
		{
			std::memcpy(&value, m_Cursor, sizeof(T));
			m_Cursor += sizeof(T);
		}
		else
			UpdateReadCache(&value, sizeof(T));
	}

	// Writes one value at the cursor; inline when it fits the locked block.
	template<class T>
		requires std::is_trivially_copyable_v<T>
	void WriteValue(const T& value)
	{
		if (m_CacheCapacityEnd - m_Cursor >= static_cast<ptrdiff_t>(sizeof(T)))
		{
			std::memcpy(m_Cursor, &value, sizeof(T));
			m_Cursor += sizeof(T);
		}
		else
			UpdateWriteCache(&value, sizeof(T));
	}

	// Reads size bytes at the cursor. Whole blocks of a large read bypass the
	// block cache.
	void Read(void* dst, int size);
	// Writes size bytes at the cursor.
	void Write(const void* src, int size);

	void SetPosition(int position);
	int GetPosition() const;
	// Moves the cursor forward to a multiple of 4.
	void Align4Read();
	// Writes zero bytes up to a multiple of 4.
	void Align4Write();

	// Slow paths: size bytes at the cursor, across blocks, bounds checked.
	void UpdateReadCache(void* dst, int size);
	void UpdateWriteCache(const void* src, int size);
	// Checks (position, size) against the store and the read range; logs each
	// failing test and sets the out-of-bounds flag. Does nothing once the flag
	// is set. Returns the flag.
	bool OutOfBoundsError(SInt64 position, SInt64 size);

	bool IsOutOfBounds() const { return m_OutOfBounds; }

	// Read mode: the bytes from the position to the end of the read range (and
	// of the store); 0 when there are none or the wrap is out of bounds.
	SInt64 GetReadBytesLeft() const;
	// Fails the read of corrupt data that the caller has already reported:
	// sets the out-of-bounds flag without a message and releases the block, so
	// every later read yields zeros and the position stays where it is.
	void FailRead();

	// The locked block, for transfer functions that copy inline. Between
	// calls the cursor may be read and advanced by callers within
	// [cursor, valid end) when reading and [cursor, capacity end) when writing.
	unsigned char*& Cursor() { return m_Cursor; }
	unsigned char* GetCacheBegin() const { return m_CacheBegin; }
	unsigned char* GetCacheEnd() const { return m_CacheEnd; }
	unsigned char* GetCacheCapacityEnd() const { return m_CacheCapacityEnd; }

private:
	void Init(CacheBase& cache, int position, int size, bool read);
	// Locks m_Block and lowers its valid end to the read range end when that
	// lies inside it.
	void LockCacheBlockBounded();
	void LockBlock(int block);
	void UnlockBlock();
	// Leaves no block locked; the position stays `position`.
	void Detach(SInt64 position);
	// The slow read path for size bytes at position.
	void ReadAt(SInt64 position, void* dst, int size);

	unsigned char* m_Cursor = nullptr;
	unsigned char* m_CacheBegin = nullptr;
	unsigned char* m_CacheEnd = nullptr;
	unsigned char* m_CacheCapacityEnd = nullptr;
	int m_Block = -1;
	int m_BlockSize = 0;
	CacheBase* m_Cache = nullptr; // not owned
	bool m_Read = false;
	SInt64 m_RangeStart = 0;
	SInt64 m_RangeEnd = 0;
	bool m_OutOfBounds = false;
	// The position while no block is locked (after an out-of-bounds start, a
	// direct read or an alignment past the block).
	SInt64 m_DetachedPosition = 0;
};
