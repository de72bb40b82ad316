#pragma once
// The zombie prefab and the spawn effect (GameZombie.cpp), made with the
// game's scene.
class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
}

// The zombie prefab (its figure, six skins and twenty clips) and the dust
// burst of an emerging zombie, stored in assetFile; the player's script takes
// both as its zombiePrefab and spawnEffectPrefab.
void AddGameZombie(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript);
