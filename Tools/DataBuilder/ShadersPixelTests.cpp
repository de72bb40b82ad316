// Each fixed-function shader text of the data (the built-in resources' and
// the game's own) drawn through a material on the shell's headless
// surface (320 x 480, RGB565) over a known background, and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LogCapture.h"

namespace
{
using DuvaveViz::FastPropertyName;

struct Pixel
{
	int r;
	int g;
	int b;
};

// The text of a shader file, by its path from the source root.
std::string ReadShaderFile(const char* path)
{
	std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/" + path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

class GameShaderPixelTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		// One rasteriser thread: test programs run in parallel.
		setenv("LP_NUM_THREADS", "1", 0);
	}

	void SetUp() override
	{
		InitializeObjectModelForTests();
		ASSERT_TRUE(InitializeGfxDevice()) << "no headless OpenGL ES 1.1 surface (EGL surfaceless, Mesa)";
		DuvaveViz::InitDuvaveViz();
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
		static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		Device().SetProjectionMatrix(kIdentity);
		Device().SetMatrix(kIdentity);
		const float ambient[4] = {0.0F, 0.0F, 0.0F, 1.0F};
		Device().SetAmbient(ambient);
		// One white directional light of half strength shining straight at
		// the quad.
		GfxVertexLight light;
		light.position.Set(0.0F, 0.0F, -1.0F, 0.0F);
		light.color.Set(0.5F, 0.5F, 0.5F, 1.0F);
		Device().SetLight(0, light);
		Device().EnableLight(0);
	}

	void TearDown() override
	{
		for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		DuvaveViz::currentShader = nullptr;
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DestroyGfxDevice();
		CloseShellContext();
	}

	static GfxDevice& Device() { return GetGfxDevice(); }

	static Pixel Read(int x, int y)
	{
		GLushort stored = 0;
		glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &stored);
		return Pixel{((stored >> 11) & 31) * 255 / 31, ((stored >> 5) & 63) * 255 / 63, (stored & 31) * 255 / 31};
	}

	// A material of the shader text with a 2 x 2 texture of one colour as
	// its main texture.
	Vorlan::Material* MakeMaterial(const char* fileName, const ColorRGBAf& texel)
	{
		Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		m_Objects.push_back(shader->GetInstanceID());
		EXPECT_TRUE(shader->SetScript(ReadShaderFile(fileName))) << fileName;
		Vorlan::Material* material = Vorlan::Material::CreateMaterial(*shader, 0);
		m_Objects.push_back(material->GetInstanceID());

		Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
		m_Objects.push_back(texture->GetInstanceID());
		EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32));
		for (int y = 0; y < 2; ++y)
		{
			for (int x = 0; x < 2; ++x)
				texture->SetPixel(0, x, y, texel);
		}
		texture->UpdateImageData();
		material->SetTexture(FastPropertyName("_MainTex"), texture);
		return material;
	}

	// A quad over the whole surface, wound clockwise so that it is a front
	// face for the device (normals +z), with texture coordinates 0..1 and, when asked, white vertex colours.
	static void DrawQuad(bool vertexColors)
	{
		static const GLfloat kPositions[] = {-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
		static const GLfloat kNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
		static const GLfloat kCoordinates[] = {0, 0, 0, 1, 1, 0, 1, 1};
		static const GLubyte kColors[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
		const GLESFunctions& gl = Device().GetGL();
		gl.glEnableClientState(GL_VERTEX_ARRAY);
		gl.glVertexPointer(3, GL_FLOAT, 0, kPositions);
		gl.glEnableClientState(GL_NORMAL_ARRAY);
		gl.glNormalPointer(GL_FLOAT, 0, kNormals);
		if (vertexColors)
		{
			gl.glEnableClientState(GL_COLOR_ARRAY);
			gl.glColorPointer(4, GL_UNSIGNED_BYTE, 0, kColors);
		}
		else
			gl.glDisableClientState(GL_COLOR_ARRAY);
		for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1})
		{
			gl.glClientActiveTexture(unit);
			gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			gl.glTexCoordPointer(2, GL_FLOAT, 0, kCoordinates);
		}
		Device().BeforeDrawCall();
		gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		gl.glDisableClientState(GL_COLOR_ARRAY);
	}

	ScopedService<GfxShellInterface> m_Screen{&GetShellScreen()};
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
	std::vector<int> m_Objects;
};

// Light 0.5 and no ambient. Opaque shaders: texture x lit colour x 2.
// Transparent shaders blend by the source alpha over the background;
// the additive one adds to it.
TEST_F(GameShaderPixelTest, EachShaderDrawsItsQuad)
{
	const ColorRGBAf grey(0.5F, 0.5F, 0.5F, 1.0F);
	const ColorRGBAf halfRed(1.0F, 0.0F, 0.0F, 0.5F);
	const struct
	{
		const char* file;
		ColorRGBAf texel;
		ColorRGBAf background;
		bool vertexColors;
		const char* colorName; // a colour property set for the draw, or null
		ColorRGBAf color;
		Pixel expected;
	} cases[] = {
		// grey x 0.5 light x 2
		{"Tools/DataBuilder/Shaders/Normal-Diffuse.shader", grey, ColorRGBAf(0, 0, 1, 1), false, nullptr, ColorRGBAf(), {128, 128, 128}},
		// the same with the highlight switched off
		{"Tools/DataBuilder/Shaders/Normal-VertexLit.shader", grey, ColorRGBAf(0, 0, 1, 1), false, "_SpecColor", ColorRGBAf(0, 0, 0, 1), {128, 128, 128}},
		// red x 0.5 x 2 = red, half over blue
		{"Tools/DataBuilder/Shaders/Alpha-Diffuse.shader", halfRed, ColorRGBAf(0, 0, 1, 1), false, nullptr, ColorRGBAf(), {128, 0, 128}},
		// tint 0.25 x white x 2 added to a quarter grey
		{"Tools/DataBuilder/Shaders/Particle-Additive.shader", ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.25F, 0.25F, 0.25F, 1), true, "_TintColor", ColorRGBAf(0.25F, 0.25F, 0.25F, 1), {191, 191, 191}},
		// vertex colour x texture, half over blue
		{"Tools/DataBuilder/Shaders/GUI-Texture.shader", halfRed, ColorRGBAf(0, 0, 1, 1), true, nullptr, ColorRGBAf(), {128, 0, 128}},
		// the text colour with the texture's alpha as coverage, over black
		{"Tools/DataBuilder/Shaders/Font.shader", ColorRGBAf(1, 1, 1, 0.5F), ColorRGBAf(0, 0, 0, 1), false, "_Color", ColorRGBAf(0, 1, 0, 1), {0, 128, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		Vorlan::Material* material = MakeMaterial(c.file, c.texel);
		if (c.colorName != nullptr)
			material->SetColor(FastPropertyName(c.colorName), c.color);
		const float background[4] = {c.background.r, c.background.g, c.background.b, c.background.a};
		Device().Clear(true, true, background, 1.0F);
		ASSERT_EQ(1, material->GetPassCount());
		ASSERT_TRUE(material->SetPass(0));
		DrawQuad(c.vertexColors);
		const Pixel pixel = Read(160, 240);
		EXPECT_NEAR(c.expected.r, pixel.r, 8);
		EXPECT_NEAR(c.expected.g, pixel.g, 8);
		EXPECT_NEAR(c.expected.b, pixel.b, 8);
	}
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
