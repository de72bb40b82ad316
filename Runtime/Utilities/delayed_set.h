#pragma once
// A set that callees may change while it is walked. Insertions and erasures
// are recorded in a pending list and take effect only when the owner calls
// apply_delayed, which replays them in the order they were recorded. The
// set itself is the container's base: walking it never sees a request made
// during the walk.
#include <set>
#include <utility>
#include <vector>

template<class T, class Set = std::set<T>>
class delayed_set : public Set
{
public:
	// (true, x): insert x; (false, x): erase x.
	typedef std::vector<std::pair<bool, T>> pending_list;

	void add_delayed(const T& value) { m_Pending.push_back(std::make_pair(true, value)); }
	void remove_delayed(const T& value) { m_Pending.push_back(std::make_pair(false, value)); }

	// Replays the pending requests in order (an insert of a present element
	// and an erase of an absent one do nothing), then empties the list.
	void apply_delayed()
	{
		pending_list pending;
		pending.swap(m_Pending);
		for (const std::pair<bool, T>& request : pending)
		{
			if (request.first)
				this->insert(request.second);
			else
				this->erase(request.second);
		}
	}

	const pending_list& get_pending() const { return m_Pending; }

private:
	pending_list m_Pending;
};
