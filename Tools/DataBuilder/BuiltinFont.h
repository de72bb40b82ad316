#pragma once
// The built-in font, rasterised from a TrueType face.
#include <string>
#include <vector>

class Font;
class Texture2D;

// Makes font a rectangle font of the face at 16 pixels (codes 32-126 and
// 160-255, one font unit a pixel, line spacing the face's line height, the
// face's kerning pairs) and fills texture with the glyphs' coverage, which
// the font then names as its texture. False, with an error logged, when the
// face cannot be read.
bool BuildBuiltinFont(const std::string& facePath, Font& font, Texture2D& texture);

// The face the built-in font is rasterised from.
const char* BuiltinFontFacePath();

// The ink of a line of text set in a face at pixelSize pixels to the em,
// with the face's kerning: coverage 0-255, width x height bytes, rows top
// first, trimmed to the ink (0 x 0 for a text without ink).
struct TextCoverage
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> coverage;
};
// False, with an error logged, when the face cannot be read at that size.
bool RasteriseText(const std::string& facePath, const std::string& text, int pixelSize, TextCoverage& ink);

// A pixel size at which every one of texts fits a box of boxWidth x
// boxHeight pixels, one size for all of them (so that a row of digits
// matches): from twice the box's height, shrunk by as much as the ink
// overshoots the box until it fits. 0 when the face cannot be read (an
// error logged) or no size above 4 pixels fits.
int FitTextPixelSize(const std::string& facePath, const std::vector<std::string>& texts, int boxWidth, int boxHeight);
