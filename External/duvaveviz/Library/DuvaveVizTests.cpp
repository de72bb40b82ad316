/*
 * Checks the library's process-wide entry points. Start-up fills the scene sheet with its common
 * entries without replacing an installed sheet. The tests also cover the current lightmap's
 * placement and texture, the base render state, and clearing through the device's recorded calls.
 * Clean-up must empty the global slots, the base state, the enabled keywords and the name
 * registry.
 */
#include "External/duvaveviz/Library/DuvaveViz.h"

#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Runtime/Geometry/Color.h"

namespace
{
using namespace ShaderTesting;

class DuvaveVizTest : public ShaderTest
{
protected:
	static std::vector<float> Values(const Vector4f& v) { return {v.x, v.y, v.z, v.w}; }
	DuvaveViz::GlobalPropertySheet& Initial() { return *m_PreviousScene; }
};

TEST_F(DuvaveVizTest, StartUpMakesTheSceneSheetWithItsCommonEntriesOnce)
{
	DuvaveViz::InitDuvaveViz();
	// Another call made no new sheet: the slot still holds the test's.
	EXPECT_EQ(&m_Scene, DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene));

	DuvaveViz::GlobalPropertySheet& scene = Initial();
	// Start-up adds _ObjectSpaceCameraPos and the object matrices as common entries, so they read
	// as the defaults AddCommonColor and AddCommonMatrix give: (1, 0, 0, 0) and the identity. The
	// light matrix and the light colour are not added.
	EXPECT_EQ((std::vector<float>{1, 0, 0, 0}), Values(scene.GetVector(Name("_ObjectSpaceCameraPos"))));
	ASSERT_NE(nullptr, scene.GetMatrix(Name("_Object2World")));
	EXPECT_TRUE(scene.GetMatrix(Name("_Object2World"))->IsIdentity());
	EXPECT_NE(nullptr, scene.GetMatrix(Name("_World2Object")));
	EXPECT_EQ(nullptr, scene.GetMatrix(Name("_Object2Light0")));
	for (const char* common : {"_SceneAmbient", "_MultiModelAmbient", "_PPLAmbient", "_ModelAmbient", "_MultiAmbient", "_AddFog", "_MultiplyFog",
			 "_Object2World_0", "_World2Object_3"})
		EXPECT_NE(nullptr, scene.FindColor(Name(common))) << common;
	EXPECT_EQ(nullptr, scene.FindColor(Name("_LightColor0")));
	// The encode weights are successive powers of 255, and the decode weight's third entry is the
	// inverse of 255 squared.
	EXPECT_EQ((std::vector<float>{1, 255, 65025, 16581375}), Values(scene.GetVector(Name("_RGBAEncodeDot"))));
	EXPECT_FLOAT_EQ(1.0F / 65025.0F, scene.GetVector(Name("_RGBADecodeDot")).z);
	EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), Values(scene.GetVector(Name("_RGBAEncodeBias"))));
	// The common tables of the scene sheet were filled.
	scene.SetCommonColor(DuvaveViz::kCommonColorSceneAmbient, 0.2F, 0.2F, 0.2F, 1.0F);
	// The value reaches the map entry through the common pointer. No assertion was logged, which
	// would have happened had the entry not been added.
	EXPECT_EQ(0.2F, scene.GetVector(Name("_SceneAmbient")).x);
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(DuvaveVizTest, WithoutALightmapThePlacementIsNeutralAndTheTextureNone)
{
	EXPECT_EQ(0, DuvaveViz::GetCurrentLightmapTexture());
	const float* st = DuvaveViz::GetCurrentLightmapST();
	EXPECT_EQ((std::vector<float>{1, 1, 0, 0}), std::vector<float>(st, st + 4));
	const float placement[4] = {0.5F, 0.25F, 0.125F, 0.0F};
	// Setting stores both the four placement values and the texture; clearing returns the texture
	// to 0.
	DuvaveViz::SetCurrentLightmap(placement, 12);
	EXPECT_EQ(12, DuvaveViz::GetCurrentLightmapTexture());
	EXPECT_EQ(0.125F, DuvaveViz::GetCurrentLightmapST()[2]);
	DuvaveViz::ClearCurrentLightmap();
	EXPECT_EQ(0, DuvaveViz::GetCurrentLightmapTexture());
}

TEST_F(DuvaveVizTest, TheBaseStateIsACopyWithoutChannelBindings)
{
	DuvaveViz::ShaderState state;
	state.cull = kCullFront;
	state.channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
	DuvaveViz::SetBaseState(&state);
	// SetBaseState keeps its own copy: the pointer differs from the argument, the cull mode is
	// carried over and the channel bindings are dropped. Passing null puts back a state with
	// back-face culling.
	ASSERT_NE(nullptr, DuvaveViz::baseState);
	EXPECT_NE(&state, DuvaveViz::baseState);
	EXPECT_EQ(kCullFront, DuvaveViz::baseState->cull);
	EXPECT_TRUE(DuvaveViz::baseState->channels.IsEmpty());
	DuvaveViz::SetBaseState(nullptr);
	EXPECT_EQ(kCullBack, DuvaveViz::baseState->cull);
}

TEST_F(DuvaveVizTest, ClearingGoesThroughTheDevice)
{
	DuvaveViz::ClearBuffers(true, false, ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F), 1.0F);
	const Calls calls = Take();
	ASSERT_FALSE(calls.empty());
	// The clear colour is sent three calls before the clear, and with the depth flag false only
	// the colour bit is cleared.
	EXPECT_EQ("glClearColor(0.25, 0.5, 0.75, 1)", calls[calls.size() - 3]);
	EXPECT_EQ("glClear(GL_COLOR_BUFFER_BIT)", calls.back());
}

// Clean-up ends the library for the rest of the process: run in a child.
TEST_F(DuvaveVizTest, CleanupDestroysTheGlobalSheetsNamesAndKeywords)
{
	// In the child, clean-up must null both slots and the base state and leave no enabled
	// keywords. Because the registry is deleted, the first name registered afterwards gets index 0
	// again.
	EXPECT_EXIT(
		{
			DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, new DuvaveViz::GlobalPropertySheet());
			DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, new DuvaveViz::GlobalPropertySheet());
			keywords::Enable(keywords::Create("CLEANUP_TEST"));
			DuvaveViz::CleanupDuvaveViz();
			const bool emptied = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene) == nullptr
				&& DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetLight) == nullptr && DuvaveViz::baseState == nullptr
				&& keywords::GetCurrentKeywords() == 0 && std::string(Name("_ObjectSpaceCameraPos").GetName()) == "_ObjectSpaceCameraPos"
				&& Name("_ObjectSpaceCameraPos").index == 0;
			// Starting again makes a new scene sheet.
			DuvaveViz::InitDuvaveViz();
			const bool restarted = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene) != nullptr;
			exit(emptied && restarted ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}
}
