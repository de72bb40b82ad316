/*
 * Checks HighestBit on zero, single bits, mixed values and values wider than 32 bits. The hex form
 * of each failing input is printed with its failure.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/BitUtility.h"

TEST(HighestBit, IndexOfTheHighestSetBit)
{
	struct Case { unsigned long value; int expected; };
	const Case cases[] = {
		{0, -1}, {1, 0}, {2, 1}, {3, 1}, {0xF, 3}, {0x10, 4}, {0x1234, 12},
		{0xFFFF, 15}, {0x10000, 16}, {0x00FF0000, 23}, {0x80000000UL, 31}, {0xFFFFFFFFUL, 31},
		// Wider than 32 bits: no table index out of range.
		{0x100000000UL, 32}, {~0UL, 63},
	};
	for (const Case& c : cases)
		EXPECT_EQ(HighestBit(c.value), c.expected) << std::hex << c.value;
}
