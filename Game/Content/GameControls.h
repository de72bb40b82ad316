#pragma once
// The game's on-screen controls and the short effects the player script
// shows (GameControls.cpp), held by the player's script.
class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
class GameObject;
}

// Puts the touch controls' pictures and the day-complete card under the
// HUD's root (hudRoot) and sets the player script's fields for the two walk
// buttons' pressed looks and the card.
void AddGameControls(SceneAssets& assets, Vorlan::GameObject& hudRoot, Vorlan::Component& playerScript);

// Makes the effects' roots in file's scene (the muzzle flash, the smoke puff
// with its five frames, the flame tongue with its clip) and sets the player
// script's fields for them.
void AddGameEffects(ContentFile& file, SceneAssets& assets, Vorlan::Component& playerScript);
