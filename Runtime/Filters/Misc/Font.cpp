/*
 * Implements the font lookups over stores derived in AwakeFromLoad. CacheRects fills a 256-entry
 * table and a set for glyph numbers above 255 from m_CharacterRects, and a kerning map by glyph
 * number is built from the per-character list. Every lookup first maps a character code to a glyph
 * number through GetGlyphNo, then either computes a grid cell from the counts or looks up a
 * rectangle glyph. The derived stores change only in AwakeFromLoad or a direct CacheRects call, so
 * edits to the stored lists need one of them.
 */
#include "Runtime/Filters/Misc/Font.h"

#include <limits>
#include <string>

#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(Font)

namespace
{
// Default glyph, with index -1, default rectangles and zero width, returned for a missing glyph of
// a rectangle font.
const Font::CharacterInfo kMissingGlyph;
}

Font::Font(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_CharacterTable(256)
	, m_HackedOffset(0.0F, 0.0F)
{
	Reset();
}

Font::~Font()
{
}

void Font::Reset()
{
	m_Kerning = 1.0F;
	m_LineSpacing = 0.1F;
	m_AsciiStartOffset = 0;
	m_FontCountX = 16;
	m_FontCountY = 16;
	m_ConvertCase = 0;
}

void Font::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Cell counts divide the texture and the glyph numbers.
	if (m_FontCountX <= 0 || m_FontCountY <= 0)
	{
		ErrorStringObject("Font grid counts must be positive: using 1 for " + std::to_string(m_FontCountX) + " x " + std::to_string(m_FontCountY), this);
		if (m_FontCountX <= 0)
			m_FontCountX = 1;
		if (m_FontCountY <= 0)
			m_FontCountY = 1;
	}

	// Cleared first so that factors from an earlier load do not linger.
	m_GlyphKerning.clear();
	for (const std::pair<int, float>& entry : m_PerCharacterKerning)
	{
		// A code whose glyph number no int holds names no glyph.
		const long long glyph = static_cast<long long>(entry.first) - m_AsciiStartOffset;
		// With offset 32, code 65 gives glyph 33; insert keeps the first factor when two codes
		// give the same glyph number.
		if (glyph >= std::numeric_limits<int>::min() && glyph <= std::numeric_limits<int>::max())
			m_GlyphKerning.insert(std::make_pair(static_cast<int>(glyph), entry.second));
	}
	CacheRects();

	if ((mode & kDidLoadFromDisk) == 0)
	{
		// Text already shown picks up the changed font. A text mesh may run
		// handlers that destroy others: look each one up again before use.
		std::vector<Object*> meshes;
		Object::FindObjectsOfType(ClassID::kTextMesh, &meshes);
		// The ids are collected before any ApplyToMesh call, and a lookup that comes back null is
		// skipped.
		std::vector<int> ids;
		ids.reserve(meshes.size());
		for (Object* mesh : meshes)
			ids.push_back(mesh->GetInstanceID());
		for (int id : ids)
		{
			if (TextMesh* textMesh = static_cast<TextMesh*>(Object::IDToPointer(id)))
				textMesh->ApplyToMesh();
		}
	}
}

void Font::CacheRects()
{
	// Resets all 256 slots to the default glyph, so an unset low glyph reads as width 0 in
	// HasCharacter.
	m_CharacterTable.assign(256, CharacterInfo());
	m_ExtendedCharacters.clear();
	for (size_t i = 0; i < m_CharacterRects.size(); ++i)
	{
		CharacterInfo& entry = m_CharacterRects[i];
		// The index is written back into the stored list: the third rectangle of a list without
		// indices becomes glyph 2.
		if (entry.index == -1)
			entry.index = static_cast<int>(i);
		if (entry.index < 0)
		{
			ErrorStringObject("Font glyph " + std::to_string(i) + " has the negative character index " + std::to_string(entry.index) + " and is ignored", this);
			continue;
		}
		if (entry.index > 255)
			m_ExtendedCharacters.insert(entry); // the first of an index wins
		else
			m_CharacterTable[static_cast<size_t>(entry.index)] = entry; // the last wins
	}
}

int Font::GetGlyphNo(int charCode) const
{
	// Mode 1 folds to upper case and mode 2 to lower case; other values leave the code alone.
	// Folding comes before the offset, so with mode 1 and offset 32, 'a' (97) becomes 65 and glyph
	// 33.
	if (m_ConvertCase == 1 && charCode >= 'a' && charCode <= 'z')
		charCode -= 'a' - 'A';
	else if (m_ConvertCase == 2 && charCode >= 'A' && charCode <= 'Z')
		charCode += 'a' - 'A';
	// Beyond the range of an int there is no glyph: -1, a missing one.
	const long long glyph = static_cast<long long>(charCode) - m_AsciiStartOffset;
	return glyph >= std::numeric_limits<int>::min() && glyph <= std::numeric_limits<int>::max() ? static_cast<int>(glyph) : -1;
}

const Font::CharacterInfo* Font::FindRectGlyph(int glyph) const
{
	if (glyph < 0)
		return nullptr;
	// Glyphs 0-255 always have a slot, because the table is kept at 256 entries, so a low glyph
	// never yields null here.
	if (glyph <= 255)
		return &m_CharacterTable[static_cast<size_t>(glyph)];
	// The set orders by index only, so a key carrying just the index finds the stored glyph.
	CharacterInfo key;
	key.index = glyph;
	std::set<CharacterInfo>::const_iterator found = m_ExtendedCharacters.find(key);
	return found != m_ExtendedCharacters.end() ? &*found : nullptr;
}

bool Font::HasCharacter(int charCode) const
{
	const int glyph = GetGlyphNo(charCode);
	if (glyph < 0)
		return false;
	// Every cell is a glyph: with 16 x 16 cells, glyphs 0 to 255 exist. The product is taken in
	// long long so that large counts cannot overflow.
	if (m_GridFont)
		return static_cast<long long>(glyph) < static_cast<long long>(m_FontCountX) * m_FontCountY;
	if (glyph <= 255)
		return m_CharacterTable[static_cast<size_t>(glyph)].width != 0.0F;
	return FindRectGlyph(glyph) != nullptr;
}

void Font::GetCharacterRenderInfo(int charCode, Rectf& vert, Rectf& uv) const
{
	const int glyph = GetGlyphNo(charCode);
	if (glyph < 0)
	{
		vert = Rectf();
		uv = Rectf();
		return;
	}
	if (m_GridFont)
	{
		// Guarded again because SetFontCount can store non-positive counts after AwakeFromLoad.
		const int columns = m_FontCountX > 0 ? m_FontCountX : 1;
		const int rows = m_FontCountY > 0 ? m_FontCountY : 1;
		vert = Rectf(0.0F, 0.0F, 1.0F, -1.0F);
		const int column = glyph % columns;
		// Cells run row by row from the texture's top: with 16 columns, glyph 33 is column 1, row
		// 2, and its uv spans x from 1/16 to 2/16 and y from 1 - 3/16 to 1 - 2/16.
		const int row = glyph / columns;
		const float cw = 1.0F / columns;
		const float ch = 1.0F / rows;
		const float left = cw * column;
		const float top = 1.0F - ch * row;
		const float bottom = top - ch;
		uv = Rectf(left, bottom, (cw + left) - left, top - bottom);
		return;
	}
	const CharacterInfo* info = FindRectGlyph(glyph);
	if (info == nullptr)
		info = &kMissingGlyph;
	vert = info->vert;
	uv = info->uv;
}

float Font::GetCharacterWidth(int charCode) const
{
	const int glyph = GetGlyphNo(charCode);
	if (glyph < 0)
		return 0.0F;
	if (m_GridFont)
	{
		std::map<int, float>::const_iterator factor = m_GlyphKerning.find(glyph);
		// A factor scales m_Kerning: a factor of 0.5 with kerning 1 advances 0.5; a glyph without
		// a factor advances m_Kerning.
		return factor != m_GlyphKerning.end() ? factor->second * m_Kerning : m_Kerning;
	}
	const CharacterInfo* info = FindRectGlyph(glyph);
	// A missing rectangle glyph advances 0.
	return info != nullptr ? info->width * m_Kerning : 0.0F;
}

float Font::GetTabWidth() const
{
	return m_GridFont ? GetCharacterWidth(9) : GetCharacterWidth(32);
}

Texture* Font::GetTexture() const
{
	// A set texture takes precedence; without it and without a material, the result is null.
	if (Texture* texture = m_Texture)
		return texture;
	Vorlan::Material* material = m_DefaultMaterial;
	if (material == nullptr)
		return nullptr;
	return material->GetTexture(DuvaveViz::FastPropertyName("_MainTex"));
}

float Font::GetPixelScale() const
{
	Texture* texture = GetTexture();
	if (texture == nullptr)
	{
		ErrorStringObject("Unable to find texture for font", this);
		return 1.0F;
	}
	if (!m_GridFont)
		return 1.0F;
	const int columns = m_FontCountX > 0 ? m_FontCountX : 1;
	// Integer division: a 256-pixel-wide texture with 16 columns has 16-pixel cells and a scale of
	// 1/16.
	const int cellWidth = texture->GetDataWidth() / columns;
	// A texture narrower than its columns has no whole-pixel cells.
	if (cellWidth <= 0)
		return 1.0F;
	return 1.0F / static_cast<float>(cellWidth);
}

bool Font::FindKerning(UInt16 left, UInt16 right, float& value) const
{
	// The search uses KerningCompare, so only the low bytes of the two codes decide a match.
	KerningValues::const_iterator found = m_KerningValues.find(KerningPair(left, right));
	if (found == m_KerningValues.end())
		return false;
	value = found->second;
	return true;
}
