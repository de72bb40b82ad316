#pragma once
// The game's player object (GamePlayer.cpp), made with the game's scene.
#include <map>
#include <string>

class AudioClip;
class AudioSource;
class Camera;
class ContentFile;
class SceneAssets;
struct GameDigits;
namespace Vorlan
{
class Component;
class GameObject;
}

// The scene objects the player's script refers to.
struct GamePlayerReferences
{
	Vorlan::GameObject* screenFade;
	Vorlan::GameObject* dayEndSign;
	Vorlan::GameObject* background1;
	Vorlan::GameObject* background2;
	Vorlan::GameObject* streetLimit;
	Vorlan::GameObject* dayEndMarker;
	Vorlan::GameObject* weaponIcons;
	Vorlan::GameObject* streetCamera;
	Camera* touchCamera;
	// The game's sounds: the scripts' sources by field name, and every
	// clip by name (the player's own source plays the footstep).
	const std::map<std::string, AudioSource*>* soundSources;
	const std::map<std::string, AudioClip*>* soundClips;
	// The numbers' prefabs, displays and banner.
	const GameDigits* digits;
};

// The player, a root of file's scene, its assets made through assets; its
// script (null when it could not be added), whose further fields the scene's
// other content sets.
Vorlan::Component* AddGamePlayer(ContentFile& file, SceneAssets& assets, const GamePlayerReferences& references);
