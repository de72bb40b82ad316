#include "Runtime/Serialize/MemoryCacher.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Clamps [start, start + blockSize) and the valid part [start, validEnd) of a
// block to [0, size) and returns the pointers into data.
void BlockPointers(unsigned char* data, SInt64 size, SInt64 block, SInt64 blockSize, SInt64 validEnd, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd)
{
	const SInt64 start = std::clamp<SInt64>(block * blockSize, 0, size);
	const SInt64 capacity = std::clamp<SInt64>(block * blockSize + blockSize, start, size);
	const SInt64 valid = std::clamp<SInt64>(validEnd, start, capacity);
	*begin = data + start;
	*end = data + valid;
	*capacityEnd = data + capacity;
}

// Copies [position, position + size) of a byte range of the given length into
// dst; bytes outside the range are zero.
void CopyOut(const unsigned char* data, SInt64 length, void* dst, int position, int size)
{
	if (size <= 0)
		return;
	unsigned char* out = static_cast<unsigned char*>(dst);
	const SInt64 end = static_cast<SInt64>(position) + size;
	const SInt64 from = std::clamp<SInt64>(position, 0, length);
	const SInt64 to = std::clamp<SInt64>(end, from, length);
	if (to <= from)
	{
		std::memset(out, 0, size);
		return;
	}
	// Only the bytes outside the range are cleared: a large read is one copy.
	std::memset(out, 0, static_cast<size_t>(from - position));
	std::memcpy(out + (from - position), data + from, static_cast<size_t>(to - from));
	std::memset(out + (to - position), 0, static_cast<size_t>(end - to));
}
}

MemoryCacherRead::MemoryCacherRead(unsigned char* data, int size)
	: m_Data(data)
	, m_Size(data != nullptr && size > 0 ? size : 0)
{
}

void MemoryCacherRead::LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool)
{
	BlockPointers(m_Data, m_Size, block, kBlockSize, static_cast<SInt64>(block) * kBlockSize + kBlockSize, begin, end, capacityEnd);
}

void MemoryCacherRead::DirectRead(void* dst, int position, int size)
{
	CopyOut(m_Data, m_Size, dst, position, size);
}

MemoryCacher::MemoryCacher(std::vector<unsigned char>* data, int length)
	: m_Data(data)
	, m_Length(length > 0 ? length : 0)
{
}

MemoryCacher::~MemoryCacher()
{
	AssertOrReturn(m_LockCount == 0);
}

void MemoryCacher::LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool read)
{
	const SInt64 blockEnd = (static_cast<SInt64>(block) + 1) * kBlockSize;
	if (!read && block >= 0 && blockEnd > static_cast<SInt64>(m_Data->size()))
		Grow(blockEnd);
	m_LockCount++;

	const SInt64 size = static_cast<SInt64>(m_Data->size());
	BlockPointers(m_Data->data(), size, block, kBlockSize, std::min<SInt64>(blockEnd, m_Length), begin, end, capacityEnd);
}

void MemoryCacher::Grow(SInt64 blockEnd)
{
	// Growing moves the bytes: no other block may be pinned meanwhile. A
	// block past the end is then handed out empty.
	AssertOrReturn(m_LockCount == 0);
	if (blockEnd <= INT_MAX)
		m_Data->resize(static_cast<size_t>(blockEnd), 0);
}

void MemoryCacher::UnlockCacheBlock(int)
{
	AssertOrReturn(m_LockCount > 0);
	m_LockCount--;
}

void MemoryCacher::Resize(int length)
{
	AssertOrReturn(length >= 0);
	m_Length = length;
	m_Data->resize(static_cast<size_t>(m_Length), 0);
}

void MemoryCacher::DirectRead(void* dst, int position, int size)
{
	CopyOut(m_Data->data(), std::min<SInt64>(m_Length, static_cast<SInt64>(m_Data->size())), dst, position, size);
}

void MemoryCacher::DirectWrite(const void* src, int position, int size)
{
	if (size <= 0)
		return;
	const bool inside = position >= 0 && static_cast<SInt64>(position) + size <= static_cast<SInt64>(m_Data->size());
	AssertOrReturn(inside);
	std::memcpy(m_Data->data() + position, src, static_cast<size_t>(size));
}
