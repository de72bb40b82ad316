// Feeds arbitrary bytes to the serialized-file reader as a file held in
// memory under the persistent manager, and plays it as the player plays its
// first scene: the header and metadata are parsed, the file's managers take
// their slots, then every producible object is read (streamed or by name,
// whichever its stored type tree asks for), its references converted and
// followed as its wake-up does; the scene's objects become run-time objects,
// every root of the hierarchy is moved once (as the game's scripts move
// objects: each transform below it hears of it), one frame runs (behaviours, the fixed step, every camera rendering on a GL
// that does nothing) on a fake clock, and everything is destroyed in the
// order of the player's shutdown, which destroys each game object with its
// components and each transform with its children. That order must not
// matter: for the inputs whose bytes add up to an odd number, the game
// objects are first destroyed one by one, the last made first (as scripts
// may destroy them). Any object the table
// lists is also read once more straight from the file, without waking. Last,
// the dump tool describes the bytes (its printing walks every object's stored
// fields by its own reader).
//
// Inputs may be as large as 64 KB (the built mainData is about 20 KB; seed
// with it: corpus/SerializedFile holds a copy, and the built Data folder can
// be given as a second corpus folder).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "Fuzz/FuzzerOptions.h"
#include "Fuzz/NullDeviceFuzzSupport.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tools/Dump/SerializedFileDump.h"

namespace
{
// The engine as the player has it before its first scene: the object model,
// the graphics half of start-up (shader language, built-in textures and
// shaders) over a device whose GL does nothing, a clock that moves only
// when told. The objects the engine makes once and keeps (the built-in
// textures, the default shader and material) are made here, before any
// input, and held for the whole run: the engine finds them by instance ID.
std::vector<int> LiveObjectIDs()
{
	std::vector<int> ids;
	Object::FindAllDerivedObjects(ClassID::kObject, &ids);
	std::sort(ids.begin(), ids.end());
	return ids;
}

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelOverNullDevice();
		static ManualStartupClock clock;
		Service<StartupClock>::Install(&clock);
		InitializeEngineGraphics(false);
		Vorlan::Material::GetDefault();
		// Never destroyed, so that the leak check at exit still sees them.
		static std::vector<Object*>* const engineObjects = new std::vector<Object*>();
		for (int id : LiveObjectIDs())
			engineObjects->push_back(Object::IDToPointer(id));
		return true;
	}();
	(void)initialized;
}

// The file as the first scene: loaded into the manager slots and the
// scene, one frame, then the player's shutdown of every object. Objects
// that shutdown keeps (marked to outlive scenes) and that were not there
// before go too, so that every input starts from the same engine.
void PlayAsFirstScene(const std::string& path, bool gameObjectsLastMadeFirst)
{
	const std::vector<int> before = LiveObjectIDs();
	std::set<long> loaded;
	GameReleaseLoadLevel(path, &loaded, false);
	std::vector<Object*> transforms;
	Object::FindObjectsOfType(ClassID::kTransform, &transforms);
	for (Object* object : transforms)
	{
		Transform& transform = static_cast<Transform&>(*object);
		if (transform.GetParent() == nullptr)
			transform.SetLocalPosition(transform.GetLocalPosition() + Vector3f(0.5F, 0.0F, 0.0F));
	}
	PlayerLoop(false);
	if (gameObjectsLastMadeFirst)
	{
		std::vector<int> gameObjects;
		Object::FindAllDerivedObjects(ClassID::kGameObject, &gameObjects);
		std::sort(gameObjects.begin(), gameObjects.end());
		for (auto id = gameObjects.rbegin(); id != gameObjects.rend(); ++id)
			DestroyObject(Object::IDToPointer(*id));
	}
	CleanupAllObjects(true);
	for (int id : LiveObjectIDs())
	{
		if (!std::binary_search(before.begin(), before.end(), id))
			delete Object::IDToPointer(id);
	}
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=65536" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size > (1u << 24))
		return 0;
	std::vector<unsigned char> bytes(data, data + size);

	{
		PathNamePersistentManager manager(0, 2);
		manager.LoadMemoryStream("fuzz", bytes.data(), static_cast<int>(bytes.size()));
		const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
		PlayAsFirstScene("fuzz", (sum & 1) != 0);
	}

	SerializedFile file;
	if (file.InitializeMemory("fuzz", bytes.data(), static_cast<int>(bytes.size()), 0))
	{
		std::vector<int> fileIDs;
		for (const auto& entry : file.GetObjects())
			fileIDs.push_back(entry.first);
		for (int fileID : fileIDs)
		{
			TypeTree* storedType = nullptr;
			bool readSafely = false;
			Object* object = file.ReadObject(fileID, 0, kCreateObjectDefault, &storedType, &readSafely);
			delete object;
		}
	}

	std::string text;
	std::string error;
	const bool sound = DumpSerializedFile(bytes, &text, &error);
	// A file the dump calls sound has nothing to report; one it refuses says
	// why.
	if (sound != error.empty())
		__builtin_trap();
	return 0;
}
