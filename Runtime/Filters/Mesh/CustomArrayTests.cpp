/*
 * Checks that CustomArray, fed a mix of 2- and 4-byte values, reports their summed size and that
 * Collapse returns those bytes in storage order, either as its own pointer or copied into a
 * caller's buffer. It also checks that an empty array collapses to null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/CustomArray.h"

namespace
{
TEST(CustomArray, CollapseJoinsTheBlocksInOrder)
{
	// A small first block, so that values of both sizes straddle several
	// block ends.
	CustomArray array(6);
	std::vector<UInt8> expected;
	for (UInt32 i = 0; i < 500; ++i)
	{
		if (i % 3 == 0)
		{
			const UInt16 v = static_cast<UInt16>(i * 7);
			ASSERT_TRUE(array.Store(v));
			const UInt8* b = reinterpret_cast<const UInt8*>(&v);
			expected.insert(expected.end(), b, b + 2);
		}
		else
		{
			const UInt32 v = i * 100003u;
			ASSERT_TRUE(array.Store(v));
			const UInt8* b = reinterpret_cast<const UInt8*>(&v);
			expected.insert(expected.end(), b, b + 4);
		}
	}
	// Of the 500 values, 167 (every third i from 0 to 498) take 2 bytes and 333 take 4, so 334 +
	// 1332 = 1666 bytes are expected.
	ASSERT_EQ(array.GetUsedSize(), expected.size());
	const UInt8* collapsed = static_cast<const UInt8*>(array.Collapse());
	ASSERT_NE(collapsed, nullptr);
	EXPECT_EQ(std::vector<UInt8>(collapsed, collapsed + expected.size()), expected);

	std::vector<UInt8> copy(expected.size());
	EXPECT_EQ(array.Collapse(copy.data()), copy.data());
	EXPECT_EQ(copy, expected);
}

TEST(CustomArray, EmptyArrayCollapsesToNull)
{
	CustomArray array(4096);
	EXPECT_EQ(array.Collapse(), nullptr);
}
}
