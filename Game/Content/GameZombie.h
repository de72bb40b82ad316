#pragma once
// The zombie prefab and the spawn effect (GameZombie.cpp), made with the
// game's scene.
#include <map>
#include <string>

class ContentFile;
class SceneAssets;
class Shader;
namespace Vorlan
{
class Component;
}

// The zombie prefab (its figure, six skins and twenty clips) and the dust
// burst of an emerging zombie, stored in assetFile; the player's script takes
// both as its zombiePrefab and spawnEffectPrefab.
void AddGameZombie(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript);

// A level for looking at the clips: a grid of figures, each held at one of
// the twenty clips, and below them a zombie climbing out of the ground in
// its dust as the level starts; a camera and a light.
void AddZombieGallery(ContentFile& file, ContentFile& assetFile, const std::map<std::string, Shader*>& shaders);
