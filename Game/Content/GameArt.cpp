/*
 * Draws the game's generated pictures. FillPicture evaluates a colour function at every texel's
 * centre and stores the result in the texture. OnLettering lets such a function draw block
 * capitals from a table of five-by-seven glyphs stretched over the unit square, and Mix blends
 * between two colours.
 */
#include "Game/Content/GameArt.h"

#include <vector>

#include "Runtime/Graphics/Texture2D.h"

namespace GameArt
{
bool FillPicture(Texture2D& texture, int width, int height, int format, const std::function<ColorRGBAf(float u, float v)>& pixel)
{
	// When the texture cannot be initialised, nothing is drawn and false is returned.
	if (!texture.InitTexture(width, height, static_cast<TextureFormat>(format), 1, 1))
		return false;
	std::vector<ColorRGBAf> pixels(static_cast<size_t>(width) * height);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
			pixels[static_cast<size_t>(y) * width + x] = pixel((x + 0.5F) / width, (y + 0.5F) / height);
	}
	texture.SetPixels(0, 0, width, height, static_cast<int>(pixels.size()), pixels.data(), 0);
	texture.UpdateImageData();
	return true;
}

namespace
{
// The letters, seven rows of five blocks from the top, a set block '#'.
struct Glyph
{
	char letter;
	const char* rows[7];
};

// Only the characters listed here can be drawn; any other, including lowercase letters and space,
// leaves its cell empty.
const Glyph kGlyphs[] = {
	{ 'A', { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
	{ 'B', { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." } },
	{ 'C', { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." } },
	{ 'D', { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." } },
	{ 'E', { "#####", "#....", "#....", "####.", "#....", "#....", "#####" } },
	{ 'F', { "#####", "#....", "#....", "####.", "#....", "#....", "#...." } },
	{ 'H', { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
	{ 'I', { ".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###." } },
	{ 'L', { "#....", "#....", "#....", "#....", "#....", "#....", "#####" } },
	{ 'M', { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
	{ 'O', { ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
	{ 'P', { "####.", "#...#", "#...#", "####.", "#....", "#....", "#...." } },
	{ 'R', { "####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#" } },
	{ 'S', { ".####", "#....", "#....", ".###.", "....#", "....#", "####." } },
	{ 'T', { "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.." } },
	{ 'U', { "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
	{ 'V', { "#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.." } },
	{ 'Y', { "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.." } },
	{ '$', { "..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.." } },
	{ '0', { ".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###." } },
	{ '1', { "..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###." } },
	{ '2', { ".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####" } },
	{ '3', { "####.", "....#", "....#", ".###.", "....#", "....#", "####." } },
	{ '4', { "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#." } },
	{ '5', { "#####", "#....", "####.", "....#", "....#", "#...#", ".###." } },
	{ '6', { ".###.", "#....", "#....", "####.", "#...#", "#...#", ".###." } },
	{ '7', { "#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..." } },
	{ '8', { ".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###." } },
	{ '9', { ".###.", "#...#", "#...#", ".####", "....#", "....#", ".###." } },
};

// A linear search that returns null for a character absent from the table.
const Glyph* FindGlyph(char letter)
{
	for (const Glyph& glyph : kGlyphs)
	{
		if (glyph.letter == letter)
			return &glyph;
	}
	return nullptr;
}
}

bool OnLettering(const std::string& text, float u, float v)
{
	// Empty text and points outside the unit square are never on the lettering.
	if (text.empty() || u < 0.0F || u >= 1.0F || v < 0.0F || v >= 1.0F)
		return false;
	// Each letter takes five columns plus a gap column, with no gap after the last: "AB" spans 11
	// columns, and u = 0.5 falls on column 5, the gap.
	const int columns = static_cast<int>(text.size()) * 6 - 1;
	const int column = static_cast<int>(u * columns);
	// v grows upward while the glyph rows are listed from the top, so v near 0 reads row 6, the
	// bottom row, and v near 1 reads row 0.
	const int row = 6 - static_cast<int>(v * 7.0F);
	if (column % 6 == 5)
		return false;
	const Glyph* glyph = FindGlyph(text[static_cast<size_t>(column / 6)]);
	return glyph != nullptr && glyph->rows[row][column % 6] == '#';
}

// A linear blend that is not clamped: t = 0 gives a, t = 1 gives b, and t outside 0 to 1
// extrapolates.
ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
	return ColorRGBAf(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}
