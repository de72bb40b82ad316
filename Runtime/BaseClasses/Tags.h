#pragma once
// Tags and layers: the process-wide name tables, the built-in tags and
// layers, and the TagManager that stores the project's own tags and layer
// names.
//
// A tag is a number that scripts name by a string: 0 is "Untagged", 1-7 are
// built in, 20000 and up are the project's own (only 20000-30000 are saved).
// A layer is a number 0-31, one bit of a 32-bit layer mask: 0-7 are built in,
// 8-31 are user layers. In every table the first registration of a key wins.
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

const int kFirstUserTag = 20000;
const int kLastUserTag = 30000;
const int kLayerCount = 32;
const int kFirstUserLayer = 8;

// Adds a tag; a name or number that is already registered is logged and the
// first registration kept.
void RegisterTag(unsigned long tag, const std::string& name);
// Names a layer (0-31; anything else is logged and ignored). A name or layer
// that is already registered is logged and the first registration kept.
void RegisterLayer(unsigned long layer, const std::string& name);
// Empties all tables, then registers the built-in tags and layers.
void RegisterDefaultTagsAndLayerMasks();

// The tag number of a name; -1 (all bits set) when the name is not registered.
int StringToTag(const std::string& name);
// The name of a tag number; a shared empty string when it is not registered.
const std::string& TagToString(unsigned long tag);
// The layer of a name; -1 when the name is not registered.
int StringToLayer(const std::string& name);
// The name of a layer (empty for an unnamed layer and for any number outside
// 0-31).
const std::string& LayerToString(unsigned long layer);
// The layer of every new game object.
inline int GetDefaultLayer() { return 0; }

// The global manager (context slot 2) that stores the project's tags and
// layer names. It holds none of the tables itself: writing takes them from
// the tables, reading replaces them.
class TagManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(TagManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(TagManager)

	explicit TagManager(ObjectCreationMode mode) : GlobalGameManager(mode) {}
	// The tag manager has no per-frame work.
	void Update() override {}

	// The stored form of the user tags: the names of tags 20000-30000 in
	// ascending number, ending with one empty name (added when the list is
	// empty or its last name is not empty).
	static std::vector<std::string> GetUserTagsForStorage();
	// The current name of every layer.
	static void GetLayerNames(std::string (&names)[kLayerCount]);
	// What reading does with the stored fields: the defaults, then stored tag
	// i as number 20000 + i, then the stored names of layers 8-31. The stored
	// names of layers 0-7 are ignored.
	static void RegisterStoredTagsAndLayers(const std::vector<std::string>& tags, const std::string (&layers)[kLayerCount]);
	// "Builtin Layer %d" for 0-7, "User Layer %d" for 8-31.
	static std::string GetLayerFieldName(int layer);
};

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);

	constexpr bool kStreamedRead = std::is_same_v<TransferFunction, StreamedBinaryRead<false>> || std::is_same_v<TransferFunction, StreamedBinaryRead<true>>;
	constexpr bool kSafeRead = std::is_same_v<TransferFunction, SafeBinaryRead>;
	constexpr bool kWrite = std::is_same_v<TransferFunction, StreamedBinaryWrite<false>> || std::is_same_v<TransferFunction, StreamedBinaryWrite<true>>;
	// The meta flags appear in type trees and remapping only.
	constexpr bool kDescribe = !kStreamedRead && !kSafeRead && !kWrite;

	// The type-tree builder and the remapper see an empty tag list; the safe
	// reader starts from the current values, so a field missing from the
	// stored data keeps them.
	std::vector<std::string> tags;
	if (kWrite || kSafeRead)
		tags = GetUserTagsForStorage();
	std::string layers[kLayerCount];
	if (!kStreamedRead)
		GetLayerNames(layers);

	transfer.Transfer(tags, "tags", kDescribe ? 0x800 : 0);
	for (int layer = 0; layer < kLayerCount; ++layer)
	{
		const int flags = !kDescribe ? 0 : (layer < kFirstUserLayer ? 0x810 : 0x800);
		const std::string name = GetLayerFieldName(layer);
		transfer.Transfer(layers[layer], name.c_str(), flags);
	}

	if constexpr (kStreamedRead || kSafeRead)
		RegisterStoredTagsAndLayers(tags, layers);
}
