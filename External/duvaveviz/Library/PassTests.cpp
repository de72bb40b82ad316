/*
 * Unit tests for Pass. They cover how its tags become a light mode, a light-texture-count mask and
 * render options, which vertex channels a fixed-function pass needs, and when the pass counts as
 * supported. They also cover how applying a pass orders the GL calls, sets the current pass and
 * avoids allocating. Passes come from the ShaderTest helpers MakePass and MakeBinding, and the
 * recorded device calls and log messages are read through Take and m_Log. SetupPassOptions must
 * run before the option getters are read, and IsPassSupported before ApplyPass for a combiner set
 * to exist.
 */
#include "External/duvaveviz/Library/Pass.h"

#include <algorithm>

#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Tests/AllocationCounting.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::ChannelAssigns;
using DuvaveViz::Pass;
using DuvaveViz::ShaderTagMap;

class PassTest : public ShaderTest
{
protected:
	// The pass's options from one tag.
	Pass& WithTag(const char* key, const char* value)
	{
		// Resetting releases the pass from the previous call through PassDeleter, so a loop over
		// cases holds one pass at a time.
		m_Pass.reset(MakePass(ShaderTagMap{{key, value}}));
		// The option getters read what SetupPassOptions derives from the tags, so it runs before
		// the pass is returned.
		m_Pass->SetupPassOptions();
		return *m_Pass;
	}

	struct PassDeleter
	{
		// Passes are reference counted, so the deleter drops a reference with Release rather than
		// calling delete.
		void operator()(Pass* pass) const { pass->Release(); }
	};
	std::unique_ptr<Pass, PassDeleter> m_Pass;
};

TEST_F(PassTest, APassWithoutTagsIsVertexOrNoneWithNoOptionsAndEveryLightTextureCount)
{
	m_Pass.reset(MakePass());
	m_Pass->SetupPassOptions();
	EXPECT_EQ(DuvaveViz::kPassLightModeVertexOrNone, m_Pass->GetLightMode());
	EXPECT_EQ(0, m_Pass->GetRenderOptions());
	// Without a LightTexCount tag all three counts 0, 1 and 2 are allowed: bits 1 | 2 | 4 = 7.
	EXPECT_EQ(7, m_Pass->GetLightTexCountMask());
	// The expected value matches the mask 7 shifted to bit 24 combined with the light mode value 1
	// (VertexOrNone in the next test's table) at bit 16, with no render options.
	EXPECT_EQ((7U << 24) | (1U << 16), m_Pass->GetOptions());
}

TEST_F(PassTest, LightModesByNameInAnyCase)
{
	const struct
	{
		const char* value;
		int mode;
		// Whether exactly one "Invalid lightMode" message is expected. Both invalid values,
		// "Pixels" and the empty string, yield 2, the same mode as "vertexonly".
		bool logged;
	} cases[] = {
		{"Vertex", 0, false}, {"VertexOrNone", 1, false}, {"vertexonly", 2, false}, {"PixelOnly", 3, false},
		{"pixel", 4, false}, {"PIXEL", 4, false}, {"VertexOrPixel", 5, false}, {"VertexAndPixel", 6, false},
		{"PixelOrNone", 7, false}, {"None", 8, false}, {"Always", 9, false}, {"ShadowCaster", 10, false},
		{"ShadowCollector", 11, false}, {"Pixels", 2, true}, {"", 2, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		// Cleared per case so the count checks only this case's messages.
		m_Log.Clear();
		EXPECT_EQ(c.mode, WithTag("LightMode", c.value).GetLightMode());
		if (c.logged)
		{
			ASSERT_EQ(1U, m_Log.Count());
			EXPECT_EQ(std::string("Invalid lightMode: ") + c.value, m_Log.Logs()[0].message);
			// The file the message is logged under is checked as well as its text.
			EXPECT_EQ("External/duvaveviz/Library/pass", m_Log.Logs()[0].file);
		}
		else
			EXPECT_EQ(0U, m_Log.Count());
	}
}

TEST_F(PassTest, LightTextureCountMasks)
{
	const struct
	{
		const char* value;
		int mask;
		// Number of invalid-character messages expected. Each digit 0, 1 or 2 sets bit 1 << digit
		// in any order, so "02" and "20" both give 1 | 4 = 5 and "012" gives 7. "3" gives 0 with
		// one message and "33" gives two, one per bad character. "0x2" keeps 5 from its valid
		// digits with one message for the x. An empty value gives 0 silently.
		int messages;
	} cases[] = {
		{"0", 1, 0}, {"1", 2, 0}, {"2", 4, 0}, {"02", 5, 0}, {"012", 7, 0}, {"20", 5, 0}, {"3", 0, 1}, {"0x2", 5, 1}, {"", 0, 0}, {"33", 0, 2},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		m_Log.Clear();
		EXPECT_EQ(c.mask, WithTag("LIGHTTEXCOUNT", c.value).GetLightTexCountMask());
		// ASSERT ends the case before the message loop when the count is off.
		ASSERT_EQ(static_cast<size_t>(c.messages), m_Log.Count());
		for (const CapturedLog& log : m_Log.Logs())
			EXPECT_EQ("Invalid character in LightTexCount - must be 0, 1, or 2", log.message);
	}
}

TEST_F(PassTest, RequiredOptionsFindSoftVegetationInAnyCase)
{
	// As the three checks show, both the tag key and the option name match in any case, and the
	// value is taken word by word. "Foo SoftVegetation" matches on its second word, while "Soft
	// Vegetation" gives two words, neither of which matches.
	EXPECT_EQ(1, WithTag("RequireOptions", "softvegetation").GetRenderOptions());
	EXPECT_EQ(1, WithTag("REQUIREOPTIONS", "Foo SoftVegetation").GetRenderOptions());
	EXPECT_EQ(0, WithTag("RequireOptions", "Soft Vegetation").GetRenderOptions());
}

// The channels a fixed-function pass needs when its text binds none.
TEST_F(PassTest, DefaultChannelsFollowLightingColourMaterialAndTexGen)
{
	DuvaveViz::IntShader shader;
	// Installed as the current shader so the texture generation modes set on its default sheet
	// apply to the bindings made below.
	DuvaveViz::currentShader = &shader;
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Sphere")).texEnv->SetTexGen(kTexGenSphereMap);
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Object")).texEnv->SetTexGen(kTexGenObject);
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Eye")).texEnv->SetTexGen(kTexGenEyeLinear);

	const unsigned kPosition = 1U << DuvaveViz::kVertexCompVertex;
	const unsigned kNormal = 1U << DuvaveViz::kVertexCompNormal;
	const unsigned kColor = 1U << DuvaveViz::kVertexCompColor;
	const unsigned kUV0 = 1U << DuvaveViz::kVertexCompTexCoord0;
	// Unit 1's coordinate target is one past unit 0's.
	const unsigned kUV1 = 1U << (DuvaveViz::kVertexCompTexCoord0 + 1);
	const struct
	{
		const char* what;
		bool lighting;
		ColorMaterialMode colorMaterial;
		std::vector<const char*> textures;
		// Expected mask. Position is set in every case. Normal is set when lit and, lit or not,
		// for a sphere-map unit, which adds no coordinates. Colour is set with a colour material,
		// and unit 0's coordinates for the plain _MainTex. The last case expects unit 1's
		// coordinates and none for the object-linear unit 0.
		unsigned targets;
	} cases[] = {
		{"unlit, untextured", false, kColorMatOff, {}, kPosition},
		{"lit, one texture", true, kColorMatOff, {"_MainTex"}, kPosition | kNormal | kUV0},
		{"lit, sphere map", true, kColorMatOff, {"_Sphere"}, kPosition | kNormal},
		{"unlit, sphere map", false, kColorMatOff, {"_Sphere"}, kPosition | kNormal},
		{"colour material, object linear then eye linear", false, kColorMatAmbientAndDiffuse, {"_Object", "_Eye"}, kPosition | kColor | kUV1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Pass.reset(MakePass());
		m_Pass->lighting = c.lighting;
		m_Pass->colorMaterial = c.colorMaterial;
		std::vector<DuvaveViz::TextureBinding*> bindings;
		for (const char* texture : c.textures)
			bindings.push_back(MakeBinding(texture));
		m_Pass->SetTexEnvs(bindings);

		ChannelAssigns out;
		bool needsRenderTexture = false;
		m_Pass->CollectChannels(out, needsRenderTexture);
		EXPECT_EQ(c.targets, out.GetTargetMap());
		// CollectChannels also leaves the same assignment in the pass's own channels.
		EXPECT_EQ(c.targets, m_Pass->GetChannels().GetTargetMap());
		if (c.targets & kUV0)
		{
			// Unit 0's coordinates are fed from mesh channel TexCoord0.
			EXPECT_EQ(kShaderChannelTexCoord0, out.GetSourceForTarget(DuvaveViz::kVertexCompTexCoord0));
		}
	}
}

// A channel bound to every unit's coordinates goes to each unit whose
// texture is not generated.
TEST_F(PassTest, ABindingForAllUnitsIsSpreadOverTheUnitsWithoutTexGen)
{
	DuvaveViz::IntShader shader;
	DuvaveViz::currentShader = &shader;
	shader.defaultSheet->GetOrCreateTexEnvProperty(Name("_Generated")).texEnv->SetTexGen(kTexGenEyeLinear);
	m_Pass.reset(MakePass());
	m_Pass->SetTexEnvs({MakeBinding("_Generated"), MakeBinding("_Plain")});
	m_Pass->channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
	// TexCoord1 is bound to the all-units target kVertexCompTexCoord, next to a direct position
	// binding.
	m_Pass->channels.Bind(kShaderChannelTexCoord1, DuvaveViz::kVertexCompTexCoord);

	ChannelAssigns out;
	bool needsRenderTexture = false;
	m_Pass->CollectChannels(out, needsRenderTexture);
	// Unit 0 has eye-linear generation, so only unit 1 (target TexCoord0 + 1) receives the
	// channel, alongside position.
	EXPECT_EQ((1U << DuvaveViz::kVertexCompVertex) | (1U << (DuvaveViz::kVertexCompTexCoord0 + 1)), out.GetTargetMap());
	EXPECT_EQ(kShaderChannelTexCoord1, out.GetSourceForTarget(static_cast<DuvaveViz::VertexComponent>(DuvaveViz::kVertexCompTexCoord0 + 1)));
	// The all-units target itself is expanded away and keeps no source.
	EXPECT_EQ(kShaderChannelNone, out.GetSourceForTarget(DuvaveViz::kVertexCompTexCoord));
}

TEST_F(PassTest, SupportNeedsTheDeviceToBuildTheCombinerSet)
{
	m_Pass.reset(MakePass());
	m_Pass->SetTexEnvs({MakeBinding("_A"), MakeBinding("_B")});
	// IsPassSupported both checks the pass and builds the combiner set that GetSetTextures
	// returns.
	EXPECT_TRUE(m_Pass->IsPassSupported());
	EXPECT_TRUE(m_Pass->GetSetTextures().IsValid());
	// Asking again replaces the set.
	EXPECT_TRUE(m_Pass->IsPassSupported());
	// New bindings drop the set built over the old ones.
	m_Pass->SetTexEnvs({});
	// SetTexEnvs alone invalidates the set; the next IsPassSupported builds a new one.
	EXPECT_FALSE(m_Pass->GetSetTextures().IsValid());
	EXPECT_TRUE(m_Pass->IsPassSupported());

	// More stages than the device's two units.
	Pass* three = MakePass();
	three->SetTexEnvs({MakeBinding("_A"), MakeBinding("_B"), MakeBinding("_C")});
	EXPECT_FALSE(three->IsPassSupported());
	// Released by hand, since only m_Pass has a deleter.
	three->Release();

	// A cube-map property.
	m_Scene.GetOrCreateTexEnvProperty(Name("_Cube")).texEnv->dimension = kTexDimCUBE;
	Pass* cube = MakePass();
	cube->SetTexEnvs({MakeBinding("_Cube")});
	// A cube-map dimension makes the pass unsupported here.
	EXPECT_FALSE(cube->IsPassSupported());
	cube->Release();

	// The state is asked first.
	Pass* blend = MakePass();
	blend->srcBlend = kBlendConstantAlpha;
	EXPECT_FALSE(blend->IsPassSupported());
	// The unsupported blend factor fails the check before any combiner set is built, so none is
	// left on the pass.
	EXPECT_FALSE(blend->GetSetTextures().IsValid());
	blend->Release();
}

TEST_F(PassTest, ApplyingSetsTheStateThenTheStagesAndBecomesTheCurrentPass)
{
	// Texture 21 is what the glBindTexture expectation below looks for.
	m_Scene.GetOrCreateTexEnvProperty(Name("_MainTex")).texEnv->SetTextureInfo(0, 21, kTexDim2D);
	m_Pass.reset(MakePass());
	m_Pass->SetTexEnvs({MakeBinding("_MainTex")});
	ASSERT_TRUE(m_Pass->IsPassSupported());
	// Take empties the recorded calls so that only ApplyPass's calls are checked.
	Take();
	EXPECT_TRUE(m_Pass->ApplyPass());
	EXPECT_EQ(m_Pass.get(), DuvaveViz::currentPass);
	const Calls calls = Take();
	// Index of the first matching call, or calls.size() when it is absent. Comparing an index
	// against size() below therefore checks that the call was made.
	const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
	// The state (the colour) is set before the texture stage is bound.
	EXPECT_LT(at("glColor4f(0, 0, 0, 1)"), at("glBindTexture(GL_TEXTURE_2D, 21)"));
	EXPECT_LT(at("glBindTexture(GL_TEXTURE_2D, 21)"), static_cast<std::ptrdiff_t>(calls.size()));
	// The texture alone, scale 1: replace.
	EXPECT_LT(at("glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE)"), static_cast<std::ptrdiff_t>(calls.size()));
	// Applying leaves texture unit 0 active.
	EXPECT_EQ("glActiveTexture(GL_TEXTURE0)", calls.back());
}

// A shadow pass its subshader keeps without a combiner set applies its state
// only, instead of handing the device no set.
TEST_F(PassTest, APassWithoutACombinerSetAppliesItsStateOnly)
{
	// IsPassSupported is never called, so this pass has no combiner set.
	m_Pass.reset(MakePass(ShaderTagMap{{"LightMode", "ShadowCaster"}}));
	m_Pass->lighting = true;
	EXPECT_TRUE(m_Pass->ApplyPass());
	const Calls calls = Take();
	EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "glEnable(GL_LIGHTING)"));
	// No texture unit is touched without a set.
	EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "glActiveTexture(GL_TEXTURE0)"));
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(PassTest, ReferencesCloningAndTheCurrentPass)
{
	Pass* pass = MakePass(ShaderTagMap{{"LightMode", "Pixel"}});
	pass->SetName("Base");
	pass->SetTexEnvs({MakeBinding("_MainTex")});
	pass->SetupPassOptions();
	ASSERT_TRUE(pass->IsPassSupported());

	Pass* clone = pass->Clone();
	// The clone starts with its own single reference, independent of the original.
	EXPECT_EQ(1, clone->GetRefCount());
	EXPECT_EQ(1U, clone->GetTextureBindings().size());
	// The clone copies bindings and tags but not the combiner set or the derived options. Its tag
	// key reads back upper-cased as "LIGHTMODE".
	EXPECT_FALSE(clone->GetSetTextures().IsValid());
	EXPECT_EQ(0U, clone->GetOptions());
	EXPECT_EQ("Pixel", clone->GetTags().at("LIGHTMODE"));
	clone->Release();

	// The extra reference keeps the pass alive across the first Release, and the applied pass
	// stays current.
	pass->Ref();
	pass->ApplyPass();
	pass->Release();
	EXPECT_EQ(pass, DuvaveViz::currentPass);
	// Dropping the last reference destroys the pass and clears currentPass; afterwards only the
	// pointer value is compared.
	pass->Release();
	EXPECT_EQ(nullptr, DuvaveViz::currentPass);
}

// Applying passes is done for every draw: in steady state it allocates
// nothing, whether the device's caches hold the values or not.
TEST_F(PassTest, ApplyingPassesAllocatesNothing)
{
	SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
	DuvaveViz::IntShader shader;
	std::unique_ptr<DuvaveViz::PropertySheet> material(shader.MakeProperties());
	material->SetVector(Name("_Color"), 1.0F, 0.5F, 0.25F, 1.0F);
	material->SetFloat(Name("_Cutoff"), 0.5F);
	material->GetOrCreateTexEnvProperty(Name("_MainTex")).texEnv->SetTextureInfo(5, 5, kTexDim2D);
	material->GetOrCreateTexEnvProperty(Name("_Detail")).texEnv->SetTextureScale(2.0F, 2.0F);
	shader.currentSheet = material.get();
	DuvaveViz::currentShader = &shader;

	Pass* passes[2];
	for (int i = 0; i < 2; ++i)
	{
		passes[i] = MakePass();
		// The two passes differ in lighting and fog, so switching between them changes device
		// state.
		passes[i]->lighting = i == 0;
		passes[i]->diffuse.SetVar("_Color");
		passes[i]->alphaTest = kFuncGreater;
		// The alpha reference, the diffuse colour and the detail stage's constant colour all read
		// material values by name on each apply.
		passes[i]->alphaRef.SetVar("_Cutoff");
		passes[i]->fogMode = i == 0 ? kFogExp : kFogOff;
		DuvaveViz::TextureBinding* detail = MakeBinding("_Detail");
		detail->constantColor.SetVar("_Color");
		passes[i]->SetTexEnvs({MakeBinding("_MainTex"), detail});
		ASSERT_TRUE(passes[i]->IsPassSupported());
	}
	// Warm-up: the first applies may fill caches and allocate, so counting starts only after them.
	passes[0]->ApplyPass();
	passes[1]->ApplyPass();

	BeginCountingAllocations();
	// Each frame reapplies pass 0 with unchanged state, then switches to pass 1; all 30 applies
	// must allocate nothing.
	for (int frame = 0; frame < 10; ++frame)
	{
		passes[0]->ApplyPass();
		passes[0]->ApplyPass();
		passes[1]->ApplyPass();
	}
	EXPECT_EQ(0, EndCountingAllocations());
	passes[0]->Release();
	passes[1]->Release();
}
}
