// The native side of the internal calls of VorlanEngine.Application: level
// loading, quitting, the player's environment, screenshots and URLs.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/OpenURLInterface.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The engine's own version, as scripts read it.
const char* const kVorlanVersion = "1.0.1f3";
// Application.platform of this player: the phone.
const int kPlatformPhonePlayer = 8;

// Whether the build index names a level of the build.
bool IsLevelInBuild(int index)
{
	return index >= 0 && index < PlayerGetLevelCount();
}
}

// Levels and lifetime. Requests for levels that do not exist are refused and
// reported by the level loader.

void Application_CUSTOM_LoadLevel(int index)
{
	PlayerLoadLevel(index, false);
}

void Application_CUSTOM_LoadLevelAdditive(int index)
{
	PlayerLoadLevel(index, true);
}

void Application_CUSTOM_LoadLevelName(MonoString* name, MonoBoolean additive)
{
	PlayerLoadLevel(MonoStringToCpp(name), additive != 0);
}

// Every level of the build is in the data folder: nothing to preload.
void Application_CUSTOM_PreloadLevel(int)
{
}

void Application_CUSTOM_PreloadLevelName(MonoString*)
{
}

int Application_Get_Custom_PropLoadedLevel()
{
	return PlayerGetLoadedLevel();
}

MonoString* Application_Get_Custom_PropLoadedLevelName()
{
	return MonoStringNew(PlayerGetLoadedLevelName());
}

MonoBoolean Application_Get_Custom_PropIsLoadingLevel()
{
	return IsLoadingLevel();
}

int Application_Get_Custom_PropLevelCount()
{
	return PlayerGetLevelCount();
}

MonoBoolean Application_CUSTOM_CanStreamedLevelBeLoaded(int levelIndex)
{
	return IsLevelInBuild(levelIndex);
}

MonoBoolean Application_CUSTOM_CanStreamedLevelBeLoadedByName(MonoString* levelName)
{
	const std::string name = MonoStringToCpp(levelName);
	const BuildSettings* settings = GetBuildSettings();
	if (settings != nullptr && settings->GetLevelIndex(name) != -1)
		return true;
	return GetHasDelayLoadLateBoundLevel(name);
}

float Application_CUSTOM_GetStreamProgressForLevel(int levelIndex)
{
	return IsLevelInBuild(levelIndex) ? 1.0F : 0.0F;
}

// Nothing streams in this player: whatever is there is there completely.
float Application_CUSTOM_GetStreamProgressForLevelByName(MonoString*)
{
	return 1.0F;
}

int Application_Get_Custom_PropStreamedBytes()
{
	return 0;
}

void Application_CUSTOM_DontDestroyOnLoad(MonoObject* target)
{
	if (Object* object = ResolveWrapper(target))
		DontDestroyOnLoad(object);
}

void Application_CUSTOM_GarbageCollectUnusedAssets()
{
	GarbageCollectSharedAssets(false, true);
}

void Application_CUSTOM_Quit()
{
	TestHook<InputInterface>::Get().SetShouldQuit(true);
}

void Application_CUSTOM_CancelQuit()
{
	TestHook<InputInterface>::Get().SetShouldQuit(false);
}

// Mode 1 logs a fatal error and goes on; modes 0 and 2 end the process
// abnormally, as a crash would; other modes do nothing.
void Application_CUSTOM_CommitSuicide(int mode)
{
	switch (mode)
	{
	case 0:
		printf_console("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
		std::fflush(stdout);
		std::abort();
	case 1:
		DebugStringToFile("Intentionally caused fatal error", 0, __FILE__, __LINE__, kFatal);
		return;
	case 2:
		std::fflush(stdout);
		std::abort();
	default:
		return;
	}
}

// The environment.

MonoBoolean Application_Get_Custom_PropIsPlaying()
{
	return IsWorldPlaying();
}

MonoBoolean Application_Get_Custom_PropIsPlayer()
{
	return true;
}

int Application_Get_Custom_PropPlatform()
{
	return kPlatformPhonePlayer;
}

MonoBoolean Application_Get_Custom_PropRunInBackground()
{
	const PlayerSettings* settings = GetPlayerSettings();
	return settings != nullptr && settings->GetRunInBackground();
}

void Application_Set_Custom_PropRunInBackground(MonoBoolean value)
{
	if (PlayerSettings* settings = GetPlayerSettings())
		settings->SetRunInBackground(value != 0);
}

// The folder the player reads its data files from.
MonoString* Application_Get_Custom_PropDataPath()
{
	return MonoStringNew(GetScriptDataFolder());
}

MonoString* Application_Get_Custom_PropAbsoluteURL()
{
	const PlayerSettings* settings = GetPlayerSettings();
	return MonoStringNew(settings != nullptr ? settings->GetAbsoluteURL() : std::string());
}

MonoString* Application_Get_Custom_PropSrcValue()
{
	const PlayerSettings* settings = GetPlayerSettings();
	return MonoStringNew(settings != nullptr ? settings->GetSrcValue() : std::string());
}

MonoString* Application_Get_Custom_PropVorlanVersion()
{
	return MonoStringNew(kVorlanVersion);
}

int Application_CUSTOM_GetBuildVorlanVersion()
{
	const BuildSettings* settings = GetBuildSettings();
	return settings != nullptr ? settings->GetNumericVersion() : 0;
}

int Application_CUSTOM_GetNumericVorlanVersion(MonoString* version)
{
	return GetNumericVersion(MonoStringToCpp(version));
}

void Application_CUSTOM_Internal_CaptureScreenshot(MonoString* filename)
{
	QueueScreenshot(MonoStringToCpp(filename));
}

void Application_CUSTOM_OpenURL(MonoString* url)
{
	Service<OpenURLInterface>::Get().OpenURL(MonoStringToCpp(url));
}

// No page hosts this player: the call is only logged.
void Application_CUSTOM_Internal_ExternalCall(MonoString* script)
{
	DebugStringToFile("External Call: " + MonoStringToCpp(script), 0, __FILE__, __LINE__, kLog);
}

void Object_CUSTOM_DontDestroyOnLoad(MonoObject* target)
{
	if (Object* object = ResolveWrapper(target))
		DontDestroyOnLoad(object);
}
