/*
 * Keeps a process-wide cache of GUI text layouts and builds each one once. Get looks for a layout
 * with the same font, anchor, wrap width, tab size and text; when there is none it constructs one,
 * runs Generate and appends it to the cache. Generate walks the text with a pen in y-down pixels,
 * filling scratch arrays and a cursor position per unit plus one after the end. Already placed
 * units are shifted when a line is aligned or a word wraps, and the result is then copied into a
 * mesh. Get and RenderRaw stamp the current frame, and GarbageCollect compares that stamp to free
 * old layouts.
 */
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// The layouts in creation order; the cache owns them.
std::vector<TextMeshGenerator2*>& Cache()
{
	// The vector is allocated on the heap and never deleted; only its layouts are freed, by
	// GarbageCollect and Flush.
	static std::vector<TextMeshGenerator2*>* cache = new std::vector<TextMeshGenerator2*>();
	return *cache;
}

int CurrentFrame()
{
	TimeManager* time = GetTimeManager();
	// Without a time manager every frame reads as 0.
	return time != nullptr ? time->GetFrameCount() : 0;
}

float Round(float value)
{
	return RoundHalfAwayFromZero(value);
}

// The anchor's column: 0 left, 1 centre, 2 right.
int Column(int anchor)
{
	// Negative anchors count as left. Anchors above 8 still use anchor % 3, so 9 reads as left.
	return anchor >= 0 ? anchor % 3 : 0;
}

int Row(int anchor)
{
	// Anchors outside 0-8 read as the top row.
	return anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
}

bool SameText(const UTF16String& a, const UTF16String& b)
{
	if (a.length != b.length)
		return false;
	// Equal lengths with a null buffer on either side count as the same text.
	return a.text == nullptr || b.text == nullptr || std::memcmp(a.text, b.text, sizeof(UInt16) * static_cast<size_t>(a.length)) == 0;
}
}

TextMeshGenerator2* TextMeshGenerator2::Get(const UTF16String& text, Font* font, int anchor, float wrapWidth, float tabSize)
{
	if (font == nullptr)
		font = GetBuiltinFont();
	if (font == nullptr)
		return nullptr;
	// A width or tab size that is not a number would never match a cached
	// layout: none.
	if (!std::isfinite(wrapWidth))
		wrapWidth = 0.0F;
	if (!std::isfinite(tabSize))
		tabSize = 0.0F;
	const int fontID = font->GetInstanceID();
	for (TextMeshGenerator2* layout : Cache())
	{
		// Anchor 9 accepts any cached anchor, and the first match in creation order wins. A null
		// text.text matches any cached text of the same length. The scan goes through every cached
		// layout.
		if (layout->m_Font.GetInstanceID() == fontID && (anchor == 9 || anchor == layout->m_Anchor) && layout->m_WrapWidth == wrapWidth &&
			layout->m_TabSize == tabSize && layout->m_Text.length == text.length && (text.text == nullptr || SameText(layout->m_Text, text)))
		{
			layout->m_LastUsedFrame = CurrentFrame();
			return layout;
		}
	}
	// Anchor 9 becomes 0, so a later request with anchor 0 finds this layout too. The new layout
	// is not stamped: it keeps m_LastUsedFrame 0 until Get finds it again or RenderRaw draws it.
	TextMeshGenerator2* layout = new TextMeshGenerator2(text, *font, anchor == 9 ? 0 : anchor, wrapWidth, tabSize);
	layout->Generate();
	Cache().push_back(layout);
	return layout;
}

void TextMeshGenerator2::GarbageCollect()
{
	std::vector<TextMeshGenerator2*>& cache = Cache();
	const int frame = CurrentFrame();
	for (size_t i = cache.size(); i-- > 0;)
	{
		// A layout last used at frame 100 survives through frame 105 (age 5) and is freed at 106;
		// one never stamped has an age equal to the frame number. Walking backwards means each
		// erase shifts only entries already visited.
		if (frame - cache[i]->m_LastUsedFrame > 5)
		{
			delete cache[i];
			cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
		}
	}
}

void TextMeshGenerator2::Flush()
{
	std::vector<TextMeshGenerator2*>& cache = Cache();
	for (size_t i = cache.size(); i-- > 0;)
		delete cache[i];
	// Deleting each layout also destroys its mesh, through the destructor.
	cache.clear();
}

int TextMeshGenerator2::GetCachedCount()
{
	return static_cast<int>(Cache().size());
}

TextMeshGenerator2::TextMeshGenerator2(const UTF16String& text, Font& font, int anchor, float wrapWidth, float tabSize)
	: m_WrapWidth(wrapWidth)
	, m_Anchor(anchor)
	, m_TabSize(tabSize)
	, m_Font(&font)
	, m_Text(text)
{
}

TextMeshGenerator2::~TextMeshGenerator2()
{
	// The mesh is held by instance ID, so a mesh already destroyed elsewhere is skipped.
	if (Object* mesh = Object::IDToPointer(m_MeshID))
		DestroyObject(mesh);
}

Font* TextMeshGenerator2::GetFont() const
{
	// The PPtr resolves to null once the font object is gone; the built-in font is used then.
	if (Font* font = m_Font)
		return font;
	return GetBuiltinFont();
}

Mesh* TextMeshGenerator2::GetMesh() const
{
	return static_cast<Mesh*>(Object::IDToPointer(m_MeshID));
}

void TextMeshGenerator2::OffsetCharacters(int from, int to, const Vector2f& offset)
{
	if (offset.x == 0.0F && offset.y == 0.0F)
		return;
	// Only from is clamped to 0. A range with to below from moves nothing. Each unit's four
	// vertices and its cursor position move together.
	for (int i = std::max(from, 0); i <= to; ++i)
	{
		for (int corner = 0; corner < 4; ++corner)
		{
			Vector3f& v = m_Vertices[static_cast<size_t>(4 * i + corner)];
			v.x += offset.x;
			v.y += offset.y;
		}
		m_CursorPositions[static_cast<size_t>(i)] += offset;
	}
}

void TextMeshGenerator2::FixLineOffset(float width, int from, int to)
{
	const int column = Column(m_Anchor);
	// Centre rounds the half width so lines stay on whole pixels: a 41-wide line shifts by
	// Round(-20.5) = -21. Right shifts by the full width.
	if (column == 1)
		OffsetCharacters(from, to, Vector2f(Round(-width * 0.5F), 0.0F));
	else if (column == 2)
		OffsetCharacters(from, to, Vector2f(-width, 0.0F));
}

void TextMeshGenerator2::Generate()
{
	const Font& font = *GetFont();
	// Only the first kMaxCodeUnits units are laid out, while m_Text keeps its full length for
	// cache matching.
	const int count = std::min(m_Text.length, kMaxCodeUnits);
	// Line spacing is rounded to whole pixels, for example 10.4 to 10, so every line starts on a
	// pixel.
	const float lineHeight = Round(font.GetLineSpacing());
	const bool wrap = m_WrapWidth != 0.0F;
	const bool kerning = !font.GetKerningValues().empty();
	// count + 1 slots are made, one of them for the line feed fed in after the text. Only count *
	// 4 vertices are handed to the mesh.
	m_Vertices.assign(static_cast<size_t>(count + 1) * 4, Vector3f::zero);
	m_UVs.assign(static_cast<size_t>(count + 1) * 4, Vector2f(0.0F, 0.0F));
	m_Indices.clear();
	m_CursorPositions.assign(static_cast<size_t>(count + 1), Vector2f(0.0F, 0.0F));

	float x = 0.0F, y = 0.0F;
	float whitespace = 0.0F, whitespaceStartX = 0.0F, wordStartX = 0.0F, wordWidth = 0.0F, lineWidth = 0.0F, greatest = 0.0F;
	int lineStart = 0, wordStart = 0;

	auto placeAtPen = [&](int slot) {
		for (int corner = 0; corner < 4; ++corner)
			m_Vertices[static_cast<size_t>(4 * slot + corner)] = Vector3f(x, y, 0.0F);
	};
	auto tabStop = [&](float from) {
		const float stop = (std::floor(from / m_TabSize) + 1.0F) * m_TabSize;
		return std::isfinite(stop) ? stop : from; // a tab size of 0 places no stop
	};

	for (int i = 0; i <= count; ++i)
	{
		// Past the text a line feed is fed in, so the last line is aligned and measured by the
		// same path and the end cursor is recorded.
		const UInt16 c = i < count ? m_Text.text[i] : 10;
		// The cursor before unit i is recorded before the unit moves the pen. Later
		// OffsetCharacters calls move it together with the unit's vertices.
		m_CursorPositions[static_cast<size_t>(i)] = Vector2f(x, y);
		if (c == 10)
		{
			placeAtPen(i);
			y += lineHeight;
			// The line is aligned over [lineStart, i], which includes the line feed's own slot.
			FixLineOffset(lineWidth, lineStart, i);
			whitespace = 0.0F;
			x = 0.0F;
			greatest = std::max(greatest, lineWidth);
			lineWidth = 0.0F;
			wordWidth = 0.0F;
			wordStartX = 0.0F;
			lineStart = wordStart = i + 1;
		}
		else if (c == 32)
		{
			placeAtPen(i);
			wordWidth = 0.0F;
			wordStart = i + 1;
			// whitespaceStartX marks where the current run of spaces began. A later wrap uses it
			// as the finished line's width, so trailing spaces do not count.
			if (whitespace == 0.0F)
				whitespaceStartX = x;
			const float space = font.GetCharacterWidth(32);
			x += space;
			whitespace += space;
			wordStartX = x;
		}
		else if (c == 9)
		{
			if (whitespace == 0.0F)
				whitespaceStartX = x;
			// Tab stops count from the line's x 0. With tab 16 and wrap 40, a tab at x 30 aims at
			// 32 and stays. At x 40 it aims at 48 > 40, so it starts a new line and takes that
			// line's first stop: x becomes m_TabSize.
			const float stop = tabStop(x);
			if (wrap && stop > m_WrapWidth)
			{
				y += lineHeight;
				// The line ends before the tab: units up to i - 1 are aligned with the width so
				// far, and the tab is placed after the move.
				FixLineOffset(lineWidth, lineStart, i - 1);
				greatest = std::max(greatest, lineWidth);
				x = m_TabSize;
				lineWidth = m_TabSize;
				placeAtPen(i);
				whitespace = 0.0F;
				wordWidth = 0.0F;
				wordStartX = x;
				lineStart = wordStart = i + 1;
			}
			else
			{
				// Unlike spaces, a tab counts into lineWidth at once, so trailing tabs widen the
				// line.
				x = stop;
				lineWidth = stop;
				placeAtPen(i);
				wordStartX = x;
				whitespace = 0.0F;
				wordWidth = 0.0F;
				wordStart = i + 1;
			}
		}
		else
		{
			Rectf vert, uv;
			font.GetCharacterRenderInfo(c, vert, uv);
			// The advance and the glyph rect are rounded to whole pixels; the kerning amount is
			// added unrounded.
			const float advance = Round(font.GetCharacterWidth(c));
			vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));
			float pair = 0.0F;
			if (kerning && i > 0 && font.FindKerning(m_Text.text[i - 1], c, pair))
				x += pair;
			Vector3f* quad = &m_Vertices[static_cast<size_t>(4 * i)];
			Vector2f* uvs = &m_UVs[static_cast<size_t>(4 * i)];
			// Font rects are y-up, so their y is subtracted. With the vert (0, 0, 10, -10) at pen
			// (0, 10), the corners run from (0, 10) to (10, 20).
			quad[0] = Vector3f(x + vert.x, y - vert.y, 0.0F);
			quad[1] = Vector3f(x + (vert.x + vert.width), y - vert.y, 0.0F);
			quad[2] = Vector3f(x + (vert.x + vert.width), y - (vert.y + vert.height), 0.0F);
			quad[3] = Vector3f(x + vert.x, y - (vert.y + vert.height), 0.0F);
			uvs[0] = Vector2f(uv.x, uv.y + uv.height);
			uvs[1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
			uvs[2] = Vector2f(uv.x + uv.width, uv.y);
			uvs[3] = Vector2f(uv.x, uv.y);
			// b is at most 4 * kMaxCodeUnits = 65532, so b + 3 fits in 16 bits. Indices exist only
			// for visible units; whitespace slots keep their vertices unused.
			const UInt16 b = static_cast<UInt16>(4 * i);
			for (UInt16 index : { static_cast<UInt16>(b + 1), static_cast<UInt16>(b + 2), b, static_cast<UInt16>(b + 2), static_cast<UInt16>(b + 3), b })
				m_Indices.push_back(index);

			// Wrapping is tested after the quad is placed, using the rounded advance: the unit
			// wraps when its right end would pass m_WrapWidth.
			if (wrap && x + advance > m_WrapWidth)
			{
				// Example with fifteen 'C' at wrap 100: index 9 ends exactly at 100 and stays.
				// Index 10, at x 100, would end at 110, so it is moved to (0, 10).
				if (wordStart == lineStart)
				{
					// One word fills the line: the break goes before this unit.
					wordStart = i;
					wordWidth = 0.0F;
					wordStartX = x;
					whitespaceStartX = x;
				}
				y += lineHeight;
				whitespace = 0.0F;
				// Example "AAAAAA BBBBB" at wrap 100: the spaces start at 60 and the word at 65.
				// The fifth B, at x 95, would end at 105, so the B's move by (-65, +10) and the
				// first line is aligned with width 60.
				x -= wordStartX;
				FixLineOffset(whitespaceStartX, lineStart, wordStart - 1);
				OffsetCharacters(wordStart, i, Vector2f(-wordStartX, lineHeight));
				wordStartX = 0.0F;
				greatest = std::max(greatest, whitespaceStartX);
				// The new line starts with the moved word's width. This unit's advance is added
				// just below; after a single-word break wordWidth is 0.
				lineWidth = wordWidth;
				lineStart = wordStart;
			}
			x += advance;
			// Pending whitespace joins lineWidth only once a visible unit follows it.
			lineWidth += whitespace + advance;
			wordWidth += advance;
			whitespace = 0.0F;
		}
	}

	const int column = Column(m_Anchor);
	// The block's x comes from the widest line, rounded like FixLineOffset. Its height is y, which
	// after the final line feed counts every line, so an empty text is one line high.
	const float x0 = column == 1 ? -Round(greatest * 0.5F) : (column == 2 ? -Round(greatest) : 0.0F);
	m_Rect = Rectf(x0, 0.0F, Round(greatest), y);

	Mesh* mesh = GetMesh();
	if (mesh == nullptr)
	{
		// The mesh is made on the first Generate and kept by instance ID; later calls clear and
		// refill it.
		mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		mesh->SetHideFlags(13);
		m_MeshID = mesh->GetInstanceID();
	}
	else
		mesh->Clear();
	// Only the count real slots go to the mesh; the end slot's vertices are left out.
	mesh->SetVertices(m_Vertices.data(), static_cast<unsigned>(count) * 4);
	mesh->SetUV(m_UVs.data(), count * 4);
	mesh->SetTriangles(m_Indices.data(), static_cast<unsigned>(m_Indices.size()), 0, false);
	// The cursor positions stay; the mesh holds its own copy of the rest.
	std::vector<Vector3f>().swap(m_Vertices);
	std::vector<Vector2f>().swap(m_UVs);
	std::vector<UInt16>().swap(m_Indices);
}

void TextMeshGenerator2::RenderRaw()
{
	if (Mesh* mesh = GetMesh())
		DrawUtil::DrawMeshRaw(*mesh, 0);
	// The frame is stamped even when the mesh is gone.
	m_LastUsedFrame = CurrentFrame();
}

Vector2f TextMeshGenerator2::GetTextOffset(const Rectf& r) const
{
	const int column = Column(m_Anchor), row = Row(m_Anchor);
	const float h = m_Rect.height;
	float x = r.x;
	// Column 1 puts x 0 at the rectangle's horizontal centre, and column 2 at its right edge,
	// where right-anchored lines end.
	if (column == 1)
		x = row == 2 ? (r.x + (r.x + r.width)) * 0.5F : r.x + r.width * 0.5F;
	else if (column == 2)
		x = r.x + r.width;
	float y = r.y;
	// Rows 1 and 2 place the block's height in the middle or at the bottom. Example: rect (100,
	// 50, 300, 100), height 20, row 1 gives y (50 + 150 - 20) / 2 = 90, and row 2 gives 130.
	if (row == 1)
		y = ((r.y + (r.y + r.height)) - h) * 0.5F;
	else if (row == 2)
		y = r.y + r.height - h;
	Vector2f offset(Round(x), Round(y));
	if (const Font* font = GetFont())
		offset += font->GetHackedOffset();
	return offset;
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const
{
	const int last = static_cast<int>(m_CursorPositions.size()) - 1;
	// The index is clamped to [0, laid-out length]: -3 gives the first position, and anything past
	// the end gives the end position.
	index = std::max(0, std::min(index, last));
	return m_CursorPositions[static_cast<size_t>(index)] + GetTextOffset(rect);
}

int TextMeshGenerator2::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
	// The search is a binary search over cursor positions, which run in line order and then by x.
	// A point below mid's line sorts after it, and a point above mid's line sorts before it.
	const Vector2f q = point - GetTextOffset(rect);
	const Font* font = GetFont();
	const float lineSpacing = Round(font != nullptr ? font->GetLineSpacing() : 0.0F);
	const int last = static_cast<int>(m_CursorPositions.size()) - 1;
	auto compare = [&](int mid) {
		const Vector2f& c = m_CursorPositions[static_cast<size_t>(mid)];
		if (q.y - lineSpacing >= c.y)
			return -1;
		if (q.y < c.y)
			return 1;
		const Vector2f& next = m_CursorPositions[static_cast<size_t>(mid < last ? mid + 1 : mid)];
		// Within a line, mid matches when the point lies between the midpoints to its neighbours.
		// A neighbour on another line counts as x ±10000.
		const float right = next.y == c.y ? next.x : 10000.0F;
		if ((right + c.x) * 0.5F < q.x)
			return -1;
		const Vector2f& previous = m_CursorPositions[static_cast<size_t>(mid > 0 ? mid - 1 : 0)];
		const float left = previous.y == c.y ? previous.x : -10000.0F;
		return q.x >= (left + c.x) * 0.5F ? 0 : 1;
	};
	int lo = 0, hi = last;
	while (lo <= hi)
	{
		const int mid = (lo + hi) / 2;
		const int order = compare(mid);
		if (order == 0)
			return mid;
		if (order > 0)
			hi = mid - 1;
		else
			lo = mid + 1;
	}
	// When nothing matches, hi is the last cursor before the point. A point above the first line
	// leaves hi at -1, which gives 0.
	return hi < 0 ? 0 : hi;
}
