#pragma once
// TextMeshGenerator: lays out a string in one font as textured quads in a
// y-up plane (vertices with positions and texture coordinates, 16-bit
// triangle indices, a bounding box). Used by TextMesh, which copies the
// result into its mesh, and GUIText, which writes it into the device's
// dynamic vertex buffer. A generator is set up, used and discarded; nothing
// is cached but the built-in font.
//
// Every code unit of the text owns four consecutive vertices (whitespace
// included); only visible characters own six indices. The 16-bit indices
// limit a text to kMaxCodeUnits code units: SetText keeps the first ones.
#include <string>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Font;

// The built-in font "Arial Rounded Bold.ttf" from the built-in resources,
// fetched on first need and again when the one fetched is gone; null when
// the resources do not have it.
Font* GetBuiltinFont();

class TextMeshGenerator
{
public:
	// Position then texture coordinate, 20 bytes: the dynamic vertex
	// buffer's layout of the position and first texture-coordinate channels.
	struct Vertex
	{
		Vector3f position;
		Vector2f uv;
	};

	// The most code units a text can lay out: four vertices each stay
	// below 65536.
	static constexpr int kMaxCodeUnits = 16383;

	TextMeshGenerator();

	// The UTF-16 code units of the UTF-8 text, the first kMaxCodeUnits of
	// them. Whether the text was cut.
	bool SetText(const std::string& text);
	const std::vector<unsigned short>& GetText() const { return m_Text; }
	// Null sets the built-in font.
	void SetFont(Font* font);
	// The font, or the built-in font; null when neither exists.
	Font* GetFont() const;

	// Fills vertices and indices, which hold 4 vertices and 6 indices per
	// code unit of the text, and sets the counts and the box. Without any
	// font it logs an error and produces nothing.
	void Generate(Vertex* vertices, unsigned short* indices, int& vertexCount, int& indexCount, AABB& bounds) const;
	// The box of Generate without producing vertices.
	void CalculateBoundingBox(AABB& bounds) const;
	// The length of the line that starts at index (whitespace after its last
	// visible character not counted) and the index where the next line
	// starts.
	float CalculateLineLength(int index, int& nextLine) const;
	// The next tab stop after x; x itself when the tab size cannot place
	// stops (0 or not finite).
	float CalculateTabPosition(float x) const;
	// Pixel rounding of a position, half away from zero on x and y.
	static Vector3f RoundVertex(const Vector3f& position, bool round);

	float offsetZ = 0.0F;
	short alignment = 0;      // 0 left, 1 center, 2 right; others left
	short anchor = 0;         // TextAnchor 0-8
	float characterSize = 1.0F;
	float lineSpacing = 0.0F; // multiplier of the font's line spacing
	float tabSize = 0.0F;     // tab stop distance in output units
	bool pixelCorrect = false; // honoured only for rectangle fonts

private:
	// The widest line and the line count, with font.
	void MeasureLines(const Font& font, float& width, int& lines) const;
	void BlockOrigin(const Font& font, float& width, float& height, float& x0, float& top) const;
	float LineLength(const Font& font, int index, int& nextLine) const;

	std::vector<unsigned short> m_Text;
	Font* m_Font = nullptr;
};

// The line spacing of older text components, stored as the gap between
// lines in the font's units, as a multiplier of the font's line spacing:
// (spacing + stored) / spacing. The stored value is kept without a font or
// for a font spacing of 0.
float ConvertStoredLineSpacing(float stored, const Font* font);

// Rounds half away from zero: x > 0 gives trunc(x + 0.5), else
// -trunc(0.5 - x). Values too large to have a fraction, infinities and NaN
// come back unchanged.
inline float RoundHalfAwayFromZero(float x)
{
	if (!(x > -8388608.0F && x < 8388608.0F))
		return x;
	return x > 0.0F ? static_cast<float>(static_cast<int>(x + 0.5F)) : -static_cast<float>(static_cast<int>(0.5F - x));
}
