#pragma once
// The debris pool of the game's scene (GameDebris.cpp): every piece, ground
// mark and shell the player's script throws, made once and reused.

class ContentFile;
class SceneAssets;
namespace Vorlan
{
class Component;
class GameObject;
}

// The pool, a root of file's scene at the origin, its children parked below
// the street; its assets made through assets. The player's script (player)
// holds it in its debrisPool field.
Vorlan::GameObject& AddDebrisPool(ContentFile& file, SceneAssets& assets, Vorlan::Component& player);
