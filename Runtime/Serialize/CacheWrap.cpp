#include "Runtime/Serialize/CacheWrap.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kCacheWrapSource = "Runtime/Serialize/CacheWrap";
const char* const kCorrupted = "' is corrupted! Remove it and launch vorlan again!\n";

// Brings a block's end pointers into begin <= end <= capacity end.
void ClampToBlock(unsigned char* begin, unsigned char*& end, unsigned char*& capacityEnd)
{
	if (capacityEnd < begin)
		capacityEnd = begin;
	end = std::clamp(end, begin, capacityEnd);
}
}

void CacheWrap::InitRead(CacheBase& cache, int position, int size)
{
	Init(cache, position, size, true);
}

void CacheWrap::InitWrite(CacheBase& cache, int position)
{
	Init(cache, position, 0, false);
}

void CacheWrap::Init(CacheBase& cache, int position, int size, bool read)
{
	m_Cache = &cache;
	m_Read = read;
	m_BlockSize = cache.GetCacheSize();
	if (read)
	{
		m_RangeStart = position;
		m_RangeEnd = static_cast<SInt64>(position) + size;
	}
	else
	{
		m_RangeStart = 0;
		m_RangeEnd = 0;
	}

	// A store hands out blocks of a positive size; with one that does not,
	// the wrapper stays detached and touches no memory.
	AssertOrReturn(m_BlockSize > 0, Detach(position));
	// A range that starts outside the store (a corrupt object table can ask
	// for one) locks nothing: the bounds check reports it and every read of
	// it yields zeros.
	const bool startsOutside = position < 0 || (read && position > cache.GetFileLength());
	if (startsOutside || m_OutOfBounds)
	{
		OutOfBoundsError(position, 0);
		Detach(position);
		return;
	}

	m_Block = position / m_BlockSize;
	LockCacheBlockBounded();
	SetPosition(position);
}

void CacheWrap::LockBlock(int block)
{
	m_Cache->LockCacheBlock(block, &m_CacheBegin, &m_CacheEnd, &m_CacheCapacityEnd, m_Read);
	m_Block = block;
	m_Cursor = m_CacheBegin;
	// A store must hand out begin <= end <= capacity end; the pointers of one
	// that does not are clamped into that order.
	AssertOrReturn(m_CacheBegin <= m_CacheEnd && m_CacheEnd <= m_CacheCapacityEnd, ClampToBlock(m_CacheBegin, m_CacheEnd, m_CacheCapacityEnd));
}

void CacheWrap::UnlockBlock()
{
	if (m_Block != -1)
		m_Cache->UnlockCacheBlock(m_Block);
	m_Block = -1;
	m_Cursor = m_CacheBegin = m_CacheEnd = m_CacheCapacityEnd = nullptr;
}

void CacheWrap::LockCacheBlockBounded()
{
	LockBlock(m_Block);
	// In write mode the range end is 0: block 0's readable part becomes empty.
	const SInt64 blockStart = static_cast<SInt64>(m_Block) * m_BlockSize;
	if (m_RangeEnd >= blockStart && m_RangeEnd < blockStart + (m_CacheEnd - m_CacheBegin))
		m_CacheEnd = m_CacheBegin + (m_RangeEnd - blockStart);
}

void CacheWrap::Detach(SInt64 position)
{
	UnlockBlock();
	m_DetachedPosition = position;
}

int CacheWrap::GetPosition() const
{
	if (m_Block == -1)
		return static_cast<int>(m_DetachedPosition);
	return static_cast<int>((m_Cursor - m_CacheBegin) + static_cast<SInt64>(m_Block) * m_BlockSize);
}

void CacheWrap::SetPosition(int position)
{
	if (m_Cache == nullptr || m_BlockSize <= 0)
		return;
	if (OutOfBoundsError(position, 0))
		return;
	const int block = position / m_BlockSize;
	if (block != m_Block)
	{
		UnlockBlock();
		LockBlock(block);
	}
	const SInt64 offset = static_cast<SInt64>(position) - static_cast<SInt64>(block) * m_BlockSize;
	if (offset > m_CacheCapacityEnd - m_CacheBegin)
	{
		// The store could not provide the block (a write past what it can
		// hold): keep the position, touch no memory.
		Detach(position);
		return;
	}
	m_Cursor = m_CacheBegin + offset;
}

SInt64 CacheWrap::GetReadBytesLeft() const
{
	if (m_Cache == nullptr || m_OutOfBounds || !m_Read)
		return 0;
	const SInt64 end = std::min<SInt64>(m_RangeEnd, m_Cache->GetFileLength());
	return std::max<SInt64>(end - GetPosition(), 0);
}

void CacheWrap::FailRead()
{
	const SInt64 position = GetPosition();
	m_OutOfBounds = true;
	Detach(position);
}

bool CacheWrap::OutOfBoundsError(SInt64 position, SInt64 size)
{
	if (m_OutOfBounds)
		return true;

	auto report = [this](const char* tail, int line)
	{
		const std::string path = m_Cache != nullptr ? m_Cache->GetPathName() : std::string();
		DebugStringToFile("The file '" + path + kCorrupted + tail, 0, kCacheWrapSource, line, kFatal);
		m_OutOfBounds = true;
	};
	const char* const outOfBounds = "[Position out of bounds!]";
	if (position < 0)
		report("[Position smaller than 0]", 223);
	if (size < 0)
		report("[Size smaller than 0]", 229);
	if (m_Read)
	{
		const SInt64 end = position + size;
		if (m_Cache != nullptr && m_Cache->GetFileLength() < end)
			report(outOfBounds, 235);
		if (m_RangeEnd < end)
			report(outOfBounds, 241);
		if (position < m_RangeStart)
			report(outOfBounds, 247);
	}
	return m_OutOfBounds;
}

void CacheWrap::ReadAt(SInt64 position, void* dst, int size)
{
	if (size <= 0)
	{
		if (size < 0)
			OutOfBoundsError(position, size);
		return;
	}
	unsigned char* out = static_cast<unsigned char*>(dst);
	if (OutOfBoundsError(position, size))
	{
		std::memset(out, 0, size);
		return;
	}

	// The value may straddle blocks; copy what each block holds of it.
	int remaining = size;
	while (remaining > 0)
	{
		SetPosition(static_cast<int>(position));
		if (m_OutOfBounds || m_Block == -1)
			break;
		const ptrdiff_t available = m_CacheEnd - m_Cursor;
		if (available <= 0)
			break;
		const int count = static_cast<int>(std::min<ptrdiff_t>(available, remaining));
		std::memcpy(out, m_Cursor, count);
		m_Cursor += count;
		out += count;
		position += count;
		remaining -= count;
	}
	// Only a store whose blocks disagree with its length gets here.
	if (remaining > 0)
		std::memset(out, 0, remaining);
}

void CacheWrap::UpdateReadCache(void* dst, int size)
{
	ReadAt(GetPosition(), dst, size);
}

void CacheWrap::Read(void* dst, int size)
{
	if (size > 0 && size <= m_CacheEnd - m_Cursor)
	{
		std::memcpy(dst, m_Cursor, size);
		m_Cursor += size;
		return;
	}
	if (size == 0)
		return;

	SInt64 position = GetPosition();
	unsigned char* out = static_cast<unsigned char*>(dst);
	if (OutOfBoundsError(position, size))
	{
		if (size > 0)
			std::memset(out, 0, size);
		return;
	}

	int remaining = size;
	// Up to the next block boundary through the cache.
	const int intoBlock = static_cast<int>(position % m_BlockSize);
	if (intoBlock != 0)
	{
		const int count = std::min(remaining, m_BlockSize - intoBlock);
		ReadAt(position, out, count);
		out += count;
		position += count;
		remaining -= count;
	}

	// Whole blocks straight from the store.
	const SInt64 reachable = std::min<SInt64>(m_Cache->GetPhysicalFileLength(), position + remaining) - position;
	const SInt64 wholeBlocks = reachable / m_BlockSize;
	if (wholeBlocks > 0 && remaining > 0)
	{
		const int count = static_cast<int>(wholeBlocks * m_BlockSize);
		m_Cache->DirectRead(out, static_cast<int>(position), count);
		out += count;
		position += count;
		remaining -= count;
		// The cursor has left the locked block; the next access locks the
		// block it needs.
		Detach(position);
	}

	// The rest, one block at most per piece, through the cache.
	while (remaining > 0)
	{
		const int count = std::min(remaining, m_BlockSize);
		ReadAt(position, out, count);
		out += count;
		position += count;
		remaining -= count;
	}
}

void CacheWrap::Write(const void* src, int size)
{
	if (size > 0 && size <= m_CacheCapacityEnd - m_Cursor)
	{
		std::memcpy(m_Cursor, src, size);
		m_Cursor += size;
		return;
	}
	const unsigned char* in = static_cast<const unsigned char*>(src);
	if (size <= 0)
	{
		UpdateWriteCache(in, size);
		return;
	}
	while (size > 0)
	{
		const int count = std::min(size, m_BlockSize);
		UpdateWriteCache(in, count);
		in += count;
		size -= count;
	}
}

void CacheWrap::UpdateWriteCache(const void* src, int size)
{
	SInt64 position = GetPosition();
	if (size <= 0)
	{
		if (size < 0)
			OutOfBoundsError(position, size);
		return;
	}
	// Out of bounds: the value is dropped, nothing is written anywhere.
	if (m_OutOfBounds)
		return;

	const unsigned char* in = static_cast<const unsigned char*>(src);
	int remaining = size;
	while (remaining > 0)
	{
		ptrdiff_t available = m_CacheCapacityEnd - m_Cursor;
		if (available <= 0)
		{
			SetPosition(static_cast<int>(position));
			if (m_OutOfBounds || m_Block == -1)
				return;
			available = m_CacheCapacityEnd - m_Cursor;
			if (available <= 0)
				return;
		}
		const int count = static_cast<int>(std::min<ptrdiff_t>(available, remaining));
		std::memcpy(m_Cursor, in, count);
		m_Cursor += count;
		in += count;
		position += count;
		remaining -= count;
	}
}

void CacheWrap::Align4Read()
{
	if (m_Block == -1)
	{
		if (!m_OutOfBounds)
			m_DetachedPosition = (m_DetachedPosition + 3) & ~SInt64(3);
		return;
	}
	const ptrdiff_t aligned = ((m_Cursor - m_CacheBegin) + 3) & ~ptrdiff_t(3);
	if (aligned <= m_CacheCapacityEnd - m_CacheBegin)
		m_Cursor = m_CacheBegin + aligned;
	else
		Detach(static_cast<SInt64>(m_Block) * m_BlockSize + aligned);
}

void CacheWrap::Align4Write()
{
	if (m_Block == -1 && m_OutOfBounds)
		return;
	const int padding = (4 - (GetPosition() & 3)) & 3;
	const unsigned char zero = 0;
	for (int i = 0; i < padding; i++)
		WriteValue(zero);
}

int CacheWrap::End()
{
	if (m_Cache == nullptr)
		return 0;
	const SInt64 position = GetPosition();
	OutOfBoundsError(position, 0);
	// A written store ends exactly as long as what was written.
	if (!m_Read && (m_Cache->GetFileLength() < position || position == 0))
		m_Cache->Resize(static_cast<int>(position));
	Detach(position);
	return static_cast<int>(position);
}
