#pragma once
// The houses along the game's street and the loot they give (GameHouses.cpp):
// four house prefabs and sixteen loot popups, stored as prefab assets and
// held by the player's script, which copies them as the days need them.
class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
}

// Makes the four house prefabs (their record the script listed by file) and
// the sixteen loot popups with their assets, stores the prefabs in assetFile
// and sets the player script's house and loot fields to them.
void AddGameHouses(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript);
