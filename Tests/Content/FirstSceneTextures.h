#pragma once
// The procedural images of the first scene's textures, made like the
// built-in ones (Tools/DataBuilder/BuiltinTextures.h): no image file is read.
#include <string>

class Texture2D;

// Fills a texture of the first scene with its image, by the texture's name
// (ContentNames: the asphalt, paving, wall, roof tiles, door and figure
// textures); false, leaving the texture empty, for any other name.
bool MakeSceneTextureImage(Texture2D& texture, const std::string& name);
