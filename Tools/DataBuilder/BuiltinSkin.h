#pragma once
// The built-in GUI skin "GameSkin/GameSkin.guiskin": a script object of the
// engine's built-in script GUISkin whose twenty styles draw with the
// built-in font and the skin's textures, nine-slice images drawn from
// formulas whose interaction states differ visibly.
#include <string>

class ContentFile;
class Texture2D;

// The image of one of the skin's textures ("GameSkin/button.png", ...);
// false for a name that is not the skin's.
bool MakeSkinTextureImage(Texture2D& texture, const std::string& lookupName);

// Stores the skin in the built-in resource file, which must hold the rows
// it refers to (its textures and the built-in font, BuildBuiltinResources).
// Needs the script host: when no script assembly was loaded yet, the
// engine's alone is, so content that has scripts loads them first. False
// (with the fault logged) when the skin cannot be made.
bool BuildBuiltinSkin(ContentFile& resources);
