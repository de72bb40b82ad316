#pragma once
// The procedural images of the textures the data files hold. No image files
// are read: each texture's pixels are computed here.
#include <string>

class Texture2D;

// Fills a built-in resource texture with its image when the lookup name
// (such as "Default-Particle.psd") is one whose image is made here; false,
// leaving the texture empty, for any other name.
bool MakeBuiltinTextureImage(Texture2D& texture, const std::string& lookupName);

// Fills a texture of the first scene with its image, by the texture's name
// (ContentNames: the asphalt, paving, wall, roof tiles, door and figure
// textures); false, leaving the texture empty, for any other name.
bool MakeSceneTextureImage(Texture2D& texture, const std::string& name);
