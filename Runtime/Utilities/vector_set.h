#pragma once
// A set kept as a sorted vector without duplicates: compact, walked in
// order like an array and searched by binary search. Inserting keeps the
// order by placing the element at its lower bound.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template<class T, class Compare = std::less<T>, class Allocator = std::allocator<T>>
class sorted_vector
{
public:
	typedef std::vector<T, Allocator> container;
	typedef T value_type;
	typedef typename container::iterator iterator;
	typedef typename container::const_iterator const_iterator;
	typedef typename container::size_type size_type;

	iterator begin() { return c.begin(); }
	iterator end() { return c.end(); }
	const_iterator begin() const { return c.begin(); }
	const_iterator end() const { return c.end(); }
	size_type size() const { return c.size(); }
	bool empty() const { return c.empty(); }
	const T& operator[](size_type i) const { return c[i]; }
	void clear() { c.clear(); }
	void reserve(size_type n) { c.reserve(n); }
	void swap(sorted_vector& other) { c.swap(other.c); }

	// The first element that is not less than value.
	iterator lower_bound(const T& value) { return std::lower_bound(c.begin(), c.end(), value, Compare()); }
	const_iterator lower_bound(const T& value) const { return std::lower_bound(c.begin(), c.end(), value, Compare()); }

	iterator find(const T& value)
	{
		iterator it = lower_bound(value);
		return it != c.end() && !Compare()(value, *it) ? it : c.end();
	}
	const_iterator find(const T& value) const
	{
		const_iterator it = lower_bound(value);
		return it != c.end() && !Compare()(value, *it) ? it : c.end();
	}
	size_type count(const T& value) const { return find(value) != c.end() ? 1 : 0; }

	// Inserts value at its lower bound unless an equal element is there:
	// the position of value's element and whether it was inserted.
	std::pair<iterator, bool> insert_one(const T& value)
	{
		iterator it = lower_bound(value);
		if (it != c.end() && !Compare()(value, *it))
			return std::make_pair(it, false);
		return std::make_pair(c.insert(it, value), true);
	}

	// Erases the element equal to value; the number erased (0 or 1).
	size_type erase_one(const T& value)
	{
		iterator it = find(value);
		if (it == c.end())
			return 0;
		c.erase(it);
		return 1;
	}
	iterator erase(iterator it) { return c.erase(it); }

	bool operator==(const sorted_vector& other) const { return c == other.c; }

	// The elements, in order; callers must keep them sorted and unique.
	container c;
};

template<class T, class Compare = std::less<T>, class Allocator = std::allocator<T>>
using vector_set = sorted_vector<T, Compare, Allocator>;
