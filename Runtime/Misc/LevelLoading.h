#pragma once
// The level loader that scripts drive: a level is requested by build index or
// by name (or, for a streamed level, by its file), additively or not, and
// loaded at the start of the next frame (LoadLevelIfWanted, from the player
// loop). Requests overwrite each other: only the last request of a frame is
// loaded. Objects passed to DontDestroyOnLoad, with everything they
// reference, survive non-additive loads.
#include <set>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"

class LevelLoading
{
public:
	typedef std::set<PPtr<Object>> KeptObjects;

	// No request, loaded level -1.
	LevelLoading() { ResetLoadLevel(-1); }

	// No request, additive false, nothing kept, loaded level = level.
	void ResetLoadLevel(int level);

	// Requests the level of the build settings' list; a level whose file does
	// not exist is reported and the request left unchanged.
	void SetDelayLoadLevel(int index, bool additive);
	// The same by level name; a name outside the build settings may name a
	// streamed level ("BuildPlayer-<name>").
	void SetDelayLoadLevel(const std::string& name, bool additive);
	// Requests the streamed level "BuildPlayer-<name>" when the persistent
	// manager has a file of that name (in memory or in the data folder).
	bool SetDelayLoadLateBoundLevel(const std::string& name, bool additive);
	// Whether the streamed level of that name is available; requests nothing.
	bool GetHasDelayLoadLateBoundLevel(const std::string& name) const;

	// At the start of a frame: loads the requested level, if any; the request
	// is cleared before loading.
	void LoadLevelIfWanted();
	// A complete load: the kept objects and everything they reference are
	// marked don't-save (and their game objects deactivated) while the world
	// is destroyed; then the level is loaded, the marks removed, the game
	// objects reactivated, "OnLevelWasLoaded" sent with the index and the time
	// manager told that loading has finished.
	void LoadLevel(int index, const std::string& path);

	void DontDestroyOnLoad(Object* object);

	int GetLoadedLevel() const { return m_LoadedLevel; }
	// True while a request by build index is pending.
	bool IsLoadingLevel() const { return m_LevelToLoad != -1; }
	int GetLevelToLoad() const { return m_LevelToLoad; }
	const std::string& GetPathToLoad() const { return m_PathToLoad; }
	bool GetAdditive() const { return m_Additive; }
	const KeptObjects& GetKeptObjects() const { return m_KeptObjects; }

private:
	int m_LevelToLoad;       // build index of the request; -1 for none (or a path request)
	std::string m_PathToLoad; // the requested streamed level's file; empty otherwise
	bool m_Additive;          // set by every request, never reset by loading
	int m_LoadedLevel;        // -1 before any load and after a streamed level
	KeptObjects m_KeptObjects;
};

// The one level loader of the player.
extern LevelLoading gLoadLevel;
