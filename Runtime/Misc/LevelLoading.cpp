/*
 * Keeps one pending level request in the global gLoadLevel and carries it out later. A request can
 * name a build-settings index or name, or a late-bound level stored as a serialized file named
 * "BuildPlayer-<name>". LoadLevelIfWanted takes the pending request and clears it. It then either
 * loads additively or calls LoadLevel. LoadLevel keeps objects registered through
 * DontDestroyOnLoad, and everything they reference, alive across DestroyWorld. It then reactivates
 * them and notifies every object that the level was loaded.
 */
#include "Runtime/Misc/LevelLoading.h"

#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

LevelLoading gLoadLevel;

namespace
{
// The mark that keeps an object alive through DestroyWorld: hide flag 4,
// don't save.
const int kDontSave = 4;

// With no build settings this returns an empty path, which LevelFileExists then rejects.
std::string LevelPathName(int index)
{
	BuildSettings* settings = GetBuildSettings();
	return settings != nullptr ? settings->GetLevelPathName(index) : std::string();
}

// Level files lie in the data folder, where the persistent manager opens them.
bool LevelFileExists(const std::string& path)
{
	PersistentManager* persistent = GetPersistentManagerPtr();
	return !path.empty() && persistent != nullptr && IsFileCreated(persistent->RemapToAbsolutePath(path));
}

// For example, the name "Forest" looks for the serialized file "BuildPlayer-Forest".
std::string LateBoundLevelFileName(const std::string& name)
{
	return Format("BuildPlayer-%s", name.c_str());
}

bool HasSerializedFile(const std::string& fileName)
{
	PersistentManager* persistent = GetPersistentManagerPtr();
	if (persistent == nullptr)
		return false;
	// The lock is held only while the persistent manager's file table is searched.
	persistent->Lock();
	const bool found = persistent->GetSerializedFileInternal(fileName) != nullptr;
	persistent->Unlock();
	return found;
}
}

// Drops any pending request and the kept-object list, and records level as the current one.
void LevelLoading::ResetLoadLevel(int level)
{
	m_LevelToLoad = -1;
	m_Additive = false;
	m_KeptObjects.clear();
	m_PathToLoad.clear();
	m_LoadedLevel = level;
}

// The request is stored only if the index resolves to an existing file. Otherwise an error is
// logged and any earlier pending request stays as it was.
void LevelLoading::SetDelayLoadLevel(int index, bool additive)
{
	if (LevelFileExists(LevelPathName(index)))
	{
		// Clearing the late-bound path makes LoadLevelIfWanted use the index.
		m_PathToLoad.clear();
		m_LevelToLoad = index;
		m_Additive = additive;
		return;
	}
	ErrorString(Format("Level %d couldn't be loaded because it is not added to the build settings.\nTo add a level to the build settings use the menu File->Build Settings...", index));
}

void LevelLoading::SetDelayLoadLevel(const std::string& name, bool additive)
{
	BuildSettings* settings = GetBuildSettings();
	const int index = settings != nullptr ? settings->GetLevelIndex(name) : -1;
	const std::string path = LevelPathName(index);
	if (LevelFileExists(path))
	{
		m_PathToLoad.clear();
		m_LevelToLoad = index;
		m_Additive = additive;
		return;
	}
	// Only a name outside the build settings may name a streamed level.
	if (path.empty() && SetDelayLoadLateBoundLevel(name, additive))
		return;
	ErrorString(Format("Level %s couldn't be loaded because it is not added to the build settings.\nTo add a level to the build settings use the menu File->Build Settings...", name.c_str()));
}

bool LevelLoading::SetDelayLoadLateBoundLevel(const std::string& name, bool additive)
{
	const std::string fileName = LateBoundLevelFileName(name);
	if (!HasSerializedFile(fileName))
		return false;
	m_PathToLoad = fileName;
	// An index of -1 tells LoadLevelIfWanted to load m_PathToLoad instead.
	m_LevelToLoad = -1;
	m_Additive = additive;
	return true;
}

// Only reports whether the file exists and changes no state.
bool LevelLoading::GetHasDelayLoadLateBoundLevel(const std::string& name) const
{
	return HasSerializedFile(LateBoundLevelFileName(name));
}

void LevelLoading::LoadLevelIfWanted()
{
	if (m_LevelToLoad == -1 && m_PathToLoad.empty())
		return;
	const int level = m_LevelToLoad;
	const std::string path = level == -1 ? m_PathToLoad : LevelPathName(level);
	// The request is cleared before loading, so a new request made during the load is kept for the
	// next call.
	m_LevelToLoad = -1;
	m_PathToLoad.clear();
	// Additive loads skip LoadLevel, so nothing is destroyed and m_LoadedLevel is unchanged.
	if (m_Additive)
		GameReleaseLoadLevelAdditive(path);
	else
		LoadLevel(level, path);
}

void LevelLoading::LoadLevel(int index, const std::string& path)
{
	// Everything the kept objects reach survives with them.
	std::set<long> kept;
	for (KeptObjects::const_iterator it = m_KeptObjects.begin(); it != m_KeptObjects.end(); ++it)
	{
		Object* object = Object::IDToPointer(it->GetInstanceID());
		if (object != nullptr)
			CollectPPtrs(*object, &kept);
	}

	// marked holds only objects that lacked the DontSave flag, so afterwards the flag is removed
	// from those alone. deactivated holds GameObjects that were active, so only they are switched
	// back on after the load.
	std::vector<int> marked;
	std::vector<int> deactivated;
	for (std::set<long>::const_iterator it = kept.begin(); it != kept.end(); ++it)
	{
		Object* object = PPtr<Object>::FromInstanceID(static_cast<int>(*it));
		if (object == nullptr)
			continue;
		if ((object->GetHideFlags() & kDontSave) == 0)
		{
			marked.push_back(object->GetInstanceID());
			object->SetHideFlags(object->GetHideFlags() | kDontSave);
		}
		if (object->IsDerivedFrom(ClassID::kGameObject))
		{
			Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(object);
			if (go->IsActive())
			{
				deactivated.push_back(go->GetInstanceID());
				go->Deactivate(Vorlan::kDeactivateForLevelLoad);
			}
		}
	}

	// Destroys every object that lacks the DontSave flag. The kept objects survive because they
	// were marked above.
	DestroyWorld();

	for (int instanceID : marked)
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object != nullptr)
			object->SetHideFlags(object->GetHideFlags() & ~kDontSave);
	}

	// The new index is recorded before the load starts, so code that runs during the load already
	// sees it.
	m_LoadedLevel = index;
	std::set<long> loadedIDs;
	GameReleaseLoadLevel(path, &loadedIDs, true);

	for (int instanceID : deactivated)
	{
		Object* object = Object::IDToPointer(instanceID);
		// An ID may no longer resolve after the load, and such entries are skipped.
		if (object == nullptr || !object->IsDerivedFrom(ClassID::kGameObject))
			continue;
		Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(object);
		if (!go->IsActive())
			go->Activate();
	}

	// The message carries the loaded index, tagged with the type name of int.
	SendMessageToEveryone(kLevelWasLoaded, MessageData(index, typeid(int).name()));

	TimeManager* time = GetTimeManager();
	if (time != nullptr)
		time->DidFinishLoadingLevel();
}

void LevelLoading::DontDestroyOnLoad(Object* object)
{
	// A null object is stored as instance ID 0.
	m_KeptObjects.insert(PPtr<Object>::FromInstanceID(object != nullptr ? object->GetInstanceID() : 0));
}
