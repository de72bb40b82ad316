#pragma once
// A cursor over bytes that came from outside (a file's metadata, a type tree,
// a web stream's header or file table): every read is checked against the
// end and fails, reading and moving nothing, rather than pass it. Integers
// are read in the byte order the reader was made for.
//
// The stored forms read this way carry no lengths of their own: a count or a
// NUL terminator is trusted only as far as the bytes reach.
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Utilities/Types.h"

class BoundedReader
{
public:
	// Integers stored in the machine's byte order (swap false) or the
	// opposite one (swap true).
	BoundedReader(const UInt8* begin, const UInt8* end, bool swap) : m_Cursor(begin), m_End(end), m_Swap(swap) {}

	// Integers stored big-endian, whatever the machine.
	static BoundedReader BigEndian(const UInt8* begin, const UInt8* end)
	{
		return BoundedReader(begin, end, std::endian::native == std::endian::little);
	}

	// One value of 1, 2, 4 or 8 bytes, in the reader's byte order.
	template<class T>
		requires std::is_trivially_copyable_v<T>
	bool Read(T& value)
	{
		if (BytesLeft() < static_cast<SInt64>(sizeof(T)))
			return false;
		std::memcpy(&value, m_Cursor, sizeof(T));
		if (m_Swap)
			SwapEndianBytes(value);
		m_Cursor += sizeof(T);
		return true;
	}

	// The bytes up to a NUL that lies before the end; the cursor moves past
	// the NUL.
	bool ReadString(std::string& value)
	{
		const void* nul = m_Cursor < m_End ? std::memchr(m_Cursor, 0, static_cast<size_t>(m_End - m_Cursor)) : nullptr;
		if (nul == nullptr)
			return false;
		const UInt8* terminator = static_cast<const UInt8*>(nul);
		value.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(terminator - m_Cursor));
		m_Cursor = terminator + 1;
		return true;
	}

	SInt64 BytesLeft() const { return m_Cursor < m_End ? m_End - m_Cursor : 0; }
	const UInt8* GetCursor() const { return m_Cursor; }
	bool IsSwapping() const { return m_Swap; }

private:
	const UInt8* m_Cursor;
	const UInt8* m_End;
	bool m_Swap;
};
