// Cameras rendering on the shell's headless surface (320 x 480, RGB565), read
// back from the 16-bit framebuffer.
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"

namespace
{
typedef SurfacePixel Pixel;

const int kSurfaceWidth = 320;
const int kSurfaceHeight = 480;

class CameraPixelTest : public HeadlessCameraTest
{
protected:
	// The whole surface, bottom row first.
	static std::vector<Pixel> ReadSurface()
	{
		std::vector<GLushort> stored(static_cast<size_t>(kSurfaceWidth * kSurfaceHeight));
		glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, stored.data());
		std::vector<Pixel> pixels;
		pixels.reserve(stored.size());
		for (GLushort value : stored)
			pixels.push_back(Pixel::FromStored(value));
		return pixels;
	}

	// Counts the surface pixels that differ from what expected(x, y) says.
	static int CountMismatches(const std::function<Pixel(int, int)>& expected)
	{
		const std::vector<Pixel> pixels = ReadSurface();
		int mismatches = 0;
		for (int y = 0; y < kSurfaceHeight; ++y)
		{
			for (int x = 0; x < kSurfaceWidth; ++x)
			{
				if (!(pixels[static_cast<size_t>(y * kSurfaceWidth + x)] == expected(x, y)))
					++mismatches;
			}
		}
		return mismatches;
	}

	Camera& MakeClearingCamera(const std::string& name, const ColorRGBAf& color, float depth, const Rectf& viewport = Rectf(0.0F, 0.0F, 1.0F, 1.0F))
	{
		Camera& camera = MakeCamera(name);
		camera.SetClearFlags(Camera::kClearSolidColor);
		camera.SetBackgroundColor(color);
		camera.SetDepth(depth);
		camera.SetNormalizedViewportRect(viewport);
		return camera;
	}

	// Colours that 5-6-5 stores exactly.
	const Pixel m_Red{255, 0, 0};
	const Pixel m_Green{0, 255, 0};
	const Pixel m_Blue{0, 0, 255};
};

TEST_F(CameraPixelTest, ACameraAloneFillsTheSurfaceWithItsBackgroundColour)
{
	MakeClearingCamera("Camera", ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), 0.0F);
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ(0, CountMismatches([&](int, int) { return m_Red; }));
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(CameraPixelTest, ASmallerCameraClearsOnlyItsRectangle)
{
	MakeClearingCamera("Background", ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), 0.0F);
	MakeClearingCamera("Inset", ColorRGBAf(0.0F, 1.0F, 0.0F, 1.0F), 1.0F, Rectf(0.25F, 0.25F, 0.5F, 0.5F));
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	// The inset covers pixels 80..239 across and 120..359 up.
	EXPECT_EQ(0, CountMismatches([&](int x, int y) { return x >= 80 && x < 240 && y >= 120 && y < 360 ? m_Green : m_Red; }));
}

TEST_F(CameraPixelTest, TheDeeperCameraDrawsLast)
{
	Camera& red = MakeClearingCamera("Red", ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), 1.0F);
	Camera& blue = MakeClearingCamera("Blue", ColorRGBAf(0.0F, 0.0F, 1.0F, 1.0F), 0.0F);
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ(0, CountMismatches([&](int, int) { return m_Red; }));
	red.SetDepth(-1.0F);
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ(0, CountMismatches([&](int, int) { return m_Blue; }));
	(void)blue;
}

// A landscape window lies turned on the portrait surface: its left edge
// along the surface's top, its bottom edge along the surface's left. A
// camera over the window's left half and geometry drawn over the window's
// left quarter both land where that turn puts them.
TEST_F(CameraPixelTest, ALandscapeFrameLiesTurnedOnThePortraitSurface)
{
	GetScreenManager().SetResolution(480, 320, true, 0);
	MakeClearingCamera("Background", ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F), 0.0F);
	MakeClearingCamera("LeftHalf", ColorRGBAf(0.0F, 1.0F, 0.0F, 1.0F), 1.0F, Rectf(0.0F, 0.0F, 0.5F, 1.0F));
	TestHook<RenderLoopInterface>::Get().RenderCameras();
	EXPECT_EQ(0, CountMismatches([&](int, int y) { return y >= 240 ? m_Green : m_Red; }));

	// A blue quad over landscape pixels x 0..120, y 0..80 (the window's
	// bottom-left corner), drawn through the window's pixel matrix.
	GfxDevice& device = GetGfxDevice();
	SetGLViewport(Rectf(0.0F, 0.0F, 480.0F, 320.0F));
	LoadPixelMatrix(Rectf(0.0F, 0.0F, 480.0F, 320.0F), device, true, false);
	device.SetDepthParams(kDepthWriteOff, kFuncDisabled);
	device.SetCulling(kCullOff);
	device.SetBlending(kBlendOne, kBlendZero);
	device.SetLighting(false, false);
	device.ClearTexture(0);
	const GLfloat positions[] = {0, 0, 120, 0, 0, 80, 120, 80};
	const GLESFunctions& gl = device.GetGL();
	gl.glEnableClientState(GL_VERTEX_ARRAY);
	gl.glVertexPointer(2, GL_FLOAT, 0, positions);
	gl.glDisableClientState(GL_COLOR_ARRAY);
	gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	const float blue[4] = {0.0F, 0.0F, 1.0F, 1.0F};
	device.SetColor(blue);
	device.BeforeDrawCall();
	gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	gl.glDisableClientState(GL_VERTEX_ARRAY);
	// On the surface: the left 80 columns, the top 120 rows.
	EXPECT_EQ(0, CountMismatches([&](int x, int y) {
		if (x < 80 && y >= 360)
			return m_Blue;
		return y >= 240 ? m_Green : m_Red;
	}));
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}
}
