#include "External/duvaveviz/Library/FastPropertyName.h"

#include <map>
#include <string>

namespace DuvaveViz
{
namespace
{
// Name to index, ordered byte-wise; created on first use, owns a copy of
// every name.
std::map<std::string, int>*& FastPropertyMap()
{
	static std::map<std::string, int>* map = nullptr;
	return map;
}
}

void FastPropertyName::Init(const char* name)
{
	std::map<std::string, int>*& map = FastPropertyMap();
	if (map == nullptr)
		map = new std::map<std::string, int>();
	const auto inserted = map->emplace(name, static_cast<int>(map->size()));
	index = inserted.first->second;
}

const char* FastPropertyName::GetName() const
{
	const std::map<std::string, int>* map = FastPropertyMap();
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
	std::map<std::string, int>*& map = FastPropertyMap();
	delete map;
	map = nullptr;
}
}
