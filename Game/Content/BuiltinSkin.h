#pragma once
// The built-in GUI skin "GameSkin/GameSkin.guiskin": a script object of the
// engine's built-in script GUISkin whose twenty styles draw with the
// built-in font and the skin's textures, nine-slice images drawn from
// formulas whose interaction states differ visibly.
#include <string>

class ContentFile;
class Font;
class Object;
class Texture2D;

// The image of one of the skin's textures ("GameSkin/button.png", ...);
// false for a name that is not the skin's.
bool MakeSkinTextureImage(Texture2D& texture, const std::string& lookupName);

// Stores the skin at fileID in the built-in resource file; findTexture
// gives the skin's texture of a lookup name (null when missing). False (with
// the fault logged) when the skin cannot be made.
bool BuildBuiltinSkin(ContentFile& file, int fileID, Font* font, Texture2D* (*findTexture)(const std::string& lookupName, void* user), void* user);
