/*
 * Tests that feed shader texts through ParseShader and ParseShaderWithoutLinking and check the
 * shaders, subshaders, passes, texture bindings and properties they produce, plus the errors
 * logged when a text is rejected. The ShaderParserTest fixture installs a FakeShaderNames service
 * so that UsePass and Fallback names can find shaders a test registers. After every test it checks
 * that the parser and lexer depths are back to zero and that currentShader is null. ExpectError
 * clears the log, parses, and demands exactly one logged error with the "DuvaveViz error: "
 * prefix. The tests cover the built-in texts, state commands, combiners, properties, special
 * passes, fallbacks and syntax errors.
 */
#include "External/duvaveviz/Library/ShaderParser.h"

#include <functional>
#include <memory>
#include <string>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/R2TPass.h"
#include "External/duvaveviz/Library/ShaderLexer.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "External/duvaveviz/Library/UsePass.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::IntShader;
using DuvaveViz::Pass;
using DuvaveViz::PropertyInfo;
using DuvaveViz::ShaderState;
using DuvaveViz::SubShader;
using DuvaveViz::TextureBinding;

// The header makes the caller the owner of the returned shader, so each parse result goes straight
// into a unique_ptr; a failed parse gives a null pointer.
typedef std::unique_ptr<IntShader> ShaderPtr;

// Copies the four components out through get so they can be compared one by one.
Vector4f Value(const DuvaveViz::vec4& value)
{
	float v[4];
	value.get(v);
	return Vector4f(v[0], v[1], v[2], v[3]);
}

// Compares component by component with EXPECT_FLOAT_EQ (within 4 ULPs) and appends where to every
// failure message, so a wrong alpha is named as such.
void ExpectVector(const Vector4f& expected, const DuvaveViz::vec4& value, const std::string& where = "")
{
	const Vector4f v = Value(value);
	EXPECT_FLOAT_EQ(expected.x, v.x) << where;
	EXPECT_FLOAT_EQ(expected.y, v.y) << where;
	EXPECT_FLOAT_EQ(expected.z, v.z) << where;
	EXPECT_FLOAT_EQ(expected.w, v.w) << where;
}

class ShaderParserTest : public ShaderTest
{
protected:
	void SetUp() override
	{
		ShaderTest::SetUp();
		// Installs m_ShaderNames as the ShaderInterface service for the whole test. Tests register
		// shaders in m_ShaderNames.m_Shaders so that "UsePass \"Other/...\"" and "Fallback
		// \"Default\"" resolve by name.
		m_Names = std::make_unique<ScopedService<ShaderInterface>>(&m_ShaderNames);
	}

	void TearDown() override
	{
		// Every parse must unwind completely, including failed ones and the 3000-deep nesting
		// test: no block state open, lexer depth 0, and no current shader left set.
		EXPECT_EQ(0u, DuvaveViz::GetParserStateDepth());
		EXPECT_EQ(0, DuvaveViz::GetLexerDepth());
		EXPECT_EQ(nullptr, DuvaveViz::currentShader);
		// Drops the name service before the base fixture tears down, which is the reverse of the
		// order used in SetUp.
		m_Names.reset();
		ShaderTest::TearDown();
	}

	// Uses the NUL-terminated overload, so any text with an embedded NUL would end at that NUL.
	static ShaderPtr Parse(const std::string& text) { return ShaderPtr(DuvaveViz::ParseShader(text.c_str())); }
	// Passes the exact byte count and skips linking, so subshaders the device cannot run are kept.
	// This lets the combiner tests inspect bindings whose support is only judged at link time.
	static ShaderPtr ParseUnlinked(const std::string& text) { return ShaderPtr(DuvaveViz::ParseShaderWithoutLinking(text.data(), text.size())); }

	// The text must parse; its first subshader's first pass.
	static ShaderPtr ParsePass(const std::string& passBody, const std::string& subShaderCommands = "")
	{
		// Builds a minimal shader named "T". subShaderCommands go inside the SubShader before the
		// Pass. For example, ParsePass("Cull Front") parses Shader "T" { SubShader {  Pass { Cull
		// Front } } }. A null result is reported but still returned, so callers must check it.
		ShaderPtr shader = Parse("Shader \"T\" { SubShader { " + subShaderCommands + " Pass { " + passBody + " } } }");
		EXPECT_NE(nullptr, shader) << passBody;
		return shader;
	}

	// Indexes without checks, so the shader must have at least one subshader and that subshader at
	// least one pass.
	static Pass& FirstPass(IntShader& shader) { return *shader.GetSubShaders()[0]->GetPass(0); }

	// The one error the parse logged.
	void ExpectError(const std::string& text, const std::string& message)
	{
		// Clearing first means errors left over from earlier parses in the same test do not count.
		// The ASSERT then stops the test if zero errors or more than one were logged.
		m_Log.Clear();
		EXPECT_EQ(nullptr, Parse(text)) << text;
		ASSERT_EQ(1u, m_Log.Count()) << text;
		EXPECT_EQ("DuvaveViz error: " + message, m_Log.Logs()[0].message) << text;
	}

	// Maps shader names to shaders the test keeps alive in its own ShaderPtr. The map does not own
	// them.
	FakeShaderNames m_ShaderNames;
	std::unique_ptr<ScopedService<ShaderInterface>> m_Names;
};

// ---- The built-in texts ----

TEST_F(ShaderParserTest, BaseStateTakesFogFromTheSceneAndCullsBackFaces)
{
	ShaderPtr shader = Parse(DuvaveViz::kBaseStateShaderText);
	ASSERT_NE(nullptr, shader);
	EXPECT_EQ("__BaseState__", shader->name);
	ASSERT_EQ(1, shader->GetSubShaderCount());
	const SubShader& subShader = *shader->GetSubShaders()[0];
	ASSERT_EQ(1, subShader.GetPassCount());
	// Subshader and pass both derive from ShaderState, so one loop checks that the pass inherited
	// every field its subshader set. A fogMode of -1 goes with fogModeValue naming _FogMode, the
	// same pairing that "Fog { Mode 2 }" shows below with a number in place of the name.
	for (const ShaderState* state : {static_cast<const ShaderState*>(&subShader), static_cast<const ShaderState*>(subShader.GetPass(0))})
	{
		EXPECT_EQ(-1, state->fogMode);
		EXPECT_STREQ("_FogMode", state->fogModeValue.GetName().GetName());
		EXPECT_STREQ("_FogStart", state->fogStart.GetName().GetName());
		EXPECT_STREQ("_FogEnd", state->fogEnd.GetName().GetName());
		EXPECT_STREQ("_FogDensity", state->fogDensity.GetName().GetName());
		EXPECT_STREQ("_FogColor", state->fogColor.vectorName.GetName());
		EXPECT_EQ(kCullBack, state->cull);
		EXPECT_EQ(kFuncLEqual, state->zTest);
		EXPECT_FALSE(state->lighting);
	}

	// Once loaded as the base state, every shader parsed afterwards starts
	// from that state.
	ASSERT_TRUE(DuvaveViz::LoadBuiltinBaseState());
	// This pass sets only Cull Front, yet it carries _FogColor and fogMode -1 from the loaded base
	// state. Its own Cull replaces the base state's kCullBack.
	ShaderPtr plain = Parse("Shader \"Plain\" { SubShader { Pass { Cull Front } } }");
	ASSERT_NE(nullptr, plain);
	EXPECT_STREQ("_FogColor", FirstPass(*plain).fogColor.vectorName.GetName());
	EXPECT_EQ(-1, FirstPass(*plain).fogMode);
	EXPECT_EQ(kCullFront, FirstPass(*plain).cull);
}

TEST_F(ShaderParserTest, DefaultDrawsLitGreyThenBackFacesInDarkRed)
{
	ShaderPtr shader = Parse(DuvaveViz::kDefaultShaderText);
	ASSERT_NE(nullptr, shader);
	EXPECT_EQ("Default", shader->name);
	ASSERT_EQ(1, shader->GetSubShaderCount());
	const SubShader& subShader = *shader->GetSubShaders()[0];
	ASSERT_EQ(2, subShader.GetPassCount());
	// The second pass differs in diffuse colour, front culling and depth writing. With front faces
	// culled it draws only the back faces.
	const Pass& grey = *subShader.GetPass(0);
	const Pass& red = *subShader.GetPass(1);
	EXPECT_TRUE(grey.lighting);
	ExpectVector(Vector4f(.5F, .5F, .5F, 1), grey.ambient);
	ExpectVector(Vector4f(.5F, .5F, .5F, 1), grey.diffuse);
	ExpectVector(Vector4f(.1F, .1F, .1F, 1), grey.specular);
	EXPECT_EQ(kCullBack, grey.cull);
	EXPECT_TRUE(red.lighting);
	ExpectVector(Vector4f(.5F, .5F, .5F, 1), red.ambient);
	ExpectVector(Vector4f(.5F, 0, 0, 1), red.diffuse);
	EXPECT_EQ(kCullFront, red.cull);
	EXPECT_EQ(kDepthWriteOn, red.zWrite);
	EXPECT_TRUE(grey.GetTextureBindings().empty());
}

TEST_F(ShaderParserTest, HaloAddsTheFalloffTimesTheVertexColour)
{
	// Parsing this text echoes to stdout, so the output is captured and compared exactly.
	testing::internal::CaptureStdout();
	ShaderPtr shader = Parse(DuvaveViz::kHaloShaderText);
	// The blank between "ZWrite" and "off" is echoed.
	EXPECT_EQ(" ", testing::internal::GetCapturedStdout());
	ASSERT_NE(nullptr, shader);
	EXPECT_EQ("__Builtin/Halo", shader->name);
	ASSERT_EQ(1, shader->GetSubShaderCount());
	const SubShader& subShader = *shader->GetSubShaders()[0];
	// The Flare test reads the same tag as "RenderType", so tag lookup here finds a key whatever
	// its case.
	EXPECT_EQ("Overlay", subShader.GetTags().at("rendertype"));
	ASSERT_EQ(1, subShader.GetPassCount());
	const Pass& pass = *subShader.GetPass(0);
	EXPECT_EQ(kDepthWriteOff, pass.zWrite);
	EXPECT_EQ(kCullOff, pass.cull);
	ExpectVector(Vector4f(0, 0, 0, 0), pass.fogColor);
	EXPECT_EQ(kBlendOneMinusDstColor, pass.srcBlend);
	EXPECT_EQ(kBlendOne, pass.dstBlend);
	EXPECT_EQ(kFuncGreater, pass.alphaTest);
	EXPECT_EQ(0.0F, pass.alphaRef.ToFloat());
	EXPECT_EQ(14, pass.colorMask);
	EXPECT_EQ(kShaderChannelVertex, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompVertex));
	EXPECT_EQ(kShaderChannelColor, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompColor));
	EXPECT_EQ(kShaderChannelTexCoord0, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompTexCoord0));
	ASSERT_EQ(1u, pass.GetTextureBindings().size());
	const TextureBinding& binding = pass.GetTextureBindings()[0];
	EXPECT_STREQ("_HaloFalloff", binding.textureName.GetName());
	EXPECT_EQ(0x01030105U, binding.colorCombiner);  // primary * texture alpha
	EXPECT_EQ(0x01050004U, binding.alphaCombiner);  // texture alpha
}

TEST_F(ShaderParserTest, FlareAddsTheTextureOverEverything)
{
	ShaderPtr shader = Parse(DuvaveViz::kFlareShaderText);
	ASSERT_NE(nullptr, shader);
	EXPECT_EQ("__Builtin/Flare", shader->name);
	ASSERT_EQ(1, shader->GetSubShaderCount());
	const SubShader& subShader = *shader->GetSubShaders()[0];
	EXPECT_EQ("Overlay", subShader.GetTags().at("RenderType"));
	ASSERT_EQ(1, subShader.GetPassCount());
	const Pass& pass = *subShader.GetPass(0);
	EXPECT_EQ(kDepthWriteOff, pass.zWrite);
	EXPECT_EQ(kFuncAlways, pass.zTest);
	EXPECT_EQ(kFogOff, pass.fogMode);
	EXPECT_EQ(kCullOff, pass.cull);
	EXPECT_EQ(kBlendOne, pass.srcBlend);
	EXPECT_EQ(kBlendOne, pass.dstBlend);
	EXPECT_EQ(14, pass.colorMask);
	EXPECT_EQ(kShaderChannelVertex, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompVertex));
	EXPECT_EQ(kShaderChannelColor, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompColor));
	EXPECT_EQ(kShaderChannelTexCoord0, pass.channels.GetSourceForTarget(DuvaveViz::kVertexCompTexCoord0));
	ASSERT_EQ(1u, pass.GetTextureBindings().size());
	const TextureBinding& binding = pass.GetTextureBindings()[0];
	EXPECT_STREQ("_FlareTexture", binding.textureName.GetName());
	EXPECT_EQ(0x01000101U, binding.colorCombiner);  // previous * texture
	EXPECT_EQ(0x01000101U, binding.alphaCombiner);
}

TEST_F(ShaderParserTest, CopyShadersDrawTheirTextureAlone)
{
	const struct
	{
		const char* text;
		const char* name;
		const char* texture;
	} cases[] = {
		{DuvaveViz::kBlitCopyShaderText, "Hidden/BlitCopy", "_CopyTex"},
		{DuvaveViz::kGrabBlitterShaderText, "_GrabTexture", "_GrabTexture"},
	};
	// Both copy texts share every check. The grab blitter's shader name is the same string as its
	// texture name.
	for (const auto& c : cases)
	{
		// The echoed output is captured and thrown away unchecked, only to keep it out of the test
		// output.
		testing::internal::CaptureStdout();
		ShaderPtr shader = Parse(c.text);
		testing::internal::GetCapturedStdout();
		ASSERT_NE(nullptr, shader) << c.name;
		EXPECT_EQ(c.name, shader->name);
		ASSERT_EQ(1, shader->GetSubShaderCount());
		ASSERT_EQ(1, shader->GetSubShaders()[0]->GetPassCount());
		const Pass& pass = FirstPass(*shader);
		EXPECT_EQ(kFuncAlways, pass.zTest) << c.name;
		EXPECT_EQ(kCullOff, pass.cull) << c.name;
		EXPECT_EQ(kDepthWriteOff, pass.zWrite) << c.name;
		ASSERT_EQ(1u, pass.GetTextureBindings().size());
		EXPECT_STREQ(c.texture, pass.GetTextureBindings()[0].textureName.GetName());
		EXPECT_EQ(0x01010000U, pass.GetTextureBindings()[0].colorCombiner) << c.name;
		EXPECT_EQ(0x01010000U, pass.GetTextureBindings()[0].alphaCombiner) << c.name;
	}
}

TEST_F(ShaderParserTest, ClearWorkaroundsWriteDepthOrNot)
{
	const struct
	{
		const char* text;
		DepthWriteMode zWrite;
	} cases[] = {
		{DuvaveViz::kClearColorWorkaroundShaderText, kDepthWriteOn},
		{DuvaveViz::kClearColorWorkaroundNoDepthShaderText, kDepthWriteOff},
	};
	// Both workaround texts produce a shader named "__ClearColorWorkaround". They differ only in
	// whether the pass writes depth.
	for (const auto& c : cases)
	{
		testing::internal::CaptureStdout();
		ShaderPtr shader = Parse(c.text);
		testing::internal::GetCapturedStdout();
		ASSERT_NE(nullptr, shader);
		EXPECT_EQ("__ClearColorWorkaround", shader->name);
		const Pass& pass = FirstPass(*shader);
		EXPECT_EQ(c.zWrite, pass.zWrite);
		EXPECT_EQ(kCullOff, pass.cull);
		EXPECT_EQ(kFuncAlways, pass.zTest);
		EXPECT_EQ(kFogOff, pass.fogMode);
	}
}

// ---- State commands ----

TEST_F(ShaderParserTest, StateCommandsSetTheirFields)
{
	// Each case is parsed as the only pass of its own minimal shader, and its check runs on that
	// pass. Cases with a repeated command show that the later one wins. "Blend Off" resets to
	// One/Zero, and "AlphaTest Off" disables the test but keeps the 0.25 reference.
	const struct
	{
		// Numbers for LOD are truncated toward zero and clamped: 150.9 gives 150, -3.7 gives -3,
		// and 99999999999999 gives 2147483647. Pass names are upper-cased ("base" becomes "BASE").
		// A three-component colour gets alpha 1, so (1, 0, 0) becomes (1, 0, 0, 1).
		const char* commands;
		// Tags: "LightMode" and "lightmode" end up as one entry holding the later value "Vertex",
		// found through "LIGHTMODE". With Queue that makes a tag count of 2.
		std::function<void(const Pass&)> check;
	} cases[] = {
		{"Blend SrcAlpha OneMinusSrcAlpha", [](const Pass& p) { EXPECT_EQ(kBlendSrcAlpha, p.srcBlend); EXPECT_EQ(kBlendOneMinusSrcAlpha, p.dstBlend); }},
		{"Blend Zero One Blend Off", [](const Pass& p) { EXPECT_EQ(kBlendOne, p.srcBlend); EXPECT_EQ(kBlendZero, p.dstBlend); }},
		{"Cull Front", [](const Pass& p) { EXPECT_EQ(kCullFront, p.cull); }},
		{"Cull Off", [](const Pass& p) { EXPECT_EQ(kCullOff, p.cull); }},
		{"AlphaTest GEqual 0.25 AlphaTest Off", [](const Pass& p) { EXPECT_EQ(kFuncDisabled, p.alphaTest); EXPECT_EQ(0.25F, p.alphaRef.ToFloat()); }},
		{"AlphaTest Less [_Cutoff]", [](const Pass& p) { EXPECT_EQ(kFuncLess, p.alphaTest); EXPECT_STREQ("_Cutoff", p.alphaRef.GetName().GetName()); }},
		{"ZTest True", [](const Pass& p) { EXPECT_EQ(kFuncLEqual, p.zTest); }},
		{"ZTest False", [](const Pass& p) { EXPECT_EQ(kFuncDisabled, p.zTest); }},
		{"ZTest NotEqual", [](const Pass& p) { EXPECT_EQ(kFuncNotEqual, p.zTest); }},
		{"ZWrite App", [](const Pass& p) { EXPECT_EQ(kDepthWriteApp, p.zWrite); }},
		{"ColorMask A", [](const Pass& p) { EXPECT_EQ(1, p.colorMask); }},
		{"ColorMask 0", [](const Pass& p) { EXPECT_EQ(0, p.colorMask); }},
		{"ColorMaterial Emission", [](const Pass& p) { EXPECT_EQ(kColorMatEmission, p.colorMaterial); }},
		{"Color (1, 0, 0)", [](const Pass& p) { ExpectVector(Vector4f(1, 0, 0, 1), p.color); }},
		{"Color [_Tint]", [](const Pass& p) { EXPECT_STREQ("_Tint", p.color.vectorName.GetName()); }},
		{"BlendColor (0.5, 0.25, 0, 0.75)", [](const Pass& p) { ExpectVector(Vector4f(0.5F, 0.25F, 0, 0.75F), p.blendColor); }},
		{"Lighting On AlphaToMask True", [](const Pass& p) { EXPECT_TRUE(p.lighting); EXPECT_TRUE(p.alphaToMask); }},
		{"ShadeModel Flat", [](const Pass& p) { EXPECT_EQ(1, p.shadeModel); }},
		{"ShadeModel Flat ShadeModel Smooth", [](const Pass& p) { EXPECT_EQ(0, p.shadeModel); }},
		{"SeperateSpecular On", [](const Pass& p) { EXPECT_TRUE(p.separateSpecular); }},
		{"Offset -1, [_Units]", [](const Pass& p) { EXPECT_EQ(-1.0F, p.offsetFactor.ToFloat()); EXPECT_STREQ("_Units", p.offsetUnits.GetName().GetName()); }},
		{"Name \"base\"", [](const Pass& p) { EXPECT_EQ("BASE", p.name); }},
		{"TexCount 4 LOD 150.9", [](const Pass& p) { EXPECT_EQ(150, p.lod); }},
		{"LOD -3.7", [](const Pass& p) { EXPECT_EQ(-3, p.lod); }},
		{"LOD 99999999999999", [](const Pass& p) { EXPECT_EQ(2147483647, p.lod); }},
		{"Material { Ambient (1, 0, 0, 1) Diffuse (0, 1, 0) Specular (0, 0, 1, 1) Emission (1, 1, 1, 0) Shininess 0.7 }",
			[](const Pass& p) {
				// Diffuse was given three components and reads back with alpha 1. The other
				// colours keep the alpha written in the text.
				ExpectVector(Vector4f(1, 0, 0, 1), p.ambient);
				ExpectVector(Vector4f(0, 1, 0, 1), p.diffuse);
				ExpectVector(Vector4f(0, 0, 1, 1), p.specular);
				ExpectVector(Vector4f(1, 1, 1, 0), p.emission);
				EXPECT_FLOAT_EQ(0.7F, p.shininess.ToFloat());
			}},
		{"Fog { Mode Exp2 Color (1, 0, 1, 1) Density 0.5 Range 10, 100 }",
			[](const Pass& p) {
				// Range supplies start and end in that order, so "Range 10, 100" gives fogStart 10
				// and fogEnd 100.
				EXPECT_EQ(kFogExp2, p.fogMode);
				ExpectVector(Vector4f(1, 0, 1, 1), p.fogColor);
				EXPECT_EQ(0.5F, p.fogDensity.ToFloat());
				EXPECT_EQ(10.0F, p.fogStart.ToFloat());
				EXPECT_EQ(100.0F, p.fogEnd.ToFloat());
			}},
		{"Fog { Mode 2 }", [](const Pass& p) { EXPECT_EQ(-1, p.fogMode); EXPECT_EQ(2.0F, p.fogModeValue.ToFloat()); }},
		{"Tags { \"LightMode\" = \"Pixel\" lightmode = Vertex Queue = Overlay }",
			[](const Pass& p) { EXPECT_EQ("Vertex", p.GetTags().at("LIGHTMODE")); EXPECT_EQ(2u, p.GetTags().size()); }},
		{"BindChannels { Bind \"normal\", normal Bind \"TexCoord1\", TexCoord3 }",
			[](const Pass& p) {
				// Quoted and bare channel names are both accepted, as in "normal" bound to normal.
				EXPECT_EQ(kShaderChannelNormal, p.channels.GetSourceForTarget(DuvaveViz::kVertexCompNormal));
				EXPECT_EQ(kShaderChannelTexCoord1, p.channels.GetSourceForTarget(8));
			}},
	};
	for (const auto& c : cases)
	{
		// ParsePass has already reported a null result, so the check is skipped rather than
		// dereferencing null.
		ShaderPtr shader = ParsePass(c.commands);
		if (shader != nullptr)
		{
			// Labels every failure inside check with the command text under test.
			SCOPED_TRACE(c.commands);
			c.check(FirstPass(*shader));
		}
	}
}

TEST_F(ShaderParserTest, BlocksInheritTheStateAroundThem)
{
	// Category state flows into every subshader and pass nested in it. A pass's own ZTest Less
	// applies to that pass only, so its sibling keeps Always. The inner Category replaces Cull but
	// keeps the outer ZTest Always.
	ShaderPtr shader = Parse(
		"Shader \"Inherit\" {\n"
		"  Category {\n"
		"    Cull Front ZTest Always\n"
		"    SubShader { Lighting On Pass { ZTest Less } Pass { } }\n"
		"    Category { Cull Off SubShader { Pass { } } }\n"
		"  }\n"
		"  Category { SubShader { Pass { } } }\n"
		"  SubShader { Pass { } }\n"
		"}\n");
	ASSERT_NE(nullptr, shader);
	// Subshaders are collected in text order whatever Category they sit in: two from the first
	// Category, one from the second, and the bare one last.
	ASSERT_EQ(4, shader->GetSubShaderCount());
	const std::vector<SubShader*>& subShaders = shader->GetSubShaders();
	EXPECT_EQ(kCullFront, subShaders[0]->cull);
	EXPECT_TRUE(subShaders[0]->lighting);
	EXPECT_EQ(kFuncLess, subShaders[0]->GetPass(0)->zTest);
	EXPECT_EQ(kCullFront, subShaders[0]->GetPass(0)->cull);
	EXPECT_TRUE(subShaders[0]->GetPass(0)->lighting);
	EXPECT_EQ(kFuncAlways, subShaders[0]->GetPass(1)->zTest);
	EXPECT_EQ(kCullOff, subShaders[1]->GetPass(0)->cull);
	EXPECT_EQ(kFuncAlways, subShaders[1]->GetPass(0)->zTest);
	// A second category and a bare subshader start again from the base state.
	for (int i : {2, 3})
	{
		EXPECT_EQ(kCullBack, subShaders[i]->GetPass(0)->cull);
		EXPECT_EQ(kFuncLEqual, subShaders[i]->GetPass(0)->zTest);
		EXPECT_FALSE(subShaders[i]->GetPass(0)->lighting);
	}
}

// ---- Texture bindings ----

TEST_F(ShaderParserTest, CombinerWords)
{
	// A combine phrase without a comma gives the colour and alpha combiners the same value. The
	// part after a comma sets the alpha combiner only, as "texture * primary, texture" and
	// "texture, previous * constant double" show.
	const struct
	{
		const char* combine;
		unsigned color;
		unsigned alpha;
	} cases[] = {
		{"texture", 0x01010000U, 0x01010000U},
		{"previous * texture", 0x01000101U, 0x01000101U},
		{"texture * primary double", 0x02010103U, 0x02010103U},
		{"texture * primary, texture", 0x01010103U, 0x01050004U},
		{"previous lerp (texture) constant", 0x01008102U, 0x01008102U},
		{"previous + texture quad", 0x04000201U, 0x04000201U},
		{"previous +- texture", 0x01000301U, 0x01000301U},
		{"previous - texture", 0x01000401U, 0x01000401U},
		{"previous dot3 texture", 0x01000601U, 0x01000601U},
		{"previous dot3rgba texture", 0x01000701U, 0x01000701U},
		{"previous * texture + constant", 0x0100A102U, 0x0100A102U},
		{"previous * texture +- constant", 0x0100C102U, 0x0100C102U},
		{"previous * texture - constant", 0x0100E102U, 0x0100E102U},
		{"one - previous * one - texture alpha", 0x0108010DU, 0x0108010DU},
		{"primary alpha", 0x01070000U, 0x01070000U},
		{"texture, previous * constant double", 0x01010000U, 0x02040106U},
	};
	for (const auto& c : cases)
	{
		// Whether the device can run the combiner is decided when linking.
		ShaderPtr shader = ParseUnlinked(std::string("Shader \"T\" { SubShader { Pass { SetTexture [_MainTex] { combine ") + c.combine + " } } } }");
		ASSERT_NE(nullptr, shader) << c.combine;
		ASSERT_EQ(1u, FirstPass(*shader).GetTextureBindings().size());
		const TextureBinding& binding = FirstPass(*shader).GetTextureBindings()[0];
		EXPECT_EQ(c.color, binding.colorCombiner) << c.combine;
		EXPECT_EQ(c.alpha, binding.alphaCombiner) << c.combine;
	}
}

TEST_F(ShaderParserTest, BindingsKeepTextOrderAndTheirOptions)
{
	// A SetTexture with no braces still adds a binding. Its colour word equals the one "texture"
	// gives and its alpha word equals the alpha of "texture * primary, texture" in the table
	// above. Bindings keep the order of the text.
	ShaderPtr shader = ParseUnlinked(
		"Shader \"T\" { SubShader { Pass {\n"
		"SetTexture [_A] { ConstantColor (1, 0.5, 0, 1) Matrix [_AMatrix] Combine Constant }\n"
		"SetTexture [_B]\n"
		"SetTexture [_C] { ConstantColor [_Tint] }\n"
		"} } }");
	ASSERT_NE(nullptr, shader);
	const std::vector<TextureBinding>& bindings = FirstPass(*shader).GetTextureBindings();
	ASSERT_EQ(3u, bindings.size());
	EXPECT_STREQ("_A", bindings[0].textureName.GetName());
	EXPECT_STREQ("_AMatrix", bindings[0].matrixName.GetName());
	EXPECT_TRUE(bindings[0].hasConstantColor);
	ExpectVector(Vector4f(1, 0.5F, 0, 1), bindings[0].constantColor);
	EXPECT_EQ(0x01020000U, bindings[0].colorCombiner);
	EXPECT_STREQ("_B", bindings[1].textureName.GetName());
	EXPECT_FALSE(bindings[1].matrixName.IsValid());
	EXPECT_FALSE(bindings[1].hasConstantColor);
	EXPECT_EQ(0x01010000U, bindings[1].colorCombiner);
	EXPECT_EQ(0x01050004U, bindings[1].alphaCombiner);
	EXPECT_STREQ("_Tint", bindings[2].constantColor.vectorName.GetName());
}

// ---- Properties ----

TEST_F(ShaderParserTest, DeclaredPropertiesAndTheirDefaults)
{
	ShaderPtr shader = Parse(
		"Shader \"Props\" {\n"
		"Properties {\n"
		"  _Color (\"Main Color\", Color) = (1, .5, .25, 1)\n"
		"  _Dir (\"Direction\", Vector) = (0, 0, 1)\n"
		"  _Pair (\"Pair\", Float) = (1, 2, 3, 4)\n"
		"  _Cutoff (\"Cutoff\", Float) = 0.5\n"
		"  _Shininess (\"Shininess\", Range (0.01, 1)) = 0.078125\n"
		"  _MainTex (\"Base\", 2D) = \"white\" {}\n"
		"  _Cube (\"Reflection\", Cube) = \"_Skybox\" { TexGen CubeReflect 3D }\n"
		"  _Detail (\"Detail\", 2D) = \"gray\" { Matrix { Scale (2, 3, 4) Translate (0.5, 0.25, 0) Scale (5, 6, 7) } LightmapMode }\n"
		"  _Moving (\"Moving\", Rect) = \"black\" { Matrix [_MoveMatrix] }\n"
		"  _Global (\"Global\", Static Range (1, 2)) = 1.5\n"
		"}\n"
		"SubShader { Pass { Color [_Color] } }\n"
		"}\n");
	ASSERT_NE(nullptr, shader);
	ASSERT_NE(nullptr, shader->propertyInfo);
	const auto& properties = shader->propertyInfo->GetProperties();
	// Ten properties are declared, but only nine land here; the Static one goes to
	// staticPropertyInfo. A three-component Vector gets w = 1. A Float given four components
	// becomes kVector. A Range stores value, min and max in x, y and z, e.g. (0.078125, 0.01, 1).
	ASSERT_EQ(9u, properties.size());
	const struct
	{
		const char* name;
		const char* description;
		PropertyInfo::Type type;
		Vector4f value;
	} expected[] = {
		{"_Color", "Main Color", PropertyInfo::kColor, Vector4f(1, .5F, .25F, 1)},
		{"_Dir", "Direction", PropertyInfo::kVector, Vector4f(0, 0, 1, 1)},
		{"_Pair", "Pair", PropertyInfo::kVector, Vector4f(1, 2, 3, 4)},
		{"_Cutoff", "Cutoff", PropertyInfo::kFloat, Vector4f(0.5F, 0, 0, 0)},
		{"_Shininess", "Shininess", PropertyInfo::kRange, Vector4f(0.078125F, 0.01F, 1, 0)},
	};
	for (size_t i = 0; i < std::size(expected); ++i)
	{
		const PropertyInfo& property = *properties[i];
		EXPECT_STREQ(expected[i].name, property.name.GetName());
		EXPECT_EQ(expected[i].description, property.description);
		EXPECT_EQ(expected[i].type, property.type) << expected[i].name;
		EXPECT_FLOAT_EQ(expected[i].value.x, property.value.x) << expected[i].name;
		EXPECT_FLOAT_EQ(expected[i].value.y, property.value.y) << expected[i].name;
		EXPECT_FLOAT_EQ(expected[i].value.z, property.value.z) << expected[i].name;
		// For Float and Range the w component is not compared, so the expected 0 there is never
		// checked.
		if (property.type != PropertyInfo::kFloat && property.type != PropertyInfo::kRange)
		{
			EXPECT_FLOAT_EQ(expected[i].value.w, property.value.w) << expected[i].name;
		}
	}

	// Indices 5 to 8 are the four texture properties, in declaration order.
	const DuvaveViz::TexEnvProperty& mainTex = *properties[5]->texEnv;
	EXPECT_EQ(PropertyInfo::kTexture, properties[5]->type);
	EXPECT_STREQ("white", mainTex.defaultTextureName.GetName());
	EXPECT_EQ(kTexDim2D, mainTex.declaredDimension);
	EXPECT_EQ(kTexDim2D, mainTex.dimension);
	EXPECT_FALSE(mainTex.hasMatrix);

	// The declared dimension overwrites one given among the options.
	const DuvaveViz::TexEnvProperty& cube = *properties[6]->texEnv;
	EXPECT_EQ(kTexDimCUBE, cube.dimension);
	EXPECT_EQ(kTexGenCubeReflect, cube.texGen);

	// Matrix commands overwrite the elements they set.
	const DuvaveViz::TexEnvProperty& detail = *properties[7]->texEnv;
	// Scale (2, 3, 4), then Translate, then Scale (5, 6, 7) leaves a diagonal of 5, 6, 7 rather
	// than products such as 2 × 5 = 10. The translation stays in column 3 as 0.5 and 0.25, and the
	// options after the matrix still set isLightmap.
	EXPECT_TRUE(detail.hasMatrix);
	EXPECT_TRUE(detail.isLightmap);
	EXPECT_FALSE(detail.matrixName.IsValid());
	EXPECT_EQ(5.0F, detail.matrix.Get(0, 0));
	EXPECT_EQ(6.0F, detail.matrix.Get(1, 1));
	EXPECT_EQ(7.0F, detail.matrix.Get(2, 2));
	EXPECT_EQ(0.5F, detail.matrix.Get(0, 3));
	EXPECT_EQ(0.25F, detail.matrix.Get(1, 3));
	EXPECT_EQ(0.0F, detail.matrix.Get(0, 1));

	const DuvaveViz::TexEnvProperty& moving = *properties[8]->texEnv;
	// "Matrix [_MoveMatrix]" sets hasMatrix together with a named matrix instead of a literal one.
	EXPECT_EQ(kTexDimRECT, moving.declaredDimension);
	EXPECT_TRUE(moving.hasMatrix);
	EXPECT_STREQ("_MoveMatrix", moving.matrixName.GetName());

	ASSERT_NE(nullptr, shader->staticPropertyInfo);
	ASSERT_EQ(1u, shader->staticPropertyInfo->GetProperties().size());
	const PropertyInfo& global = *shader->staticPropertyInfo->GetProperties()[0];
	EXPECT_STREQ("_Global", global.name.GetName());
	EXPECT_EQ(PropertyInfo::kRange, global.type);
	EXPECT_EQ(1.5F, global.value.x);

	// The pass reads the declared default through the shader.
	DuvaveViz::currentShader = shader.get();
	ExpectVector(Vector4f(1, .5F, .25F, 1), FirstPass(*shader).color);
	DuvaveViz::currentShader = nullptr;
}

// ---- Passes of other kinds, programs, fallbacks ----

TEST_F(ShaderParserTest, RenderTexturePassesReadTheirOptions)
{
	// Supported only with render textures and rendering into them.
	gGraphicsCaps.hasRenderTextures = true;
	// Both caps are set before Parse, because linking decides whether these passes can run.
	gGraphicsCaps.hasRenderToTexture = true;
	ShaderPtr shader = Parse(
		"Shader \"R2T\" { SubShader {\n"
		"  GrabPass { Name \"grab\" TextureSize 128.7 BorderScale [_Border] TextureName \"_Grabbed\" Tags { \"A\" = \"B\" } }\n"
		"  GrabPass { TextureSize 64 TextureScale 0.25 BorderScale 2 }\n"
		"  OffscreenPass { ClearColor (0, 0, 1, 1) ClearDepth TextureSize -3.7 Name \"off\" Cull Front SetTexture [_MainTex] }\n"
		"} }");
	gGraphicsCaps.InitGLES();
	ASSERT_NE(nullptr, shader);
	const SubShader& subShader = *shader->GetSubShaders()[0];
	ASSERT_EQ(3, subShader.GetPassCount());
	const auto* grab = dynamic_cast<const DuvaveViz::GrabPass*>(subShader.GetPass(0));
	ASSERT_NE(nullptr, grab);
	EXPECT_EQ("GRAB", grab->name);
	// TextureSize 128.7 is truncated to 128. The size factor stays 0.5 when no TextureScale is
	// given, while the second pass sets 0.25. BorderScale takes either a property name or a
	// number.
	EXPECT_EQ(128, grab->m_FixedSize);
	EXPECT_EQ(0.5F, grab->m_SizeFactor);
	EXPECT_STREQ("_Border", grab->m_BorderWidth.GetName().GetName());
	EXPECT_STREQ("_Grabbed", grab->m_TextureName.GetName());
	EXPECT_EQ("B", grab->GetTags().at("a"));
	const auto* scaled = dynamic_cast<const DuvaveViz::GrabPass*>(subShader.GetPass(1));
	ASSERT_NE(nullptr, scaled);
	EXPECT_EQ(0, scaled->m_FixedSize);
	EXPECT_EQ(0.25F, scaled->m_SizeFactor);
	EXPECT_EQ(2.0F, scaled->m_BorderWidth.ToFloat());
	const auto* offscreen = dynamic_cast<const DuvaveViz::OffScreenPass*>(subShader.GetPass(2));
	ASSERT_NE(nullptr, offscreen);
	EXPECT_TRUE(offscreen->m_ClearColorFlag);
	ExpectVector(Vector4f(0, 0, 1, 1), offscreen->m_ClearColor);
	EXPECT_TRUE(offscreen->m_ClearDepth);
	// The offscreen size -3.7 is truncated the same way as LOD, to -3. The pass also accepts
	// ordinary state commands such as Cull and a SetTexture.
	EXPECT_EQ(-3, offscreen->m_FixedSize);
	EXPECT_EQ("OFF", offscreen->name);
	EXPECT_EQ(kCullFront, offscreen->cull);
	EXPECT_EQ(1u, offscreen->GetTextureBindings().size());
}

TEST_F(ShaderParserTest, UsePassImportsTheNamedPassesOfAnotherShader)
{
	// "Base" and "base" both become "BASE", so "Other/BASE" matches passes 0 and 2 but not "Add".
	// Both are appended in order after the user's own pass, which makes three passes.
	ShaderPtr other = Parse("Shader \"Other\" { SubShader { Pass { Name \"Base\" Cull Front } Pass { Name \"Add\" } Pass { Name \"base\" Cull Off } } }");
	ASSERT_NE(nullptr, other);
	// Registering the pointer lets the UsePass lookup find "Other" by name. The ShaderPtr keeps it
	// alive.
	m_ShaderNames.m_Shaders["Other"] = other.get();

	ShaderPtr shader = Parse("Shader \"User\" { SubShader { Pass { } UsePass \"Other/BASE\" } }");
	ASSERT_NE(nullptr, shader);
	const SubShader& subShader = *shader->GetSubShaders()[0];
	ASSERT_EQ(3, subShader.GetPassCount());
	const auto* first = dynamic_cast<const DuvaveViz::UsePass::PassReference*>(subShader.GetPass(1));
	const auto* second = dynamic_cast<const DuvaveViz::UsePass::PassReference*>(subShader.GetPass(2));
	ASSERT_NE(nullptr, first);
	ASSERT_NE(nullptr, second);
	EXPECT_EQ(other->GetSubShaders()[0]->GetPass(0), first->GetReferencedPass());
	EXPECT_EQ(other->GetSubShaders()[0]->GetPass(2), second->GetReferencedPass());
	shader.reset();

	// A lower-case pass name finds nothing: the use-pass stays and its
	// subshader cannot run.
	EXPECT_EQ(nullptr, Parse("Shader \"User\" { SubShader { UsePass \"Other/base\" } Fallback Off }"));
	// Without a '/' the name cannot be split into shader and pass, and exactly this one error is
	// logged.
	ExpectError("Shader \"User\" { SubShader { UsePass \"Otherbase\" } Fallback Off }",
		"UsePass: unable to separate shader/passname part in 'Otherbase'");
}

TEST_F(ShaderParserTest, SubShadersTheDeviceCannotRunAreDropped)
{
	// The first three subshaders hold programs, a subshader with no pass-level state and a
	// ScriptPass, and the device runs none of them, so only the last one, with Cull Front,
	// survives linking.
	ShaderPtr shader = Parse(
		"Shader \"Programs\" {\n"
		"  SubShader { Pass { Program \"vp\" { SubProgram \"opengl\" { Keywords { \"A\" \"B\" } \"!!ARBvp1.0 END\" Bind \"vertex\", vertex\n"
		"    Local 0, (1, 2, 3, 4) Local 1, [_Color] Matrix 0, [_Object2World] SetTexture [_MainTex] { 2D } } SubProgram { } } } }\n"
		"  SubShader { Program \"\" { } Program \"fp\" { \"!!ARBfp1.0 END\" } Pass { } }\n"
		"  SubShader { ScriptPass { ScriptName \"Glow\" } }\n"
		"  SubShader { Pass { Cull Front } }\n"
		"}\n");
	ASSERT_NE(nullptr, shader);
	ASSERT_EQ(1, shader->GetSubShaderCount());
	EXPECT_EQ(kCullFront, FirstPass(*shader).cull);
	// The shader owns every program its text declared.
	EXPECT_EQ(3u, shader->programs.size());
}

TEST_F(ShaderParserTest, FallbacksAndNoSubShaderLeft)
{
	ShaderPtr fallback = Parse(DuvaveViz::kDefaultShaderText);
	ASSERT_NE(nullptr, fallback);
	// Registered so that "Fallback \"Default\"" can be resolved at link time.
	m_ShaderNames.m_Shaders["Default"] = fallback.get();

	// A fallback with a number records the name and ignores the number; a
	// later fallback replaces an earlier one.
	ShaderPtr named = Parse("Shader \"Named\" { Fallback \"Nothing\" SubShader { Pass { } } Fallback \"Default\", 2 }");
	ASSERT_NE(nullptr, named);
	EXPECT_EQ("Default", named->fallbackName);
	// The count of 2 is the text's own subshader plus the one subshader of Default, appended by
	// the fallback.
	EXPECT_EQ(2, named->GetSubShaderCount());

	// Subshaders that cannot run leave the fallback's.
	ShaderPtr onlyFallback = Parse("Shader \"Script\" { SubShader { ScriptPass { ScriptName \"Glow\" } } Fallback \"Default\" }");
	ASSERT_NE(nullptr, onlyFallback);
	ASSERT_EQ(1, onlyFallback->GetSubShaderCount());
	// The ScriptPass subshader is dropped, so the only subshader left is Default's, with its two
	// passes.
	EXPECT_EQ(2, onlyFallback->GetSubShaders()[0]->GetPassCount());

	// "Fallback Off" keeps a name given before it.
	ShaderPtr off = Parse("Shader \"Off\" { Fallback \"Default\" Fallback Off }");
	ASSERT_NE(nullptr, off);
	EXPECT_TRUE(off->fallbackOff);
	// The text declares no subshader, yet one is present; the fallback named before "Fallback Off"
	// still supplies it.
	EXPECT_EQ(1, off->GetSubShaderCount());

	m_Log.Clear();
	// With Fallback Off, an empty shader fails silently. Without it, the same text logs the "no
	// subshaders" error.
	EXPECT_EQ(nullptr, Parse("Shader \"Empty\" { Fallback Off }"));
	EXPECT_EQ(0u, m_Log.Count());
	ExpectError("Shader \"Empty\" { }", "Shader 'Empty': no subshaders can run on this graphics card");
	EXPECT_EQ(1u, DuvaveViz::GetParseErrors().count(DuvaveViz::ParseError{"Shader 'Empty': no subshaders can run on this graphics card", -1, 6}));
	// A program alone yields no shader either.
	EXPECT_EQ(nullptr, Parse("Program \"p\" { \"text\" }"));
}

// ---- Errors ----

TEST_F(ShaderParserTest, SyntaxErrorsNameTheTokenAndItsLine)
{
	const struct
	{
		const char* text;
		const char* message;
	} cases[] = {
		{"Shadr \"A\" { }", "Syntax error in : Shadr at line 1"},
		{"Shader \"A\" { SubShader { } }", "Syntax error in A: } at line 1"},
		{"Shader \"A\" {\n SubShader {\n  Pass { }\n  Cull Off\n }\n}", "Syntax error in A: Cull at line 4"},
		{"Shader \"A\" { SubShader { Pass { SetTexture [_A] Cull Off } } }", "Syntax error in A: Cull at line 1"},
		{"Shader \"A\" { Fallback Off Properties { } }", "Syntax error in A: Properties at line 1"},
		{"Shader \"A\" { SubShader { Tags { Name = \"x\" } Pass { } } }", "Syntax error in A: Name at line 1"},
		{"Shader \"A\" { SubShader { Pass { AlphaTest Always 0 } } }", "Syntax error in A: Always at line 1"},
		{"Shader \"A\" {\n#LINE 100\nSubShader { Pass { Bogus } } }", "Syntax error in A: Bogus at line 100"},
		{"Shader \"A\" { Properties { _A (\"a\", 2D) = \"white\" _B (\"b\", Color) = (1,1,1,1) } }", "Syntax error in A: Color at line 1"},
		{"Shader \"A\" { SubShader { Pass { } }", "Syntax error in A:  at line 1"},
		{"Shader \"A\" { SubShader {\n Pass { } } } /* open\n\n", "Syntax error in A: /* at line 4"},
		{"Shader \"A\" { SubShader { Pass { SetTexture [_A] { combine texture * } } } }", "Syntax error in A: } at line 1"},
		{"Shader \"A\" { SubShader { ScriptPass { Lighting On } } }", "Syntax error in A: No ScriptName given in ScriptPass at line 1"},
	};
	// Each case must yield null and exactly one logged error with that text.
	for (const auto& c : cases)
		ExpectError(c.text, c.message);
}

TEST_F(ShaderParserTest, AnErrorInOneSubShaderRejectsTheWholeText)
{
	// The first subshader and the fallback are both valid, but one bad token still rejects the
	// whole text.
	const char* text =
		"Shader \"Broken\" {\n"
		"  SubShader { Pass { Cull Front } }\n"
		"  SubShader { Pass { Blend Bogus } }\n"
		"  Fallback \"Default\"\n"
		"}\n";
	// The caller then draws with the default shader in place of this one.
	ExpectError(text, "Syntax error in Broken: Bogus at line 3");
	EXPECT_EQ(1u, DuvaveViz::GetParseErrors().count(DuvaveViz::ParseError{"Syntax error in Broken: Bogus at line 3", 3, 0}));
}

TEST_F(ShaderParserTest, ErrorsOfTheBuiltObjectsRejectTheText)
{
	// The grammar accepts this binding. The error comes from the channel object built from it, and
	// it still rejects the text.
	ExpectError("Shader \"A\" { SubShader { Pass { BindChannels { Bind \"vertex\", normal } } } }", "Invalid channel binding (VERTEX to 3)");
}

TEST_F(ShaderParserTest, TooDeepANestingFailsAsASyntaxError)
{
	std::string text = "Shader \"Deep\" { ";
	// Opens 3000 Category blocks and closes none. The parse must end in a single syntax error, and
	// TearDown then checks that every state was unwound.
	for (int i = 0; i < 3000; ++i)
		text += "Category { ";
	m_Log.Clear();
	EXPECT_EQ(nullptr, Parse(text));
	ASSERT_EQ(1u, m_Log.Count());
	// Only the prefix is checked (find returns 0), because the token and line depend on where the
	// parser stopped.
	EXPECT_EQ(0u, m_Log.Logs()[0].message.find("DuvaveViz error: Syntax error in Deep: "));
}
}
