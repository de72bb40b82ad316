#pragma once
// The player proper: the two halves of engine start-up that the shell calls,
// the first scene, the level requests of scripts, pausing, quitting and
// clean-up. Main thread only.
//
// Start-up: PlayerInitEngineNoGraphics -> (the shell creates the graphics
// device) -> PlayerInitEngineGraphics -> (input) -> PlayerLoadFirstLevel.
// Every failing step prints one line with printf_console and returns false;
// the shell then exits with status 1.
#include <string>

class Object;

// The application bundle path given at start-up.
extern std::string gApplicationContentsFolderPath;

// Requires "mainData" in the data folder, creates the persistent manager over
// the data folder (every data file is opened from there; the current
// directory is left alone), maps the built-in resource path onto
// "vorlan default resources" in the data folder, registers the engine and
// loads the early settings managers. Every file mainData refers to must be
// readable (one that is not is printed as "<file> cannot be read: <reason>"
// and start-up fails); the built-in resources are checked and reported the
// same way, but the game starts without them. contentsPath is only recorded.
bool PlayerInitEngineNoGraphics(const std::string& dataPath, const std::string& contentsPath);
// Initialises the graphics-dependent engine, registers the built-in scripts
// and loads the global managers. The flag is passed on (the shell passes
// false).
bool PlayerInitEngineGraphics(bool flag);
// Loads "mainData" as the first scene (loaded level 0), then resets time.
void PlayerLoadFirstLevel();

// Level requests, carried out at the start of the next frame.
void PlayerLoadLevel(int index, bool additive);
void PlayerLoadLevel(const std::string& name, bool additive);
bool GetHasDelayLoadLateBoundLevel(const std::string& name);
// Keeps the object (and what it references) across complete level loads;
// null adds instance ID 0.
void DontDestroyOnLoad(Object* object);
int PlayerGetLoadedLevel();
std::string PlayerGetLoadedLevelName();
int PlayerGetLevelCount();
// True while a request by build index is pending.
bool IsLoadingLevel();

// Pauses or resumes audio, time and the cursor and sends "OnApplicationPause"
// with the new state; nothing when the state does not change.
void SetPlayerPause(bool pause);
bool GetPlayerPause();

// Asks to quit: sets the input manager's quit flag and sends
// "OnApplicationQuit", from which a script may clear the flag. Returns the
// flag (true when the engine never started).
bool NotifyPlayerQuit();
// Quits: pauses the player, asks to quit (a cancelled quit resumes the player
// and returns false, unless forceQuit), writes the preferences, cleans up the
// engine and the managed runtime when asked, shuts input down and deletes the
// persistent manager. Returns true when it quit.
bool PlayerCleanup(bool cleanupEverything, bool forceQuit);
