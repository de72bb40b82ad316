#pragma once
// Byte-order reversal of one stored value. 1-byte values are left as they
// are; 2-, 4- and 8-byte values are reversed as a whole (a 16-bit value
// becomes (x >> 8) | (x << 8); an 8-byte value has each 32-bit half reversed
// and the halves exchanged).
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Utilities/Types.h"

template<class T>
	requires std::is_trivially_copyable_v<T>
inline void SwapEndianBytes(T& value)
{
	static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "only 1-, 2-, 4- and 8-byte values are swapped");
	if constexpr (sizeof(T) == 2)
	{
		UInt16 bits;
		std::memcpy(&bits, &value, 2);
		bits = static_cast<UInt16>((bits >> 8) | (bits << 8));
		std::memcpy(&value, &bits, 2);
	}
	else if constexpr (sizeof(T) == 4)
	{
		UInt32 bits;
		std::memcpy(&bits, &value, 4);
		bits = __builtin_bswap32(bits);
		std::memcpy(&value, &bits, 4);
	}
	else if constexpr (sizeof(T) == 8)
	{
		UInt64 bits;
		std::memcpy(&bits, &value, 8);
		bits = __builtin_bswap64(bits);
		std::memcpy(&value, &bits, 8);
	}
}

// Reverses the bytes of each of count elements of elementSize bytes, in place
// (data read as a block from a file of the other byte order).
inline void SwapEndianArray(void* data, int elementSize, int count)
{
	UInt8* bytes = static_cast<UInt8*>(data);
	for (int i = 0; i < count; ++i, bytes += elementSize)
		std::reverse(bytes, bytes + elementSize);
}
