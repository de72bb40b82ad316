// The device over Mesa's OpenGL ES on the shell's headless surface (320 x
// 480, RGB565), read back from the 16-bit framebuffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/TextureBinding.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Tests/LogCapture.h"

namespace
{
struct Pixel
{
	int r;
	int g;
	int b;
};

class GfxDevicePixelTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		// One rasteriser thread: test programs run in parallel.
		setenv("LP_NUM_THREADS", "1", 0);
	}

	void SetUp() override
	{
		ASSERT_TRUE(InitializeGfxDevice()) << "no headless OpenGL ES 1.1 surface (EGL surfaceless, Mesa)";
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}

	void TearDown() override
	{
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DestroyGfxDevice();
		CloseShellContext();
	}

	// Stages that bind this property get the texture.
	void BindStageTexture(unsigned texture) { m_Scene.GetOrCreateTexEnvProperty(StageTexture()).texEnv->SetTextureInfo(0, static_cast<int>(texture), kTexDim2D); }
	static DuvaveViz::FastPropertyName StageTexture() { return DuvaveViz::FastPropertyName("_PixelTestTexture"); }

	static GfxDevice& Device() { return GetGfxDevice(); }
	static const GLESFunctions& GL() { return Device().GetGL(); }

	// The stored 5-6-5 bits, widened to 0..255.
	static Pixel Read(int x, int y)
	{
		GLushort stored = 0;
		glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &stored);
		return Pixel{((stored >> 11) & 31) * 255 / 31, ((stored >> 5) & 63) * 255 / 63, (stored & 31) * 255 / 31};
	}

	static void ExpectPixel(int r, int g, int b, const Pixel& pixel)
	{
		EXPECT_NEAR(r, pixel.r, 8);
		EXPECT_NEAR(g, pixel.g, 8);
		EXPECT_NEAR(b, pixel.b, 8);
	}

	// A fixed-function pass with no depth, culling, blending or lighting,
	// identity matrices.
	static void PlainState()
	{
		static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		Device().SetDepthParams(kDepthWriteOff, kFuncDisabled);
		Device().SetCulling(kCullOff);
		Device().SetBlending(kBlendOne, kBlendZero);
		Device().SetAlphaTest(kFuncDisabled, 0.0F, false);
		Device().SetLighting(false, false);
		Device().SetColorMaterial(kColorMatOff);
		Device().DisableFog();
		Device().SetProjectionMatrix(kIdentity);
		Device().SetMatrix(kIdentity);
	}

	// A quad over the whole surface with one vertex colour, wound
	// counter-clockwise on the screen.
	static void DrawQuad(GLubyte grey)
	{
		static const GLfloat kPositions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
		static const GLfloat kCoordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
		const GLubyte colors[] = {grey, grey, grey, 255, grey, grey, grey, 255, grey, grey, grey, 255, grey, grey, grey, 255};
		const GLESFunctions& gl = GL();
		gl.glEnableClientState(GL_VERTEX_ARRAY);
		gl.glVertexPointer(2, GL_FLOAT, 0, kPositions);
		gl.glEnableClientState(GL_COLOR_ARRAY);
		gl.glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
		gl.glClientActiveTexture(GL_TEXTURE0);
		gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		gl.glTexCoordPointer(2, GL_FLOAT, 0, kCoordinates);
		Device().BeforeDrawCall();
		gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	}

	ScopedService<GfxShellInterface> m_Screen{&GetShellScreen()};
	// The stages' textures come from the scene sheet's environments.
	ScopedService<TextureBindingInterface> m_TextureBindings{&DuvaveViz::GetPassTextureBindings()};
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

TEST_F(GfxDevicePixelTest, ClearFillsTheSurfaceWithTheColour)
{
	const float color[4] = {0.2F, 0.4F, 0.6F, 1.0F};
	Device().Clear(true, true, color, 1.0F);
	for (const auto& at : {std::pair<int, int>(160, 240), std::pair<int, int>(0, 0), std::pair<int, int>(319, 479)})
	{
		SCOPED_TRACE(::testing::Message() << at.first << "," << at.second);
		ExpectPixel(51, 102, 153, Read(at.first, at.second));
	}
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// A red texture modulated by a grey (128) vertex colour: "combine primary *
// texture DOUBLE" gives full red, the same without DOUBLE half red.
TEST_F(GfxDevicePixelTest, ARedTextureModulatedByGreyWithTheDoubleScaleIsRed)
{
	GLuint texture = 0;
	GL().glGenTextures(1, &texture);
	Device().SetTexture(0, texture, kTexDim2D);
	const GLubyte red[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
	GL().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	GL().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
	Device().SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
	BindStageTexture(texture);

	const float black[4] = {0.0F, 0.0F, 0.0F, 1.0F};
	const unsigned modulate = (3U << 16) | (1U << 8) | 1U; // primary * texture
	const struct
	{
		unsigned scale;
		int red;
	} cases[] = {{2, 255}, {1, 128}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.scale);
		Device().Clear(true, true, black, 1.0F);
		PlainState();
		DuvaveViz::TextureBinding binding;
		binding.textureName = StageTexture();
		binding.colorCombiner = modulate | (c.scale << 24);
		binding.alphaCombiner = modulate | (1U << 24);
		SetTexturesHandle stages = Device().CreateSetTextures(1, &binding, true, false);
		ASSERT_TRUE(stages.IsValid());
		Device().ApplySetTextures(stages, 0);
		DrawQuad(128);
		ExpectPixel(c.red, 0, 0, Read(160, 240));
		Device().DeleteSetTextures(stages);
	}
	Device().DeleteTexture(texture);
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count());
}

// The quad is wound counter-clockwise; the device's front face is clockwise,
// so culling back faces removes it until a mirrored transform flips the
// front face.
TEST_F(GfxDevicePixelTest, AMirroredTransformFlipsWhichFacesAreCulled)
{
	const float black[4] = {0.0F, 0.0F, 0.0F, 1.0F};
	SetTexturesHandle noStages = Device().CreateSetTextures(0, nullptr, true, false);
	for (bool mirrored : {false, true})
	{
		SCOPED_TRACE(mirrored);
		Device().Clear(true, true, black, 1.0F);
		PlainState();
		Device().ApplySetTextures(noStages, 0);
		Device().SetAppBackfaceMode(mirrored);
		Device().SetCulling(kCullBack);
		DrawQuad(255);
		const int expected = mirrored ? 255 : 0;
		ExpectPixel(expected, expected, expected, Read(160, 240));
	}
	Device().DeleteSetTextures(noStages);
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}
}
