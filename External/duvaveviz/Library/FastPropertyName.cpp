#include "External/duvaveviz/Library/FastPropertyName.h"

#include <map>
#include <string>
#include <string_view>

namespace DuvaveViz
{
namespace
{
// Name to index, ordered byte-wise; created on first use, owns a copy of
// every name. Looked up by the caller's text itself, so that taking the
// index of a known name (what scripts do every frame) allocates nothing.
using NameMap = std::map<std::string, int, std::less<>>;

NameMap*& FastPropertyMap()
{
	static NameMap* map = nullptr;
	return map;
}
}

void FastPropertyName::Init(const char* name)
{
	NameMap*& map = FastPropertyMap();
	if (map == nullptr)
		map = new NameMap();
	const auto known = map->find(std::string_view(name));
	if (known != map->end())
	{
		index = known->second;
		return;
	}
	index = map->emplace(name, static_cast<int>(map->size())).first->second;
}

const char* FastPropertyName::GetName() const
{
	const NameMap* map = FastPropertyMap();
	if (map != nullptr && index != -1)
	{
		for (const auto& entry : *map)
		{
			if (entry.second == index)
				return entry.first.c_str();
		}
	}
	return "<noninit>";
}

void CleanupFastPropertyNames()
{
	NameMap*& map = FastPropertyMap();
	delete map;
	map = nullptr;
}
}
