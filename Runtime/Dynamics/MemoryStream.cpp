/*
 * Every typed read goes through Read<T> into readBuffer, and every typed store goes through
 * storeBuffer, so the bounds and growth rules live in those two methods. An owned buffer starts at
 * the constructor's size and is replaced by a larger malloc'd copy when a store reaches its end. A
 * caller's buffer is never replaced, so any store that reaches its end fails the stream. m_Failed
 * stays set, and every later store returns at once.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

MemoryStream::MemoryStream(unsigned char* data, unsigned size)
: m_Owns(data == nullptr), m_Capacity(size), m_Data(data)
{
	if (m_Owns)
	{
		m_Data = size != 0 ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
		if (size != 0 && !m_Data)
		{
			m_Capacity = 0;
			m_Failed = true;
		}
	}
	else
	{
		// A caller's buffer is read as written in full.
		m_WritePosition = size;
	}
}

MemoryStream::~MemoryStream()
{
	if (m_Owns)
		std::free(m_Data);
}

NxU8 MemoryStream::readByte() const { return Read<NxU8>(); }
NxU16 MemoryStream::readWord() const { return Read<NxU16>(); }
NxU32 MemoryStream::readDword() const { return Read<NxU32>(); }
NxF32 MemoryStream::readFloat() const { return Read<NxF32>(); }
NxF64 MemoryStream::readDouble() const { return Read<NxF64>(); }

// Bounded by the bytes written, never by the capacity: the rest of the
// buffer was never filled.
void MemoryStream::readBuffer(void* buffer, NxU32 size) const
{
	// The read position never passes the write position, so this difference cannot wrap. With 2
	// bytes written, a 4-byte read returns here and leaves the buffer and the position as they
	// were.
	if (size > m_WritePosition - m_ReadPosition)
		return;
	if (size != 0)
		std::memcpy(buffer, m_Data + m_ReadPosition, size);
	m_ReadPosition += size;
}

NxStream& MemoryStream::storeByte(NxU8 b) { return storeBuffer(&b, sizeof(b)); }
NxStream& MemoryStream::storeWord(NxU16 w) { return storeBuffer(&w, sizeof(w)); }
NxStream& MemoryStream::storeDword(NxU32 d) { return storeBuffer(&d, sizeof(d)); }
NxStream& MemoryStream::storeFloat(NxF32 f) { return storeBuffer(&f, sizeof(f)); }
NxStream& MemoryStream::storeDouble(NxF64 f) { return storeBuffer(&f, sizeof(f)); }

NxStream& MemoryStream::storeBuffer(const void* buffer, NxU32 size)
{
	if (m_Failed)
		return *this;
	const uint64_t end = static_cast<uint64_t>(m_WritePosition) + size;
	// A store that fills the buffer exactly grows it too.
	if (end >= m_Capacity)
	{
		// For a store of 3,000,000,000 bytes the growth is 6,000,000,000, so the capacity check
		// below refuses it and the stream fails instead of wrapping.
		const uint64_t growth = size <= 4096 ? 4096 : 2 * static_cast<uint64_t>(size);
		const uint64_t capacity = static_cast<uint64_t>(m_Capacity) + growth;
		unsigned char* grown = nullptr;
		if (m_Owns && capacity <= std::numeric_limits<NxU32>::max())
			grown = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(capacity)));
		if (!grown)
		{
			m_Failed = true;
			return *this;
		}
		if (m_WritePosition != 0)
			std::memcpy(grown, m_Data, m_WritePosition);
		std::free(m_Data);
		m_Data = grown;
		m_Capacity = static_cast<NxU32>(capacity);
	}
	if (size != 0)
		std::memcpy(m_Data + m_WritePosition, buffer, size);
	m_WritePosition += size;
	return *this;
}
