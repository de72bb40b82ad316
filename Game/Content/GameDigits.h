#pragma once
// The game's numbers (GameDigits.cpp): the ten digit prefabs, the heads-up
// display's counters with their markers and the weapons' icons, the day
// banner and the title's best values, all drawn with glyphs rasterised from
// the built-in font's face.
#include <string>

class ContentFile;
class Mesh;
class MeshRenderer;
class SceneAssets;
class Texture2D;
namespace Vorlan
{
class Component;
class GameObject;
}

// What the player's script refers to.
struct GameDigits
{
	Vorlan::GameObject* digitPrefabs[10];
	Vorlan::GameObject* moneySymbol;
	Vorlan::GameObject* dayBanner;
	MeshRenderer* dayBannerRenderer;
	Vorlan::GameObject* bestDayDisplay;
};

// Makes the digit prefabs (stored in assetFile), the counters, markers and
// icons under the HUD's root hud, and the day banner and the best values'
// display as roots of file's scene.
GameDigits AddGameDigits(ContentFile& file, ContentFile& assetFile, SceneAssets& assets, Vorlan::GameObject& hud);

// Sets the player script's fields that refer to them.
void SetGameDigitsFields(Vorlan::Component& player, const GameDigits& digits);

// Fills the texture with the picture of that name (a digit, the money
// symbol, a label or a weapon's icon: GameDigits.cpp lists them); false,
// leaving it empty, for any other name.
bool MakeGameDigitsImage(Texture2D& texture, const std::string& name);
