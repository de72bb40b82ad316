/*
 * Tests FastPropertyName and PropertySheet. The FastPropertyName tests cover registration order
 * and look-ups that allocate nothing. The PropertySheet tests cover default reads of absent names,
 * matrix rows published as vectors, indexed vector writes, texture binding with texel sizes,
 * dimension checks, default textures, placement setters, merging, copying and lerping. The fixture
 * owns the textures it makes and destroys them in TearDown.
 */
#include "External/duvaveviz/Library/PropertySheet.h"

#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::FastPropertyName;
using DuvaveViz::PropertySheet;

TEST(FastPropertyNameTest, NamesGetIndicesInOrderOfFirstRegistration)
{
	const FastPropertyName first("_FastNameTestFirst");
	const FastPropertyName second("_FastNameTestSecond");
	// Indices follow the order of first registration, so the second new name gets the first one's
	// index plus one.
	EXPECT_EQ(first.index + 1, second.index);
	EXPECT_EQ(first, FastPropertyName("_FastNameTestFirst"));
	EXPECT_STREQ("_FastNameTestSecond", second.GetName());
	// Case-sensitive.
	EXPECT_NE(first, FastPropertyName("_fastnametestfirst"));
	// A default-made name and an index with no registered name both read as "<noninit>".
	EXPECT_STREQ("<noninit>", FastPropertyName().GetName());
	FastPropertyName unknown;
	unknown.index = 1 << 30;
	EXPECT_STREQ("<noninit>", unknown.GetName());
}

TEST(FastPropertyNameTest, TakingTheIndexOfAKnownNameAllocatesNothing)
{
	// Scripts name their properties by text every frame (a material's main
	// texture): only a name's first use may allocate.
	const FastPropertyName registered("_FastNameTestKnown");
	// Only the look-up of an already registered name is counted.
	BeginCountingAllocations();
	const FastPropertyName again("_FastNameTestKnown");
	EXPECT_EQ(0, EndCountingAllocations());
	EXPECT_EQ(registered, again);
}

class PropertySheetTest : public ShaderTest
{
protected:
	// The object model is set up once for the whole suite, before MakeTexture calls
	// Object::Produce.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		// Textures made by MakeTexture are destroyed before the base fixture tears down.
		for (Object* texture : m_Objects)
			DestroyObject(texture);
		ShaderTest::TearDown();
	}

	// A texture of the class of that dimension; 2D and rectangle textures
	// get their size.
	Texture* MakeTexture(TextureDimension dimension, int width, int height)
	{
		// Any dimension other than rectangle, cube or 3D produces a Texture2D.
		const int classID = dimension == kTexDimRECT ? ClassID::kTextureRect
			: dimension == kTexDimCUBE				 ? ClassID::kCubemap
			: dimension == kTexDim3D				 ? ClassID::kTexture3D
													 : ClassID::kTexture2D;
		Texture2D* texture = static_cast<Texture2D*>(Object::Produce(classID));
		m_Objects.push_back(texture);
		// Only 2D and rectangle textures are initialised with a size; for cube and 3D textures,
		// width and height are ignored.
		if (dimension == kTexDim2D || dimension == kTexDimRECT)
		{
			EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32));
		}
		EXPECT_EQ(dimension, texture->GetDimension());
		return texture;
	}

	// Copies the four components into one vector, so gtest compares and prints them as a whole.
	static std::vector<float> Values(const Vector4f& v) { return {v.x, v.y, v.z, v.w}; }

	std::vector<Object*> m_Objects;
	PropertySheet m_Sheet;
};

TEST_F(PropertySheetTest, AbsentPropertiesReadAsDefaults)
{
	EXPECT_EQ(0.0F, m_Sheet.GetFloat(Name("_Absent")));
	EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), Values(m_Sheet.GetVector(Name("_Absent"))));
	EXPECT_EQ(nullptr, m_Sheet.GetMatrix(Name("_Absent")));
	EXPECT_EQ(nullptr, m_Sheet.GetTexEnv(Name("_Absent")));
	EXPECT_FALSE(m_Sheet.HasProperty(Name("_Absent")));
	m_Sheet.SetFloat(Name("_Present"), 3.0F);
	EXPECT_TRUE(m_Sheet.HasProperty(Name("_Present")));
	// Reading absent names logs nothing.
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(PropertySheetTest, AMatrixMakesItsFourRowsReadableAsVectors)
{
	Matrix4x4f m;
	for (int i = 0; i < 16; ++i)
		m.GetPtr()[i] = static_cast<float>(i + 1);
	m_Sheet.SetMatrix(Name("_Placement"), m);
	ASSERT_NE(nullptr, m_Sheet.GetMatrix(Name("_Placement")));
	// Get(0, 1) is 5 because elements are stored column by column, which makes row 0 equal to 1,
	// 5, 9, 13.
	EXPECT_EQ(5.0F, m_Sheet.GetMatrix(Name("_Placement"))->Get(0, 1));
	const struct
	{
		const char* row;
		std::vector<float> values;
	} rows[] = {
		{"_Placement_0", {1, 5, 9, 13}},
		{"_Placement_1", {2, 6, 10, 14}},
		{"_Placement_2", {3, 7, 11, 15}},
		{"_Placement_3", {4, 8, 12, 16}},
	};
	for (const auto& row : rows)
		EXPECT_EQ(row.values, Values(m_Sheet.GetVector(Name(row.row)))) << row.row;

	// Replacing the matrix replaces its rows.
	m_Sheet.SetMatrix(Name("_Placement"), Matrix4x4f());
	// The third row of a default-made matrix reads (0, 0, 1, 0), replacing (3, 7, 11, 15).
	EXPECT_EQ((std::vector<float>{0, 0, 1, 0}), Values(m_Sheet.GetVector(Name("_Placement_2"))));
}

TEST_F(PropertySheetTest, SettingOneComponentOfAnAbsentVectorAddsItWithZeros)
{
	// Setting component 2 of an absent vector first adds the entry as zeros.
	m_Sheet.SetVectorIndexed(Name("_Indexed"), 2, 7.0F);
	EXPECT_EQ((std::vector<float>{0, 0, 7, 0}), Values(m_Sheet.GetVector(Name("_Indexed"))));
	m_Sheet.SetVectorIndexed(Name("_Indexed"), 0, 1.0F);
	EXPECT_EQ((std::vector<float>{1, 0, 7, 0}), Values(m_Sheet.GetVector(Name("_Indexed"))));
}

// A rectangle texture publishes its texel size beside the property; a 2D
// texture bound afterwards leaves the vector but no longer feeds it.
TEST_F(PropertySheetTest, ARectangleTextureSetsTheTexelSizeVector)
{
	Texture* rect = MakeTexture(kTexDimRECT, 256, 64);
	m_Sheet.SetTexture(Name("_MainTex"), rect);
	const PropertySheet::TexEnvProperty& entry = m_Sheet.GetTexEnvs().at(Name("_MainTex"));
	ASSERT_NE(nullptr, entry.texelSize);
	EXPECT_EQ((std::vector<float>{1.0F / 256, 1.0F / 64, 256.0F, 64.0F}), Values(m_Sheet.GetVector(Name("_MainTex_TexelSize"))));
	// The entry's texelSize is the address of the _MainTex_TexelSize vector in the same sheet.
	EXPECT_EQ(entry.texelSize, m_Sheet.FindColor(Name("_MainTex_TexelSize")));
	EXPECT_EQ(rect->GetInstanceID(), entry.texEnv->textureID);
	EXPECT_EQ(kTexDimRECT, entry.texEnv->dimension);

	m_Sheet.SetTexture(Name("_MainTex"), MakeTexture(kTexDim2D, 4, 4));
	EXPECT_EQ(nullptr, entry.texelSize);
	EXPECT_EQ((std::vector<float>{1.0F / 256, 1.0F / 64, 256.0F, 64.0F}), Values(m_Sheet.GetVector(Name("_MainTex_TexelSize"))));
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(PropertySheetTest, ATextureOfAnotherDimensionIsReportedAndStaysBound)
{
	// This texture description declares 2D; it is copied into the entry's environment, so the
	// sheet checks bindings against it.
	DuvaveViz::TexEnvProperty declared2D;
	declared2D.declaredDimension = kTexDim2D;
	m_Sheet.GetOrCreateTexEnvProperty(Name("_Decal")).texEnv.reset(new DuvaveViz::TexEnv(declared2D));
	Texture* cube = MakeTexture(kTexDimCUBE, 8, 8);
	m_Sheet.SetTexture(Name("_Decal"), cube);
	// Exactly one error is logged; its message names the bound dimension, the declared dimension
	// and the property.
	ASSERT_EQ(1U, m_Log.Count());
	EXPECT_EQ("Error assigning cubemap texture to 2D texture property '_Decal': Dimensions must match", m_Log.Logs()[0].message);
	EXPECT_EQ("External/duvaveviz/Library/properties", m_Log.Logs()[0].file);
	EXPECT_EQ(cube->GetInstanceID(), m_Sheet.GetTexEnv(Name("_Decal"))->textureID);

	// A property of any dimension takes every texture silently.
	m_Log.Clear();
	// A new entry's environment declares any dimension, so neither the cubemap nor the 3D texture
	// is reported.
	m_Sheet.SetTexture(Name("_Anything"), cube);
	m_Sheet.SetTexture(Name("_Anything"), MakeTexture(kTexDim3D, 2, 2));
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(PropertySheetTest, WithoutATextureThePropertyFallsBackToItsDefaultGlobalTexture)
{
	// The scene sheet holds _White with texture id 55, and _Detail names _White as its default
	// texture.
	m_Scene.GetOrCreateTexEnvProperty(Name("_White")).texEnv->SetTextureInfo(0, 55, kTexDim2D);
	DuvaveViz::TexEnvProperty withDefault;
	withDefault.defaultTextureName = Name("_White");
	m_Sheet.GetOrCreateTexEnvProperty(Name("_Detail")).texEnv.reset(new DuvaveViz::TexEnv(withDefault));
	// A rectangle is bound first, so a texel size exists for the null binding to unlink.
	m_Sheet.SetTexture(Name("_Detail"), MakeTexture(kTexDimRECT, 4, 4));
	m_Sheet.SetTexture(Name("_Detail"), nullptr);
	const DuvaveViz::TexEnv& env = *m_Sheet.GetTexEnv(Name("_Detail"));
	// With no texture, the instance id is 0 while the texture id is the default's 55, and the
	// dimension is none.
	EXPECT_EQ(0, env.textureInstanceID);
	EXPECT_EQ(55, env.textureID);
	EXPECT_EQ(kTexDimNone, env.dimension);
	EXPECT_EQ(nullptr, m_Sheet.GetTexEnvs().at(Name("_Detail")).texelSize);
}

TEST_F(PropertySheetTest, PlacementSettersReachTheEnvironmentCreatingIt)
{
	// Scale 2 x 3 and offset 0.5, 0.25 are stored as (scale x, scale y, offset x, offset y).
	m_Sheet.SetTextureWithPlacement(Name("_Placed"), MakeTexture(kTexDim2D, 2, 2), 2.0F, 3.0F, 0.5F, 0.25F);
	EXPECT_EQ((std::vector<float>{2, 3, 0.5F, 0.25F}), Values(m_Sheet.GetTexEnv(Name("_Placed"))->scaleOffset));
	m_Sheet.SetTextureScaleAndOffsetIndexed(Name("_Fresh"), 3, 0.75F);
	// An absent name gets a default environment whose scale and offset start at (1, 1, 0, 0);
	// component 3 is offset y.
	EXPECT_EQ((std::vector<float>{1, 1, 0, 0.75F}), Values(m_Sheet.GetTexEnv(Name("_Fresh"))->scaleOffset));
	m_Sheet.SetTextureRotation(Name("_Fresh"), 90.0F);
	EXPECT_EQ(90.0F, m_Sheet.GetTexEnv(Name("_Fresh"))->rotation);
}

TEST_F(PropertySheetTest, AddingASheetWithoutOverwriteOnlyAddsAbsentValues)
{
	PropertySheet other;
	other.SetFloat(Name("_Shared"), 2.0F);
	other.SetFloat(Name("_OnlyOther"), 3.0F);
	other.SetVector(Name("_Colour"), 1, 1, 1, 1);
	other.SetMatrix(Name("_Mat"), Matrix4x4f());
	other.GetOrCreateTexEnvProperty(Name("_Tex")).texEnv->SetTextureInfo(0, 12, kTexDim2D);
	m_Sheet.SetFloat(Name("_Shared"), 1.0F);
	m_Sheet.GetOrCreateTexEnvProperty(Name("_Tex")).texEnv->SetTextureInfo(0, 11, kTexDim2D);

	m_Sheet.AddSheet(other, false);
	// Without overwrite, _Shared keeps 1, _OnlyOther, the vector and the matrix are added, and
	// _Tex keeps id 11.
	EXPECT_EQ(1.0F, m_Sheet.GetFloat(Name("_Shared")));
	EXPECT_EQ(3.0F, m_Sheet.GetFloat(Name("_OnlyOther")));
	EXPECT_EQ(1.0F, m_Sheet.GetVector(Name("_Colour")).w);
	EXPECT_NE(nullptr, m_Sheet.GetMatrix(Name("_Mat")));
	EXPECT_EQ(11, m_Sheet.GetTexEnv(Name("_Tex"))->textureID);

	// With overwrite, other's values replace these: _Shared becomes 2, and _Tex's environment
	// becomes a copy with id 12.
	m_Sheet.AddSheet(other, true);
	EXPECT_EQ(2.0F, m_Sheet.GetFloat(Name("_Shared")));
	const DuvaveViz::TexEnv* copied = m_Sheet.GetTexEnv(Name("_Tex"));
	EXPECT_EQ(12, copied->textureID);
	// A copy, not the other sheet's environment.
	EXPECT_NE(other.GetTexEnv(Name("_Tex")), copied);
	// The copied environment has its own cacheID.
	EXPECT_NE(other.GetTexEnv(Name("_Tex"))->cacheID, copied->cacheID);

	// A sheet added to itself changes nothing.
	m_Sheet.AddSheet(m_Sheet, true);
	// The environment pointer is unchanged, so not even texture entries are rebuilt.
	EXPECT_EQ(copied, m_Sheet.GetTexEnv(Name("_Tex")));
}

TEST_F(PropertySheetTest, ACopyGetsItsOwnEnvironmentsAndTexelSizes)
{
	Texture* rect = MakeTexture(kTexDimRECT, 8, 16);
	m_Sheet.SetTexture(Name("_Screen"), rect);
	const PropertySheet copy(m_Sheet);
	const PropertySheet::TexEnvProperty& entry = copy.GetTexEnvs().at(Name("_Screen"));
	EXPECT_NE(m_Sheet.GetTexEnv(Name("_Screen")), entry.texEnv.get());
	ASSERT_NE(nullptr, entry.texelSize);
	// The copy's texel size points into the copy's own vector, which holds 1/8, 1/16, 8, 16.
	EXPECT_EQ(copy.FindColor(Name("_Screen_TexelSize")), entry.texelSize);
	EXPECT_EQ((std::vector<float>{0.125F, 0.0625F, 8, 16}), Values(*entry.texelSize));
	// Both environments are in the texture's list.
	int users = 0;
	for (ListNode_& node : rect->GetEnvironments())
	{
		(void)node;
		++users;
	}
	EXPECT_EQ(2, users);
}

TEST_F(PropertySheetTest, LerpingMovesFloatsAndVectorsTowardTheSecondSheet)
{
	PropertySheet a;
	PropertySheet b;
	a.SetFloat(Name("_F"), 1.0F);
	b.SetFloat(Name("_F"), 3.0F);
	a.SetFloat(Name("_OnlyA"), 4.0F);
	a.SetVector(Name("_V"), 0, 2, 4, 8);
	b.SetVector(Name("_V"), 4, 2, 0, 0);
	a.SetMatrix(Name("_M"), Matrix4x4f());

	// At t = 0.25, _F becomes 1 * 0.75 + 3 * 0.25 = 1.5, and the last component of _V becomes 8 *
	// 0.75 + 0 * 0.25 = 6.
	m_Sheet.LerpProperties(a, b, 0.25F);
	EXPECT_EQ(1.5F, m_Sheet.GetFloat(Name("_F")));
	// _OnlyA has no value in b, which reads as 0, so 4 * 0.75 = 3.
	EXPECT_EQ(3.0F, m_Sheet.GetFloat(Name("_OnlyA")));
	EXPECT_EQ((std::vector<float>{1, 2, 3, 6}), Values(m_Sheet.GetVector(Name("_V"))));
	// Matrices are not lerped, so m_Sheet holds none.
	EXPECT_EQ(nullptr, m_Sheet.GetMatrix(Name("_M")));
}
}
