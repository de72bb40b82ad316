// GUI textures and GUI texts drawn by cameras' GUI layers on the shell's
// headless surface (320 x 480, RGB565), read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/OverlayTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/AllocationCounting.h"

namespace
{
const ColorRGBAf kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1);

class OverlayTest : public OverlayPixelTest
{
protected:
	void SetUp() override
	{
		OverlayPixelTest::SetUp();
		// Both SetUp and TearDown apply the element list's delayed changes, so each test starts
		// and ends with none pending.
		GUILayer::ms_GUIElements.apply_delayed();
	}

	void TearDown() override
	{
		OverlayPixelTest::TearDown();
		GUILayer::ms_GUIElements.apply_delayed();
	}

	// A camera with a GUI layer over the viewport, cleared dark grey.
	Camera& MakeOverlayCamera(const std::string& name, const Rectf& viewport = Rectf(0, 0, 1, 1))
	{
		Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject(name, "Transform", "Camera", "GUILayer", nullptr));
		Camera& camera = *static_cast<Camera*>(go.QueryComponentImplementation(ClassID::kCamera));
		camera.SetClearFlags(Camera::kClearSolidColor);
		// Clear colour 0.1 reads back as about 26, since 0.1 × 255 = 25.5.
		camera.SetBackgroundColor(ColorRGBAf(0.1F, 0.1F, 0.1F, 1));
		camera.SetNormalizedViewportRect(viewport);
		return camera;
	}

	// A texture whose texel at (x, y) is colour(x, y), point-filtered.
	Texture2D& MakeTexture(int width, int height, const std::function<ColorRGBAf(int, int)>& colour)
	{
		return Own<Texture2D>(MakePointFilteredTexture(width, height, colour));
	}

	// A GUI texture whose box is the inset (at the origin, scale 0).
	GUITexture& MakeImage(Texture2D& texture, const Rectf& inset, float z = 0.0F)
	{
		Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("image", "Transform", "GUITexture", nullptr));
		GUITexture& element = *static_cast<GUITexture*>(go.QueryComponentImplementation(ClassID::kGUITexture));
		// Scale 0 at the origin makes the box exactly the inset. z orders the images.
		element.GetTransformPtr()->SetLocalScale(Vector3f(0, 0, 0));
		element.GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, z));
		element.m_PixelInset = inset;
		element.SetTexture(&texture);
		return element;
	}

	static void RenderFrame() { Service<RenderLoopInterface>::Get().RenderCameras(); }

	static void ExpectColour(const SurfacePixel& actual, int r, int g, int b, const char* where)
	{
		// A tolerance of 8 per channel allows for the RGB565 surface.
		EXPECT_LE(std::abs(actual.r - r), 8) << where;
		EXPECT_LE(std::abs(actual.g - g), 8) << where;
		EXPECT_LE(std::abs(actual.b - b), 8) << where;
	}
};

TEST_F(OverlayTest, AnImageKeepsItsBordersAndShowsItsTexels)
{
	MakeOverlayCamera("camera");
	// Red 8-texel borders around a green middle.
	Texture2D& framed = MakeTexture(64, 64, [](int x, int y) { return x < 8 || x >= 56 || y < 8 || y >= 56 ? kRed : kGreen; });
	// This box covers pixels x 60–259 and y 100–199. An 8-pixel border makes 60–67 and 252–259 red
	// columns and 192–199 the top red rows.
	GUITexture& image = MakeImage(framed, Rectf(60, 100, 200, 100));
	image.m_LeftBorder = image.m_RightBorder = image.m_TopBorder = image.m_BottomBorder = 8;

	const struct
	{
		int x, y;
		bool border;
		const char* where;
	} kSamples[] = {
		{ 61, 150, true, "left border" }, { 67, 150, true, "left border's inner column" }, { 68, 150, false, "middle's first column" },
		{ 251, 150, false, "middle's last column" }, { 252, 150, true, "right border" }, { 150, 101, true, "bottom border" },
		{ 150, 107, true, "bottom border's inner row" }, { 150, 108, false, "middle" }, { 150, 192, true, "top border" },
		{ 64, 104, true, "corner" },
	};
	RenderFrame();
	for (const auto& s : kSamples)
		ExpectColour(ReadPixel(s.x, s.y), s.border ? 255 : 0, s.border ? 0 : 255, 0, s.where);
	ExpectColour(ReadPixel(59, 150), 26, 26, 26, "left of the image");
	ExpectColour(ReadPixel(260, 150), 26, 26, 26, "right of the image");
	ExpectColour(ReadPixel(150, 200), 26, 26, 26, "above the image");

	// A quarter red tint halves the red texels.
	image.SetColor(ColorRGBAf(0.25F, 0.5F, 0.5F, 0.5F));
	RenderFrame();
	ExpectColour(ReadPixel(61, 150), 128, 0, 0, "tinted border");
	ExpectColour(ReadPixel(150, 150), 0, 255, 0, "tinted middle");
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	// The image draws without a GL error or a log message.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(OverlayTest, TheDeeperOfTwoImagesIsDrawnOnTopAndHit)
{
	Camera& camera = MakeOverlayCamera("camera");
	GUILayer& layer = *static_cast<GUILayer*>(camera.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kGUILayer));
	Texture2D& red = MakeTexture(4, 4, [](int, int) { return kRed; });
	Texture2D& green = MakeTexture(4, 4, [](int, int) { return kGreen; });
	// The green image at z = 1 overlaps the red one on pixels 100–149.
	GUITexture& front = MakeImage(green, Rectf(100, 100, 100, 100), 1.0F);
	MakeImage(red, Rectf(50, 50, 100, 100), 0.0F);
	RenderFrame();
	ExpectColour(ReadPixel(120, 120), 0, 255, 0, "the overlap");
	ExpectColour(ReadPixel(60, 60), 255, 0, 0, "the back image alone");
	// The hit test picks the deeper image as well.
	EXPECT_EQ(&front, layer.HitTest(Vector2f(120, 120)));
}

TEST_F(OverlayTest, ADisabledLayerDrawsNothingWhileAnotherCamerasLayerDraws)
{
	Camera& left = MakeOverlayCamera("left", Rectf(0, 0, 0.5F, 1));
	MakeOverlayCamera("right", Rectf(0.5F, 0, 0.5F, 1));
	static_cast<GUILayer*>(left.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kGUILayer))->SetEnabled(false);
	Texture2D& red = MakeTexture(4, 4, [](int, int) { return kRed; });
	// A 20 x 20 image at the lower left of each camera's viewport.
	MakeImage(red, Rectf(10, 10, 20, 20));
	RenderFrame();
	ExpectColour(ReadPixel(20, 20), 26, 26, 26, "left camera");
	ExpectColour(ReadPixel(180, 20), 255, 0, 0, "right camera");
}

TEST_F(OverlayTest, TextDrawsInsideItsScreenRectangle)
{
	Camera& camera = MakeOverlayCamera("camera");
	Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("text", "Transform", "GUIText", nullptr));
	GUIText& text = *static_cast<GUIText*>(go.QueryComponentImplementation(ClassID::kGUIText));
	text.GetTransformPtr()->SetLocalPosition(Vector3f(0.25F, 0.5F, 0));
	text.GetTransformPtr()->SetLocalScale(Vector3f(1, 1, 1));
	// A reset element: no font (the built-in one), pixel-correct.
	text.SetText("HELLO");

	// Renders a frame and finds the lit pixels, which must lie within the text's screen rectangle
	// with one pixel of slack.
	auto drawnBox = [&](const char* what) {
		SCOPED_TRACE(what);
		RenderFrame();
		const LitBox lit = FindLit(ReadSurface());
		EXPECT_GT(lit.count, 50);
		const Rectf rect = text.GetScreenRect(&camera);
		EXPECT_GE(lit.minX, rect.x - 1.0F);
		EXPECT_LE(lit.maxX + 1, rect.x + rect.width + 1.0F);
		EXPECT_GE(lit.minY, rect.y - 1.0F);
		EXPECT_LE(lit.maxY + 1, rect.y + rect.height + 1.0F);
		return lit;
	};
	drawnBox("pixel-correct");
	text.m_PixelCorrect = false;
	text.GetTransformPtr()->SetLocalScale(Vector3f(20, 20, 1));
	const LitBox scaled = drawnBox("scaled");
	text.m_PixelOffset = Vector2f(32, 0);
	const LitBox moved = drawnBox("scaled and moved");
	// 32 pixels is a tenth of the 320-pixel viewport.
	EXPECT_NEAR(scaled.minX + 32, moved.minX, 1) << "a tenth of the viewport's width";
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A script fading its images sets their colours every frame.
TEST_F(OverlayTest, AFrameOfImagesAndTextsAllocatesNothingOnceWarm)
{
	MakeOverlayCamera("camera");
	Texture2D& red = MakeTexture(4, 4, [](int, int) { return kRed; });
	std::vector<GUITexture*> images;
	for (int i = 0; i < 20; ++i)
	{
		GUITexture& image = MakeImage(red, Rectf(10.0F + 10.0F * i, 10.0F, 8.0F, 8.0F), static_cast<float>(i));
		image.m_LeftBorder = 2;
		images.push_back(&image);
		Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("text", "Transform", "GUIText", nullptr));
		GUIText& text = *static_cast<GUIText*>(go.QueryComponentImplementation(ClassID::kGUIText));
		text.GetTransformPtr()->SetLocalPosition(Vector3f(0.1F, 0.04F * i, static_cast<float>(i)));
		text.SetText("Score " + std::to_string(1000 + i) + "\tlevel\n" + std::string(static_cast<size_t>(i), 'x'));
		// Alternating so that both the pixel-correct and the scaled paths are drawn.
		text.m_PixelCorrect = (i % 2) == 0;
	}
	auto fade = [&images](int frame) {
		for (GUITexture* image : images)
			image->SetColor(ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F - 0.1F * static_cast<float>(frame)));
	};
	// Three frames first, so that anything allocated on first use already exists before counting.
	for (int frame = 0; frame < 3; ++frame)
	{
		fade(frame);
		RenderFrame();
	}
	BeginCountingAllocations();
	fade(3);
	RenderFrame();
	// The fourth frame, which sets every image's colour again, must allocate nothing.
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
