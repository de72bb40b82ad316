/*
 * Tests the sorted-vector set and map. Insertion keeps elements sorted and unique and reports the
 * position it found, while lookup and erasure use binary search over the stored vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/vector_map.h"
#include "Runtime/Utilities/vector_set.h"

namespace
{
TEST(VectorSet, InsertOneKeepsSortedUniqueAndReports)
{
	vector_set<int> set;
	struct Step
	{
		int value;
		bool inserted;
		int position;
	};
	// Each step gives the value, whether it is new, and its index afterwards. Inserting 2 before 5
	// moves 5 to index 1, so the repeated 5 later reports position 1.
	const Step steps[] = { { 5, true, 0 }, { 2, true, 0 }, { 9, true, 2 }, { 5, false, 1 }, { 7, true, 2 }, { 2, false, 0 } };
	for (const Step& s : steps)
	{
		std::pair<vector_set<int>::iterator, bool> result = set.insert_one(s.value);
		EXPECT_EQ(s.inserted, result.second) << s.value;
		EXPECT_EQ(s.position, result.first - set.begin()) << s.value;
		EXPECT_EQ(s.value, *result.first);
	}
	EXPECT_EQ((std::vector<int> { 2, 5, 7, 9 }), set.c);
	EXPECT_EQ(1u, set.count(7));
	EXPECT_EQ(0u, set.count(6));
	EXPECT_EQ(set.end(), set.find(10));
	// The lower bound of an absent 6 lands on the next larger element, 7.
	EXPECT_EQ(7, *set.lower_bound(6));
	EXPECT_EQ(1u, set.erase_one(5));
	EXPECT_EQ(0u, set.erase_one(5));
	EXPECT_EQ((std::vector<int> { 2, 7, 9 }), set.c);
}

TEST(VectorMap, KeysStaySortedAndUnique)
{
	vector_map<int, std::string> map;
	map[3] = "c";
	map[1] = "a";
	EXPECT_TRUE(map.insert(std::make_pair(2, std::string("b"))).second);
	// insert leaves an existing key's value untouched, unlike assignment through operator[].
	EXPECT_FALSE(map.insert(std::make_pair(2, std::string("x"))).second);
	map[3] += "!";
	ASSERT_EQ(3u, map.size());
	EXPECT_EQ(1, map.c[0].first);
	EXPECT_EQ("b", map.c[1].second);
	EXPECT_EQ("c!", map.find(3)->second);
	EXPECT_EQ(map.end(), map.find(4));
	EXPECT_EQ(1u, map.erase(1));
	EXPECT_EQ(0u, map.count(1));
	EXPECT_EQ(2, map.begin()->first);
}
}
