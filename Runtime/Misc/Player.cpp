#include "Runtime/Misc/Player.h"

#include <typeinfo>
#include <vector>

#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

std::string gApplicationContentsFolderPath;

namespace
{
bool gPlayerPause = false;

// The path under which the built-in resources are referenced, mapped onto the
// file in the application bundle.
const char* const kBuiltinResourceReferencePath = "library/vorlan default resources";

// Opens the data file of path; when it cannot be read, prints why, naming
// the file, and returns false.
bool ReportUnreadableDataFile(const std::string& path)
{
	PersistentManager& persistent = GetPersistentManager();
	if (persistent.GetSerializedFileInternal(path) != nullptr)
		return true;
	const std::string absolute = persistent.RemapToAbsolutePath(path);
	std::string reason = persistent.GetReadError(path);
	// No reader ran: there is no regular file to read.
	if (reason.empty())
		GetFileLength(absolute, &reason);
	if (reason.empty())
		reason = "it is not a regular file";
	printf_console("%s cannot be read: %s\n", GetLastPathNameComponent(absolute).c_str(), reason.c_str());
	return false;
}
}

bool PlayerInitEngineNoGraphics(const std::string& dataPath, const std::string& contentsPath)
{
	gApplicationContentsFolderPath = contentsPath;
	if (!IsFileCreated(AppendPathName(dataPath, kMainData)))
	{
		printf_console("No mainData file was found, quitting player!\n");
		return false;
	}

	// The persistent manager installs itself; PlayerCleanup deletes it. Every
	// data file is opened from the data folder: "mainData", the levels and
	// the built-in resource file beside them.
	new PathNamePersistentManager(0, 2, dataPath);
	GetPersistentManager().SetPathRemap(kBuiltinResourceReferencePath, AppendPathName(dataPath, kDefaultResourceFileName));

	if (!InitializeEngineNoGraphics())
	{
		printf_console("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
		return false;
	}
	const std::string error = PlayerLoadSettingsAndInput(kMainData);
	if (!error.empty())
	{
		// The reader's own reason first: the failure text only names the slot.
		const std::string readError = GetPersistentManager().GetReadError(kMainData);
		if (!readError.empty())
			printf_console("%s cannot be read: %s\n", kMainData, readError.c_str());
		printf_console("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
		return false;
	}

	// The files mainData refers to hold what its managers and its scene use
	// (the scenes' scripts, shaders, materials, meshes and textures, the
	// resources scripts load): the game cannot run without one of them. The
	// built-in resources are loaded on demand, and the game runs without
	// them: a file that cannot be read is only reported.
	bool readable = true;
	std::vector<FileIdentifier> referenced;
	if (const SerializedFile* main = GetPersistentManager().GetSerializedFileInternal(kMainData))
		referenced = main->GetExternalRefs();
	for (const FileIdentifier& file : referenced)
		readable = ReportUnreadableDataFile(file.pathName) && readable;
	ReportUnreadableDataFile(kBuiltinResourceReferencePath);
	return readable;
}

bool PlayerInitEngineGraphics(bool flag)
{
	if (!InitializeEngineGraphics(flag))
	{
		printf_console("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
		return false;
	}
	GetBuiltinResourceManager().RegisterBuiltinScripts();
	const std::string error = PlayerLoadGlobalManagers(kMainData);
	if (!error.empty())
	{
		printf_console("PlayerInitEngineGraphics: %s\n", error.c_str());
		return false;
	}
	return true;
}

void PlayerLoadFirstLevel()
{
	gLoadLevel.ResetLoadLevel(0);
	std::set<long> loadedIDs;
	GameReleaseLoadLevel(kMainData, &loadedIDs, false);
	TimeManager* time = GetTimeManager();
	if (time != nullptr)
		time->ResetTime();
}

void PlayerLoadLevel(int index, bool additive)
{
	gLoadLevel.SetDelayLoadLevel(index, additive);
}

void PlayerLoadLevel(const std::string& name, bool additive)
{
	gLoadLevel.SetDelayLoadLevel(name, additive);
}

bool GetHasDelayLoadLateBoundLevel(const std::string& name)
{
	return gLoadLevel.GetHasDelayLoadLateBoundLevel(name);
}

void DontDestroyOnLoad(Object* object)
{
	gLoadLevel.DontDestroyOnLoad(object);
}

int PlayerGetLoadedLevel()
{
	return gLoadLevel.GetLoadedLevel();
}

std::string PlayerGetLoadedLevelName()
{
	BuildSettings* settings = GetBuildSettings();
	return settings != nullptr ? settings->GetLevelName(gLoadLevel.GetLoadedLevel()) : std::string();
}

int PlayerGetLevelCount()
{
	BuildSettings* settings = GetBuildSettings();
	return settings != nullptr ? settings->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
	return gLoadLevel.IsLoadingLevel();
}

void SetPlayerPause(bool pause)
{
	if (pause == gPlayerPause)
		return;
	Service<AudioInterface>::Get().SetPause(pause);
	TimeManager* time = GetTimeManager();
	if (time != nullptr)
		time->SetPause(pause);
	ScreenManager& screen = GetScreenManager();
	if (pause)
	{
		screen.SetCursorInWindow(false);
		screen.SetShowCursor(screen.GetShowCursor());
		screen.ClearAllowCursorLock();
		screen.SetLockCursor(false);
	}
	else
	{
		TestHook<InputInterface>::Get().ResetInputAfterPause();
	}
	gPlayerPause = pause;
	SendMessageToEveryone(kPlayerPause, MessageData(pause, typeid(bool).name()));
}

bool GetPlayerPause()
{
	return gPlayerPause;
}

bool NotifyPlayerQuit()
{
	if (GetManagerPtrFromContext(ManagerContext::kPlayerSettings) == nullptr)
		return true;
	InputInterface& input = TestHook<InputInterface>::Get();
	input.SetShouldQuit(true);
	SendMessageToEveryone(kPlayerQuit, MessageData());
	const bool quit = input.GetShouldQuit();
	if (quit)
	{
		ScreenManager& screen = GetScreenManager();
		screen.SetShowCursor(true);
		screen.SetCursorInWindow(false);
		screen.SetShowCursor(screen.GetShowCursor());
		screen.SetLockCursor(false);
		screen.ClearAllowCursorLock();
		screen.SetLockCursor(false);
	}
	return quit;
}

bool PlayerCleanup(bool cleanupEverything, bool forceQuit)
{
	gPlayerPause = true;
	if (!NotifyPlayerQuit() && !forceQuit)
	{
		gPlayerPause = false;
		return false;
	}
	PlayerPrefs::Sync();
	if (cleanupEverything)
	{
		CleanupEngine();
		CleanupMono();
	}
	TestHook<InputInterface>::Get().InputShutdown();
	delete GetPersistentManagerPtr();
	return true;
}
