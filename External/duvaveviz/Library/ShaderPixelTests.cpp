// A pass built in code (no parser) drawn on the shell's headless surface
// (320 x 480, RGB565) and read back: its render state, its lit material read
// from a material's properties, and its texture stage through the texture
// environment of a Texture2D bound in the material's sheet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/PropertyInfoSheet.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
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

class ShaderPixelTest : public LogCaptureTest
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
	}

	void TearDown() override
	{
		DuvaveViz::currentShader = nullptr;
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DestroyGfxDevice();
		CloseShellContext();
	}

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

	// A 2 x 1 texture: a red texel on the left, a blue one on the right,
	// point filtered; uploaded as it is made.
	static Texture2D* MakeTexture()
	{
		Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
		EXPECT_TRUE(texture->InitTexture(2, 1, kTexFormatARGB32));
		texture->SetPixel(0, 0, 0, ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
		texture->SetPixel(0, 1, 0, ColorRGBAf(0.0F, 0.0F, 1.0F, 1.0F));
		texture->UpdateImageData();
		texture->SetFilterMode(kTexFilterNearest);
		texture->SetWrapMode(kTexWrapClamp);
		return texture;
	}

	// A quad over the whole surface facing the viewer (normals +z), with
	// texture coordinates 0..1.
	static void DrawQuad()
	{
		static const GLfloat kPositions[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
		static const GLfloat kNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
		static const GLfloat kCoordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
		const GLESFunctions& gl = GL();
		gl.glEnableClientState(GL_VERTEX_ARRAY);
		gl.glVertexPointer(3, GL_FLOAT, 0, kPositions);
		gl.glEnableClientState(GL_NORMAL_ARRAY);
		gl.glNormalPointer(GL_FLOAT, 0, kNormals);
		gl.glClientActiveTexture(GL_TEXTURE0);
		gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		gl.glTexCoordPointer(2, GL_FLOAT, 0, kCoordinates);
		Device().BeforeDrawCall();
		gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	}

	ScopedService<GfxShellInterface> m_Screen{&GetShellScreen()};
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

// Shader "Lit Texture" {
//   Properties { _Color ("Main Color", Color) = (1,1,1,1) _MainTex ("Base", 2D) = "white" {} }
//   SubShader { Pass {
//     Lighting On  Material { Diffuse [_Color] Ambient [_Color] }
//     Cull Off  ZTest Always  ZWrite Off
//     SetTexture [_MainTex] { combine texture * primary }
//   } }
// }
// built in code, drawn with one directional light of (0.6, 0.6, 0.6) shining
// straight at the quad and a scene ambient of 0.2.
TEST_F(ShaderPixelTest, APassBuiltInCodeDrawsATexturedVertexLitQuad)
{
	const FastPropertyName color("_Color");
	const FastPropertyName mainTex("_MainTex");
	DuvaveViz::IntShader shader;
	shader.name = "Lit Texture";
	DuvaveViz::PropertyInfoSheet props;
	props.AddColorProperty(color, "Main Color", Vector4f(1, 1, 1, 1));
	DuvaveViz::TexEnvProperty* base = new DuvaveViz::TexEnvProperty();
	base->declaredDimension = kTexDim2D;
	base->dimension = kTexDim2D;
	props.AddTexEnvProperty(mainTex, "Base", base);
	shader.MergeProperties(props, DuvaveViz::PropertyInfoSheet());

	DuvaveViz::Pass* pass = new DuvaveViz::Pass(*DuvaveViz::baseState);
	pass->lighting = true;
	pass->diffuse.SetVar(color);
	pass->ambient.SetVar(color);
	pass->cull = kCullOff;
	pass->zTest = kFuncAlways;
	pass->zWrite = kDepthWriteOff;
	DuvaveViz::TextureBinding* stage = new DuvaveViz::TextureBinding();
	stage->textureName = mainTex;
	stage->colorCombiner = 0x01000000U | (1U << 16) | (1U << 8) | 3U; // texture * primary
	stage->alphaCombiner = 0x01000000U | (5U << 16) | (1U << 8) | 7U;
	pass->SetTexEnvs({stage});
	DuvaveViz::SubShader* subShader = new DuvaveViz::SubShader(*DuvaveViz::baseState);
	subShader->SetPasses({pass});
	shader.AddSubShader(subShader);
	ASSERT_TRUE(shader.Link());
	ASSERT_EQ(1, shader.GetSubShaderCount());
	shader.PostLoad();

	// The material: the shader's defaults with the texture bound.
	Texture2D* texture = MakeTexture();
	ASSERT_TRUE(Device().IsTextureCreated(texture->GetTextureName()));
	std::unique_ptr<DuvaveViz::PropertySheet> material(shader.MakeProperties());
	material->SetTexture(mainTex, texture);

	static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	Device().SetProjectionMatrix(kIdentity);
	Device().SetMatrix(kIdentity);
	GfxVertexLight light;
	light.position.Set(0.0F, 0.0F, -1.0F, 0.0F);
	light.color.Set(0.6F, 0.6F, 0.6F, 1.0F);
	const float ambient[4] = {0.2F, 0.2F, 0.2F, 1.0F};
	Device().SetAmbient(ambient);

	const struct
	{
		const char* what;
		bool lightOn;
		float grey;   // the material's _Color
		int expected; // texel channel x (0.2 + 0.6 if lit) x grey
	} cases[] = {
		{"lit", true, 1.0F, 204},
		{"ambient only", false, 1.0F, 51},
		{"lit, grey material", true, 0.5F, 102},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// As the render loop does, the light is set up before each draw
		// (switching it off clears its colour).
		if (c.lightOn)
		{
			Device().SetLight(0, light);
			Device().EnableLight(0);
		}
		else
			Device().DisableLight(0);
		material->SetVector(color, c.grey, c.grey, c.grey, 1.0F);
		const float black[4] = {0.0F, 0.0F, 0.0F, 1.0F};
		Device().Clear(true, true, black, 1.0F);

		shader.currentSheet = material.get();
		DuvaveViz::currentShader = &shader;
		ASSERT_TRUE(shader.GetActiveSubShader().GetPass(0)->ApplyPass());
		DrawQuad();

		ExpectPixel(c.expected, 0, 0, Read(80, 240));
		ExpectPixel(0, 0, c.expected, Read(240, 240));
	}
	DestroyObject(texture);
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count());
}
}
