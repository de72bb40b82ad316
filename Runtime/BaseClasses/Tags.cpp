/*
 * Holds the process-wide tag and layer tables and the TagManager helpers that move them to and
 * from stored data. Tags live in two std::maps, name to number and number to name. Layers live in
 * a name-to-number map and a 32-slot name array. Each register call inserts into both directions
 * independently, so a clash on one side does not stop the other side's insert.
 * RegisterStoredTagsAndLayers resets to the defaults before adding stored names, so a read never
 * keeps stale entries.
 */
#include "Runtime/BaseClasses/Tags.h"

#include <cstdio>
#include <map>

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The tables, shared by the whole process; the TagManager object holds none.
// Function-local statics so that they exist whenever they are first used.
std::map<std::string, unsigned long>& StringToTagMap()
{
	static std::map<std::string, unsigned long> gStringToTag;
	return gStringToTag;
}

std::map<unsigned long, std::string>& TagToStringMap()
{
	static std::map<unsigned long, std::string> gTagToString;
	return gTagToString;
}

std::map<std::string, unsigned long>& StringToMaskMap()
{
	static std::map<std::string, unsigned long> gStringToMask;
	return gStringToMask;
}

// Exactly 32 names; empty means unnamed.
std::string* MaskToString()
{
	static std::string gMaskToString[kLayerCount];
	return gMaskToString;
}

const std::string& EmptyString()
{
	// One shared empty string lets the lookups return a reference when nothing matches.
	static const std::string kEmpty;
	return kEmpty;
}

// Clashes are logged with the TagManager (or null) as context.
void LogClash(const std::string& message)
{
	// Clashes are logged as kLog, not as errors.
	DebugStringToFile(message, 0, __FILE__, __LINE__, kLog, GetManagerPtrFromContext(ManagerContext::kTagManager));
}
}

void RegisterTag(unsigned long tag, const std::string& name)
{
	// insert keeps an existing key, so a repeated name keeps its first number. An empty name may
	// repeat without a log. For example, RegisterTag(20000, "Player") logs here because "Player"
	// is 6, yet it still maps 20000 to "Player" below.
	if (!StringToTagMap().insert(std::make_pair(name, tag)).second && !name.empty())
		LogClash("Default GameObject Tag: " + name + " already registered");
	// This is checked separately: a repeated number is logged even when its name was new or empty.
	if (!TagToStringMap().insert(std::make_pair(tag, name)).second)
		LogClash("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayer(unsigned long layer, const std::string& name)
{
	// The range check returns before any map is touched, so a refused layer also leaves its name
	// unregistered. This covers 32 and up, and -1 passed as unsigned.
	if (layer >= static_cast<unsigned long>(kLayerCount))
	{
		char text[128];
		std::snprintf(text, sizeof(text), "Layer %lu cannot be named: layers are numbered 0 to 31", layer);
		ErrorString(text);
		return;
	}
	if (!StringToMaskMap().insert(std::make_pair(name, layer)).second && !name.empty())
		LogClash("Default GameObject BitMask: " + name + " already registered");
	// An empty slot counts as free. A name clash does not stop the slot from taking the name. For
	// example, RegisterLayer(9, "Water") logs, names layer 9 "Water", and leaves "Water" mapped to
	// 4.
	std::string& entry = MaskToString()[layer];
	if (entry.empty())
		entry = name;
	else
		LogClash("Default GameObject BitMask for name: " + name + " already registered");
}

void RegisterDefaultTagsAndLayerMasks()
{
	// Clearing first lets repeated calls leave exactly the built-ins, without clash logs.
	StringToTagMap().clear();
	TagToStringMap().clear();
	StringToMaskMap().clear();
	for (int i = 0; i < kLayerCount; ++i)
		MaskToString()[i].clear();

	// Tag 4 and layers 3 and 5-31 stay unregistered.
	RegisterTag(0, "Untagged");
	RegisterTag(1, "Respawn");
	RegisterTag(2, "Finish");
	RegisterTag(3, "EditorOnly");
	RegisterTag(5, "MainCamera");
	RegisterTag(7, "GameController");
	RegisterTag(6, "Player");

	RegisterLayer(0, "Default");
	RegisterLayer(1, "TransparentFX");
	RegisterLayer(2, "Ignore Raycast");
	RegisterLayer(4, "Water");
}

int StringToTag(const std::string& name)
{
	const std::map<std::string, unsigned long>& map = StringToTagMap();
	std::map<std::string, unsigned long>::const_iterator it = map.find(name);
	return it == map.end() ? -1 : static_cast<int>(it->second);
}

const std::string& TagToString(unsigned long tag)
{
	const std::map<unsigned long, std::string>& map = TagToStringMap();
	std::map<unsigned long, std::string>::const_iterator it = map.find(tag);
	return it == map.end() ? EmptyString() : it->second;
}

int StringToLayer(const std::string& name)
{
	const std::map<std::string, unsigned long>& map = StringToMaskMap();
	std::map<std::string, unsigned long>::const_iterator it = map.find(name);
	return it == map.end() ? -1 : static_cast<int>(it->second);
}

const std::string& LayerToString(unsigned long layer)
{
	// Scripts pass any number; only the 32 layers have names.
	if (layer >= static_cast<unsigned long>(kLayerCount))
		return EmptyString();
	return MaskToString()[layer];
}

// TagManager

std::vector<std::string> TagManager::GetUserTagsForStorage()
{
	std::vector<std::string> tags;
	const std::map<unsigned long, std::string>& map = TagToStringMap();
	// lower_bound starts at 20000 and the loop stops past 30000, so map order gives ascending
	// numbers. Gaps are not kept: tags 20000 and 20005 are stored as entries 0 and 1.
	for (std::map<unsigned long, std::string>::const_iterator it = map.lower_bound(kFirstUserTag); it != map.end() && it->first <= static_cast<unsigned long>(kLastUserTag); ++it)
		tags.push_back(it->second);
	// The terminator is added only when the list does not already end empty. A read registers the
	// terminator as a tag, so reading and then writing gives the same list.
	if (tags.empty() || !tags.back().empty())
		tags.push_back(std::string());
	return tags;
}

void TagManager::GetLayerNames(std::string (&names)[kLayerCount])
{
	for (int i = 0; i < kLayerCount; ++i)
		names[i] = MaskToString()[i];
}

void TagManager::RegisterStoredTagsAndLayers(const std::vector<std::string>& tags, const std::string (&layers)[kLayerCount])
{
	// Tags and user layers that are not in the stored data are dropped.
	RegisterDefaultTagsAndLayerMasks();
	for (size_t i = 0; i < tags.size(); ++i)
		RegisterTag(static_cast<unsigned long>(kFirstUserTag) + i, tags[i]);
	for (int layer = kFirstUserLayer; layer < kLayerCount; ++layer)
		RegisterLayer(static_cast<unsigned long>(layer), layers[layer]);
}

std::string TagManager::GetLayerFieldName(int layer)
{
	char name[32];
	std::snprintf(name, sizeof(name), layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
	return name;
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)
