// The first scene's textures, RGB24 and mip-mapped, repeat across their
// surfaces:
//   asphalt   64 x 64, dark grey with a fine grain and a dashed white line
//             across the middle (v = 0.5), one dash a repeat
//   paving    32 x 32, light grey flags with darker joints
//   wall      128 x 128, a house front: light plaster (tinted by the
//             material) with two rows of two windows, one of them lit
//   roof      32 x 32, red-brown tiles in staggered rows
//   door      32 x 64, brown planks with a brass knob
//   figure    16 x 16, four columns: skin, shirt, trousers, shoes
#include "Tests/Content/FirstSceneTextures.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Content/ContentNames.h"
#include "Tools/DataBuilder/BuiltinTextures.h"

namespace
{
// A repeatable grain in -1..1 from the pixel's position (u, v in 0..1 and
// the image's size in pixels).
float Grain(float u, float v, int width, int height)
{
	UInt32 h = static_cast<UInt32>(u * width) * 73856093U ^ static_cast<UInt32>(v * height) * 19349663U;
	h ^= h >> 13;
	h *= 0x5bd1e995U;
	h ^= h >> 15;
	return static_cast<float>(h & 1023U) / 511.5F - 1.0F;
}

ColorRGBAf Grey(float value)
{
	return ColorRGBAf(value, value, value, 1.0F);
}

// Inside the rectangle [u0, u1] x [v0, v1].
bool Inside(float u, float v, float u0, float v0, float u1, float v1)
{
	return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

ColorRGBAf Asphalt(float u, float v)
{
	if (Inside(u, v, 0.0F, 0.47F, 0.5F, 0.53F))
		return Grey(0.85F);
	return Grey(0.3F + 0.04F * Grain(u, v, 64, 64));
}

ColorRGBAf Paving(float u, float v)
{
	const bool joint = u < 1.5F / 32.0F || v < 1.5F / 32.0F;
	return Grey(joint ? 0.42F : 0.66F + 0.03F * Grain(u, v, 32, 32));
}

ColorRGBAf Wall(float u, float v)
{
	const ColorRGBAf plaster(0.92F, 0.9F, 0.86F, 1.0F);
	// A plinth along the bottom.
	if (v < 0.08F)
		return ColorRGBAf(0.55F, 0.52F, 0.5F, 1.0F);
	for (int row = 0; row < 2; ++row)
	{
		for (int column = 0; column < 2; ++column)
		{
			const float u0 = 0.14F + 0.46F * column;
			const float v0 = 0.2F + 0.42F * row;
			if (!Inside(u, v, u0, v0, u0 + 0.26F, v0 + 0.28F))
				continue;
			// A frame, a cross bar, and the glass: one window is lit.
			if (!Inside(u, v, u0 + 0.025F, v0 + 0.025F, u0 + 0.235F, v0 + 0.255F) || std::fabs(u - (u0 + 0.13F)) < 0.012F)
				return ColorRGBAf(0.35F, 0.25F, 0.18F, 1.0F);
			if (row == 1 && column == 0)
				return ColorRGBAf(1.0F, 0.85F, 0.45F, 1.0F);
			return ColorRGBAf(0.16F, 0.22F, 0.32F, 1.0F);
		}
	}
	return plaster;
}

ColorRGBAf RoofTiles(float u, float v)
{
	const int row = static_cast<int>(v * 8.0F);
	const float shifted = u * 4.0F + (row % 2 == 0 ? 0.0F : 0.5F);
	const bool edge = v * 8.0F - static_cast<float>(row) < 0.15F || shifted - std::floor(shifted) < 0.06F;
	const float shade = edge ? 0.6F : 1.0F + 0.05F * Grain(u, v, 32, 32);
	return ColorRGBAf(0.62F * shade, 0.26F * shade, 0.18F * shade, 1.0F);
}

ColorRGBAf Door(float u, float v)
{
	if (Inside(u, v, 0.74F, 0.45F, 0.84F, 0.5F))
		return ColorRGBAf(0.85F, 0.7F, 0.3F, 1.0F);
	const float plank = u * 4.0F - std::floor(u * 4.0F);
	const float shade = plank < 0.08F ? 0.6F : 1.0F + 0.04F * Grain(u, v, 32, 64);
	return ColorRGBAf(0.45F * shade, 0.27F * shade, 0.14F * shade, 1.0F);
}

ColorRGBAf Figure(float u, float)
{
	static const ColorRGBAf kColumns[4] = {
		ColorRGBAf(0.93F, 0.72F, 0.58F, 1.0F), // skin
		ColorRGBAf(0.2F, 0.45F, 0.85F, 1.0F),  // shirt
		ColorRGBAf(0.22F, 0.22F, 0.3F, 1.0F),  // trousers
		ColorRGBAf(0.25F, 0.15F, 0.1F, 1.0F),  // shoes
	};
	return kColumns[std::min(3, static_cast<int>(u * 4.0F))];
}

const TextureImage kSceneImages[] = {
	{ ContentNames::kAsphaltTexture, 64, 64, true, &Asphalt },
	{ ContentNames::kPavementTexture, 32, 32, true, &Paving },
	{ ContentNames::kWallTexture, 128, 128, true, &Wall },
	{ ContentNames::kRoofTexture, 32, 32, true, &RoofTiles },
	{ ContentNames::kDoorTexture, 32, 64, true, &Door },
	{ ContentNames::kFigureTexture, 16, 16, true, &Figure },
};
}

bool MakeSceneTextureImage(Texture2D& texture, const std::string& name)
{
	return MakeTextureImage(texture, name, kSceneImages, kTexFormatRGB24);
}
