// The built-in font as the data builder makes it, read back from its file,
// and a text mesh drawn in it on the shell's headless surface (320 x 480,
// RGB565).
//
// One orthographic camera at (0, 0, -5) shows 4 world units over the
// surface's 480 rows: 120 pixels a unit, the world's origin at pixel
// (160, 240).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Runtime/Camera/RenderLayers/OverlayTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The one name under which the resource manager finds the font, its texture and its material.
const char* const kFontName = "Arial Rounded Bold.ttf";

typedef OverlayPixelTest BuiltinFontTest;

TEST_F(BuiltinFontTest, TheBuiltFontLoadsByNameWithItsTextureAndMaterial)
{
	Font* font = static_cast<Font*>(GetBuiltinResourceManager().GetResource(ClassID::kFont, kFontName, 15));
	ASSERT_NE(nullptr, font);
	EXPECT_EQ(font, GetBuiltinFont());
	Texture2D* texture = static_cast<Texture2D*>(GetBuiltinResourceManager().GetResource(ClassID::kTexture2D, kFontName, 15));
	ASSERT_NE(nullptr, texture);
	Vorlan::Material* material = static_cast<Vorlan::Material*>(GetBuiltinResourceManager().GetResource(ClassID::kMaterial, kFontName, 15));
	ASSERT_NE(nullptr, material);

	// The three are linked both ways: the font's texture is the material's _MainTex, and the font
	// hands back that same material.
	EXPECT_EQ(texture, font->GetTexture());
	EXPECT_EQ(texture, material->GetTexture(DuvaveViz::FastPropertyName("_MainTex")));
	EXPECT_EQ(material, static_cast<Vorlan::Material*>(font->GetMaterial()));
	EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
	EXPECT_FALSE(texture->HasMipMap());
	EXPECT_EQ(kTexWrapClamp, texture->GetSettings().m_WrapMode);
	// x & (x - 1) is 0 only for a power of two (or 0), so both data sizes must be powers of two.
	EXPECT_EQ(0, texture->GetDataWidth() & (texture->GetDataWidth() - 1));
	EXPECT_EQ(0, texture->GetDataHeight() & (texture->GetDataHeight() - 1));

	EXPECT_FALSE(font->IsGridFont());
	EXPECT_EQ(1.0F, font->GetKerning());
	EXPECT_EQ(19.0F, font->GetLineSpacing()) << "DejaVu Sans Bold's line height at 16 px";
	EXPECT_EQ(1.0F, font->GetPixelScale());
	// Codes from 32 through 0xFF are sampled, among them 0xA0 and 0xE9. 31, below that range, and
	// 0x141, above it, are absent.
	for (int code : { 65, 0xE9, 32, 126, 0xA0, 0xFF })
		EXPECT_TRUE(font->HasCharacter(code)) << code;
	EXPECT_FALSE(font->HasCharacter(0x141));
	EXPECT_FALSE(font->HasCharacter(31));
	EXPECT_GT(font->GetCharacterWidth('A'), 0.0F);
	Rectf vert, uv;
	font->GetCharacterRenderInfo('A', vert, uv);
	EXPECT_GT(vert.width, 0.0F);
	EXPECT_LT(vert.height, 0.0F) << "the quad hangs down from the pen";
	EXPECT_GT(uv.width, 0.0F);
	EXPECT_GT(uv.height, 0.0F);

	// Stored in their own order: each pair before the next.
	const Font::KerningValues& kerning = font->GetKerningValues();
	Font::KerningCompare before;
	// The loop stops one short of the end, so std::next is always a real pair. A strict "before"
	// between each pair of neighbours also rules out duplicate pairs.
	for (auto it = kerning.begin(); it != kerning.end() && std::next(it) != kerning.end(); ++it)
		EXPECT_TRUE(before(it->first, std::next(it)->first));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(BuiltinFontTest, ATextMeshDrawsInsideItsProjectedBounds)
{
	Font* font = GetBuiltinFont();
	ASSERT_NE(nullptr, font);
	Vorlan::Material* material = font->GetMaterial();
	ASSERT_NE(nullptr, material);

	Camera& camera = MakeCamera("camera", Vector3f(0, 0, -5));
	camera.SetClearFlags(Camera::kClearSolidColor);
	camera.SetBackgroundColor(ColorRGBAf(0.1F, 0.1F, 0.1F, 1));
	camera.SetOrthographic(true);
	camera.SetOrthographicSize(2.0F);

	// The renderer gets the font's material, so the colour set on it below tints the glyphs.
	Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("text", "Transform", "MeshRenderer", "TextMesh", nullptr));
	MeshRenderer& renderer = *static_cast<MeshRenderer*>(go.QueryComponentImplementation(ClassID::kMeshRenderer));
	renderer.SetMaterialCount(1);
	renderer.SetMaterial(material, 0);
	TextMesh& textMesh = *static_cast<TextMesh*>(go.QueryComponentImplementation(ClassID::kTextMesh));
	// Anchor 4 centres the block on the object's origin, which is the surface's pixel (160, 240).
	textMesh.m_Anchor = 4;
	textMesh.m_CharacterSize = 0.25F;
	textMesh.SetText("HELLO");
	// Read once after SetText, since both passes draw the same mesh.
	const AABB bounds = textMesh.GetMesh()->GetBounds();

	for (const ColorRGBAf& colour : { ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 0, 0, 1) })
	{
		SCOPED_TRACE(colour.g);
		material->SetColor(DuvaveViz::FastPropertyName("_Color"), colour);
		Renderer::UpdateAllRenderers();
		Service<RenderLoopInterface>::Get().RenderCameras();
		const std::vector<SurfacePixel> pixels = ReadSurface();

		// The box of the lit pixels, and what they show.
		const LitBox box = FindLit(pixels);
		const int lit = box.count, minX = box.minX, maxX = box.maxX, minY = box.minY, maxY = box.maxY;
		int wrongColour = 0;
		for (const SurfacePixel& p : pixels)
		{
			// This counts only in the red pass (g = 0): a pixel bright in red but with green or
			// blue above 40 is one the colour did not tint as set.
			if (p.r >= 128 && colour.g == 0.0F && (p.g > 40 || p.b > 40))
				++wrongColour;
		}
		ASSERT_GT(lit, 100);
		EXPECT_EQ(0, wrongColour);
		// World x maps to pixel 160 + 120x and y to 240 + 120y, so a box edge at x = -0.5 lands on
		// pixel 100. In these comparisons, rows grow with world y.
		const float left = 160.0F + bounds.GetMin().x * 120.0F, right = 160.0F + bounds.GetMax().x * 120.0F;
		const float bottom = 240.0F + bounds.GetMin().y * 120.0F, top = 240.0F + bounds.GetMax().y * 120.0F;
		EXPECT_GE(minX, left - 1.0F);
		// maxX is the last lit column, whose right edge is maxX + 1; each side gets one pixel of
		// slack.
		EXPECT_LE(maxX + 1, right + 1.0F);
		EXPECT_GE(minY, bottom - 1.0F);
		EXPECT_LE(maxY + 1, top + 1.0F);
		// Anchored at its middle: the origin lies inside the lit box.
		EXPECT_LT(minX, 160);
		EXPECT_GT(maxX, 160);
		EXPECT_LT(minY, 240);
		EXPECT_GT(maxY, 240);
	}
	// Rendering both passes must leave no GL error behind.
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
