#pragma once
// The demonstration's seven captions (GameOverlays.cpp): prefabs of a
// translucent dark band about 4 x 1 units carrying a line of white text,
// which the player's script copies in front of the street camera one after
// another while the demonstration plays.
class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
}

// Makes the seven caption prefabs with their assets, stores them in
// assetFile and sets the player script's demoOverlay1 to demoOverlay7.
void AddGameOverlays(ContentFile& assetFile, SceneAssets& assets, Vorlan::Component& playerScript);
