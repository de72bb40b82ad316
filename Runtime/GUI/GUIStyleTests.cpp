/*
 * Checks GUIStyle's choice of state, content layout, sizes, selection rectangles, and the shared
 * clip mask and materials against a hand-built font whose glyph widths make every expected number
 * exact. The fixture owns a font with line spacing 10, a 5-pixel space and 10-pixel capitals, and
 * sets it on the style; each test changes style fields and compares the results. TearDown flushes
 * the cached text layouts and destroys the mask and materials, so the next test builds them again.
 * It also turns the static enabled flag back on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/GUITestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Styles in a rectangle font of line spacing 10: the space advances 5,
// "A" to "Z" 10.
class GUIStyleTest : public GUIObjectTest
{
protected:
	void SetUp() override
	{
		GUIObjectTest::SetUp();
		m_Font = &Own<Font>(Object::Produce(ClassID::kFont));
		m_Font->SetGridFont(false);
		m_Font->SetLineSpacing(10.0F);
		// Each glyph's vertical rectangle runs from 0 down to -10, matching the line spacing, so
		// one line of text measures 10 high.
		auto glyph = [](int code, float width) {
			Font::CharacterInfo info;
			info.index = code;
			info.width = width;
			info.vert = Rectf(0, 0, width, -10);
			return info;
		};
		// This replaces the whole character list, space first and then A to Z, before
		// AwakeFromLoad is called; characters outside this list have no glyph.
		m_Font->GetCharacterRects() = { glyph(' ', 5) };
		for (int code = 'A'; code <= 'Z'; ++code)
			m_Font->GetCharacterRects().push_back(glyph(code, 10));
		m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
		m_Style.m_Font = m_Font;
		// Enabled is a static shared by every style, and TheDrawnStateIsOneWithABackground turns
		// it off in one case.
		GUIStyle::SetEnabled(true);
	}

	void TearDown() override
	{
		TextMeshGenerator2::Flush();
		// The mask and the materials a test made.
		CleanupGUIStyleGraphics();
		GUIStyle::SetEnabled(true);
		GUIObjectTest::TearDown();
	}

	Texture2D& MakeTexture(int width, int height)
	{
		Texture2D& texture = Own<Texture2D>(Object::Produce(ClassID::kTexture2D));
		// EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
		// returns a reference.
		EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatARGB32, 0, 1));
		return texture;
	}

	UTF16String Text(const std::string& text)
	{
		m_Units.assign(text.begin(), text.end());
		return UTF16String(m_Units.data(), static_cast<int>(m_Units.size()));
	}

	Font* m_Font = nullptr;
	GUIStyle m_Style;
	std::vector<UInt16> m_Units;
};

TEST_F(GUIStyleTest, TheDrawnStateIsOneWithABackground)
{
	Texture2D& image = MakeTexture(4, 4);
	m_Style.m_Hover.background = &image;
	m_Style.m_Active.background = &image;
	m_Style.m_OnNormal.background = &image;
	// Only Hover, Active and OnNormal get a background, so each case shows which fallback
	// GetGuiStyleState takes when the preferred state has none.
	const struct
	{
		bool hover, active, on, focus, enabled;
		const GUIStyleState* state;
	} kCases[] = {
		{ false, false, false, false, true, &m_Style.m_Normal },
		{ true, false, false, false, true, &m_Style.m_Hover },
		{ false, false, false, true, true, &m_Style.m_Hover }, // focus without a focused background: hover
		{ true, true, false, false, true, &m_Style.m_Active },
		{ false, true, false, false, true, &m_Style.m_Normal }, // active only while hovered
		{ true, true, false, false, false, &m_Style.m_Normal }, // disabled
		{ false, false, true, false, true, &m_Style.m_OnNormal },
		{ true, false, true, false, true, &m_Style.m_OnNormal }, // no on-hover background
	};
	for (const auto& c : kCases)
	{
		// The enabled flag is global, so it is set again for every case, not only for the disabled
		// one.
		GUIStyle::SetEnabled(c.enabled);
		EXPECT_EQ(c.state, m_Style.GetGuiStyleState(c.hover, c.active, c.on, c.focus)) << c.hover << c.active << c.on << c.focus << c.enabled;
	}
}

TEST_F(GUIStyleTest, ContentIsPlacedInsideThePadding)
{
	m_Style.m_Padding.left = 4;
	m_Style.m_Alignment = 0;
	m_Style.m_ImagePosition = kTextOnly;
	EXPECT_EQ(13.0F, m_Style.LayoutContent(Rectf(10, 0, 200, 40), Text("AB"), nullptr).textRect.x) << "laid out at 14, moved 1 left";
	m_Style.m_ImagePosition = kImageLeft;
	EXPECT_EQ(14.0F, m_Style.LayoutContent(Rectf(10, 0, 200, 40), Text("AB"), nullptr).textRect.x) << "1 right of the missing image, 1 left";

	// A 64 x 64 image in 32 x 32 of content is drawn at 32 x 32; beside 20
	// pixels of text it scales by min(12 / 64, 32 / 64).
	Texture2D& image = MakeTexture(64, 64);
	m_Style.m_Padding = RectOffset();
	m_Style.m_ImagePosition = kImageOnly;
	// In ImageOnly mode the 64 x 64 image is scaled down to fill the 32 x 32 content.
	GUIStyle::ContentLayout only = m_Style.LayoutContent(Rectf(0, 0, 32, 32), Text(""), &image);
	EXPECT_EQ(32.0F, only.imageRect.width);
	EXPECT_EQ(32.0F, only.imageRect.height);
	m_Style.m_ImagePosition = kImageLeft;
	GUIStyle::ContentLayout beside = m_Style.LayoutContent(Rectf(0, 0, 32, 32), Text("AB"), &image);
	// "AB" takes 20 of the 32 pixels, leaving 12: the scale is min(12 / 64, 32 / 64) = 0.1875, and
	// 64 x 0.1875 = 12.
	EXPECT_EQ(12.0F, beside.imageRect.width);

	// Centred both ways in 100 x 40: "AB" is 20 x 10.
	m_Style.m_ImagePosition = kTextOnly;
	m_Style.m_Alignment = 4;
	const Rectf centred = m_Style.LayoutContent(Rectf(0, 0, 100, 40), Text("AB"), nullptr).textRect;
	// (100 - 20) / 2 = 40, moved 1 left gives 39; vertically (40 - 10) / 2 = 15.
	EXPECT_EQ(39.0F, centred.x);
	EXPECT_EQ(15.0F, centred.y);
}

TEST_F(GUIStyleTest, SizesIncludeThePadding)
{
	m_Style.m_Padding.left = 3;
	m_Style.m_Padding.right = 4;
	m_Style.m_Padding.top = 5;
	m_Style.m_Padding.bottom = 6;
	const Vector2f empty = m_Style.CalcSize(Text(""), nullptr);
	// Width is just left + right padding (3 + 4); height is one empty line of 10 plus 5 + 6
	// padding.
	EXPECT_EQ(7.0F, empty.x);
	EXPECT_EQ(10.0F + 11.0F, empty.y) << "an empty label takes one line";
	const Vector2f ab = m_Style.CalcSize(Text("AB"), nullptr);
	// Two capitals of 10 plus 7 of padding.
	EXPECT_EQ(27.0F, ab.x);
	EXPECT_EQ(21.0F, ab.y);
	m_Style.m_FixedWidth = 50;
	EXPECT_EQ(50.0F, m_Style.CalcSize(Text("AB"), nullptr).x);
	m_Style.m_FixedWidth = 0;

	// Stored offsets may be any ints: their sums do not overflow.
	m_Style.m_Padding.left = m_Style.m_Padding.right = m_Style.m_Padding.top = m_Style.m_Padding.bottom = 0x7fffffff;
	// 2 x 0x7fffffff computed in float; summed as ints, left + right would overflow.
	const float twice = 2.0F * static_cast<float>(0x7fffffff);
	EXPECT_EQ(twice, m_Style.CalcSize(Text(""), nullptr).x);
	// LE, not EQ, because the text's own height comes on top of the padding.
	EXPECT_LE(twice, m_Style.CalcHeight(Text("AB"), nullptr, 10.0F));
	float minWidth = 0.0F, maxWidth = 0.0F;
	m_Style.CalcMinMaxWidth(Text("AB"), nullptr, &minWidth, &maxWidth);
	EXPECT_EQ(twice, minWidth);
	m_Style.m_Padding.left = 3;
	m_Style.m_Padding.right = 4;
	m_Style.m_Padding.top = 5;
	m_Style.m_Padding.bottom = 6;

	// Word wrap: min 32, max the text's width.
	m_Style.m_Padding = RectOffset();
	m_Style.m_WordWrap = true;
	float low = 0, high = 0;
	m_Style.CalcMinMaxWidth(Text("AAAAAAAAAA"), nullptr, &low, &high);
	// With word wrap the minimum is 32 here, and the maximum is the unwrapped width, 10 capitals x
	// 10 = 100.
	EXPECT_EQ(32.0F, low);
	EXPECT_EQ(100.0F, high);
	// 60 pixels fit six capitals per line, so ten wrap onto two lines of 10.
	EXPECT_EQ(20.0F, m_Style.CalcHeight(Text("AAAAAAAAAA"), nullptr, 60.0F));
	EXPECT_EQ(10.0F, m_Style.GetLineHeight());
}

TEST_F(GUIStyleTest, SelectionsCoverTheirLines)
{
	m_Style.m_WordWrap = false;
	const Rectf rect(0, 0, 200, 100);
	std::vector<Rectf> forward, backward;
	m_Style.CalcSelectionRects(rect, Text("ABCDEFG"), nullptr, 2, 5, rect, forward);
	m_Style.CalcSelectionRects(rect, Text("ABCDEFG"), nullptr, 5, 2, rect, backward);
	ASSERT_EQ(1u, forward.size());
	// The selection 2 to 5 starts after "AB" at x 20; C to E span 30 pixels, and the expected
	// width is 1 more.
	EXPECT_EQ(20.0F, forward[0].x);
	EXPECT_EQ(31.0F, forward[0].width);
	// Reversed ends give the same rectangle, so the order of first and last does not matter.
	EXPECT_EQ(forward[0].x, backward[0].x);
	EXPECT_EQ(forward[0].width, backward[0].width);

	// Across three lines: three rectangles; the last omitted when the
	// selection ends at a line's start.
	std::vector<Rectf> three;
	// Indices: A0 B1 newline2 C3 D4 newline5 E6 F7; 1 to 7 reaches into the third line.
	m_Style.CalcSelectionRects(rect, Text("AB\nCD\nEF"), nullptr, 1, 7, rect, three);
	EXPECT_EQ(3u, three.size());
	// Index 6 is the start of "EF", so nothing on that line is covered and only two rectangles
	// remain.
	m_Style.CalcSelectionRects(rect, Text("AB\nCD\nEF"), nullptr, 1, 6, rect, three);
	EXPECT_EQ(2u, three.size());

	// A cursor is one pixel wide and a line high.
	std::vector<Rectf> cursor;
	m_Style.CalcSelectionRects(rect, Text("AB"), nullptr, 1, 1, rect, cursor);
	ASSERT_EQ(1u, cursor.size());
	EXPECT_EQ(1.0F, cursor[0].width);
	// The cursor's height is the font's line spacing.
	EXPECT_EQ(10.0F, cursor[0].height);
}

TEST_F(GUIStyleTest, TheClipMaskAndTheGUIMaterialsAreBuiltOnce)
{
	Texture2D* mask = GetGUIClipTexture();
	ASSERT_NE(nullptr, mask);
	// The second call returns the same pointer, so the mask is made only once.
	EXPECT_EQ(mask, GetGUIClipTexture());
	EXPECT_EQ(kTexFormatAlpha8, mask->GetTextureFormat());
	const UInt8* texels = mask->GetRawImageData();
	// Reading the 4 x 4 mask row by row, texels 0, 3 and 15 are corners on the outer ring and must
	// be 0; texels 5 and 10 are inner texels and must be 255.
	EXPECT_EQ(0, texels[0]);
	EXPECT_EQ(0, texels[3]);
	EXPECT_EQ(255, texels[5]);
	EXPECT_EQ(255, texels[10]);
	EXPECT_EQ(0, texels[15]);
	for (Vorlan::Material* material : { GetGUIMaterial(), GetGUITextMaterial() })
	{
		ASSERT_NE(nullptr, material);
		EXPECT_TRUE(material->GetShader()->IsSupported());
		EXPECT_EQ("__GUI_SHADER_TEXTURECLIP", material->GetShader()->GetName());
		EXPECT_EQ(13, material->GetHideFlags());
	}
	// Building the mask and the materials must log nothing; on failure the first message is
	// printed.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
