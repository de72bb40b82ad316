// GUI styles drawn inside GUI clips on the shell's headless surface (320 x
// 480, RGB565), read back. GUI pixels run down from the top: GUI row y is
// surface row 479 - y.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLayers/OverlayTestSupport.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Tests/AllocationCounting.h"

namespace
{
// Each test starts from a cleared surface and a style with a 16 x 16 red background, 4-pixel
// borders, white normal text and m_Alignment 4.
class GUIStylePixelTest : public OverlayPixelTest
{
protected:
	void SetUp() override
	{
		OverlayPixelTest::SetUp();
		if (HasFatalFailure())
			return;
		// The built-in font is needed because the style has no font of its own; without it no text
		// would draw.
		GUIStyle::SetDefaultFont(nullptr);
		ASSERT_NE(nullptr, GUIStyle::GetDefaultFont());
		builtintex::GenerateBuiltinTextures();
		const float grey[4] = { 0.1F, 0.1F, 0.1F, 1.0F };
		// The dark grey clear (0.1, roughly 25 of 255) lets IsGrey tell untouched pixels from
		// drawn ones.
		GetGfxDevice().Clear(true, true, grey, 1.0F);
		// A red background with 4-pixel borders.
		Texture2D& red = Own<Texture2D>(Object::Produce(ClassID::kTexture2D));
		ASSERT_TRUE(red.InitTexture(16, 16, kTexFormatARGB32, 0, 1));
		std::vector<ColorRGBAf> pixels(256, ColorRGBAf(1, 0, 0, 1));
		red.SetPixels(0, 0, 16, 16, 256, pixels.data(), 0);
		red.UpdateImageData();
		m_Style.m_Normal.background = &red;
		m_Style.m_Normal.textColor = ColorRGBAf(1, 1, 1, 1);
		m_Style.m_Border.left = m_Style.m_Border.right = m_Style.m_Border.top = m_Style.m_Border.bottom = 4;
		m_Style.m_Alignment = 4;
	}

	void TearDown() override
	{
		// Clip state is ended before the mask, the materials and the built-in textures it draws
		// with are destroyed.
		GUIClip::EndThroughException();
		TextMeshGenerator2::Flush();
		// The mask was uploaded to this test's device.
		CleanupGUIStyleGraphics();
		builtintex::CleanupBuiltinTextures();
		// The colours are static and shared across tests, and ColoursMultiplyIntoThePixels changes
		// two of them.
		GUIStyle::SetColor(ColorRGBAf(1, 1, 1, 1));
		GUIStyle::SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
		GUIStyle::SetContentColor(ColorRGBAf(1, 1, 1, 1));
		OverlayPixelTest::TearDown();
	}

	void BeginRepaint()
	{
		m_Event = InputEvent();
		m_Event.type = 7;
		GUIClip::Begin(m_Event, 7);
	}

	UTF16String Text(const std::string& text)
	{
		// Each byte becomes one UTF-16 unit, so only ASCII text comes out right; the units live in
		// m_Units, which the next call reassigns.
		m_Units.assign(text.begin(), text.end());
		return UTF16String(m_Units.data(), static_cast<int>(m_Units.size()));
	}

	// A clipping style without background whose text is far wider than its
	// 60 pixels of content: no lit pixel past the content.
	void DrawWideClippedText()
	{
		m_Style.m_Normal.background = PPtr<Texture2D>();
		m_Style.m_Clipping = 1;
		m_Style.m_Alignment = 0;
		// With the rectangle at x 100 and 70 wide, 5 pixels of padding on each side leave content
		// from x 105 to 165.
		m_Style.m_Padding.left = m_Style.m_Padding.right = 5;
		m_Style.Draw(Rectf(100, 100, 70, 30), Text("WWWWWWWWWWWWWWWWWWWWWWWW"), nullptr, false, false, false, false);
		const LitBox lit = FindLit(ReadSurface());
		// More than 10 lit pixels proves the text was drawn, so the bounds below cannot pass
		// simply because nothing was drawn.
		ASSERT_GT(lit.count, 10);
		EXPECT_GE(lit.minX, 105);
		EXPECT_LT(lit.maxX, 165) << "no pixel past the content";
	}

	// A threshold of 40 absorbs the rounding of the 25-level clear colour in RGB565.
	static bool IsGrey(const SurfacePixel& p) { return p.r < 40 && p.g < 40 && p.b < 40; }

	GUIStyle m_Style;
	InputEvent m_Event;
	std::vector<UInt16> m_Units;
};

TEST_F(GUIStylePixelTest, AStyleDrawsOnlyInsideTheClip)
{
	BeginRepaint();
	// The clip: GUI (50, 50)-(150, 110); the style's rectangle is larger.
	GUIClip::Push(m_Event, 7, Rectf(50, 50, 100, 60), Vector2f(0, 0), Vector2f(0, 0), false);
	m_Style.Draw(Rectf(-20, -10, 140, 80), Text("HELLO WORLD"), nullptr, false, false, false, false);
	const std::vector<SurfacePixel> pixels = ReadSurface();
	int red = 0, white = 0, outside = 0;
	for (int y = 0; y < 480; ++y)
	{
		for (int x = 0; x < 320; ++x)
		{
			const SurfacePixel& p = pixels[static_cast<size_t>(y) * 320 + x];
			// Surface rows count up from the bottom, so they are turned into GUI rows before
			// comparing with the clip.
			const int guiY = 479 - y;
			const bool inside = x >= 50 && x < 150 && guiY >= 50 && guiY < 110;
			if (!inside)
			{
				outside += IsGrey(p) ? 0 : 1;
				continue;
			}
			red += p.r > 200 && p.g < 60 ? 1 : 0;
			white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
		}
	}
	EXPECT_EQ(0, outside) << "pixels changed outside the clip";
	// Pure red marks the background and near-white marks the text; both must show inside the clip,
	// not just something non-grey.
	EXPECT_GT(red, 1000) << "the background shows";
	EXPECT_GT(white, 20) << "the text shows";
	// None of the drawing above may leave an OpenGL error behind.
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(GUIStylePixelTest, ColoursMultiplyIntoThePixels)
{
	BeginRepaint();
	// Background (1, 0, 0) x colour (1, 1, 0.5) x background colour
	// (0.5, 1, 1): half red.
	GUIStyle::SetColor(ColorRGBAf(1, 1, 0.5F, 1));
	GUIStyle::SetBackgroundColor(ColorRGBAf(0.5F, 1, 1, 1));
	m_Style.Draw(Rectf(10, 10, 100, 40), Text(""), nullptr, false, false, false, false);
	// GUI (60, 30) is the middle of the background, well inside its borders; 1 x 1 x 0.5 of red is
	// about 128 of 255.
	const SurfacePixel p = ReadPixel(60, 479 - 30);
	EXPECT_LE(std::abs(p.r - 128), 8);
	EXPECT_LE(p.g, 8);
}

TEST_F(GUIStylePixelTest, ClippedTextStaysInItsContent)
{
	BeginRepaint();
	// The same check runs here with a pushed full-screen clip and below with only the root clip
	// that Begin sets up.
	GUIClip::Push(m_Event, 7, Rectf(0, 0, 320, 480), Vector2f(0, 0), Vector2f(0, 0), false);
	DrawWideClippedText();
}

TEST_F(GUIStylePixelTest, ClippedTextStaysInItsContentInTheRootClip)
{
	BeginRepaint();
	DrawWideClippedText();
}

TEST_F(GUIStylePixelTest, DrawingStyledControlsWithCachedTextsAllocatesNothingOnceWarm)
{
	std::vector<std::vector<UInt16>> texts;
	for (int i = 0; i < 50; ++i)
	{
		const std::string text = "Control " + std::to_string(i);
		texts.push_back(std::vector<UInt16>(text.begin(), text.end()));
	}
	auto frame = [&]() {
		BeginRepaint();
		GUIClip::Push(m_Event, 7, Rectf(0, 0, 320, 480), Vector2f(0, 0), Vector2f(0, 0), false);
		for (int i = 0; i < 50; ++i)
		{
			const UTF16String text(texts[static_cast<size_t>(i)].data(), static_cast<int>(texts[static_cast<size_t>(i)].size()));
			// Clipping alternates, hover is on every third control and focus only on control 7, so
			// the warm frames go through each of these paths before counting starts.
			m_Style.m_Clipping = i % 2;
			m_Style.DrawWithTextSelection(Rectf(10.0F + (i % 2) * 150.0F, 10.0F + (i / 2) * 18.0F, 140, 16), text, nullptr, i % 3 == 0, false, false, i == 7, 1, 4,
				ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.5F, 0.5F, 1, 1));
		}
		GUIClip::Pop(m_Event, 7);
		GUIClip::End(7);
	};
	// Three warm frames fill the text-layout and graphics caches; the fourth, counted frame must
	// then allocate nothing.
	for (int warm = 0; warm < 3; ++warm)
		frame();
	BeginCountingAllocations();
	frame();
	EXPECT_EQ(0, EndCountingAllocations());
	// Drawing must log nothing either; on failure the first message is printed.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
