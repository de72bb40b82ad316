#pragma once
// The small picture helpers the game's generated art shares (GameArt.cpp): a
// texture filled from a colour function, a blocky lettering for the few
// words the pictures carry, and a colour mix.
#include <functional>
#include <string>

#include "Runtime/Geometry/Color.h"

class Texture2D;

namespace GameArt
{
// Initialises texture at width x height in the format (RGB24 or ARGB32) and
// fills it with pixel(u, v) at every texel's centre (u to the right, v up,
// both 0..1); false when the texture cannot take that size.
bool FillPicture(Texture2D& texture, int width, int height, int format, const std::function<ColorRGBAf(float u, float v)>& pixel);

// Whether (u, v) of the unit square falls on a letter of text, written in
// capitals of 5 x 7 blocks across the whole square (one block of space
// between letters). Only the letters, signs and digits the game's pictures
// use are drawn; any other character is a space.
bool OnLettering(const std::string& text, float u, float v);

// a + (b - a) t, alpha included.
ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t);
}
