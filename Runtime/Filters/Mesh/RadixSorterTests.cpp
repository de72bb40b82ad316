/*
 * Checks RadixSorter's ranks against hand-worked permutations and against std::stable_sort, for
 * signed and unsigned keys, and checks how one sorter carries its ranks from one sort into the
 * next. Ranks copies the sorter's permutation out so it can be compared, and StableOrder builds
 * the expected permutation with the same signed or unsigned comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "Runtime/Filters/Mesh/RadixSorter.h"

namespace
{
// Reads count entries from GetRanks(), so the sort must have succeeded and must have covered at
// least count keys.
std::vector<UInt32> Ranks(const RadixSorter& sorter, size_t count)
{
	return std::vector<UInt32>(sorter.GetRanks(), sorter.GetRanks() + count);
}

// The permutation a stable sort gives.
std::vector<UInt32> StableOrder(const std::vector<UInt32>& keys, bool signedValues)
{
	std::vector<UInt32> order(keys.size());
	std::iota(order.begin(), order.end(), 0u);
	std::stable_sort(order.begin(), order.end(), [&](UInt32 a, UInt32 b) {
		return signedValues ? static_cast<SInt32>(keys[a]) < static_cast<SInt32>(keys[b]) : keys[a] < keys[b];
	});
	return order;
}

TEST(RadixSorter, SignedAndUnsignedOrders)
{
	const std::vector<UInt32> keys = { static_cast<UInt32>(-5), 3, static_cast<UInt32>(-1), 0 };
	RadixSorter signedSorter;
	// As signed keys, -5 (index 0) < -1 (2) < 0 (3) < 3 (1); as unsigned keys the two negatives
	// become the largest, which gives 3, 1, 0, 2.
	EXPECT_EQ(Ranks(signedSorter.Sort(keys.data(), 4, true), 4), (std::vector<UInt32> { 0, 2, 3, 1 }));
	RadixSorter unsignedSorter;
	EXPECT_EQ(Ranks(unsignedSorter.Sort(keys.data(), 4, false), 4), (std::vector<UInt32> { 3, 1, 0, 2 }));
}

TEST(RadixSorter, MatchesAStableSortOnRandomKeys)
{
	std::mt19937 random(31);
	// Full-range keys, keys that differ only in one byte (the other passes
	// are skipped), and keys with many ties.
	const UInt32 masks[] = { 0xFFFFFFFF, 0x00FF0000, 0x80000003 };
	for (UInt32 mask : masks)
		for (bool signedValues : { false, true })
		{
			std::vector<UInt32> keys(1000);
			for (UInt32& k : keys)
				k = random() & mask;
			RadixSorter sorter;
			EXPECT_EQ(Ranks(sorter.Sort(keys.data(), 1000, signedValues), 1000), StableOrder(keys, signedValues)) << std::hex << mask << " signed " << signedValues;
		}
}

TEST(RadixSorter, SuccessiveSortsOrderByTheLastKeyFirst)
{
	const std::vector<UInt32> minor = { 3, 1, 2, 0, 1 };
	const std::vector<UInt32> major = { 1, 0, 1, 0, 1 };
	RadixSorter sorter;
	sorter.Sort(minor.data(), 5, false);
	// The major keys read in the ranks 3, 1, 4, 2, 0 of the minor sort are already 0, 0, 1, 1, 1,
	// so the sorter returns those ranks as they stand.
	EXPECT_EQ(Ranks(sorter.Sort(major.data(), 5, false), 5), (std::vector<UInt32> { 3, 1, 4, 2, 0 }));
}

TEST(RadixSorter, KeysAlreadyInRankOrderLeaveTheRanksUnchanged)
{
	const std::vector<UInt32> first = { 9, 7, 8 };
	RadixSorter sorter;
	sorter.Sort(first.data(), 3, false);
	const std::vector<UInt32> ranks = Ranks(sorter, 3); // 1, 2, 0
	const std::vector<UInt32> ordered = { 5, 1, 3 };    // ascending in that order
	EXPECT_EQ(Ranks(sorter.Sort(ordered.data(), 3, false), 3), ranks);
}

TEST(RadixSorter, ASortOfAnotherLengthStartsAfresh)
{
	// Ranks of the longer sort hold indices past the shorter input.
	const std::vector<UInt32> longer = { 5, 4, 3, 2, 1, 0 };
	const std::vector<UInt32> shorter = { 2, 0, 1 };
	RadixSorter sorter;
	sorter.Sort(longer.data(), 6, false);
	EXPECT_EQ(Ranks(sorter.Sort(shorter.data(), 3, false), 3), (std::vector<UInt32> { 1, 2, 0 }));
	const std::vector<UInt32> sortedShorter = { 0, 1, 2 };
	// The keys read in the ranks 1, 2, 0 left by the previous sort of equal length are 1, 2, 0,
	// which is not ascending, so a full sort runs and gives the identity.
	EXPECT_EQ(Ranks(sorter.Sort(sortedShorter.data(), 3, false), 3), (std::vector<UInt32> { 0, 1, 2 }));
}
}
