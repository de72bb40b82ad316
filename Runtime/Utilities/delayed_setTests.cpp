#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Utilities/delayed_set.h"

namespace
{
// Requests as text: "+3" asks to insert 3, "-3" to erase it.
std::set<int> Apply(const std::set<int>& start, const std::vector<std::string>& requests)
{
	delayed_set<int> set;
	set.insert(start.begin(), start.end());
	for (const std::string& r : requests)
	{
		if (r[0] == '+')
			set.add_delayed(std::stoi(r.substr(1)));
		else
			set.remove_delayed(std::stoi(r.substr(1)));
	}
	EXPECT_EQ(start, static_cast<const std::set<int>&>(set)) << "requests change nothing before apply_delayed";
	set.apply_delayed();
	EXPECT_TRUE(set.get_pending().empty());
	return set;
}

TEST(DelayedSet, RequestsReplayInOrder)
{
	struct Case
	{
		std::set<int> start;
		std::vector<std::string> requests;
		std::set<int> expected;
	};
	const Case cases[] = {
		{ {}, { "+1", "+2" }, { 1, 2 } },
		{ {}, { "+1", "-1" }, {} },           // joined then left: absent
		{ { 1 }, { "-1", "+1" }, { 1 } },     // left then joined: present
		{ { 1 }, { "+1", "+1" }, { 1 } },     // duplicate insert absorbed
		{ {}, { "-5" }, {} },                 // erase of an absent element
		{ { 1, 2, 3 }, { "-2", "+4", "-1" }, { 3, 4 } },
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.expected, Apply(c.start, c.requests));
}

// A request made while the set is walked waits for the next apply.
TEST(DelayedSet, WalkNeverSeesRequestsMadeDuringIt)
{
	delayed_set<int> set;
	set.insert(1);
	set.insert(2);
	std::vector<int> seen;
	for (int value : set)
	{
		seen.push_back(value);
		set.add_delayed(value + 10);
		set.remove_delayed(2);
	}
	EXPECT_EQ((std::vector<int> { 1, 2 }), seen);
	set.apply_delayed();
	EXPECT_EQ((std::set<int> { 1, 11, 12 }), static_cast<const std::set<int>&>(set));
}
}
