/*
 * Tests for Program: which variant GetSubProgram picks for the enabled keywords and when it reuses
 * that choice, how accepted and rejected variants decide support, which keywords give shadow
 * support, and which channels fragment variants need. Variants are TestSubProgram objects whose
 * type mask and acceptance are fixed at construction. The fixture registers two keywords, A and B,
 * in a keyword registry that it empties before and after each test.
 */
#include "External/duvaveviz/Library/Program.h"

#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "External/duvaveviz/Library/SubProgram.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::Program;
using DuvaveViz::SubProgram;

// A variant with a device program of the given kinds, which may run or not,
// written for the given keywords. (No device program can be made on OpenGL
// ES 1.1; these stand for those of a device that has them.)
class TestSubProgram : public SubProgram
{
public:
	TestSubProgram(int types, bool supported, const std::vector<std::string>& keywordNames)
		: m_Types(types)
		, m_Supported(supported)
	{
		SetKeywords(keywordNames);
	}
	// AddSubProgram reads these two overrides to file or reject a variant.
	int GetProgramTypes() const override { return m_Types; }
	bool HasSupportedProgram() const override { return m_Supported; }

private:
	int m_Types;
	bool m_Supported;
};

class ProgramTest : public ShaderTest
{
protected:
	void SetUp() override
	{
		ShaderTest::SetUp();
		// Emptying the registry first makes A's and B's indices independent of earlier tests;
		// TearDown empties it again.
		keywords::Cleanup();
		m_A = keywords::Create("PROGRAM_TEST_A");
		m_B = keywords::Create("PROGRAM_TEST_B");
	}
	void TearDown() override
	{
		keywords::Cleanup();
		ShaderTest::TearDown();
	}

	static SubProgram* Variant(int types, const std::vector<std::string>& keywordNames, bool supported = true)
	{
		// The caller owns the variant until AddSubProgram takes it.
		return new TestSubProgram(types, supported, keywordNames);
	}

	int m_A = 0;
	int m_B = 0;
};

TEST_F(ProgramTest, TheVariantWithTheMostEnabledKeywordsWinsTheFirstOnATie)
{
	Program program;
	SubProgram* onlyA = Variant(1, {"PROGRAM_TEST_A"});
	SubProgram* both = Variant(1, {"PROGRAM_TEST_A", "PROGRAM_TEST_B"});
	SubProgram* onlyB = Variant(1, {"PROGRAM_TEST_B"});
	program.AddSubProgram(onlyA);
	program.AddSubProgram(both);
	program.AddSubProgram(onlyB);
	// Only B enabled: "both" and "onlyB" count 1 each, the earlier wins.

	const struct
	{
		bool a;
		bool b;
		// Traced counts for onlyA, both and onlyB. With A and B: 1, 2, 1, so both wins. With
		// neither: 0, 0, 0, so onlyA wins as the first. With A alone: 1, 1, 0, so onlyA. With B
		// alone: 0, 1, 1, so both. The final repeat of A and B follows a change, so the cache key
		// must have been refreshed.
		SubProgram* chosen;
	} cases[] = {{true, true, both}, {false, false, onlyA}, {true, false, onlyA}, {false, true, both}, {true, true, both}};
	for (const auto& c : cases)
	{
		// Both keywords are disabled first so that each case starts from a known set.
		keywords::Disable(m_A);
		keywords::Disable(m_B);
		if (c.a)
			keywords::Enable(m_A);
		if (c.b)
			keywords::Enable(m_B);
		// The two flags are streamed into the failure message.
		EXPECT_EQ(c.chosen, program.GetSubProgram(kShaderVertex)) << c.a << c.b;
	}
	// No fragment variant.
	EXPECT_EQ(nullptr, program.GetSubProgram(kShaderFragment));
}

TEST_F(ProgramTest, BothTypeVariantsComeFirstAndTheChoiceIsCachedPerKeywordSet)
{
	Program program;
	SubProgram* fragment = Variant(2, {"PROGRAM_TEST_A"});
	SubProgram* both = Variant(3, {});
	program.AddSubProgram(fragment);
	program.AddSubProgram(both);
	// All counts 0: the first candidate, a both-types variant.
	EXPECT_EQ(both, program.GetSubProgram(kShaderFragment));
	// The vertex slot is empty, so the search runs again and also settles on the both-types
	// variant.
	EXPECT_EQ(both, program.GetSubProgram(kShaderVertex));
	keywords::Enable(m_A);
	// Enabling A changes the keyword bits, so the cache misses and the fragment variant's count of
	// 1 beats 0.
	EXPECT_EQ(fragment, program.GetSubProgram(kShaderFragment));
	EXPECT_TRUE(program.IsSupported());
	// Available types are 2 | 3 = 3.
	EXPECT_EQ(3, program.GetAvailableTypes());
}

TEST_F(ProgramTest, SupportNeedsAnAcceptedVariantForEveryRequestedType)
{
	Program program;
	program.AddSubProgram(Variant(2, {}, false));
	program.AddSubProgram(Variant(1, {}));
	// Requested 2 | 1 = 3 against available 1.
	EXPECT_EQ(3, program.GetRequestedTypes());
	EXPECT_EQ(1, program.GetAvailableTypes());
	EXPECT_FALSE(program.IsSupported());

	// A program without variants, or whose variants have no device program.
	Program empty;
	EXPECT_FALSE(empty.IsSupported());
	Program failed;
	failed.AddSubProgram(Variant(0, {}, false));
	// A mask of 0 adds nothing to requested, and available stays 0, so the program stays
	// unsupported.
	EXPECT_EQ(0, failed.GetRequestedTypes());
	EXPECT_FALSE(failed.IsSupported());
}

TEST_F(ProgramTest, ShadowSupportFromTheVariantsKeywords)
{
	const struct
	{
		std::vector<std::vector<std::string>> variants;
		// A screen-only variant loses its screen bit. Native and screen in separate variants still
		// combine, because the flags accumulate over all fragment variants before the screen
		// check.
		int support;
	} cases[] = {
		{{{"SHADOWS_SCREEN"}}, 0},
		{{{"SHADOWS_NATIVE"}, {"SHADOWS_SCREEN"}}, Program::kShadowNative | Program::kShadowScreen},
		{{{"SHADOWS_CUBE"}}, Program::kShadowCube},
		{{{"SHADOWS_NATIVE", "SHADOWS_CUBE"}}, Program::kShadowNative | Program::kShadowCube},
		{{{}}, 0},
	};
	for (const auto& c : cases)
	{
		Program program;
		for (const std::vector<std::string>& keywordNames : c.variants)
			program.AddSubProgram(Variant(2, keywordNames));
		program.ComputeSupportsShadows();
		EXPECT_EQ(c.support, program.GetShadowSupport());
	}
	// Vertex variants take no part.
	Program vertexOnly;
	// Mask 1 is vertex only, so this variant is never scanned for shadows.
	vertexOnly.AddSubProgram(Variant(1, {"SHADOWS_CUBE"}));
	vertexOnly.ComputeSupportsShadows();
	EXPECT_EQ(0, vertexOnly.GetShadowSupport());
}

// On this device every program text fails to compile, so the pass that
// declares a program is unsupported, its subshader removed, and the shader
// falls back.
TEST_F(ProgramTest, APassWithAProgramIsDroppedAndTheShaderFallsBack)
{
	SubProgram* text = new SubProgram();
	// The text fails to build, leaving the variant without a device program and the program
	// unsupported.
	EXPECT_FALSE(text->SetString("!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n"));
	Program* program = new Program();
	program->AddSubProgram(text);
	EXPECT_FALSE(program->IsSupported());

	FakeShaderNames names;
	// Installs the name table so the fallback can be found under "VertexLit".
	ScopedService<ShaderInterface> installNames(&names);
	DuvaveViz::IntShader fallback;
	fallback.name = "VertexLit";
	fallback.AddSubShader(MakeSubShader({MakePass()}));
	ASSERT_TRUE(fallback.Link());
	names.m_Shaders["VertexLit"] = &fallback;

	DuvaveViz::IntShader shader;
	shader.name = "Programmed";
	shader.fallbackName = "VertexLit";
	DuvaveViz::Pass* pass = MakePass();
	pass->AddProgram(program);
	shader.AddProgram(program);
	// Adding an unsupported program marks the pass.
	EXPECT_TRUE(pass->hasUnsupportedProgram);
	shader.AddSubShader(MakeSubShader({pass}));
	ASSERT_TRUE(shader.Link());
	// Linking leaves a single subshader whose first pass has no unsupported program, as the
	// fallback's pass has, and logs nothing.
	ASSERT_EQ(1, shader.GetSubShaderCount());
	EXPECT_FALSE(shader.subShaders[0]->GetPass(0)->hasUnsupportedProgram);
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(ProgramTest, FragmentVariantsReadTheTextureChannelsTheirParametersNeed)
{
	DuvaveViz::IntShader shader;
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Reflect")).texEnv->SetTexGen(kTexGenCubeReflect);
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Projected")).texEnv->SetTexGen(kTexGenObject);
	DuvaveViz::currentShader = &shader;
	SubProgram* fragment = Variant(2, {});
	fragment->GetParameters().AddTextureParam("_MainTex", kTexDim2D, 0);
	fragment->GetParameters().AddTextureParam("_Reflect", kTexDimCUBE, 1);
	fragment->GetParameters().AddTextureParam("_Projected", kTexDim2D, 2);
	fragment->GetParameters().AddTextureParam("_Detail", kTexDim2D, 3);
	Program program;
	program.AddSubProgram(fragment);
	DuvaveViz::ChannelAssigns channels;
	program.CollectFragmentChannels(channels);
	// Unit 0's 2D texture needs TexCoord0, the cube-reflect texture at unit 1 needs the normal
	// instead of coordinates, the object-linear texture at unit 2 needs nothing, and the plain
	// _Detail at unit 3 needs TexCoord0 + 3.
	EXPECT_EQ((1U << DuvaveViz::kVertexCompTexCoord0) | (1U << DuvaveViz::kVertexCompNormal) | (1U << (DuvaveViz::kVertexCompTexCoord0 + 3)), channels.GetTargetMap());

	// With a vertex variant the vertex program feeds the channels.
	program.AddSubProgram(Variant(1, {}));
	DuvaveViz::ChannelAssigns none;
	program.CollectFragmentChannels(none);
	// With a vertex-capable variant present, the collector returns before reading any fragment
	// variant.
	EXPECT_TRUE(none.IsEmpty());
}
}
