/*
 * Tests the intrusive list with three int nodes and two lists in a fixture, checking results
 * forwards and, where links change, backwards too, so a wrong next or previous pointer shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/LinkedList.h"

namespace
{
typedef ListNode<int> IntNode;

std::vector<int> Contents(List& list)
{
	std::vector<int> result;
	// The cast holds because every node these tests link is an IntNode.
	for (List::iterator i = list.begin(); i != list.end(); ++i)
		result.push_back(static_cast<IntNode&>(*i).GetData());
	return result;
}

// Walks backwards too, so a broken previous link shows.
std::vector<int> ContentsReversed(List& list)
{
	std::vector<int> result;
	for (List::iterator i = list.end(); i != list.begin();)
	{
		--i;
		// Inserting at the front keeps forward order, so the result compares with the same
		// expected vector as Contents.
		result.insert(result.begin(), static_cast<IntNode&>(*i).GetData());
	}
	return result;
}

class ListTest : public testing::Test
{
protected:
	// The nodes are declared before the lists, so the lists are destroyed first and clear the
	// nodes' links.
	IntNode m_A {1}, m_B {2}, m_C {3};
	List m_First, m_Second;
};
}

TEST_F(ListTest, PushBackMovesANodeBetweenLists)
{
	m_First.push_back(m_A);
	m_First.push_back(m_B);
	m_First.push_back(m_C);
	EXPECT_EQ(Contents(m_First), (std::vector<int>{1, 2, 3}));

	m_Second.push_back(m_B);
	EXPECT_EQ(Contents(m_First), (std::vector<int>{1, 3}));
	EXPECT_EQ(ContentsReversed(m_First), (std::vector<int>{1, 3}));
	EXPECT_EQ(Contents(m_Second), (std::vector<int>{2}));

	// Within the same list it moves to the end.
	m_First.push_back(m_A);
	EXPECT_EQ(Contents(m_First), (std::vector<int>{3, 1}));
	EXPECT_EQ(ContentsReversed(m_First), (std::vector<int>{3, 1}));
}

TEST_F(ListTest, InsertBeforeAPosition)
{
	m_First.push_back(m_B);
	// begin() is m_B, so m_A goes before it; end() is the sentinel, so m_C goes last.
	List::insert(*m_First.begin(), m_A);   // prepend
	List::insert(*m_First.end(), m_C);     // append
	EXPECT_EQ(Contents(m_First), (std::vector<int>{1, 2, 3}));
	// m_C is unlinked from the end and put before m_A, so {1, 2, 3} becomes {3, 1, 2}.
	List::insert(m_A, m_C);
	EXPECT_EQ(Contents(m_First), (std::vector<int>{3, 1, 2}));
	EXPECT_EQ(ContentsReversed(m_First), (std::vector<int>{3, 1, 2}));
}

TEST_F(ListTest, RemoveNodeAndClear)
{
	List::RemoveNode(m_A);
	EXPECT_FALSE(m_A.IsInList());
	m_First.clear();
	EXPECT_TRUE(m_First.empty());

	m_First.push_back(m_A);
	m_First.push_back(m_B);
	m_First.push_back(m_C);
	List::RemoveNode(m_B);
	EXPECT_FALSE(m_B.IsInList());
	EXPECT_EQ(m_B.GetPrev(), nullptr);
	EXPECT_EQ(m_B.GetNext(), nullptr);
	EXPECT_EQ(ContentsReversed(m_First), (std::vector<int>{1, 3}));

	m_First.clear();
	EXPECT_TRUE(m_First.empty());
	EXPECT_FALSE(m_A.IsInList());
	EXPECT_FALSE(m_C.IsInList());
	EXPECT_EQ(m_A.GetNext(), nullptr);
	// A former element can join again.
	m_First.push_back(m_C);
	EXPECT_EQ(Contents(m_First), (std::vector<int>{3}));
}

TEST_F(ListTest, DestroyedOrCopiedNodesLeaveNoDanglingLinks)
{
	m_First.push_back(m_A);
	{
		IntNode temporary {9};
		m_First.push_back(temporary);
		// The copy gets the data but starts in no list; leaving the scope destroys both, and the
		// temporary's destructor links m_A straight to m_B.
		IntNode copy = temporary;
		EXPECT_FALSE(copy.IsInList());
		EXPECT_EQ(copy.GetData(), 9);
		m_First.push_back(m_B);
	}
	EXPECT_EQ(Contents(m_First), (std::vector<int>{1, 2}));
	EXPECT_EQ(ContentsReversed(m_First), (std::vector<int>{1, 2}));

	{
		List shortLived;
		shortLived.push_back(m_C);
	}
	EXPECT_FALSE(m_C.IsInList());
}
