#pragma once
// The game's sounds: every effect the game's scripts play and the two music
// tracks, synthesised from recipes (no recording exists). Effects are mono at
// 22,050 Hz, music mono at 44,100 Hz; every noise is seeded, so two builds
// give the same samples.
#include <map>
#include <string>
#include <vector>

#include "Tools/DataBuilder/Sounds.h"

class AudioClip;
class AudioSource;
class DataBuilder;
class SceneAssets;
namespace Vorlan
{
class Component;
class GameObject;
}

namespace GameSounds
{
inline constexpr int kEffectFrequency = 22050;
inline constexpr int kMusicFrequency = 44100;

// One effect: its name (the clip's and, for the scripts' sources, the
// Playercontrol field's), its length in seconds, whether it loops, and its
// recipe.
struct Effect
{
	const char* name;
	double seconds;
	bool loops;
	Synth::Signal (*make)();
};

// Every effect, in a fixed order: the 32 sources of the scripts first (their
// names are Playercontrol's fields), then the player's footstep, then the
// title and menu stingers.
const std::vector<Effect>& Effects();
// How many of Effects() are the scripts' sources on the "Sounds" object.
inline constexpr size_t kScriptSourceCount = 32;
// The footstep: the player's own source.
inline constexpr const char* kFootstepSound = "footstepSound";

// The two music tracks: a 32 s title loop of slow minor pads and a bell,
// and a game loop at 110 beats a minute of drums, bass and lead. Each joins
// its end to its start (what rings past the end is carried to the start).
struct Track
{
	const char* name;
	Synth::Signal (*make)();
};
const std::vector<Track>& Tracks();

// The clips, made into the scene's assets (effects as PCM clips, the
// tracks as MP3 music clips), by name.
std::map<std::string, AudioClip*> MakeClips(SceneAssets& assets);

// The "Sounds" object under the listener's object (at its place: no
// distance fall-off), with one AudioSource for each of the scripts' sources
// (its clip, looping for the looping effects, none playing on awake); the
// sources by name, for the fields that name them.
std::map<std::string, AudioSource*> AddSoundsObject(DataBuilder& builder, Vorlan::GameObject& listener, const std::map<std::string, AudioClip*>& clips);

// Sets each of the script's fields named after a source to that source
// (Playercontrol's sound fields); false (logged) when the script lacks one.
bool SetSoundFields(Vorlan::Component& script, const std::map<std::string, AudioSource*>& sources);
// The player's own source on the player's object: the footstep, not
// playing on awake (no script starts it).
AudioSource* AddFootstepSource(Vorlan::GameObject& player, const std::map<std::string, AudioClip*>& clips);

// Writes every effect as FOLDER/<name>.wav and every track as
// FOLDER/<name>.mp3, for a person to listen to; false (logged) when a file
// cannot be written.
bool WriteListeningCopies(const std::string& folder);
}
