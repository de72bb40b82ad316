/*
 * Keeps the keyword registry as a lazily created map from name to index, plus one 64-bit word of
 * enabled bits. Both are file-level state shared by every call.
 */
#include "External/duvaveviz/Library/ShaderKeywords.h"

#include <map>

#include "Runtime/Utilities/LogAssert.h"

namespace keywords
{
namespace
{
const char* const kBuiltinKeywords[] = {
	"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "POINT_NOATT",
	"SHADOWS_OFF", "SHADOWS_NATIVE", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_PCF4",
};

// Name to index, ordered byte-wise; null until first use and after Cleanup.
std::map<std::string, int>* s_KeywordMap = nullptr;
UInt64 s_Keywords = 0;
}

void Initialize()
{
	// Deleting first lets Initialize reset a registry that already exists without leaking the old
	// map.
	delete s_KeywordMap;
	s_KeywordMap = new std::map<std::string, int>();
	s_Keywords = 0;
	for (const char* name : kBuiltinKeywords)
		Create(name);
}

int Create(const std::string& name)
{
	// Initialize's own Create calls find the new map, so the built-ins take 0 to 10 before name is
	// looked up.
	if (s_KeywordMap == nullptr)
		Initialize();
	const std::map<std::string, int>::const_iterator found = s_KeywordMap->find(name);
	if (found != s_KeywordMap->end())
		return found->second;
	const int count = static_cast<int>(s_KeywordMap->size());
	// The map's size is the next free index; with 63 names stored, a new name is not stored and
	// shares 63.
	if (count >= kSharedKeywordIndex)
		return kSharedKeywordIndex;
	s_KeywordMap->emplace(name, count);
	return count;
}

void Enable(int index)
{
	AssertOrReturn(index >= 0 && index < kMaxKeywords);
	s_Keywords |= UInt64(1) << index;
}

void Disable(int index)
{
	AssertOrReturn(index >= 0 && index < kMaxKeywords);
	s_Keywords &= ~(UInt64(1) << index);
}

UInt64 GetCurrentKeywords()
{
	return s_Keywords;
}

void Cleanup()
{
	delete s_KeywordMap;
	s_KeywordMap = nullptr;
	s_Keywords = 0;
}
}
