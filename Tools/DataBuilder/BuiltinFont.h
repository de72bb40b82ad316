#pragma once
// The built-in font, rasterised from a TrueType face.
#include <string>

class Font;
class Texture2D;

// Makes font a rectangle font of the face at 16 pixels (codes 32-126 and
// 160-255, one font unit a pixel, line spacing the face's line height, the
// face's kerning pairs) and fills texture with the glyphs' coverage, which
// the font then names as its texture. False, with an error logged, when the
// face cannot be read.
bool BuildBuiltinFont(const std::string& facePath, Font& font, Texture2D& texture);
