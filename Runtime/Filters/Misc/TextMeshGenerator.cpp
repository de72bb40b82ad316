/*
 * Lays out a UTF-16 copy of a string as one quad per code unit in a y-up plane, for one font and
 * the public layout settings. Generate and CalculateBoundingBox both go through BlockOrigin, which
 * measures every line with LineLength via MeasureLines and places the block by the anchor.
 * Generate then walks the text again with a pen that starts at that origin, measuring each line
 * once more at its start to shift it by the alignment. GetFont falls back to the built-in font,
 * whose instance ID is kept in a file-level variable so later calls can find it again or fetch it
 * anew.
 */
#include "Runtime/Filters/Misc/TextMeshGenerator.h"

#include <cmath>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
const char* const kBuiltinFontName = "Arial Rounded Bold.ttf";

// The instance ID of the built-in font fetched last; looked up again when
// that object is gone (the resources were unloaded).
int gBuiltinFontID = 0;
}

Font* GetBuiltinFont()
{
	// IDToPointer turns the kept ID into the live object; a null result sends the lookup back to
	// the built-in resources.
	if (Font* font = static_cast<Font*>(Object::IDToPointer(gBuiltinFontID)))
		return font;
	Object* resource = GetBuiltinResourceManager().GetResource(ClassID::kFont, kBuiltinFontName, 15);
	// Storing 0 when the lookup fails means the next call tries the resources again instead of
	// keeping a stale ID.
	gBuiltinFontID = resource != nullptr ? resource->GetInstanceID() : 0;
	return static_cast<Font*>(resource);
}

float ConvertStoredLineSpacing(float stored, const Font* font)
{
	const float spacing = font != nullptr ? font->GetLineSpacing() : 0.0F;
	// Example: font spacing 10 and stored 2 give (10 + 2) / 10 = 1.2. When the ratio is not
	// finite, for example because stored is NaN or the sum overflows, stored is returned as it is.
	if (spacing == 0.0F || !std::isfinite((spacing + stored) / spacing))
		return stored;
	return (spacing + stored) / spacing;
}

TextMeshGenerator::TextMeshGenerator()
{
}

bool TextMeshGenerator::SetText(const std::string& text)
{
	ConvertUTF8toUTF16(text, m_Text);
	// Returns false when the whole text fits. A longer text is cut to its first kMaxCodeUnits
	// units, so the 16-bit quad indices stay in range.
	if (m_Text.size() <= static_cast<size_t>(kMaxCodeUnits))
		return false;
	m_Text.resize(kMaxCodeUnits);
	return true;
}

void TextMeshGenerator::SetFont(Font* font)
{
	// Null is replaced at once by the built-in font, which may itself be null; in that case
	// GetFont tries the lookup again on every call.
	m_Font = font != nullptr ? font : GetBuiltinFont();
}

Font* TextMeshGenerator::GetFont() const
{
	return m_Font != nullptr ? m_Font : GetBuiltinFont();
}

float TextMeshGenerator::CalculateTabPosition(float x) const
{
	// This is the next stop strictly after x. With tabSize 20, x 25 gives (floor(1.25) + 1) * 20 =
	// 40, and x 40 gives 60. A tabSize of 0 makes x / 0 infinite or NaN, so the stop is not
	// finite.
	const float stop = (std::floor(x / tabSize) + 1.0F) * tabSize;
	// A tab size of 0 or not finite places no stop: the pen stays.
	if (!std::isfinite(stop))
		return x;
	return stop;
}

Vector3f TextMeshGenerator::RoundVertex(const Vector3f& position, bool round)
{
	if (!round)
		return position;
	// Only x and y snap; z keeps its depth. For example, 2.5 becomes 3 and -2.5 becomes -3.
	return Vector3f(RoundHalfAwayFromZero(position.x), RoundHalfAwayFromZero(position.y), position.z);
}

float TextMeshGenerator::CalculateLineLength(int index, int& nextLine) const
{
	Font* font = GetFont();
	// Without any font the line counts as one unit long: nextLine moves just one past index,
	// wherever the line feed is.
	if (font == nullptr)
	{
		nextLine = index + 1;
		return 0.0F;
	}
	return LineLength(*font, index, nextLine);
}

float TextMeshGenerator::LineLength(const Font& font, int index, int& nextLine) const
{
	const int count = static_cast<int>(m_Text.size());
	float length = 0.0F;
	float pen = 0.0F;
	int i = index;
	// The loop stops at the line feed or at the end of the text. nextLine is one past the stop, so
	// the line feed is skipped, and a text with no final line feed gives count + 1.
	for (; i < count && m_Text[static_cast<size_t>(i)] != '\n'; ++i)
	{
		const unsigned short unit = m_Text[static_cast<size_t>(i)];
		if (unit == ' ')
			pen += font.GetCharacterWidth(' ') * characterSize;
		else if (unit == '\t')
			pen = CalculateTabPosition(pen);
		else
		{
			pen += font.GetCharacterWidth(unit) * characterSize;
			// length follows the pen only after visible characters. Trailing spaces and tabs
			// therefore do not widen the line, but inner ones do: "A  B" counts both spaces and
			// "AB  " counts neither.
			length = pen;
		}
	}
	nextLine = i + 1;
	return length;
}

void TextMeshGenerator::MeasureLines(const Font& font, float& width, int& lines) const
{
	width = 0.0F;
	lines = 0;
	const int count = static_cast<int>(m_Text.size());
	int i = 0;
	// Each pass consumes one line. A text that ends in a line feed counts no empty line after it,
	// and an empty text counts 0 lines, which gives height 0.
	while (i < count)
	{
		int next = 0;
		const float length = LineLength(font, i, next);
		++lines;
		if (length > width)
			width = length;
		i = next;
	}
}

void TextMeshGenerator::BlockOrigin(const Font& font, float& width, float& height, float& x0, float& top) const
{
	int lines = 0;
	MeasureLines(font, width, lines);
	height = lineSpacing * font.GetLineSpacing() * characterSize * static_cast<float>(lines);
	// The anchor reads as a row-major 3 x 3 grid: column 0 left, 1 centre, 2 right; row 0 top, 1
	// middle, 2 bottom. Example: width 40, height 20 and anchor 4 give x0 -20 and top 10.
	const int column = anchor % 3;
	const int row = anchor / 3;
	x0 = column == 1 ? -width * 0.5F : (column == 2 ? -width : 0.0F);
	top = row == 1 ? height * 0.5F : (row == 2 ? height : 0.0F);
}

void TextMeshGenerator::CalculateBoundingBox(AABB& bounds) const
{
	const Font* font = GetFont();
	float width = 0.0F, height = 0.0F, x0 = 0.0F, top = 0.0F;
	if (font != nullptr)
		BlockOrigin(*font, width, height, x0, top);
	// The box centre is the middle of the block. With x0 -20, width 40, top 10 and height 20 it is
	// (0, 0, offsetZ) with half extents (20, 10, 0). Without a font it is an empty box at (0, 0,
	// offsetZ).
	bounds = AABB(Vector3f(x0 + width * 0.5F, top - height * 0.5F, offsetZ), Vector3f(width * 0.5F, height * 0.5F, 0.0F));
}

void TextMeshGenerator::Generate(Vertex* vertices, unsigned short* indices, int& vertexCount, int& indexCount, AABB& bounds) const
{
	vertexCount = 0;
	indexCount = 0;
	const Font* font = GetFont();
	if (font == nullptr)
	{
		ErrorString("Text cannot be laid out: no font, and the built-in font could not be loaded");
		bounds = AABB(Vector3f(0.0F, 0.0F, offsetZ), Vector3f::zero);
		return;
	}

	float width = 0.0F, height = 0.0F, x0 = 0.0F, top = 0.0F;
	BlockOrigin(*font, width, height, x0, top);
	bounds = AABB(Vector3f(x0 + width * 0.5F, top - height * 0.5F, offsetZ), Vector3f(width * 0.5F, height * 0.5F, 0.0F));

	// Pixel rounding is skipped for grid fonts even when pixelCorrect is set.
	const bool round = pixelCorrect && !font->IsGridFont();
	const float lineHeight = lineSpacing * font->GetLineSpacing() * characterSize;
	const bool kerning = !font->GetKerningValues().empty();
	Vector3f pen(x0, top, offsetZ);
	bool lineStart = true;
	const int count = static_cast<int>(m_Text.size());

	// Spaces, tabs and line feeds still take four vertices, all placed at the rounded pen with
	// zero UVs. They add no indices, so each unit keeps its four-vertex slot without drawing
	// anything.
	auto emitAtPen = [&]() {
		const Vector3f at = RoundVertex(pen, round);
		for (int corner = 0; corner < 4; ++corner)
		{
			vertices[vertexCount + corner].position = at;
			vertices[vertexCount + corner].uv = Vector2f(0.0F, 0.0F);
		}
		vertexCount += 4;
	};

	for (int i = 0; i < count; ++i)
	{
		const unsigned short unit = m_Text[static_cast<size_t>(i)];
		// At the start of each line the line is measured again to shift the pen by the alignment.
		// With block width 40 and a 30-wide line, centre adds 5 and right adds 10.
		if (lineStart)
		{
			lineStart = false;
			int next = 0;
			const float length = LineLength(*font, i, next);
			if (alignment == 1)
				pen.x += (width - length) * 0.5F;
			else if (alignment == 2)
				pen.x += width - length;
		}

		if (unit == ' ')
		{
			emitAtPen();
			pen.x += font->GetCharacterWidth(' ') * characterSize;
		}
		else if (unit == '\t')
		{
			// Tab stops count from the block's left edge x0, and the tab's vertices are placed
			// after the jump.
			pen.x = x0 + CalculateTabPosition(pen.x - x0);
			emitAtPen();
		}
		else if (unit == '\n')
		{
			// y points up, so each line feed moves the pen down by lineHeight. The line feed's own
			// quad sits at the start of the new line, before that line's alignment shift.
			pen.y -= lineHeight;
			pen.x = x0;
			emitAtPen();
			lineStart = true;
		}
		else
		{
			Rectf vert, uv;
			font->GetCharacterRenderInfo(unit, vert, uv);
			vert.x *= characterSize;
			vert.y *= characterSize;
			vert.width *= characterSize;
			vert.height *= characterSize;
			float offset = 0.0F;
			// Kerning pairs the previous code unit with this one, whatever the previous unit was.
			if (kerning && i > 0 && font->FindKerning(m_Text[static_cast<size_t>(i - 1)], unit, offset))
				pen.x += offset * characterSize;

			const float left = pen.x + vert.x;
			const float right = pen.x + (vert.x + vert.width);
			const float bottom = pen.y + vert.y;
			const float upper = pen.y + (vert.y + vert.height);
			Vertex* quad = vertices + vertexCount;
			quad[0].position = RoundVertex(Vector3f(left, bottom, pen.z), round);
			// V is flipped against position: the bottom corners take uv.y + uv.height.
			quad[0].uv = Vector2f(uv.x, uv.y + uv.height);
			quad[1].position = RoundVertex(Vector3f(right, bottom, pen.z), round);
			quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
			quad[2].position = RoundVertex(Vector3f(right, upper, pen.z), round);
			quad[2].uv = Vector2f(uv.x + uv.width, uv.y);
			quad[3].position = RoundVertex(Vector3f(left, upper, pen.z), round);
			quad[3].uv = Vector2f(uv.x, uv.y);

			// b is at most 4 * (kMaxCodeUnits - 1) = 65528, so b + 3 fits in 16 bits for any text
			// set through SetText. The two triangles are (1, 2, 0) and (2, 3, 0).
			const unsigned short b = static_cast<unsigned short>(vertexCount);
			const unsigned short order[6] = { static_cast<unsigned short>(b + 1), static_cast<unsigned short>(b + 2), b,
				static_cast<unsigned short>(b + 2), static_cast<unsigned short>(b + 3), b };
			for (int k = 0; k < 6; ++k)
				indices[indexCount + k] = order[k];
			vertexCount += 4;
			indexCount += 6;

			pen.x += font->GetCharacterWidth(unit) * characterSize;
			// Rounding after each advance keeps the pen on whole pixels, so fractional widths do
			// not add up along the line.
			if (round)
				pen.x = RoundHalfAwayFromZero(pen.x);
		}
	}
}
