#pragma once
// The end of a run and the title (GameTitle.cpp): the HUD's health bar, the
// game-over board, and the title set high above the street with its camera,
// logo, menu, touch targets, "starting" screens, fade and intro effects.
#include <map>
#include <string>

class AudioClip;
class ContentFile;
class SceneAssets;
class Texture2D;
namespace Vorlan
{
class Component;
class GameObject;
}

// The street's objects the title switches on and off.
struct GameTitleScene
{
	Vorlan::GameObject* hudRoot;
	Vorlan::GameObject* hudCamera;
	Vorlan::GameObject* streetCamera;
	const std::map<std::string, AudioClip*>* soundClips;
};

// Makes the health bar under the HUD's root, the game-over board (a prefab
// stored in assetFile) and the title set as roots of file's scene; sets the
// player script's fields for them and the title manager's. The scene then
// loads in its title state: the title's camera on with its fade opaque, the
// street's camera inactive and the HUD's camera off.
void AddGameTitle(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript, const GameTitleScene& scene);

// Fills the texture with the picture of that name (the title's and the
// board's lettering and plates, the spark); false for any other name.
bool MakeGameTitleImage(Texture2D& texture, const std::string& name);
