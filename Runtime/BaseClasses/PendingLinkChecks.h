#pragma once
// Links that loaded objects hold to objects not loaded yet, waiting to be
// checked from the other side: "holder lists target" (a transform listing a
// child, a game object listing a component). When the target is loaded it
// takes its holders and compares each with its own link back (its parent, its
// game object), so that links are checked without loading anything.
//
// Main thread only. A record lives until its target is loaded.
#include <unordered_map>
#include <vector>

class PendingLinkChecks
{
public:
	void Add(int targetID, int holderID) { m_Holders.emplace(targetID, holderID); }

	// The holders recorded for targetID, in no particular order; forgotten
	// here.
	void Take(int targetID, std::vector<int>& holders)
	{
		holders.clear();
		const auto range = m_Holders.equal_range(targetID);
		for (auto it = range.first; it != range.second; ++it)
			holders.push_back(it->second);
		m_Holders.erase(range.first, range.second);
	}

private:
	std::unordered_multimap<int, int> m_Holders;
};
