// A texture made by the data builder, written to its data file, read back by
// the persistent manager as the player reads it (waking the texture uploads
// it), and drawn over the headless surface (320 x 480, RGB565).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TextureBinding.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"
#include "Tools/DataBuilder/BuiltinResources.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
// The built-in exit hint's back: 128 x 32 ARGB32, red growing to the right,
// green upward.
const int kHintBackFileID = 10401;

class Texture2DPixelTest : public LogCaptureTest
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
		// The shader library is set up before the scene sheet is replaced, as
		// at start-up (building shaders would set it up otherwise).
		DuvaveViz::InitDuvaveViz();
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
	}

	void TearDown() override
	{
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DestroyGfxDevice();
		CloseShellContext();
		// Loading replaced the process-wide tag and layer tables.
		RegisterDefaultTagsAndLayerMasks();
	}

	// The stored 5-6-5 bits, widened to 0..255.
	static void Read(int x, int y, int rgb[3])
	{
		GLushort stored = 0;
		glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, &stored);
		rgb[0] = ((stored >> 11) & 31) * 255 / 31;
		rgb[1] = ((stored >> 5) & 63) * 255 / 63;
		rgb[2] = (stored & 31) * 255 / 31;
	}

	// A quad over the whole surface, white, texture coordinates 0..1.
	static void DrawQuad()
	{
		static const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
		GfxDevice& device = GetGfxDevice();
		device.SetDepthParams(kDepthWriteOff, kFuncDisabled);
		device.SetCulling(kCullOff);
		device.SetBlending(kBlendOne, kBlendZero);
		device.SetAlphaTest(kFuncDisabled, 0.0F, false);
		device.SetLighting(false, false);
		device.SetColorMaterial(kColorMatOff);
		device.DisableFog();
		device.SetProjectionMatrix(kIdentity);
		device.SetMatrix(kIdentity);

		static const GLfloat kPositions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
		static const GLfloat kCoordinates[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
		static const GLubyte kColors[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
		const GLESFunctions& gl = device.GetGL();
		gl.glEnableClientState(GL_VERTEX_ARRAY);
		gl.glVertexPointer(2, GL_FLOAT, 0, kPositions);
		gl.glEnableClientState(GL_COLOR_ARRAY);
		gl.glColorPointer(4, GL_UNSIGNED_BYTE, 0, kColors);
		gl.glClientActiveTexture(GL_TEXTURE0);
		gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		gl.glTexCoordPointer(2, GL_FLOAT, 0, kCoordinates);
		device.BeforeDrawCall();
		gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	}

	ScopedService<GfxShellInterface> m_Screen{ &GetShellScreen() };
	// The stage's texture property is bound in the scene sheet.
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
};

TEST_F(Texture2DPixelTest, ABuiltTextureLoadedByThePlayerShowsItsTexels)
{
	// The builder makes and writes the built-in resource file; no device
	// exists yet.
	TemporaryFolder folder;
	DataBuilder builder;
	// Shader texts are parsed for the device the data is made for.
	gGraphicsCaps.InitGLES();
	ContentFile& file = builder.AddFile(kResourcePath, kDefaultResourceFileName);
	BuildBuiltinResources(file);
	ASSERT_TRUE(builder.WriteAll(folder.Path()));
	const ContentFile* resources = &file;
	const Texture2D* built = static_cast<const Texture2D*>(Object::IDToPointer(resources->GetObjects().at(kHintBackFileID)));
	ASSERT_TRUE(built != nullptr && built->IsDerivedFrom(ClassID::kTexture2D));
	ASSERT_EQ(128, built->GetDataWidth());

	ASSERT_TRUE(InitializeGfxDevice()) << "no headless OpenGL ES 1.1 surface (EGL surfaceless, Mesa)";

	// Read as the player reads its data; waking the texture uploads it.
	PathNamePersistentManager manager(0, 2);
	const std::string path = folder.Path(resources->GetFileName());
	long fileID = kHintBackFileID;
	ASSERT_EQ(0, manager.LoadFileCompletely(path, &fileID, 1));
	Texture2D* loaded = static_cast<Texture2D*>(Object::IDToPointer(manager.GetInstanceIDFromPathAndFileID(path, kHintBackFileID)));
	ASSERT_TRUE(loaded != nullptr && loaded != built);
	ASSERT_TRUE(GetGfxDevice().IsTextureCreated(loaded->GetTextureName()));
	// One texel per sample: point filtering.
	loaded->SetFilterMode(kTexFilterNearest);

	const float black[4] = { 0.0F, 0.0F, 0.0F, 1.0F };
	GetGfxDevice().Clear(true, true, black, 1.0F);
	const DuvaveViz::FastPropertyName mainTex("_MainTex");
	m_Scene.SetTexture(mainTex, loaded);
	DuvaveViz::TextureBinding binding;
	binding.textureName = mainTex;
	const unsigned modulate = (3U << 16) | (1U << 8) | 1U; // primary * texture
	binding.colorCombiner = modulate | (1U << 24);
	binding.alphaCombiner = modulate | (1U << 24);
	SetTexturesHandle stages = GetGfxDevice().CreateSetTextures(1, &binding, true, false);
	ASSERT_TRUE(stages.IsValid());
	GetGfxDevice().ApplySetTextures(stages, 0);
	DrawQuad();

	// Each screen pixel shows the texel under its centre.
	for (const auto& at : { std::pair<int, int>(3, 2), std::pair<int, int>(316, 5), std::pair<int, int>(160, 240), std::pair<int, int>(40, 470),
			 std::pair<int, int>(317, 477), std::pair<int, int>(250, 100) })
	{
		SCOPED_TRACE(::testing::Message() << at.first << "," << at.second);
		const int texelX = (2 * at.first + 1) * 128 / (2 * 320);
		const int texelY = (2 * at.second + 1) * 32 / (2 * 480);
		const ColorRGBAf texel = const_cast<Texture2D*>(built)->GetPixel(0, texelX, texelY);
		int rgb[3];
		Read(at.first, at.second, rgb);
		EXPECT_NEAR(texel.r * 255.0F, rgb[0], 8);
		EXPECT_NEAR(texel.g * 255.0F, rgb[1], 8);
		EXPECT_NEAR(texel.b * 255.0F, rgb[2], 8);
	}
	GetGfxDevice().DeleteSetTextures(stages);
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	DestroyObject(loaded);
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
