#pragma once
// TextMeshGenerator2: the GUI's laid-out form of one string: a y-down pixel
// layout with optional word wrap, kept as a mesh ready to draw, with the pen
// position before every code unit for cursor placement and hit testing.
// Layouts are cached process-wide by their inputs (text, font, anchor, wrap
// width, tab size), reused across events and frames, and freed when unused
// for more than 5 frames and after every scene load.
//
// Layout coordinates: pixels, x right, y down, the first line's top at 0.
// Lines start at x 0 (left anchors), are centred on 0 (centre anchors) or
// end at 0 (right anchors). Each laid-out code unit owns four vertices;
// only the first kMaxCodeUnits units of a longer text are laid out.
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Misc/UTF16String.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Font;
class Mesh;

class TextMeshGenerator2
{
public:
	static constexpr int kMaxCodeUnits = 16383;

	// The cached layout of the text in the font (null: the built-in font)
	// with the anchor (9 matches any cached anchor and makes 0), wrap width
	// (0: no wrap) and tab size, made when there is none. Null when there is
	// no font at all. The cache owns the layout.
	static TextMeshGenerator2* Get(const UTF16String& text, Font* font, int anchor, float wrapWidth, float tabSize);
	// Frees the layouts not asked for or drawn in the last 5 frames.
	static void GarbageCollect();
	// Frees every layout.
	static void Flush();
	static int GetCachedCount();

	~TextMeshGenerator2();

	// Draws the mesh with the current pass and marks the layout used.
	void RenderRaw();
	// Where layout (0, 0) goes for the block to sit in the rectangle by the
	// anchor, plus the font's hacked offset.
	Vector2f GetTextOffset(const Rectf& rect) const;
	// The cursor before string index i (clamped to the laid-out text).
	Vector2f GetCursorPosition(const Rectf& rect, int index) const;
	// The string index of the cursor nearest the point.
	int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;

	Font* GetFont() const;
	Mesh* GetMesh() const;
	// The block of laid-out text in layout coordinates.
	const Rectf& GetRect() const { return m_Rect; }
	int GetAnchor() const { return m_Anchor; }
	int GetLastUsedFrame() const { return m_LastUsedFrame; }
	const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
	const UTF16String& GetText() const { return m_Text; }

private:
	TextMeshGenerator2(const UTF16String& text, Font& font, int anchor, float wrapWidth, float tabSize);
	void Generate();
	// Shifts the vertices and cursor positions of units [from, to].
	void OffsetCharacters(int from, int to, const Vector2f& offset);
	// Aligns a finished line of the width over units [from, to].
	void FixLineOffset(float width, int from, int to);

	float m_WrapWidth;
	int m_Anchor;
	float m_TabSize;
	PPtr<Font> m_Font;
	Rectf m_Rect;
	UTF16String m_Text;
	int m_MeshID = 0;
	std::vector<Vector2f> m_CursorPositions;
	int m_LastUsedFrame = 0;
	// Generation's scratch: four positions and texture coordinates per slot.
	std::vector<Vector3f> m_Vertices;
	std::vector<Vector2f> m_UVs;
	std::vector<UInt16> m_Indices;
};
