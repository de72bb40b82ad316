#pragma once
// Bit scanning helpers.

// The index of the highest set bit of value (0 for 1, 31 for 0x80000000), or
// -1 when value is 0. unsigned long is 64 bits wide here, so the upper half is
// examined first: every 32-bit value gives the same index as on a 32-bit
// platform, and no input can index past the 4-bit table.
inline int HighestBit(unsigned long value)
{
	static const signed char kHighestBitInNibble[16] = { -1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3 };

	int index = 0;
	if constexpr (sizeof(unsigned long) > 4)
	{
		if (value >> 32) { index += 32; value >>= 32; }
	}
	if (value >> 16) { index += 16; value >>= 16; }
	if (value >> 8) { index += 8; value >>= 8; }
	if (value >> 4) { index += 4; value >>= 4; }
	return index + kHighestBitInNibble[value];
}
