/*
 * Checks ShaderState against the GL calls recorded by the test device, as returned by Take. The
 * tests cover a fresh state's apply order, every field reaching GL, a fog mode read from a scene
 * property, no material on unlit states, blend factors gated by capabilities, case-insensitive
 * tags, what Reset and copying keep, and the two copy helpers. Calls are compared as exact
 * strings, so number formatting such as "0.5" or "64" is part of each check.
 */
#include "External/duvaveviz/Library/ShaderState.h"

#include <algorithm>

#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::ShaderState;
using DuvaveViz::ShaderTagMap;

class ShaderStateTest : public ShaderTest
{
protected:
	// Matches whole strings only, so a call formatted differently counts as absent.
	static bool Has(const Calls& calls, const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// A fresh state on a fresh device: every value reaches GL once, in the
// order of the apply (fog is already off on a fresh device; polygon offset,
// blend colour and programs have no GL call here).
TEST_F(ShaderStateTest, AFreshStateAppliesItsDefaultsInOrder)
{
	ShaderState state;
	EXPECT_TRUE(state.ApplyShaderState());
	EXPECT_EQ((Calls{
				  // depth test less-or-equal, depth write the device's default (on)
				  "glDepthFunc(GL_LEQUAL)",
				  "glEnable(GL_DEPTH_TEST)",
				  "glDepthMask(GL_TRUE)",
				  // colour mask 15
				  "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
				  // alpha test off
				  "glDisable(GL_ALPHA_TEST)",
				  // back faces culled
				  "glCullFace(GL_BACK)",
				  "glEnable(GL_CULL_FACE)",
				  // blend one, zero
				  "glDisable(GL_BLEND)",
				  // lighting off, no colour material, so no material either
				  "glDisable(GL_LIGHTING)",
				  "glDisable(GL_COLOR_MATERIAL)",
				  // the colour (0, 0, 0, 1)
				  "glColor4f(0, 0, 0, 1)",
			  }),
		Take());
	// Applying the default state must log nothing.
	EXPECT_EQ(0U, m_Log.Count());

	// Again: only the colour, which the device does not cache.
	state.ApplyShaderState();
	EXPECT_EQ(Calls{"glColor4f(0, 0, 0, 1)"}, Take());
}

// Each field is moved off its default so that each must produce its own call. colorMask 8 | 1 sets
// bits 3 and 0, red and alpha, which gives TRUE, FALSE, FALSE, TRUE. Shininess 0.5 arrives as 64,
// that is 0.5 x 128.
TEST_F(ShaderStateTest, EveryFieldOfTheStateReachesTheDevice)
{
	ShaderState state;
	state.fogMode = kFogLinear;
	state.fogStart.SetVal(2.0F);
	state.fogEnd.SetVal(20.0F);
	state.fogColor.set(0.5F, 0.5F, 0.5F, 1.0F);
	state.zWrite = kDepthWriteOff;
	state.zTest = kFuncAlways;
	state.colorMask = 8 | 1;
	state.alphaTest = kFuncGreater;
	state.alphaRef.SetVal(0.5F);
	state.cull = kCullOff;
	state.srcBlend = kBlendSrcAlpha;
	state.dstBlend = kBlendOneMinusSrcAlpha;
	state.lighting = true;
	state.colorMaterial = kColorMatAmbientAndDiffuse;
	state.diffuse.set(0.25F, 0.5F, 0.75F, 1.0F);
	state.shininess.SetVal(0.5F);
	state.color.set(1.0F, 0.0F, 0.0F, 1.0F);
	state.ApplyShaderState();
	const Calls calls = Take();
	for (const char* call : {"glFogx(GL_FOG_MODE, GL_LINEAR)", "glFogf(GL_FOG_START, 2)", "glFogf(GL_FOG_END, 20)", "glDepthFunc(GL_ALWAYS)",
			 "glDepthMask(GL_FALSE)", "glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE)", "glAlphaFunc(GL_GREATER, 0.5)", "glDisable(GL_CULL_FACE)",
			 "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)", "glEnable(GL_LIGHTING)", "glEnable(GL_COLOR_MATERIAL)",
			 "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, {0.25, 0.5, 0.75, 1})", "glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 64)",
			 "glColor4f(1, 0, 0, 1)"})
		EXPECT_TRUE(Has(calls, call)) << call;
	// Fog comes first, the colour last.
	EXPECT_EQ("glFogx(GL_FOG_MODE, GL_LINEAR)", calls.front());
	EXPECT_EQ("glColor4f(1, 0, 0, 1)", calls.back());
}

// Fog mode -1 reads the mode from a value: the base state's "Mode
// [_FogMode]" follows the render settings.
TEST_F(ShaderStateTest, AFogModeTakenFromAPropertyOutsideZeroToThreeIsOff)
{
	DuvaveViz::IntShader shader;
	// The state's property names resolve through the current shader, so _FogMode, _FogDensity and
	// _FogColor are read from m_Scene.
	DuvaveViz::currentShader = &shader;
	ShaderState state;
	state.fogMode = -1;
	state.fogModeValue.SetVar("_FogMode");
	state.fogDensity.SetVar("_FogDensity");
	state.fogColor.SetVar("_FogColor");
	m_Scene.SetFloat(Name("_FogDensity"), 0.25F);
	m_Scene.SetVector(Name("_FogColor"), 0.0F, 0.5F, 1.0F, 1.0F);

	const struct
	{
		float mode;
		bool on;
	} cases[] = {{2.0F, true}, {0.0F, false}, {7.0F, false}, {-1.0F, false}, {3.0F, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mode);
		m_Scene.SetFloat(Name("_FogMode"), c.mode);
		state.ApplyShaderState();
		const Calls calls = Take();
		if (c.on)
		{
			EXPECT_TRUE(Has(calls, c.mode == 2.0F ? "glFogx(GL_FOG_MODE, GL_EXP)" : "glFogx(GL_FOG_MODE, GL_EXP2)"));
			EXPECT_TRUE(Has(calls, "glEnable(GL_FOG)"));
			if (c.mode == 2.0F)
			{
				EXPECT_TRUE(Has(calls, "glFogf(GL_FOG_DENSITY, 0.25)"));
				EXPECT_TRUE(Has(calls, "glFogfv(GL_FOG_COLOR, {0, 0.5, 1, 1})"));
			}
		}
		else
		{
			EXPECT_FALSE(Has(calls, "glEnable(GL_FOG)"));
		}
		// Mode 0 is the only case that follows an apply which left fog on, so only it is expected
		// to send glDisable(GL_FOG).
		if (c.mode == 0.0F)
		{
			EXPECT_TRUE(Has(calls, "glDisable(GL_FOG)"));
		}
	}
}

// With lighting off and no vertex program, even a white diffuse colour produces no glMaterial
// call.
TEST_F(ShaderStateTest, UnlitStatesSetNoMaterial)
{
	ShaderState state;
	state.diffuse.set(1.0F, 1.0F, 1.0F, 1.0F);
	state.ApplyShaderState();
	for (const std::string& call : Take())
		EXPECT_EQ(std::string::npos, call.find("glMaterial")) << call;
}

TEST_F(ShaderStateTest, BlendFactorsTheDeviceLacksMakeTheStateUnsupported)
{
	const struct
	{
		BlendMode src;
		BlendMode dst;
		bool blendColor;
		bool blendSquare;
		bool supported;
	} cases[] = {
		{kBlendOne, kBlendZero, false, false, true},
		{kBlendConstantColor, kBlendZero, false, true, false},
		{kBlendOne, kBlendOneMinusConstantAlpha, false, true, false},
		{kBlendConstantColor, kBlendZero, true, true, true},
		{kBlendSrcColor, kBlendZero, false, true, true},
		{kBlendSrcColor, kBlendZero, false, false, false},
		{kBlendOne, kBlendOneMinusDstColor, false, false, false},
		{kBlendDstColor, kBlendSrcColor, false, false, true},
	};
	for (const auto& c : cases)
	{
		// The capabilities are overwritten for each case. In the second case a square blend is
		// available but blend colour is not, and the constant source factor alone makes the state
		// unsupported.
		gGraphicsCaps.hasBlendColor = c.blendColor;
		gGraphicsCaps.hasBlendSquare = c.blendSquare;
		ShaderState state;
		state.srcBlend = c.src;
		state.dstBlend = c.dst;
		EXPECT_EQ(c.supported, state.IsShaderStateSupported()) << c.src << " " << c.dst << " " << c.blendColor << " " << c.blendSquare;
	}
	// Restores the capabilities InitGLES sets, so later tests do not inherit the last case's
	// values.
	gGraphicsCaps.InitGLES();
}

TEST_F(ShaderStateTest, TagsKeepTheirFirstValueWhateverTheCaseOfTheKey)
{
	ShaderState state;
	state.AddTags(ShaderTagMap{{"Queue", "Transparent"}});
	// "QUEUE" compares equal to "Queue", so the insert keeps "Transparent" and the map ends with
	// two keys, which lookups in any case find.
	state.AddTags(ShaderTagMap{{"QUEUE", "Overlay"}, {"LightMode", "Pixel"}});
	EXPECT_EQ(2U, state.GetTags().size());
	EXPECT_EQ("Transparent", state.GetTags().at("queue"));
	EXPECT_EQ("Pixel", state.GetTags().at("LIGHTMODE"));
}

TEST_F(ShaderStateTest, ResetKeepsNameTagsAndBindingsAndACopyDropsTheName)
{
	ShaderState state;
	state.SetName("Base");
	EXPECT_EQ("BASE", state.name);
	state.AddTags(ShaderTagMap{{"Queue", "Overlay"}});
	state.channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
	state.lighting = true;
	state.cull = kCullOff;
	state.lod = 300;
	state.color.SetVar("_Color");

	// The copy takes lighting, lod, channels, tags and color's property reference, but gets an
	// empty name.
	const ShaderState copy(state);
	EXPECT_EQ("", copy.name);
	EXPECT_TRUE(copy.lighting);
	EXPECT_EQ(300, copy.lod);
	EXPECT_EQ(state.channels, copy.channels);
	EXPECT_EQ("Overlay", copy.GetTags().at("QUEUE"));
	EXPECT_EQ(Name("_Color"), copy.color.vectorName);

	// Reset restores lighting, cull and lod and makes color a constant again, while the name, the
	// single tag and the binding remain.
	state.Reset();
	EXPECT_EQ("BASE", state.name);
	EXPECT_EQ(1U, state.GetTags().size());
	EXPECT_FALSE(state.channels.IsEmpty());
	EXPECT_FALSE(state.lighting);
	EXPECT_EQ(kCullBack, state.cull);
	EXPECT_EQ(0, state.lod);
	EXPECT_FALSE(state.color.IsReference());
}

TEST_F(ShaderStateTest, MaterialAndFogValuesCopyBetweenStates)
{
	ShaderState from;
	from.diffuse.set(0.5F, 0.0F, 0.0F, 1.0F);
	from.shininess.SetVal(0.7F);
	from.fogMode = -1;
	from.fogEnd.SetVal(9.0F);
	from.lighting = true;
	ShaderState to;
	// Only material values move, so to.fogMode stays at its default of 0.
	DuvaveViz::CopyMaterialVals(from, to);
	EXPECT_EQ(0.5F, to.diffuse.x.ToFloat());
	EXPECT_EQ(0.7F, to.shininess.ToFloat());
	EXPECT_EQ(0, to.fogMode);
	// CopyFogVals brings fogMode -1 and fogEnd 9. Neither helper copies lighting, so to stays
	// unlit.
	DuvaveViz::CopyFogVals(from, to);
	EXPECT_EQ(-1, to.fogMode);
	EXPECT_EQ(9.0F, to.fogEnd.ToFloat());
	EXPECT_FALSE(to.lighting);
}
}
