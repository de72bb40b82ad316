#pragma once
// The procedural images of the textures the data files hold. No image files
// are read: each texture's pixels are computed from a formula, here for the
// built-in textures and by the scenes' content for their own.
#include <span>
#include <string>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Graphics/TextureFormat.h"

class Texture2D;

// The colour of the pixel whose centre is at u, v (each in 0..1 from the
// bottom left).
typedef ColorRGBAf (*PixelFunction)(float u, float v);

// The image of the texture of one name.
struct TextureImage
{
	const char* lookupName;
	int width;
	int height;
	bool mipMap;
	PixelFunction pixel;
};

// Fills the texture with the image of that name among images, in the
// format; false, leaving the texture empty, when none has the name or the
// texture cannot take the image.
bool MakeTextureImage(Texture2D& texture, const std::string& lookupName, std::span<const TextureImage> images, TextureFormat format);

// Fills a built-in resource texture with its image when the lookup name
// (such as "Default-Particle.psd") is one whose image is made here; false,
// leaving the texture empty, for any other name.
bool MakeBuiltinTextureImage(Texture2D& texture, const std::string& lookupName);
