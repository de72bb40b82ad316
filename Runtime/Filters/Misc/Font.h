#pragma once
// Font: a bitmap font asset. One texture holds the glyph images; each
// character is either a cell of a regular grid (a grid font) or an explicit
// pair of rectangles (a rectangle font), with an advance, optional kerning
// pairs, a line spacing and an optional case folding. Every text producer
// turns characters into quads through the four lookups: glyph number,
// presence, quad and texture rectangles, advance.
//
// Units: font units, y up. A glyph number is the (case-folded) character
// code minus m_AsciiStartOffset; a negative glyph number is a missing glyph
// for both kinds of font.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class Texture;
namespace Vorlan
{
class Material;
}

class Font : public NamedObject
{
	REGISTER_DERIVED_CLASS(Font, NamedObject)
	DECLARE_OBJECT_SERIALIZE(Font)

	// One glyph of a rectangle font. index -1 (the constructed value) stands
	// for the entry's position in the stored list.
	struct CharacterInfo
	{
		int index = -1;
		Rectf uv;   // texture rectangle, texture coordinates
		Rectf vert; // quad relative to the pen, font units, y up
		float width = 0.0F; // pen advance before m_Kerning

		bool operator<(const CharacterInfo& other) const { return index < other.index; }

		static const char* GetTypeString() { return "CharacterInfo"; }
		static bool IsBlockReadable() { return false; }
		static bool CanHoldReferences() { return false; }
		template<class TransferFunction>
		void Transfer(TransferFunction& transfer);
	};

	// A kerning key: left then right character code.
	typedef std::pair<UInt16, UInt16> KerningPair;
	// Orders pairs by the low byte of the left code, then of the right code,
	// each read as a signed 8-bit value; pairs equal in both low bytes are the
	// same key.
	struct KerningCompare
	{
		bool operator()(const KerningPair& a, const KerningPair& b) const
		{
			const signed char aLeft = static_cast<signed char>(a.first & 0xFF);
			const signed char bLeft = static_cast<signed char>(b.first & 0xFF);
			if (aLeft != bLeft)
				return aLeft < bLeft;
			return static_cast<signed char>(a.second & 0xFF) < static_cast<signed char>(b.second & 0xFF);
		}
	};
	typedef std::map<KerningPair, float, KerningCompare> KerningValues;
	typedef std::vector<std::pair<int, float>> PerCharacterKerning;

	// A grid font of 16 x 16 cells with the reset values.
	explicit Font(ObjectCreationMode mode);
	~Font() override;

	// Kerning 1, line spacing 0.1, start offset 0, 16 x 16 cells, no case
	// folding; the font kind and the lists are kept.
	void Reset() override;
	// Checks the grid counts, rebuilds the glyph kerning and glyph tables and,
	// unless just read from a file, regenerates every live text mesh.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	int GetGlyphNo(int charCode) const;
	bool HasCharacter(int charCode) const;
	// The glyph's quad (font units, y up, relative to the pen) and texture
	// rectangle; both empty for a missing glyph of a rectangle font.
	void GetCharacterRenderInfo(int charCode, Rectf& vert, Rectf& uv) const;
	// The pen advance in font units.
	float GetCharacterWidth(int charCode) const;
	// The width that tab sizes are multiples of: the advance of code 9 in a
	// grid font, of the space in a rectangle font.
	float GetTabWidth() const;
	// Pixels to font units: 1 for a rectangle font, one over a grid cell's
	// pixel width for a grid font; 1 (logged) without a texture.
	float GetPixelScale() const;
	// Rebuilds the glyph table and the extended set from m_CharacterRects.
	void CacheRects();

	// The glyph texture: m_Texture, else the material's "_MainTex".
	Texture* GetTexture() const;

	float GetLineSpacing() const { return m_LineSpacing; }
	void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
	float GetKerning() const { return m_Kerning; }
	void SetKerning(float kerning) { m_Kerning = kerning; }
	int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
	void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
	int GetFontCountX() const { return m_FontCountX; }
	int GetFontCountY() const { return m_FontCountY; }
	void SetFontCount(int x, int y) { m_FontCountX = x, m_FontCountY = y; }
	int GetConvertCase() const { return m_ConvertCase; }
	void SetConvertCase(int mode) { m_ConvertCase = mode; }
	bool IsGridFont() const { return m_GridFont; }
	void SetGridFont(bool grid) { m_GridFont = grid; }

	PPtr<Vorlan::Material> GetMaterial() const { return m_DefaultMaterial; }
	void SetMaterial(PPtr<Vorlan::Material> material) { m_DefaultMaterial = material; }
	PPtr<Texture> GetTexturePtr() const { return m_Texture; }
	void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }

	const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
	std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
	const PerCharacterKerning& GetPerCharacterKerning() const { return m_PerCharacterKerning; }
	PerCharacterKerning& GetPerCharacterKerning() { return m_PerCharacterKerning; }
	const KerningValues& GetKerningValues() const { return m_KerningValues; }
	KerningValues& GetKerningValues() { return m_KerningValues; }
	// The kerning offset of the pair, or false when the font has none.
	bool FindKerning(UInt16 left, UInt16 right, float& value) const;

	const Vector2f& GetHackedOffset() const { return m_HackedOffset; }
	void SetHackedOffset(const Vector2f& offset) { m_HackedOffset = offset; }

private:
	// The glyph of a rectangle font, null when missing.
	const CharacterInfo* FindRectGlyph(int glyph) const;

	KerningValues m_KerningValues;
	PerCharacterKerning m_PerCharacterKerning;
	std::map<int, float> m_GlyphKerning; // derived: factors by glyph number
	float m_Kerning;
	float m_LineSpacing;
	int m_AsciiStartOffset;
	int m_FontCountX;
	int m_FontCountY;
	int m_ConvertCase;
	PPtr<Vorlan::Material> m_DefaultMaterial;
	PPtr<Texture> m_Texture;
	bool m_GridFont = true;
	std::vector<CharacterInfo> m_CharacterRects;
	std::set<CharacterInfo> m_ExtendedCharacters; // derived: glyphs above 255
	std::vector<CharacterInfo> m_CharacterTable;  // derived: glyphs 0-255
	Vector2f m_HackedOffset;
};

template<class TransferFunction>
void Font::CharacterInfo::Transfer(TransferFunction& transfer)
{
	transfer.SetVersion(2);
	transfer.Transfer(index, "index");
	transfer.Transfer(uv, "uv");
	transfer.Transfer(vert, "vert");
	transfer.Transfer(width, "width");
	if constexpr (requires { transfer.IsCurrentVersion(); })
	{
		// Older glyphs advanced by their quad's width.
		if (transfer.IsReading() && !transfer.IsCurrentVersion())
			width = vert.width;
	}
}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(3);
	transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
	transfer.Transfer(m_FontCountX, "m_FontCountX");
	transfer.Transfer(m_FontCountY, "m_FontCountY");
	transfer.Transfer(m_Kerning, "m_Kerning");
	transfer.Transfer(m_LineSpacing, "m_LineSpacing");
	transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning");
	transfer.Transfer(m_ConvertCase, "m_ConvertCase");
	transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
	transfer.Transfer(m_CharacterRects, "m_CharacterRects", 1);
	transfer.Transfer(m_Texture, "m_Texture", 1);
	transfer.Transfer(m_KerningValues, "m_KerningValues", 1);
	// The last field: one byte with no padding after it.
	transfer.Transfer(m_GridFont, "m_GridFont", 1);
	if constexpr (requires { transfer.IsOldVersion(1); })
	{
		// Version 1 stored the spacing between lines, not the line height.
		if (transfer.IsReading() && transfer.IsOldVersion(1))
			m_LineSpacing += 1.0F;
	}
}
