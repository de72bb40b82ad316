/*
 * Tests of Font glyph lookup, case folding, kerning-pair order, pixel scale and the reading of
 * stored fonts, on a GUIObjectTest fixture whose m_Log captures what the code logs, plus a
 * disabled test that writes the fuzz corpus. Fonts come from NewFont and are filled by setters or
 * by assigning the character rects directly. RectFont and the grid test wake the font after
 * placing glyphs or per-character factors and before looking them up. Stored records from
 * FontTestSupport.h are read by SafeReadStored or copied by ReadBackCopies, then woken with
 * kDidLoadFromDisk before their values are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Fuzz/FontTextMeshFuzzInput.h"
#include "Runtime/Filters/Misc/FontTestSupport.h"
#include "Runtime/GUI/GUITestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LogCapture.h"

namespace
{
class FontTest : public GUIObjectTest
{
protected:
	// A produced font starts as a grid font, as the grid test's first assertion shows.
	Font& NewFont() { return Own<Font>(Object::Produce(ClassID::kFont)); }

	// A rectangle font with the glyphs, woken.
	Font& RectFont(const std::vector<Font::CharacterInfo>& glyphs)
	{
		Font& font = NewFont();
		font.SetGridFont(false);
		font.GetCharacterRects() = glyphs;
		// The warning about index -5 that the first test counts has already been logged by the
		// time RectFont returns.
		font.AwakeFromLoad(kDefaultAwakeFromLoad);
		return font;
	}

	Texture2D& TextureOfWidth(int width)
	{
		Texture2D& texture = Own<Texture2D>(Object::Produce(ClassID::kTexture2D));
		// Alpha8 and 4 texels high; only the width matters to the pixel-scale cases.
		EXPECT_TRUE(texture.InitTexture(width, 4, kTexFormatAlpha8, 0, 1));
		return texture;
	}
};

// One 2D property, _MainTex, so a material made from this shader can carry the font's texture.
const char* const kTexturedShader = "Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
								   "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

// The quad is 1 wide and 1 tall downward from quadX, and the uv is 0.125 wide, so the tests can
// read quadX and the widths back through GetCharacterRenderInfo to tell which stored entry won.
Font::CharacterInfo Glyph(int index, float width, float quadX = 0.0F)
{
	Font::CharacterInfo info;
	info.index = index;
	info.width = width;
	info.vert = Rectf(quadX, 0.0F, 1.0F, -1.0F);
	info.uv = Rectf(0.25F, 0.5F, 0.125F, 0.25F);
	return info;
}

TEST_F(FontTest, RectangleGlyphsComeFromTheStoredEntries)
{
	// Entry 2 stands for its position; 65 twice (the later wins); 1000
	// twice (the earlier wins); -5 is no character (ignored, logged).
	Font& font = RectFont({ Glyph(32, 4.0F), Glyph(66, 1.0F), Glyph(-1, 6.0F), Glyph(65, 2.0F), Glyph(65, 3.0F, 0.5F), Glyph(1000, 7.0F),
		Glyph(1000, 8.0F), Glyph(-5, 9.0F) });
	// The stored index -1 has been replaced by the entry's position 2, which is why code 2 is
	// present below with entry 2's width 6.
	EXPECT_EQ(2, font.GetCharacterRects()[2].index);
	// Only the -5 entry is logged; the duplicate 65 and 1000 entries pass silently. The message
	// counts glyphs from 0, so glyph 7 is the eighth entry.
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Font glyph 7 has the negative character index -5 and is ignored", m_Log.Messages()[0]);

	const struct
	{
		int code;
		bool present;
		float advance;
		float quadX;
	} kCases[] = {
		{ 2, true, 6.0F, 0.0F },
		{ 65, true, 3.0F, 0.5F },
		{ 1000, true, 7.0F, 0.0F },
		{ 1001, false, 0.0F, 0.0F },
		{ 67, false, 0.0F, 0.0F },  // a row never stored: width 0
		{ -5, false, 0.0F, 0.0F },  // a negative glyph number
		{ -70000, false, 0.0F, 0.0F },
	};
	// With the kerning still 1 the advance is the winning entry's width: 65 gives 3 with quad x
	// 0.5 from the later entry, and 1000 gives 7 from the earlier one. Codes without a glyph give
	// zero advance and zero quad and uv widths.
	for (const auto& c : kCases)
	{
		SCOPED_TRACE(c.code);
		EXPECT_EQ(c.present, font.HasCharacter(c.code));
		EXPECT_EQ(c.advance, font.GetCharacterWidth(c.code));
		Rectf vert, uv;
		font.GetCharacterRenderInfo(c.code, vert, uv);
		EXPECT_EQ(c.quadX, vert.x);
		EXPECT_EQ(c.present ? 1.0F : 0.0F, vert.width);
		EXPECT_EQ(c.present ? 0.125F : 0.0F, uv.width);
	}
	EXPECT_EQ(4.0F, font.GetTabWidth());

	// The kerning multiplies every advance; a start offset shifts the codes
	// and leaves the codes below it without a glyph.
	font.SetKerning(0.5F);
	// Glyph 65's width 3 times the kerning 0.5 gives 1.5.
	EXPECT_EQ(1.5F, font.GetCharacterWidth(65));
	font.SetAsciiStartOffset(10);
	// With offset 10, code 75 maps to glyph 65, so 3 x 0.5 = 1.5 again; code 9 would map to -1 and
	// has no glyph.
	EXPECT_EQ(1.5F, font.GetCharacterWidth(75));
	EXPECT_FALSE(font.HasCharacter(9));
	EXPECT_EQ(0.0F, font.GetCharacterWidth(9));
}

TEST_F(FontTest, GridFontsPlaceGlyphsInCellsWithTheirFactors)
{
	Font& font = NewFont();
	ASSERT_TRUE(font.IsGridFont());
	font.SetAsciiStartOffset(32);
	font.SetKerning(2.0F);
	font.GetPerCharacterKerning() = { { 65, 0.5F }, { 65, 0.25F } }; // the first factor wins
	font.AwakeFromLoad(kDefaultAwakeFromLoad);
	// 'A' is 65: a base advance of 1 (the result for 'B' shows it) times the kerning 2 times its
	// factor 0.5 gives 1; 'B' has no factor, so 1 x 2 = 2.
	EXPECT_EQ(1.0F, font.GetCharacterWidth('A'));
	EXPECT_EQ(2.0F, font.GetCharacterWidth('B'));
	EXPECT_EQ(0.0F, font.GetTabWidth()) << "code 9 is below the offset: no glyph";

	// Glyph 17 (code 49) is column 1 of row 1, counted from the top.
	Rectf vert, uv;
	// Code 49 minus the offset 32 is glyph 17; with 16 columns that is column 17 % 16 = 1 and row
	// 17 / 16 = 1, so uv x is 1/16 and the cell's top edge sits 1/16 below the top of the texture.
	font.GetCharacterRenderInfo(32 + 17, vert, uv);
	EXPECT_EQ(Rectf(0.0F, 0.0F, 1.0F, -1.0F).height, vert.height);
	EXPECT_FLOAT_EQ(1.0F / 16.0F, uv.x);
	EXPECT_FLOAT_EQ(1.0F - 1.0F / 16.0F, uv.y + uv.height);
	EXPECT_FLOAT_EQ(1.0F / 16.0F, uv.width);

	const struct
	{
		int code;
		bool present;
	} kPresence[] = { { 32 + 255, true }, { 32 + 256, false }, { 32, true }, { 31, false }, { -2, false } };
	// The 16 x 16 grid holds 256 glyphs, codes 32 to 32 + 255; codes above that or below the
	// offset are absent.
	for (const auto& c : kPresence)
		EXPECT_EQ(c.present, font.HasCharacter(c.code)) << c.code;

	// A code below the offset is an empty, non-advancing glyph.
	font.GetCharacterRenderInfo(31, vert, uv);
	EXPECT_EQ(0.0F, vert.width);
	EXPECT_EQ(0.0F, uv.width);
	EXPECT_EQ(0.0F, font.GetCharacterWidth(31));
}

TEST_F(FontTest, CaseFoldingTouchesOnlyAsciiLetters)
{
	Font& font = NewFont();
	const struct
	{
		int mode;
		int code;
		int glyph;
	} kCases[] = {
		{ 1, 'a', 'A' }, { 1, 'A', 'A' }, { 1, 'z', 'Z' }, { 1, 233, 233 }, { 1, 20013, 20013 }, { 2, 'A', 'a' }, { 2, 'a', 'a' },
		{ 2, 201, 201 }, { 0, 'a', 'a' }, { 3, 'a', 'a' }, { -1, 'A', 'A' },
	};
	// Mode 1 maps ASCII lower case to upper and mode 2 upper to lower; 233, 201 and 20013 pass
	// through unchanged, as every code does under modes 0, 3 and -1.
	for (const auto& c : kCases)
	{
		font.SetConvertCase(c.mode);
		EXPECT_EQ(c.glyph, font.GetGlyphNo(c.code)) << "mode " << c.mode << " code " << c.code;
	}
}

TEST_F(FontTest, KerningPairsAreKeyedByTheirLowBytesAsSignedValues)
{
	Font::KerningCompare before;
	const Font::KerningPair lStroke(0x0141, 0x0041), aa(0x0041, 0x0041);
	// Only each code's low byte, read as a signed value, is compared: 0x0141 and 0x0041 both end
	// in 0x41, so neither orders before the other and both are one key.
	EXPECT_FALSE(before(lStroke, aa));
	EXPECT_FALSE(before(aa, lStroke));
	EXPECT_TRUE(before(Font::KerningPair(0x80, 0x41), Font::KerningPair(0x7F, 0x41))) << "0x80 is -128";
	EXPECT_TRUE(before(Font::KerningPair(0x41, 0xFF), Font::KerningPair(0x41, 0x00))) << "0xFF is -1";

	Font& font = NewFont();
	font.GetKerningValues()[aa] = -0.5F;
	float value = 0.0F;
	// Because of that, asking for (0x0141, 0x0041) finds the value stored under (0x41, 0x41).
	EXPECT_TRUE(font.FindKerning(0x0141, 0x0041, value));
	EXPECT_EQ(-0.5F, value);
	EXPECT_FALSE(font.FindKerning(0x41, 0x42, value));
}

TEST_F(FontTest, PixelScaleFollowsTheGridCellWidth)
{
	// The scale is 1 over the pixels in one of the 16 grid columns when a column is wider than a
	// pixel: 256 / 16 = 16 pixels gives 1/16, while 8 / 16 is half a pixel and gives 1. A non-grid
	// font gives 1.
	Texture2D& wide = TextureOfWidth(256);
	Texture2D& narrow = TextureOfWidth(8);
	const struct
	{
		bool grid;
		Texture2D* texture;
		bool throughMaterial;
		float scale;
	} kCases[] = {
		{ true, &wide, false, 1.0F / 16.0F },
		{ true, &wide, true, 1.0F / 16.0F },
		{ false, &wide, false, 1.0F },
		{ true, &narrow, false, 1.0F }, // a cell narrower than a pixel
		{ true, nullptr, false, 1.0F },
		{ false, nullptr, true, 1.0F }, // a material without a texture
	};
	for (const auto& c : kCases)
	{
		SCOPED_TRACE(testing::Message() << "grid " << c.grid << " material " << c.throughMaterial);
		Font& font = NewFont();
		font.SetGridFont(c.grid);
		if (c.throughMaterial)
		{
			Shader& shader = Own<Shader>(Object::Produce(ClassID::kShader));
			ASSERT_TRUE(shader.SetScript(kTexturedShader));
			Vorlan::Material& material = Own<Vorlan::Material>(Vorlan::Material::CreateMaterial(shader, 0));
			if (c.texture != nullptr)
				material.SetTexture(DuvaveViz::FastPropertyName("_MainTex"), c.texture);
			font.SetMaterial(&material);
		}
		else if (c.texture != nullptr)
			font.SetTexture(c.texture);
		// Cleared for each case so the count below sees only what GetPixelScale logs; every case
		// without a texture must log exactly one error.
		m_Log.Clear();
		EXPECT_FLOAT_EQ(c.scale, font.GetPixelScale());
		EXPECT_EQ(c.texture == nullptr ? 1u : 0u, m_Log.Count());
		if (c.texture == nullptr && m_Log.Count() == 1)
		{
			EXPECT_EQ("Unable to find texture for font", m_Log.Messages()[0]);
			EXPECT_EQ(kError, m_Log.Logs()[0].mode & kError);
		}
	}
}

TEST_F(FontTest, StoredFontsOfOlderVersionsAndDamagedValuesReadSoundly)
{
	// Version 1: the spacing between lines becomes the line height, and a
	// glyph of version 1 advances by its quad's width.
	StoredFont old;
	old.version = 1;
	old.m_LineSpacing = 0.2F;
	StoredCharacterInfo<1> glyph;
	glyph.index = 65;
	glyph.vert = Rectf(0.0F, 0.0F, 7.0F, -9.0F);
	old.m_CharacterRectsVersion1.push_back(glyph);
	Font& font = NewFont();
	// SafeReadStored returns whether the read failed, so EXPECT_FALSE asserts that it succeeded.
	EXPECT_FALSE(SafeReadStored(font, old));
	font.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_FLOAT_EQ(1.2F, font.GetLineSpacing());
	EXPECT_EQ(7.0F, font.GetCharacterWidth('A'));

	// A kerning map stored out of order is found all the same; grid counts
	// of 0 and below are refused (logged, 1 used).
	StoredFont damaged;
	damaged.m_GridFont = true;
	damaged.m_FontCountX = 0;
	damaged.m_FontCountY = -3;
	damaged.m_KerningValues.entries = { { { 'W', 'a' }, -1.0F }, { { 'A', 'V' }, -2.0F }, { { 'T', 'o' }, -3.0F } };
	Font& read = NewFont();
	EXPECT_FALSE(SafeReadStored(read, damaged));
	read.AwakeFromLoad(kDidLoadFromDisk);
	// One message covers both counts. With a 1 x 1 grid and offset 0 only glyph 0 exists, so code
	// 1 is absent.
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Font grid counts must be positive: using 1 for 0 x -3", m_Log.Messages()[0]);
	EXPECT_EQ(1, read.GetFontCountX());
	EXPECT_EQ(1, read.GetFontCountY());
	EXPECT_TRUE(read.HasCharacter(0));
	EXPECT_FALSE(read.HasCharacter(1));
	// Each entry of the out-of-order list must be found with its own value.
	for (const auto& entry : damaged.m_KerningValues.entries)
	{
		float value = 0.0F;
		EXPECT_TRUE(read.FindKerning(entry.first.first, entry.first.second, value));
		EXPECT_EQ(entry.second, value);
	}
}

// A font written into a file of either byte order reads back the same, by
// the streamed reader (its layout is current) and by the type-tree reader.
TEST_F(FontTest, StoredFontsRoundTripInBothByteOrders)
{
	Font& font = NewFont();
	font.SetName("Rounded");
	font.SetGridFont(false);
	font.SetAsciiStartOffset(3);
	font.SetFontCount(8, 4);
	font.SetKerning(1.25F);
	font.SetLineSpacing(19.0F);
	font.SetConvertCase(1);
	font.GetPerCharacterKerning() = { { 70, 0.5F } };
	font.GetCharacterRects() = { Glyph(65, 11.0F), Glyph(300, 5.0F) };
	font.GetKerningValues()[Font::KerningPair('A', 'V')] = -1.0F;
	font.GetKerningValues()[Font::KerningPair('T', 'o')] = -2.0F;
	font.AwakeFromLoad(kDefaultAwakeFromLoad);

	for (bool bigEndian : { false, true })
	{
		SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
		// The streamed copy comes first and the type-tree copy second; both are woken as if loaded
		// from disk before they are compared.
		const std::pair<Object*, Object*> copies = ReadBackCopies<ClassID::kFont>(font, bigEndian);
		Font& read = Own<Font>(copies.first);
		Font& safeRead = Own<Font>(copies.second);
		read.AwakeFromLoad(kDidLoadFromDisk);
		safeRead.AwakeFromLoad(kDidLoadFromDisk);

		for (Font* copy : { &read, &safeRead })
		{
			EXPECT_EQ("Rounded", copy->GetName());
			EXPECT_FALSE(copy->IsGridFont());
			EXPECT_EQ(3, copy->GetAsciiStartOffset());
			EXPECT_EQ(8, copy->GetFontCountX());
			EXPECT_EQ(4, copy->GetFontCountY());
			EXPECT_EQ(1.25F, copy->GetKerning());
			EXPECT_EQ(19.0F, copy->GetLineSpacing());
			EXPECT_EQ(1, copy->GetConvertCase());
			EXPECT_EQ(font.GetPerCharacterKerning(), copy->GetPerCharacterKerning());
			EXPECT_EQ(font.GetKerningValues(), copy->GetKerningValues());
			ASSERT_EQ(2u, copy->GetCharacterRects().size());
			// With the offset 3, glyph 65 is drawn for code 65 + 3, and its width 11 is multiplied
			// by the kerning 1.25.
			EXPECT_EQ(11.0F * 1.25F, copy->GetCharacterWidth(65 + 3));
			EXPECT_EQ(5.0F * 1.25F, copy->GetCharacterWidth(300 + 3));
			EXPECT_EQ(font.GetCharacterRects()[1].uv.y, copy->GetCharacterRects()[1].uv.y);
		}
	}
	// Nothing was logged by either reader or awake in either byte order; on failure the first
	// message is printed.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Writes the fuzz target's corpus (Fuzz/corpus/FontTextMesh): fonts and
// text meshes by every reader and byte order, older versions and damaged
// values.
template<class Layout>
void WriteFontCorpusFile(const std::string& name, int options, Layout stored)
{
	const TypeTree tree = BuildTypeTree(stored);
	std::vector<UInt8> bytes = WriteToBytes(stored);
	// kFontFuzzSwap swaps the bytes by the type tree; kFontFuzzSafe passes the tree to
	// MakeStoredObjectInput, which gets null otherwise.
	if ((options & kFontFuzzSwap) != 0)
		bytes = Swapped(tree, bytes);
	const std::vector<UInt8> input = MakeStoredObjectInput(options, (options & kFontFuzzSafe) != 0 ? &tree : nullptr, bytes);
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "FontTextMesh";
	std::filesystem::create_directories(folder);
	// The default open mode truncates, so an existing corpus file of the same name is overwritten.
	std::ofstream out(folder / name, std::ios::binary);
	out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// The DISABLED_ prefix keeps gtest from running this test unless asked to, as with
// --gtest_also_run_disabled_tests.
TEST(FontFuzzCorpus, DISABLED_Write)
{
	InitializeObjectModelForTests();
	StoredFont font;
	font.m_Name = "Corpus";
	font.m_LineSpacing = 19.0F;
	font.m_PerCharacterKerning = { { 65, 0.5F } };
	// Index -1 makes the first glyph stand for its position, as in the first test.
	for (int code : { -1, 32, 65, 86, 233, 321, 1000 })
	{
		StoredCharacterInfo<2> glyph;
		glyph.index = code;
		glyph.uv = Rectf(0.25F, 0.5F, 0.125F, 0.0625F);
		glyph.vert = Rectf(1.0F, -2.0F, 9.0F, -11.0F);
		glyph.width = 10.0F;
		font.m_CharacterRects.push_back(glyph);
	}
	font.m_KerningValues.entries = { { { 'A', 'V' }, -1.0F }, { { 'T', 'o' }, -2.0F } };
	for (int options : { 0, 1, 2, 3 }) // every reader and byte order
		WriteFontCorpusFile("font-" + std::to_string(options), options, font);
	StoredFont grid = font;
	grid.m_GridFont = true;
	grid.m_AsciiStartOffset = 32;
	grid.m_ConvertCase = 1;
	WriteFontCorpusFile("font-grid", 0, grid);
	StoredFont old = font;
	old.version = 1;
	// Three default version-1 glyphs; the list must be non-empty to be the one StoredFont writes.
	old.m_CharacterRectsVersion1.resize(3);
	old.m_KerningValues.entries = { { { 'W', 'a' }, -1.0F }, { { 'A', 'V' }, -2.0F } };
	WriteFontCorpusFile("font-version-1-unsorted", kFontFuzzSafe, old);
	StoredFont damaged = grid;
	damaged.m_FontCountX = 0;
	damaged.m_FontCountY = -7;
	WriteFontCorpusFile("font-damaged-grid", 0, damaged);

	StoredTextMesh text;
	// Holds a tab, a newline, a space inside the line and non-ASCII bytes at the end.
	text.m_Text = "AV\tA V\nHello \xC3\xA9";
	text.m_Anchor = 4;
	text.m_Alignment = 1;
	text.m_CharacterSize = 0.5F;
	for (int options : { 0, 1, 2, 3 }) // every reader and byte order
		WriteFontCorpusFile("text-mesh-" + std::to_string(options), options | kFontFuzzTextMesh, text);
	StoredTextMesh oldText = text;
	oldText.version = 1;
	oldText.m_LineSpacing = 0.05F;
	WriteFontCorpusFile("text-mesh-version-1", kFontFuzzSafe | kFontFuzzTextMesh, oldText);
	StoredTextMesh tabs = text;
	// Tab size 0, with tabs at the start, in the middle and at the end of the text.
	tabs.m_TabSize = 0.0F;
	tabs.m_Text = "\t\tA\t";
	WriteFontCorpusFile("text-mesh-zero-tabs", kFontFuzzTextMesh, tabs);
}
}
