/*
 * Checks PropertyInfoSheet against PropertySheet: declarations of each kind become default values
 * in the sheet MakeSheet builds, and MergeProperties adds another info sheet's new names, keeps
 * its own on a clash, prints kind mismatches and gives an added texture its own description.
 */
#include "External/duvaveviz/Library/PropertyInfoSheet.h"

#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::PropertyInfo;
using DuvaveViz::PropertyInfoSheet;
using DuvaveViz::PropertySheet;

class PropertyInfoSheetTest : public ShaderTest
{
};

TEST_F(PropertyInfoSheetTest, TheMadeSheetHoldsEveryDefault)
{
	PropertyInfoSheet info;
	info.AddColorProperty(Name("_Color"), "Main Color", Vector4f(1, 0, 0, 1));
	info.AddVectorProperty(Name("_Wave"), "Wave", Vector4f(1, 2, 3, 4));
	info.AddFloatProperty(Name("_Cutoff"), "Cutoff", 0.3F);
	info.AddRangeProperty(Name("_Shininess"), "Shininess", 0.5F, 0.0F, 1.0F);
	// Declared and actual dimension are both 2D, so the made environment reports 2D along with the
	// sphere-map generation.
	DuvaveViz::TexEnvProperty* sphere = new DuvaveViz::TexEnvProperty();
	sphere->texGen = kTexGenSphereMap;
	sphere->declaredDimension = kTexDim2D;
	sphere->dimension = kTexDim2D;
	info.AddTexEnvProperty(Name("_Reflection"), "Reflection", sphere);
	// A later declaration of the same name wins.
	info.AddFloatProperty(Name("_Cutoff"), "Cutoff again", 0.6F);

	std::unique_ptr<PropertySheet> sheet(info.MakeSheet());
	EXPECT_EQ(1.0F, sheet->GetVector(Name("_Color")).x);
	EXPECT_EQ(4.0F, sheet->GetVector(Name("_Wave")).w);
	// 0.6, not 0.3: the second declaration of _Cutoff is the value the made sheet holds.
	EXPECT_EQ(0.6F, sheet->GetFloat(Name("_Cutoff")));
	EXPECT_EQ(0.5F, sheet->GetFloat(Name("_Shininess")));
	const DuvaveViz::TexEnv* env = sheet->GetTexEnv(Name("_Reflection"));
	ASSERT_NE(nullptr, env);
	EXPECT_EQ(kTexGenSphereMap, env->texGen);
	// A made sheet binds no texture, so both ids are 0; the dimension is 2D rather than rectangle,
	// so no texel size is set up.
	EXPECT_EQ(0, env->textureID);
	EXPECT_EQ(0, env->textureInstanceID);
	EXPECT_EQ(kTexDim2D, env->declaredDimension);
	EXPECT_EQ(nullptr, sheet->GetTexEnvs().at(Name("_Reflection")).texelSize);
	// All six declarations stay listed, the repeated _Cutoff included, while the made sheet has a
	// single _Cutoff.
	EXPECT_EQ(6U, info.GetProperties().size());
}

TEST_F(PropertyInfoSheetTest, MergingKeepsOwnDeclarationsAndReportsKindMismatches)
{
	PropertyInfoSheet own;
	own.AddColorProperty(Name("_Color"), "Own", Vector4f(1, 1, 1, 1));
	own.AddFloatProperty(Name("_Fade"), "Own", 1.0F);
	PropertyInfoSheet other;
	other.AddFloatProperty(Name("_Color"), "Other float", 2.0F);
	other.AddVectorProperty(Name("_Fade"), "Other vector", Vector4f());
	other.AddTexEnvProperty(Name("_MainTex"), "Base", new DuvaveViz::TexEnvProperty());

	// The kind-mismatch report goes to standard output, so it is captured here.
	testing::internal::CaptureStdout();
	own.MergeProperties(&other);
	// Merging null or the sheet itself adds nothing and prints nothing, as the captured text and
	// the count of three show.
	own.MergeProperties(nullptr);
	own.MergeProperties(&own);
	// Only the clash on _Color is printed; _Fade, a float here and a vector there, keeps its own
	// kind without a line.
	EXPECT_EQ("Global type mismatch on _Color\n", testing::internal::GetCapturedStdout());
	ASSERT_EQ(3U, own.GetProperties().size());
	EXPECT_EQ("Own", own.GetProperties()[0]->description);
	EXPECT_EQ(PropertyInfo::kColor, own.GetProperties()[0]->type);
	EXPECT_EQ(PropertyInfo::kTexture, own.GetProperties()[2]->type);
	// A copy of the texture's description.
	EXPECT_NE(other.GetProperties()[2]->texEnv.get(), own.GetProperties()[2]->texEnv.get());
	ASSERT_NE(nullptr, own.GetProperties()[2]->texEnv);
}
}
