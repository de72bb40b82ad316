// The images of the built-in resource textures, computed from formulas:
//   "Soft.psd"              64 x 64, a soft round spot (colour and alpha fall
//                           off together from the centre), mip-mapped
//   "Default-Particle.psd"  64 x 64, the default particle: a round spot that
//                           fades to transparent black, mip-mapped
//   "EscToExit_back.png"    128 x 32, the back of the exit hint: red grows to
//                           the right, green upward, over half blue, three
//                           quarters opaque
// All are ARGB32. The other built-in textures (the font atlas, the GUI skin's
// images, the exit hint's text) come with the subsystems that draw them.
#include "Tools/DataBuilder/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"

namespace
{
// 1 at the centre, 0 from the inscribed circle outward.
float Radius(float u, float v)
{
	const float x = u * 2.0F - 1.0F;
	const float y = v * 2.0F - 1.0F;
	return std::sqrt(x * x + y * y);
}

ColorRGBAf SoftSpot(float u, float v)
{
	const float falloff = std::max(0.0F, 1.0F - Radius(u, v));
	const float value = falloff * falloff;
	return ColorRGBAf(value, value, value, value);
}

ColorRGBAf Particle(float u, float v)
{
	const float r = std::min(1.0F, Radius(u, v));
	const float value = (1.0F - r * r) * (1.0F - r * r);
	return ColorRGBAf(value, value, value, value);
}

ColorRGBAf HintBack(float u, float v)
{
	return ColorRGBAf(u, v, 0.5F, 0.75F);
}

const TextureImage kImages[] = {
	{ "Soft.psd", 64, 64, true, &SoftSpot },
	{ "Default-Particle.psd", 64, 64, true, &Particle },
	{ "EscToExit_back.png", 128, 32, false, &HintBack },
};
}

bool MakeTextureImage(Texture2D& texture, const std::string& lookupName, std::span<const TextureImage> images, TextureFormat format)
{
	for (const TextureImage& image : images)
	{
		if (lookupName != image.lookupName)
			continue;
		if (!texture.InitTexture(image.width, image.height, format, image.mipMap ? 1 : 0, 1))
			return false;
		std::vector<ColorRGBAf> pixels(static_cast<size_t>(image.width) * image.height);
		for (int y = 0; y < image.height; y++)
		{
			for (int x = 0; x < image.width; x++)
				pixels[static_cast<size_t>(y) * image.width + x] = image.pixel((x + 0.5F) / image.width, (y + 0.5F) / image.height);
		}
		texture.SetPixels(0, 0, image.width, image.height, static_cast<int>(pixels.size()), pixels.data(), 0);
		texture.UpdateImageData();
		return true;
	}
	return false;
}

bool MakeBuiltinTextureImage(Texture2D& texture, const std::string& lookupName)
{
	return MakeTextureImage(texture, lookupName, kImages, kTexFormatARGB32);
}
