#include "External/duvaveviz/Library/TexEnv.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::TexEnv;

class TexEnvTest : public ShaderTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	// Row r of the own matrix.
	static std::vector<float> Row(const TexEnv& env, int r)
	{
		const float* m = env.matrix.GetPtr();
		return {m[r], m[4 + r], m[8 + r], m[12 + r]};
	}

	// The texture matrix the device loads for unit 0 before a draw.
	std::string DrawnMatrix()
	{
		m_GL.Clear();
		Device().BeforeDrawCall();
		for (const std::string& call : Take())
		{
			if (call.rfind("glLoadMatrixf(", 0) == 0)
				return call;
		}
		return "";
	}

	static std::string Matrix(const float* m)
	{
		std::string text = "glLoadMatrixf({";
		for (int i = 0; i < 16; ++i)
		{
			char value[32];
			snprintf(value, sizeof(value), "%g", m[i] == 0.0F ? 0.0F : m[i]);
			text += (i != 0 ? ", " : "") + std::string(value);
		}
		return text + "})";
	}

	FakeBuiltinTextures m_Builtins;
	ScopedService<BuiltinTextureInterface> m_InstallBuiltins{&m_Builtins};
};

// The placement goes into the own matrix: scale on the diagonal, offset in
// the translation column, and a rotation applied after the scale.
TEST_F(TexEnvTest, PlacementAndRotationMatrixRows)
{
	const float c30 = std::cos(3.1415927F / 6.0F);
	const float s30 = std::sin(3.1415927F / 6.0F);
	const struct
	{
		float scaleX, scaleY, offsetX, offsetY, degrees;
		std::vector<float> row0, row1;
	} cases[] = {
		{2, 1, 0, 0, 0, {2, 0, 0, 0}, {0, 1, 0, 0}},
		{1, 1, 0.5F, 0.25F, 0, {1, 0, 0, 0.5F}, {0, 1, 0, 0.25F}},
		{2, 3, 0.5F, 0.25F, 0, {2, 0, 0, 0.5F}, {0, 3, 0, 0.25F}},
		{2, 1, 0, 0, 90, {0, 1, 0, 0}, {-2, 0, 0, 0}},
		{2, 1, 0.5F, 0, 90, {0, 1, 0, 0}, {-2, 0, 0, -0.5F}},
		// u' = 2 cos(a) u + sin(a) v, v' = -2 sin(a) u + cos(a) v.
		{2, 1, 0, 0, 30, {2 * c30, s30, 0, 0}, {-2 * s30, c30, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.scaleX << " " << c.scaleY << " " << c.offsetX << " " << c.offsetY << " " << c.degrees);
		TexEnv env;
		if (c.degrees != 0.0F)
			env.SetTextureRotation(c.degrees);
		env.SetTextureScale(c.scaleX, c.scaleY);
		env.SetTextureOffset(c.offsetX, c.offsetY);
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_NEAR(c.row0[i], Row(env, 0)[i], 1e-6F) << i;
			EXPECT_NEAR(c.row1[i], Row(env, 1)[i], 1e-6F) << i;
		}
		EXPECT_EQ((std::vector<float>{0, 0, 1, 0}), Row(env, 2));
		EXPECT_FALSE(env.identityMatrix);
		// The indexed setter builds the same matrix.
		TexEnv indexed;
		if (c.degrees != 0.0F)
			indexed.SetTextureRotation(c.degrees);
		const float values[] = {c.scaleX, c.scaleY, c.offsetX, c.offsetY};
		for (int component = 0; component < 4; ++component)
			indexed.SetTextureScaleAndOffsetIndexed(component, values[component]);
		for (int i = 0; i < 16; ++i)
			EXPECT_NEAR(env.matrix.GetPtr()[i], indexed.matrix.GetPtr()[i], 1e-6F) << i;
	}
}

TEST_F(TexEnvTest, AScaleOrOffsetWithinAMillionthOfNeutralIsStoredExactlyAndKeepsTheIdentity)
{
	TexEnv env;
	const int before = env.changeCount;
	env.SetTextureScale(1.0000005F, 1.0F);
	env.SetTextureOffset(0.0000005F, -0.0000005F);
	EXPECT_EQ(1.0F, env.scaleOffset.x);
	EXPECT_EQ(0.0F, env.scaleOffset.z);
	EXPECT_EQ(0.0F, env.scaleOffset.w);
	EXPECT_TRUE(env.identityMatrix);
	EXPECT_TRUE(env.matrix.IsIdentity());
	EXPECT_EQ(1.0F, env.matrix.GetPtr()[0]);
	EXPECT_EQ(0.0F, env.matrix.GetPtr()[12]);
	EXPECT_EQ(before + 2, env.changeCount);

	env.SetTextureScale(1.001F, 1.0F);
	EXPECT_FALSE(env.identityMatrix);
	env.ClearMatrix();
	EXPECT_TRUE(env.identityMatrix);
	EXPECT_EQ(1.0F, env.scaleOffset.x);
}

TEST_F(TexEnvTest, EnvironmentsHaveUniqueCacheIDsAndCopiesStartAfresh)
{
	TexEnv a;
	a.SetTextureScale(2.0F, 2.0F);
	TexEnv b(a);
	EXPECT_NE(a.cacheID, b.cacheID);
	EXPECT_EQ(0, b.changeCount);
	EXPECT_EQ(2.0F, b.scaleOffset.x);
	EXPECT_GT(a.cacheID, 0);
}

TEST_F(TexEnvTest, WithoutATextureTheDefaultTextureOfTheDeclaredDimensionIsBoundAs2D)
{
	for (TextureDimension declared : {kTexDim2D, kTexDimCUBE, kTexDimAny})
	{
		SCOPED_TRACE(declared);
		DuvaveViz::TexEnvProperty description;
		description.declaredDimension = declared;
		description.dimension = kTexDimAny;
		TexEnv env(description);
		env.ApplyTexEnv(0, Name("_MainTex"));
		EXPECT_EQ(900 + declared, env.textureID);
		EXPECT_EQ(kTexDim2D, env.dimension);
		const Calls calls = Take();
		EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glBindTexture(GL_TEXTURE_2D, " + std::to_string(900 + declared) + ")"));
	}
}

// The device's per-unit record lets the same unchanged environment on the
// same unit skip the matrix work; any change sends it again.
TEST_F(TexEnvTest, AnUnchangedEnvironmentAppliedAgainToTheSameUnitSetsItsMatrixOnce)
{
	TexEnv env;
	env.SetTextureInfo(0, 40, kTexDim2D);
	env.SetTextureScale(2.0F, 2.0F);
	env.ApplyTexEnv(0, Name("_MainTex"));
	const std::string scaled = DrawnMatrix();
	EXPECT_NE(std::string::npos, scaled.find("glLoadMatrixf({2, 0, 0, 0, 0, 2,"));

	// Changed behind its back: the record still matches, nothing is sent.
	env.matrix.GetPtr()[0] = 9.0F;
	env.ApplyTexEnv(0, Name("_MainTex"));
	EXPECT_EQ(scaled, DrawnMatrix());
	// Another unit has no record of it.
	env.ApplyTexEnv(1, Name("_MainTex"));
	Device().ClearTexture(0);
	EXPECT_NE(std::string::npos, DrawnMatrix().find("glLoadMatrixf({9, 0, 0, 0, 0, 2,"));

	// A setter counts a change: sent again.
	env.SetTextureScale(3.0F, 3.0F);
	env.ApplyTexEnv(0, Name("_MainTex"));
	Device().ClearTexture(1);
	EXPECT_NE(std::string::npos, DrawnMatrix().find("glLoadMatrixf({3, 0, 0, 0, 0, 3,"));
}

TEST_F(TexEnvTest, ALoadedTextureLendsItsBiasAndUVScaleAndListsTheEnvironment)
{
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32));
	texture->SetMipMapBias(-1.5F);
	const int id = texture->GetInstanceID();

	TexEnv env;
	env.SetTextureOffset(0.5F, 0.5F);
	env.SetTextureInfo(id, id, kTexDim2D);
	EXPECT_TRUE(env.node.IsInList());
	EXPECT_EQ(&env, env.node.GetData());
	EXPECT_EQ(-1.5F, env.mipBias);
	EXPECT_EQ(1.0F, env.uvScale[0]);

	env.ApplyTexEnv(0, Name("_MainTex"));
	const Calls calls = Take();
	EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glBindTexture(GL_TEXTURE_2D, " + std::to_string(texture->GetTextureName()) + ")"));
	EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, -1.5)"));

	// The texture updates its environments; the change is sent.
	const int changes = env.changeCount;
	texture->SetMipMapBias(0.25F);
	EXPECT_EQ(0.25F, env.mipBias);
	EXPECT_EQ(changes + 1, env.changeCount);
	// A UV scale (as a render texture has) scales rows 0 and 1, and the
	// placement's scale but not its offsets.
	env.uvScale[0] = 0.5F;
	env.uvScale[1] = 0.25F;
	env.ApplyTexEnv(0, Name("_MainTex"));
	const float expected[16] = {0.5F, 0, 0, 0, 0, 0.25F, 0, 0, 0, 0, 1, 0, 0.25F, 0.125F, 0, 1};
	EXPECT_EQ(Matrix(expected), DrawnMatrix());
	EXPECT_EQ(0.5F, env.appliedScaleOffset.x);
	EXPECT_EQ(0.25F, env.appliedScaleOffset.y);
	EXPECT_EQ(0.5F, env.appliedScaleOffset.z);

	// A copy joins the same list; reset and destruction leave it.
	{
		TexEnv copy(env);
		EXPECT_TRUE(copy.node.IsInList());
		env.Reset();
		EXPECT_FALSE(env.node.IsInList());
		EXPECT_FALSE(texture->GetEnvironments().empty());
	}
	EXPECT_TRUE(texture->GetEnvironments().empty());

	// A destroyed texture leaves its environments unlinked.
	env.SetTextureInfo(id, id, kTexDim2D);
	DestroyObject(texture);
	EXPECT_FALSE(env.node.IsInList());

	// An ID that is no loaded texture keeps the neutral UV scale and the bias.
	TexEnv unknown;
	unknown.mipBias = 0.5F;
	unknown.SetTextureInfo(id, id, kTexDim2D);
	EXPECT_EQ(1.0F, unknown.uvScale[0]);
	EXPECT_EQ(0.5F, unknown.mipBias);
	EXPECT_FALSE(unknown.node.IsInList());
}

TEST_F(TexEnvTest, ALightmapEnvironmentBindsTheCurrentLightmapWithItsPlacement)
{
	DuvaveViz::TexEnvProperty description;
	description.isLightmap = true;
	TexEnv env(description);
	env.SetTextureInfo(0, 30, kTexDim2D);

	const float st[4] = {0.5F, 0.5F, 0.25F, 0.0F};
	DuvaveViz::SetCurrentLightmap(st, 77);
	env.ApplyTexEnv(0, Name("_LightMap"));
	const Calls calls = Take();
	EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glBindTexture(GL_TEXTURE_2D, 77)"));
	// u maps to 0.25 + 0.5 u.
	const float expected[16] = {0.5F, 0, 0, 0, 0, 0.5F, 0, 0, 0, 0, 1, 0, 0.25F, 0, 0, 1};
	EXPECT_EQ(Matrix(expected), DrawnMatrix());
	EXPECT_EQ((std::vector<float>{0.5F, 0.5F, 0.25F, 0.0F}),
		(std::vector<float>{env.appliedScaleOffset.x, env.appliedScaleOffset.y, env.appliedScaleOffset.z, env.appliedScaleOffset.w}));

	// Never cached: the next object's lightmap placement is sent.
	const float next[4] = {1.0F, 1.0F, 0.5F, 0.5F};
	DuvaveViz::SetCurrentLightmap(next, 78);
	env.ApplyTexEnv(0, Name("_LightMap"));
	EXPECT_NE(std::string::npos, DrawnMatrix().find("0.5, 0.5, 0, 1})"));

	// Without a current lightmap its own texture.
	DuvaveViz::ClearCurrentLightmap();
	m_GL.Clear();
	env.ApplyTexEnv(0, Name("_LightMap"));
	const Calls own = Take();
	EXPECT_NE(own.end(), std::find(own.begin(), own.end(), "glBindTexture(GL_TEXTURE_2D, 30)"));
}

TEST_F(TexEnvTest, ANamedMatrixComesFromTheCurrentShaderAtEachApplyOrTheOwnMatrixWithAMessage)
{
	DuvaveViz::IntShader shader;
	shader.name = "Test/Matrix";
	Matrix4x4f projector;
	projector.GetPtr()[12] = 0.75F;
	shader.defaultSheet->SetMatrix(Name("_Projector"), projector);
	DuvaveViz::currentShader = &shader;

	TexEnv env;
	env.SetTextureInfo(0, 40, kTexDim2D);
	env.matrixName = Name("_Projector");
	env.ApplyTexEnv(0, Name("_MainTex"));
	EXPECT_EQ(Matrix(projector.GetPtr()), DrawnMatrix());
	// The named matrix may change between two applies on the same unit (a
	// projector's matrix per receiver): each apply sends the one the shader
	// holds then.
	Matrix4x4f next;
	next.GetPtr()[13] = 0.25F;
	shader.defaultSheet->SetMatrix(Name("_Projector"), next);
	env.ApplyTexEnv(0, Name("_MainTex"));
	EXPECT_EQ(Matrix(next.GetPtr()), DrawnMatrix());
	EXPECT_EQ(0U, m_Log.Count());

	env.matrixName = Name("_NoSuchMatrix");
	env.SetTextureScale(2.0F, 2.0F);
	env.matrixName = Name("_NoSuchMatrix");
	env.ApplyTexEnv(0, Name("_MainTex"));
	ASSERT_EQ(1U, m_Log.Count());
	EXPECT_EQ("Unable to find m_Matrix property '_NoSuchMatrix' in shader 'Test/Matrix'", m_Log.Logs()[0].message);
	EXPECT_EQ("External/duvaveviz/Library/texenv", m_Log.Logs()[0].file);
	EXPECT_NE(std::string::npos, DrawnMatrix().find("glLoadMatrixf({2, 0, 0, 0, 0, 2,"));
	// Logged again on the next apply: the environment counts a change.
	env.ApplyTexEnv(0, Name("_MainTex"));
	EXPECT_EQ(2U, m_Log.Count());
}

TEST_F(TexEnvTest, WhichTexturePropertiesTheDeviceCanBind)
{
	const struct
	{
		const char* name;
		TextureDimension dimension;
		bool lightTextures;
		bool supported;
	} cases[] = {
		{"_MainTex", kTexDim2D, true, true},
		{"_MainTex", kTexDimCUBE, true, false},
		{"_MainTex", kTexDimRECT, true, false},
		{"_MainTex", kTexDim3D, true, false},
		{"_LightTexture0", kTexDim2D, true, true},
		{"_LightTexture0", kTexDim2D, false, false},
		{"_LightTextureB0", kTexDim2D, false, false},
		{"_MainTex", kTexDim2D, false, true},
	};
	for (const auto& c : cases)
	{
		gGraphicsCaps.hasLightTextures = c.lightTextures;
		EXPECT_EQ(c.supported, DuvaveViz::IsTexEnvSupported(Name(c.name), c.dimension, kTexGenNone))
			<< c.name << " " << c.dimension << " " << c.lightTextures;
	}
	gGraphicsCaps.InitGLES();
}
}
