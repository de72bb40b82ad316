#pragma once
// A map kept as a vector of (key, value) pairs sorted by key, without
// duplicate keys: walked in key order like an array and searched by binary
// search.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template<class Key, class Value, class Compare = std::less<Key>>
class vector_map
{
public:
	typedef std::pair<Key, Value> value_type;
	typedef std::vector<value_type> container;
	typedef typename container::iterator iterator;
	typedef typename container::const_iterator const_iterator;
	typedef typename container::size_type size_type;

	iterator begin() { return c.begin(); }
	iterator end() { return c.end(); }
	const_iterator begin() const { return c.begin(); }
	const_iterator end() const { return c.end(); }
	size_type size() const { return c.size(); }
	bool empty() const { return c.empty(); }
	void clear() { c.clear(); }
	void reserve(size_type n) { c.reserve(n); }

	// The first entry whose key is not less than key.
	iterator lower_bound(const Key& key) { return std::lower_bound(c.begin(), c.end(), key, KeyLess()); }
	const_iterator lower_bound(const Key& key) const { return std::lower_bound(c.begin(), c.end(), key, KeyLess()); }

	iterator find(const Key& key)
	{
		iterator it = lower_bound(key);
		return it != c.end() && !Compare()(key, it->first) ? it : c.end();
	}
	const_iterator find(const Key& key) const
	{
		const_iterator it = lower_bound(key);
		return it != c.end() && !Compare()(key, it->first) ? it : c.end();
	}
	size_type count(const Key& key) const { return find(key) != c.end() ? 1 : 0; }

	// Inserts the entry unless its key is present: the entry of that key
	// and whether it was inserted.
	std::pair<iterator, bool> insert(const value_type& entry)
	{
		iterator it = lower_bound(entry.first);
		if (it != c.end() && !Compare()(entry.first, it->first))
			return std::make_pair(it, false);
		return std::make_pair(c.insert(it, entry), true);
	}

	// The value of key, inserted value-initialised when absent.
	Value& operator[](const Key& key) { return insert(value_type(key, Value())).first->second; }

	size_type erase(const Key& key)
	{
		iterator it = find(key);
		if (it == c.end())
			return 0;
		c.erase(it);
		return 1;
	}
	iterator erase(iterator it) { return c.erase(it); }

	// The entries, in key order; callers must keep them sorted and unique.
	container c;

private:
	struct KeyLess
	{
		bool operator()(const value_type& entry, const Key& key) const { return Compare()(entry.first, key); }
	};
};
