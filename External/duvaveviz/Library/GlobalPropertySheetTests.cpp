/*
 * Checks the look-up chain and the common entries of a global sheet. LookUpOrderTest installs its
 * light sheet in slot 1 and its material as the shader's current sheet, next to the fixture's
 * scene sheet. It then reads every kind of value through the shader, so each case shows which
 * sheet answered, or the default when none did. The other tests cover common matrices writing
 * their rows, refusing to set entries never added, and the layout of the name tables.
 */
#include "External/duvaveviz/Library/GlobalPropertySheet.h"

#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::GlobalPropertySheet;
using DuvaveViz::PropertySheet;

// The current shader's sheet (a material), the light's sheet (slot 1) and
// the scene's (slot 0), each holding a value of every kind under the names
// the cases give.
class LookUpOrderTest : public ShaderTest
{
protected:
	void SetUp() override
	{
		ShaderTest::SetUp();
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, &m_Light);
		m_Shader.currentSheet = &m_Material;
		// The shader's getters read currentSheet, so the material comes first in the chain.
		DuvaveViz::currentShader = &m_Shader;
	}

	// Puts a value of every kind named name into the sheet, all tagged with
	// the number tag.
	static void Fill(PropertySheet& sheet, const char* name, float tag)
	{
		sheet.SetFloat(Name(name), tag);
		sheet.SetVector(Name(name), tag, tag, tag, tag);
		Matrix4x4f m;
		// The matrix carries its tag at element 12 so a case can see which sheet answered; every
		// other element keeps its default.
		m.GetPtr()[12] = tag;
		sheet.SetMatrix(Name(name), m);
		// The texture id is the tag, so an id of 0 means the shared default environment answered.
		sheet.GetOrCreateTexEnvProperty(Name(name)).texEnv->SetTextureInfo(static_cast<int>(tag), static_cast<int>(tag), kTexDim2D);
		// Tags 1, 2 and 3 give tex-gen modes 1, 2 and 3, so the mode also tells the sheets apart.
		sheet.GetTexEnv(Name(name))->texGen = static_cast<TexGenMode>(static_cast<int>(tag) % 4);
	}

	PropertySheet m_Material;
	GlobalPropertySheet m_Light;
	DuvaveViz::IntShader m_Shader;
};

TEST_F(LookUpOrderTest, TheMaterialThenTheLightThenTheSceneThenTheDefault)
{
	const struct
	{
		const char* name;
		bool inMaterial;
		bool inLight;
		bool inScene;
		// Each sheet has its own tag: 1 for the material, 2 for the light, 3 for the scene.
		float expected; // 0: the default
	} cases[] = {
		{"_InAll", true, true, true, 1.0F},
		{"_InLightAndScene", false, true, true, 2.0F},
		{"_InMaterialAndScene", true, false, true, 1.0F},
		{"_InSceneOnly", false, false, true, 3.0F},
		{"_InNone", false, false, false, 0.0F},
	};
	// Each case uses its own name, so values filled for earlier cases never reach later ones.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		if (c.inMaterial)
			Fill(m_Material, c.name, 1.0F);
		if (c.inLight)
			Fill(m_Light, c.name, 2.0F);
		if (c.inScene)
			Fill(m_Scene, c.name, 3.0F);

		EXPECT_EQ(c.expected, m_Shader.GetFloat(Name(c.name)));
		EXPECT_EQ(c.expected, m_Shader.GetVector(Name(c.name)).y);
		EXPECT_EQ(c.expected, m_Shader.GetMatrix(Name(c.name)).GetPtr()[12]);
		EXPECT_EQ(static_cast<int>(c.expected), m_Shader.GetTexEnv(Name(c.name)).textureID);
		TextureDimension dimension;
		TexGenMode texGen;
		m_Shader.GetTexEnvInfo(Name(c.name), dimension, texGen);
		if (c.expected == 0.0F)
		{
			// When no sheet holds the name, the info reads kTexDimUnknown and kTexGenUnknown (both
			// -1), the texture is the shared default environment and the matrix is the identity.
			EXPECT_EQ(-1, static_cast<int>(dimension));
			EXPECT_EQ(-1, static_cast<int>(texGen));
			EXPECT_EQ(&DuvaveViz::GetDefaultTexEnv(), &m_Shader.GetTexEnv(Name(c.name)));
			EXPECT_TRUE(m_Shader.GetMatrix(Name(c.name)).IsIdentity());
		}
		else
		{
			EXPECT_EQ(kTexDim2D, dimension);
			EXPECT_EQ(static_cast<int>(c.expected) % 4, static_cast<int>(texGen));
		}
	}
}

TEST_F(LookUpOrderTest, AnEmptyLightSlotIsSkipped)
{
	// With slot 1 empty, the chain goes from the material straight to the scene.
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, nullptr);
	Fill(m_Scene, "_Skipped", 3.0F);
	EXPECT_EQ(3.0F, m_Shader.GetFloat(Name("_Skipped")));
}

// A material texture property without a texture takes the scene texture
// named by its default-texture name; without one, the globals by its own
// name.
TEST_F(LookUpOrderTest, AMaterialTextureWithoutATextureFallsBackToItsDefaultGlobalTexture)
{
	DuvaveViz::TexEnvProperty description;
	description.defaultTextureName = Name("_GreyTexture");
	// The material's "_Bump" has a default-texture name but no texture.
	m_Material.GetOrCreateTexEnvProperty(Name("_Bump")).texEnv.reset(new DuvaveViz::TexEnv(description));
	Fill(m_Scene, "_Bump", 3.0F);
	// No "_GreyTexture" is in the scene yet, so the search by the property's own name skips the
	// material and finds the scene's "_Bump", tagged 3.
	EXPECT_EQ(3, m_Shader.GetTexEnv(Name("_Bump")).textureID);

	Fill(m_Scene, "_GreyTexture", 7.0F);
	// Once the scene has the named default, that environment is answered ahead of the scene's
	// "_Bump".
	EXPECT_EQ(m_Scene.GetTexEnv(Name("_GreyTexture")), &m_Shader.GetTexEnv(Name("_Bump")));

	m_Material.GetTexEnv(Name("_Bump"))->SetTextureInfo(5, 5, kTexDim2D);
	// Given a texture, the material's own entry answers again.
	EXPECT_EQ(m_Material.GetTexEnv(Name("_Bump")), &m_Shader.GetTexEnv(Name("_Bump")));
}

class GlobalPropertySheetTest : public ShaderTest
{
protected:
	static std::vector<float> Values(const Vector4f& v) { return {v.x, v.y, v.z, v.w}; }
	GlobalPropertySheet m_Sheet;
};

TEST_F(GlobalPropertySheetTest, CommonMatricesBringTheirRowColours)
{
	m_Sheet.AddCommonMatrix(DuvaveViz::kCommonMatrixWorld2Object);
	ASSERT_NE(nullptr, m_Sheet.GetMatrix(Name("_World2Object")));
	EXPECT_TRUE(m_Sheet.GetMatrix(Name("_World2Object"))->IsIdentity());
	// Added rows read (1, 0, 0, 0) until the matrix is set.
	EXPECT_EQ((std::vector<float>{1, 0, 0, 0}), Values(m_Sheet.GetVector(Name("_World2Object_3"))));

	Matrix4x4f m;
	m.SetPosition(Vector3f(5.0F, 6.0F, 7.0F));
	m_Sheet.SetCommonMatrix(DuvaveViz::kCommonMatrixWorld2Object, m);
	// Get(1, 3) is row 1, column 3, where SetPosition put the y value.
	EXPECT_EQ(6.0F, m_Sheet.GetMatrix(Name("_World2Object"))->Get(1, 3));
	EXPECT_EQ((std::vector<float>{0, 1, 0, 6}), Values(m_Sheet.GetVector(Name("_World2Object_1"))));
	EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), Values(m_Sheet.GetVector(Name("_World2Object_3"))));

	m_Sheet.AddCommonColor(DuvaveViz::kCommonColorLightColor0);
	m_Sheet.SetCommonColor(DuvaveViz::kCommonColorLightColor0, 0.5F, 0.25F, 1.0F, 1.0F);
	EXPECT_EQ((std::vector<float>{0.5F, 0.25F, 1.0F, 1.0F}), Values(m_Sheet.GetVector(Name("_LightColor0"))));
	// Adding again keeps the value.
	m_Sheet.AddCommonColor(DuvaveViz::kCommonColorLightColor0);
	EXPECT_EQ(0.25F, m_Sheet.GetVector(Name("_LightColor0")).y);
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(GlobalPropertySheetTest, OnlyAddedCommonEntriesMayBeSet)
{
	// Each failed Set logs one assertion, which the capture is told to expect, and neither call
	// creates the entry.
	m_Log.ExpectAssertions();
	m_Sheet.SetCommonColor(DuvaveViz::kCommonColorAddFog, 1, 1, 1, 1);
	m_Sheet.SetCommonMatrix(DuvaveViz::kCommonMatrixObject2Light0, Matrix4x4f());
	EXPECT_FALSE(m_Sheet.HasProperty(Name("_AddFog")));
	EXPECT_EQ(2U, m_Log.Count());
}

TEST(CommonPropertyNamesTest, RowsOfCommonMatrixMAreCommonColoursFourMToFourMPlusThree)
{
	for (int m = 0; m < DuvaveViz::kCommonMatrixCount; ++m)
	{
		for (int row = 0; row < 4; ++row)
		{
			const std::string expected = std::string(DuvaveViz::kCommonMatrixProps[m].GetName()) + "_" + std::to_string(row);
			EXPECT_EQ(expected, DuvaveViz::kCommonColorProps[m * 4 + row].GetName());
		}
	}
	EXPECT_STREQ("_ObjectSpaceCameraPos", DuvaveViz::kCommonColorProps[20].GetName());
	EXPECT_STREQ("_MultiplyFog", DuvaveViz::kCommonColorProps[33].GetName());
	// Registered matrices first, each table in order.
	EXPECT_LT(DuvaveViz::kCommonMatrixProps[4].index, DuvaveViz::kCommonColorProps[0].index);
	// The 34 colour names got consecutive indices, in table order, after the matrices.
	EXPECT_EQ(DuvaveViz::kCommonColorProps[0].index + 33, DuvaveViz::kCommonColorProps[33].index);
}
}
