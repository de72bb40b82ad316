#pragma once
// An intrusive doubly linked list: the node lives inside the listed object, so
// linking and unlinking allocate nothing and an object can remove itself in
// constant time. Not locked: main thread only.
#include <cstddef>
#include <iterator>

class List;

// Previous and next, in that order. A node whose previous pointer is null is
// in no list. A node unlinks itself when destroyed, and a copy starts out in
// no list, so no list is ever left pointing at a dead or duplicated node.
class ListNode_
{
public:
	ListNode_() = default;
	ListNode_(const ListNode_&) {}
	ListNode_& operator=(const ListNode_&) { return *this; }
	~ListNode_() { RemoveFromList(); }

	bool IsInList() const { return m_Prev != nullptr; }
	void RemoveFromList();

	ListNode_* GetPrev() const { return m_Prev; }
	ListNode_* GetNext() const { return m_Next; }

private:
	friend class List;
	ListNode_* m_Prev = nullptr;
	ListNode_* m_Next = nullptr;
};

// A node that also carries its element.
template<class T>
class ListNode : public ListNode_
{
public:
	ListNode() = default;
	explicit ListNode(const T& data) : m_Data(data) {}

	T& GetData() { return m_Data; }
	const T& GetData() const { return m_Data; }

private:
	T m_Data {};
};

// The sentinel: previous is the last element, next the first; an empty list
// points to itself both ways. Iteration runs from the sentinel's next pointer
// up to the sentinel. The nodes are neither owned, freed nor destroyed by the
// list; a destroyed list unlinks its nodes first.
class List
{
public:
	class iterator
	{
	public:
		typedef std::bidirectional_iterator_tag iterator_category;
		typedef ListNode_ value_type;
		typedef std::ptrdiff_t difference_type;
		typedef ListNode_* pointer;
		typedef ListNode_& reference;

		iterator() = default;
		explicit iterator(ListNode_* node) : m_Node(node) {}
		ListNode_& operator*() const { return *m_Node; }
		ListNode_* operator->() const { return m_Node; }
		iterator& operator++() { m_Node = m_Node->GetNext(); return *this; }
		iterator operator++(int) { iterator old = *this; ++*this; return old; }
		iterator& operator--() { m_Node = m_Node->GetPrev(); return *this; }
		iterator operator--(int) { iterator old = *this; --*this; return old; }
		bool operator==(const iterator& other) const { return m_Node == other.m_Node; }
		bool operator!=(const iterator& other) const { return m_Node != other.m_Node; }

	private:
		ListNode_* m_Node = nullptr;
	};

	List() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
	~List() { clear(); }
	List(const List&) = delete;
	List& operator=(const List&) = delete;

	iterator begin() { return iterator(m_Root.m_Next); }
	iterator end() { return iterator(&m_Root); }
	bool empty() const { return m_Root.m_Next == &m_Root; }

	// Unlinks node from whatever list holds it, then appends it.
	void push_back(ListNode_& node) { insert(m_Root, node); }

	// Unlinks node from whatever list holds it, then links it right before
	// pos (the sentinel appends, the first element prepends).
	static void insert(ListNode_& pos, ListNode_& node)
	{
		if (&pos == &node)
			return;
		RemoveNode(node);
		node.m_Prev = pos.m_Prev;
		node.m_Next = &pos;
		pos.m_Prev->m_Next = &node;
		pos.m_Prev = &node;
	}

	// Links the node's neighbours to each other and sets both its pointers to
	// null; does nothing for a node in no list.
	static void RemoveNode(ListNode_& node)
	{
		if (!node.IsInList())
			return;
		node.m_Prev->m_Next = node.m_Next;
		node.m_Next->m_Prev = node.m_Prev;
		node.m_Prev = nullptr;
		node.m_Next = nullptr;
	}

	// Sets both pointers of every element to null and empties the list.
	void clear()
	{
		ListNode_* node = m_Root.m_Next;
		while (node != &m_Root)
		{
			ListNode_* next = node->m_Next;
			node->m_Prev = nullptr;
			node->m_Next = nullptr;
			node = next;
		}
		m_Root.m_Prev = m_Root.m_Next = &m_Root;
	}

private:
	// The sentinel is always linked to itself or to the elements, so it
	// reports itself as in a list; its destructor runs after clear().
	ListNode_ m_Root;
};

inline void ListNode_::RemoveFromList()
{
	List::RemoveNode(*this);
}
