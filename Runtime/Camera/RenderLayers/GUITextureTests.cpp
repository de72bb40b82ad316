/*
 * Checks the GUI texture code in two layers. MakeGuiTextureQuad and kGuiQuadIndices are tested
 * directly over a 4 x 4 grid of vertices, whose sixteen corners form nine cells so that a
 * picture's borders keep their size while the middle stretches. A GUITexture component on a game
 * object is tested through the GUITextureTest fixture: its draw box, the texture binding in its
 * property sheet, its change tracking and the logging of null draws. The fixture reads the main
 * texture binding from the element's sheet, which is null until a texture is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUITestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

GuiQuadVertex Corner(const GuiQuadVertex (&quad)[16], int row, int column)
{
	// The quad is stored row by row with four corners per row, so row 1, column 2 is quad[6].
	return quad[4 * row + column];
}

TEST(GUITextureQuadTest, EdgesRoundHalfAwayFromZeroAfterTheBias)
{
	// x0 is the expected left edge for left position x. The expected edges imply a small positive
	// bias: 10.4999 reaches the half and rounds away to 11 while 10.49 stays at 10, and -2.5 moves
	// toward zero to -2 while -0.6 still rounds away to -1.
	const struct
	{
		float x;
		float x0;
	} kCases[] = { { 10.4999F, 11.0F }, { -2.5F, -2.0F }, { 10.49F, 10.0F }, { 0.0F, 0.0F }, { -0.6F, -1.0F } };
	for (const auto& c : kCases)
	{
		GuiQuadVertex quad[16];
		ASSERT_TRUE(MakeGuiTextureQuad(Rectf(c.x, 0.0F, 20.0F, 10.0F), 4, 4, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(), false, quad));
		EXPECT_EQ(c.x0, quad[0].x) << c.x;
	}
	// Edges that are not finite pixel positions are not drawn.
	for (const Rectf& rect : { Rectf(kNaN, 0, 10, 10), Rectf(0, 0, std::numeric_limits<float>::infinity(), 10), Rectf(0, 3e9F, 10, 10), Rectf(0, 0, 10, -kNaN) })
	{
		// Each rectangle has one edge that is NaN, infinite or as far out as y = 3e9, and for each
		// the call returns false instead of a usable quad.
		GuiQuadVertex quad[16];
		EXPECT_FALSE(MakeGuiTextureQuad(rect, 4, 4, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(), true, quad));
	}
}

TEST(GUITextureQuadTest, BordersKeepTheirPixelsAndTexelsInBothForms)
{
	// A 64 x 64 texture with borders 8 into a 200 x 100 rectangle at (10, 20).
	for (bool yDown : { false, true })
	{
		// Both orientations share the same assertions, so the trace labels which pass failed.
		SCOPED_TRACE(yDown ? "y down" : "y up");
		GuiQuadVertex quad[16];
		const ColorRGBA32 colour(1, 2, 3, 4);
		ASSERT_TRUE(MakeGuiTextureQuad(Rectf(10, 20, 200, 100), 64, 64, Rectf(0, 0, 1, 1), 8, 8, 8, 8, colour, yDown, quad));
		// Columns are 10, 10 + 8, 10 + 200 - 8 and 10 + 200; an 8-pixel border over 64 texels
		// gives a u step of 0.125 from each side.
		const float xs[4] = { 10, 18, 202, 210 };
		const float us[4] = { 0.0F, 8.0F / 64.0F, 1.0F - 8.0F / 64.0F, 1.0F };
		// Rows from the picture's bottom: y up from y, y down from y + height.
		const float ys[4] = { yDown ? 120.0F : 20.0F, yDown ? 112.0F : 28.0F, yDown ? 28.0F : 112.0F, yDown ? 20.0F : 120.0F };
		for (int row = 0; row < 4; ++row)
		{
			for (int column = 0; column < 4; ++column)
			{
				const GuiQuadVertex v = Corner(quad, row, column);
				EXPECT_EQ(xs[column], v.x);
				EXPECT_EQ(ys[row], v.y);
				EXPECT_EQ(0.0F, v.z);
				EXPECT_FLOAT_EQ(us[column], v.u);
				// The texture is square and all borders are equal, so each row's v follows the
				// same table as each column's u.
				EXPECT_FLOAT_EQ(us[row], v.v);
				EXPECT_EQ(colour.b, v.color.b);
			}
		}
	}
	// The source rectangle narrows the texture coordinates; the borders
	// stay 8 texels in from its sides.
	GuiQuadVertex quad[16];
	// Borders are passed as left 8, right 4, then 2 and 16, which the checks below read from the
	// bottom and top of the source. Over a 64 x 32 texture the source spans u 0.25 to 0.75 and v
	// 0.5 to 1.0.
	ASSERT_TRUE(MakeGuiTextureQuad(Rectf(0, 0, 100, 100), 64, 32, Rectf(0.25F, 0.5F, 0.5F, 0.5F), 8, 4, 2, 16, ColorRGBA32(), false, quad));
	EXPECT_FLOAT_EQ(0.25F + 8.0F / 64.0F, quad[1].u);
	EXPECT_FLOAT_EQ(0.75F - 4.0F / 64.0F, quad[2].u);
	// quad[4] starts row 1, 2 texels (2 / 32) above the source's lower v of 0.5.
	EXPECT_FLOAT_EQ(0.5F + 2.0F / 32.0F, quad[4].v);
	// quad[8] starts row 2, 16 texels (16 / 32) below the source's upper v of 1.0.
	EXPECT_FLOAT_EQ(1.0F - 16.0F / 32.0F, quad[8].v);

	// Every cell, row by row, as two triangles of its corners.
	for (int cell = 0; cell < 9; ++cell)
	{
		// k is the cell's lower-left corner. Cell 4, the middle one, gives 4 * 1 + 1 = 5, so its
		// triangles are 5, 9, 6 and 6, 9, 10.
		const UInt16 k = static_cast<UInt16>(4 * (cell / 3) + cell % 3);
		const UInt16 expected[6] = { k, static_cast<UInt16>(k + 4), static_cast<UInt16>(k + 1), static_cast<UInt16>(k + 1), static_cast<UInt16>(k + 4),
			static_cast<UInt16>(k + 5) };
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(expected[i], kGuiQuadIndices[6 * cell + i]) << cell;
	}
}

// Over a recording device, so that the GUI shaders and sheets can be made.
class GUITextureTest : public GUIObjectTest
{
protected:
	GUITexture& MakeElement()
	{
		Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("overlay", "Transform", "GUITexture", nullptr));
		// Returns the GUITexture component found by class ID; the static_cast assumes the query
		// found one.
		return *static_cast<GUITexture*>(go.QueryComponentImplementation(ClassID::kGUITexture));
	}

	Texture2D& MakeTexture(int width, int height)
	{
		Texture2D& texture = Own<Texture2D>(Object::Produce(ClassID::kTexture2D));
		// EXPECT rather than ASSERT, so a failed init is reported and the texture is still
		// returned.
		EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatARGB32, 0, 1));
		return texture;
	}

	static const DuvaveViz::TexEnv* MainTexEnv(const GUITexture& element)
	{
		// Null when the element has no sheet yet, so callers assert before they dereference the
		// result.
		return element.GetSheet() != nullptr ? element.GetSheet()->GetTexEnv(DuvaveViz::FastPropertyName("_MainTex")) : nullptr;
	}
};

TEST_F(GUITextureTest, TheDrawBoxFollowsTheTransformAndTheInset)
{
	GUITexture& element = MakeElement();
	// A new element's colour starts with red and alpha at 0.5.
	EXPECT_EQ(0.5F, element.GetColor().r);
	EXPECT_EQ(0.5F, element.GetColor().a);
	Transform& transform = *element.GetTransformPtr();
	transform.SetLocalPosition(Vector3f(0.5F, 0.5F, 0.0F));
	transform.SetLocalScale(Vector3f(0.0F, 0.0F, 0.0F));
	element.m_PixelInset = Rectf(-32, -32, 64, 64);
	// The viewport origin (7, 9) is not added. With zero scale only the inset counts: x = 0.5 *
	// 320 - 32 = 128 and y = 0.5 * 480 - 32 = 208.
	const Rectf box = element.CalculateDrawBox(Rectf(7, 9, 320, 480));
	EXPECT_EQ(Rectf(128, 208, 64, 64).x, box.x);
	EXPECT_EQ(208.0F, box.y);
	EXPECT_EQ(64.0F, box.width);
	EXPECT_EQ(64.0F, box.height);

	// The scale spans the viewport fraction; the inset's size moves the
	// upper-right corner.
	transform.SetLocalScale(Vector3f(0.5F, 0.25F, 1.0F));
	element.m_PixelInset = Rectf(2, 3, 10, 20);
	const Rectf scaled = element.CalculateDrawBox(Rectf(0, 0, 320, 480));
	// x = (0.5 - 0.5 / 2) * 320 + 2 = 82 and y = (0.5 - 0.25 / 2) * 480 + 3 = 183; width is 0.5 *
	// 320 + 10 and height 0.25 * 480 + 20.
	EXPECT_FLOAT_EQ(2.0F + 80.0F, scaled.x);
	EXPECT_FLOAT_EQ(3.0F + 180.0F, scaled.y);
	EXPECT_FLOAT_EQ(160.0F + 10.0F, scaled.width);
	EXPECT_FLOAT_EQ(120.0F + 20.0F, scaled.height);
}

TEST_F(GUITextureTest, APaddedTextureIsDrawnFromItsUnscaledCopy)
{
	GUITexture& element = MakeElement();
	EXPECT_EQ(nullptr, element.GetSheet());

	// 100 x 50 is held as 128 x 64: the sheet binds the unscaled copy with
	// the covered fraction.
	Texture2D& padded = MakeTexture(100, 50);
	// Guards the premise that 100 x 50 is padded to 128 x 64, which the scale checks below rely
	// on.
	ASSERT_EQ(128, padded.GetGLWidth());
	element.SetTexture(&padded);
	const DuvaveViz::TexEnv* env = MainTexEnv(element);
	ASSERT_NE(nullptr, env);
	EXPECT_EQ(static_cast<int>(padded.GetUnscaledGLTextureName()), env->textureID);
	// The texture's own UV scale is shrunk by the fraction in use: 100 / 128 across and 50 / 64
	// up, both 0.78125.
	EXPECT_FLOAT_EQ(100.0F / 128.0F * padded.GetUVScaleX(), env->uvScale[0]);
	EXPECT_FLOAT_EQ(50.0F / 64.0F * padded.GetUVScaleY(), env->uvScale[1]);

	Texture2D& exact = MakeTexture(128, 64);
	element.SetTexture(&exact);
	env = MainTexEnv(element);
	ASSERT_NE(nullptr, env);
	// A texture with no padding binds its regular name, not the unscaled copy.
	EXPECT_EQ(static_cast<int>(exact.GetTextureName()), env->textureID);

	// A rectangle render texture takes the rectangle shader, never the
	// override.
	RenderTexture& rect = Own<RenderTexture>(Object::Produce(ClassID::kRenderTexture));
	rect.SetWidth(100);
	rect.SetHeight(50);
	rect.SetIsPowerOfTwo(false);
	// With power of two switched off, 100 x 50 gives a rectangle dimension; the later checks
	// depend on that.
	ASSERT_EQ(kTexDimRECT, rect.GetDimension());
	element.SetTexture(&rect);
	env = MainTexEnv(element);
	ASSERT_NE(nullptr, env);
	EXPECT_EQ(kTexDimRECT, env->dimension);
	EXPECT_EQ(rect.GetUVScaleX(), env->uvScale[0]) << "the texture's own scale";
	// This device has no rectangle textures: the rectangle shader is the
	// default shader, so nothing draws them.
	ASSERT_NE(nullptr, GetGuiRectShader());
	EXPECT_NE(GetGui2DShader(), GetGuiRectShader());
	EXPECT_EQ("__GUI_TEXTURE_2D_SHADER", GetGui2DShader()->GetName());
	EXPECT_EQ("Overlay", GetGui2DShader()->GetTag("RenderType", true, ""));

	// Without a texture the old sheet stays.
	const DuvaveViz::PropertySheet* sheet = element.GetSheet();
	element.SetTexture(nullptr);
	// The same sheet pointer, not merely an equal one.
	EXPECT_EQ(sheet, element.GetSheet());
	EXPECT_EQ(nullptr, element.GetTexture());
}

TEST_F(GUITextureTest, TheColourMarksTheElementChanged)
{
	GUITexture& element = MakeElement();
	// Clearing the bits first shows that writing m_PixelInset directly sets nothing, while
	// SetColor sets bit 0.
	element.SetChangeTrackingBits(0);
	element.m_PixelInset = Rectf(1, 2, 3, 4);
	EXPECT_EQ(0, element.GetChangeTrackingBits() & 1);
	element.SetColor(ColorRGBAf(0.25F, 0.5F, 0.5F, 0.5F));
	EXPECT_EQ(1, element.GetChangeTrackingBits() & 1);
	EXPECT_EQ(0.25F, element.GetColor().r);
}

TEST_F(GUITextureTest, DrawingANullTextureIsReportedAtEveryCall)
{
	// Two calls must leave two log entries, so the message is not suppressed after the first.
	for (int call = 1; call <= 2; ++call)
	{
		DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
		ASSERT_EQ(static_cast<size_t>(call), m_Log.Count());
		EXPECT_EQ("DrawGUITexture: texture is null", m_Log.Messages().back());
	}
}
}
