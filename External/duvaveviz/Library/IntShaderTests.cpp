/*
 * Tests of IntShader and ParseQueueAndOffset on the ShaderTest fixture, with a fake shader-name
 * service installed so that a fallback look-up either finds a registered shader or has a maker
 * parse one. Each test builds shaders the way the grammar does (AddSubShader, fallbackName,
 * MergeProperties), then calls Link and, where a subshader survives, PostLoad. It then checks the
 * chosen subshader, queue, tags, subshader counts, shared passes, and the messages caught in m_Log
 * or on stdout. The fixture owns every shader it makes and destroys them all before the base
 * fixture tears down.
 */
#include "External/duvaveviz/Library/IntShader.h"

#include <climits>

#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::IntShader;
using DuvaveViz::Pass;
using DuvaveViz::ShaderTagMap;
using DuvaveViz::SubShader;

// Each name adds its signed offset, so "transparent-1" is 3000 - 1 = 2999. Text after the number
// is ignored. A name followed by anything other than a sign and digits, or by a bare sign, fails.
TEST(ParseQueueAndOffsetTest, QueueNamesWithOffsetsInAnyCase)
{
	const struct
	{
		const char* text;
		bool parsed;
		int queue;
	} cases[] = {
		{"Geometry+10", true, 2010},
		{"transparent-1", true, 2999},
		{"Overlay", true, 4000},
		{"BACKGROUND", true, 1000},
		{"geometry", true, 2000},
		{"Transparent+5 and more", true, 3005},
		// Offsets that leave the int range give its ends.
		{"Overlay+2147483647", true, INT_MAX},
		{"Geometry+99999999999", true, INT_MAX},
		{"Background-99999999999", true, INT_MIN},
		{"Geometryx", false, 0},
		{"Geometry+", false, 0},
		{"Foreground", false, 0},
		{"", false, 0},
	};
	// The queue is only checked on success, because the tests set nothing for the value left after
	// a failure.
	for (const auto& c : cases)
	{
		int queue = 0;
		EXPECT_EQ(c.parsed, DuvaveViz::ParseQueueAndOffset(c.text, queue)) << c.text;
		if (c.parsed)
		{
			EXPECT_EQ(c.queue, queue) << c.text;
		}
	}
}

class IntShaderTest : public ShaderTest
{
protected:
	void TearDown() override
	{
		// The shaders are destroyed first, so their destructors (subshaders, passes and their
		// combiner sets, currentShader) run while the base fixture's setup still stands.
		m_Shaders.clear();
		ShaderTest::TearDown();
	}

	// A new shader owned by the test.
	IntShader& NewShader(const std::string& name)
	{
		// The name is set after construction because the constructor leaves it empty.
		m_Shaders.emplace_back(new IntShader());
		m_Shaders.back()->name = name;
		return *m_Shaders.back();
	}

	// A subshader of one pass whose tags and level of detail are given; a
	// pass with a cube-map texture cannot run here.
	static SubShader* OnePass(int lod = 0, const ShaderTagMap& subShaderTags = ShaderTagMap(), bool runs = true)
	{
		Pass* pass = MakePass();
		if (!runs)
			pass->SetTexEnvs({MakeBinding("_UnsupportedCube")});
		SubShader* subShader = MakeSubShader({pass}, lod);
		subShader->AddTags(subShaderTags);
		return subShader;
	}

	void SetUp() override
	{
		ShaderTest::SetUp();
		// Makes _UnsupportedCube a cube map in the scene sheet, so a binding to it is refused when
		// a pass's combiner set is built.
		m_Scene.GetOrCreateTexEnvProperty(Name("_UnsupportedCube")).texEnv->dimension = kTexDimCUBE;
	}

	// Fallback look-ups by name go here. m_InstallNames is declared after it, so the service is
	// installed after it exists and removed before it is destroyed.
	FakeShaderNames m_Names;
	ScopedService<ShaderInterface> m_InstallNames{&m_Names};
	std::vector<std::unique_ptr<IntShader>> m_Shaders;
};

TEST_F(IntShaderTest, TheQueueTagOfTheActiveSubShader)
{
	const struct
	{
		const char* tag;
		int queue;
		bool logged;
	} cases[] = {{"Geometry+10", 2010, false}, {"transparent-1", 2999, false}, {"Overlay", 4000, false}, {"Geometryx", 2000, true}, {"Foreground", 2000, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.tag);
		m_Log.Clear();
		IntShader& shader = NewShader("Queue");
		shader.AddSubShader(OnePass(0, ShaderTagMap{{"Queue", c.tag}}));
		ASSERT_TRUE(shader.Link());
		shader.PostLoad();
		EXPECT_EQ(c.queue, shader.queue);
		if (c.logged)
		{
			ASSERT_EQ(1U, m_Log.Count());
			EXPECT_EQ(std::string("Undefined Queue: '") + c.tag + "'", m_Log.Logs()[0].message);
			// The log names the shader's source file without its extension.
			EXPECT_EQ("External/duvaveviz/Library/intshader", m_Log.Logs()[0].file);
		}
		else
			EXPECT_EQ(0U, m_Log.Count());
	}
}

TEST_F(IntShaderTest, TheLevelOfDetailChoosesTheFirstSubShaderWithinTheMaximum)
{
	const struct
	{
		int maximum;
		int active;
	} cases[] = {{250, 1}, {50, 2}, {300, 0}, {100, 2}, {-1, 0}};
	IntShader& shader = NewShader("LOD");
	shader.AddSubShader(OnePass(300, ShaderTagMap{{"Queue", "Transparent"}}));
	shader.AddSubShader(OnePass(200, ShaderTagMap{{"Queue", "Overlay"}}));
	shader.AddSubShader(OnePass(100));
	ASSERT_TRUE(shader.Link());
	shader.PostLoad();
	for (const auto& c : cases)
	{
		shader.SetMaximumShaderLOD(c.maximum);
		EXPECT_EQ(c.active, shader.activeSubShader) << c.maximum;
	}
	// The tags are those of the chosen subshader.
	shader.SetMaximumShaderLOD(250);
	// 250 picks the level-200 subshader, whose "Overlay" tag gives 4000.
	EXPECT_EQ(4000, shader.queue);

	// -1 follows the global maximum.
	shader.SetMaximumShaderLOD(-1);
	// The global is changed after the -1, so only the PostLoad that follows sees 150, and it picks
	// the level-100 subshader at index 2.
	DuvaveViz::g_GlobalMaximumShaderLOD = 150;
	shader.PostLoad();
	EXPECT_EQ(2, shader.activeSubShader);
	// Restores the value InitDuvaveViz sets, so later tests see the usual global maximum.
	DuvaveViz::g_GlobalMaximumShaderLOD = 2147483647;
}

// The fallback's subshaders are appended; those this device cannot run are
// dropped, so a shader whose own subshader cannot run draws with its
// fallback's.
TEST_F(IntShaderTest, AnUnsupportedSubShaderIsDroppedAndTheFallbackTaken)
{
	IntShader& fallback = NewShader("Fallback/Plain");
	fallback.AddSubShader(OnePass(0, ShaderTagMap{{"RenderType", "Plain"}}));
	ASSERT_TRUE(fallback.Link());
	// The fallback is linked and registered first, so the link of "Fancy" finds it without a
	// maker.
	m_Names.m_Shaders["Fallback/Plain"] = &fallback;

	IntShader& shader = NewShader("Fancy");
	shader.fallbackName = "Fallback/Plain";
	// The false argument gives this subshader an unsupported binding. The link drops it, which
	// leaves only the appended copy of the fallback's subshader.
	shader.AddSubShader(OnePass(0, ShaderTagMap{{"RenderType", "Fancy"}}, false));
	ASSERT_TRUE(shader.Link());
	ASSERT_EQ(1, shader.GetSubShaderCount());
	EXPECT_EQ("Plain", shader.GetTag("RenderType", true, ""));
	// A copy, with passes of its own.
	EXPECT_NE(fallback.subShaders[0], shader.subShaders[0]);
	EXPECT_NE(fallback.subShaders[0]->GetPass(0), shader.subShaders[0]->GetPass(0));
	// The copied pass got its own combiner set from the support test run during the link.
	EXPECT_TRUE(shader.subShaders[0]->GetPass(0)->GetSetTextures().IsValid());
	shader.PostLoad();
	EXPECT_EQ(0, shader.activeSubShader);
	// PostLoad leaves this shader current with its default sheet in use.
	EXPECT_EQ(&shader, DuvaveViz::currentShader);
	EXPECT_EQ(shader.defaultSheet, shader.currentSheet);
}

TEST_F(IntShaderTest, AShadowPassThatCannotRunIsToleratedBesideSupportedPasses)
{
	Pass* lit = MakePass();
	// Tag keys and light-mode names are matched without regard to case, so each spelling here is
	// read as a shadow mode.
	Pass* caster = MakePass(ShaderTagMap{{"LightMode", "shadowcaster"}});
	caster->SetTexEnvs({MakeBinding("_UnsupportedCube")});
	Pass* collector = MakePass(ShaderTagMap{{"LIGHTMODE", "ShadowCollector"}});
	collector->srcBlend = kBlendConstantColor;
	IntShader& shader = NewShader("Shadows");
	shader.AddSubShader(MakeSubShader({lit, caster, collector}));
	ASSERT_TRUE(shader.Link());
	EXPECT_EQ(1, shader.GetSubShaderCount());

	// Any other unsupported pass drops the subshader.
	Pass* other = MakePass(ShaderTagMap{{"LightMode", "Pixel"}});
	other->SetTexEnvs({MakeBinding("_UnsupportedCube")});
	IntShader& dropped = NewShader("Dropped");
	dropped.AddSubShader(MakeSubShader({MakePass(), other}));
	ASSERT_TRUE(dropped.Link());
	EXPECT_EQ(0, dropped.GetSubShaderCount());
}

TEST_F(IntShaderTest, AFallbackNamingNoShaderIsPrintedAndTheLinkGoesOn)
{
	IntShader& shader = NewShader("Lonely");
	shader.fallbackName = "Missing/Shader";
	shader.AddSubShader(OnePass());
	// A missing fallback is printed to stdout, not logged, which is why m_Log stays empty.
	testing::internal::CaptureStdout();
	EXPECT_TRUE(shader.Link());
	EXPECT_EQ("Shader 'Lonely': fallback shader 'Missing/Shader' not found\n", testing::internal::GetCapturedStdout());
	EXPECT_EQ(1, shader.GetSubShaderCount());
	EXPECT_EQ(0U, m_Log.Count());
}

// After a reload no shader of the cycle is parsed, so each look-up parses
// (and links) its shader anew: "A" falls back to "B", "B" back to "A". The
// link in progress stops the cycle and reports it once.
IntShader* ParseCycleShader(const std::string& name)
{
	IntShader* shader = new IntShader();
	shader->name = name;
	// A and B name each other as fallbacks.
	shader->fallbackName = name == "Cycle/A" ? "Cycle/B" : "Cycle/A";
	Pass* pass = MakePass();
	pass->SetName(name);
	shader->AddSubShader(MakeSubShader({pass}));
	// The link runs inside the maker, so B's link happens while A's is still in progress.
	shader->Link();
	return shader;
}

TEST_F(IntShaderTest, AFallbackCycleIsReportedOnceAndEnds)
{
	std::vector<std::unique_ptr<IntShader>> parsed;
	// The maker lambda captures nothing, so it reaches the test's list through this static.
	static std::vector<std::unique_ptr<IntShader>>* s_Parsed;
	s_Parsed = &parsed;
	m_Names.m_Makers["Cycle/A"] = m_Names.m_Makers["Cycle/B"] = [](const std::string& name) {
		s_Parsed->emplace_back(ParseCycleShader(name));
		return s_Parsed->back().get();
	};

	IntShader& a = NewShader("Cycle/A");
	a.fallbackName = "Cycle/B";
	Pass* pass = MakePass();
	pass->SetName("Cycle/A");
	a.AddSubShader(MakeSubShader({pass}));
	EXPECT_TRUE(a.Link());

	// The only look-up is A's look-up of B. B's fallback to A is stopped as a cycle before any
	// look-up.
	EXPECT_EQ(1, m_Names.m_Lookups);
	ASSERT_EQ(1U, m_Log.Count());
	EXPECT_EQ("Shader 'Cycle/B': fallback shader 'Cycle/A' falls back to this shader again; the fallback is ignored", m_Log.Logs()[0].message);
	// A's own subshader, then B's, which kept only its own.
	ASSERT_EQ(2, a.GetSubShaderCount());
	// SetName stores the name upper-cased.
	EXPECT_EQ("CYCLE/A", a.subShaders[0]->GetPass(0)->name);
	ASSERT_EQ(1U, parsed.size());
	EXPECT_EQ(1, parsed[0]->GetSubShaderCount());

	// A shader falling back to itself is the shortest cycle.
	IntShader& self = NewShader("Self");
	self.fallbackName = "Self";
	self.AddSubShader(OnePass());
	m_Log.Clear();
	EXPECT_TRUE(self.Link());
	EXPECT_EQ(1U, m_Log.Count());
	EXPECT_EQ(1, self.GetSubShaderCount());
	// Falling back to itself is caught without a look-up, so the count is unchanged.
	EXPECT_EQ(1, m_Names.m_Lookups);
}

TEST_F(IntShaderTest, TagsOfTheFirstSubShaderOrOfTheFirstThatHasThem)
{
	IntShader& shader = NewShader("Tags");
	shader.AddSubShader(OnePass(0, ShaderTagMap{{"Queue", "Overlay"}}));
	shader.AddSubShader(OnePass(0, ShaderTagMap{{"RenderType", "Opaque"}}));
	// Keys ignore case, so "rendertype" finds the tag on subshader 1. GetTag needs no link.
	EXPECT_EQ("Opaque", shader.GetTag("rendertype", false, ""));
	// Only subshader 0 is searched, and it lacks the tag, so the default is returned.
	EXPECT_EQ("none", shader.GetTag("RenderType", true, "none"));
	EXPECT_EQ("Overlay", shader.GetTag("QUEUE", true, ""));
	EXPECT_EQ("x", shader.GetTag("Missing", false, "x"));
}

TEST_F(IntShaderTest, PostLoadReadsTheActivePassesOptionsAndTheProjectorTag)
{
	IntShader& shader = NewShader("Options");
	// In "02", '0' sets bit 1 and '2' sets bit 4, so the mask is 5. The "PixelOnly" mode makes the
	// shader count as having a pixel-lit pass.
	Pass* pixel = MakePass(ShaderTagMap{{"LightMode", "PixelOnly"}, {"LightTexCount", "02"}});
	SubShader* subShader = MakeSubShader({MakePass(), pixel});
	subShader->AddTags(ShaderTagMap{{"IgnoreProjector", "TRUE"}});
	shader.AddSubShader(subShader);
	ASSERT_TRUE(shader.Link());
	shader.PostLoad();
	EXPECT_TRUE(shader.hasPixelLitPass);
	EXPECT_TRUE(shader.ignoreProjector);
	EXPECT_FALSE(shader.wantsVisibilityEvents);
	EXPECT_EQ(0, shader.shadowSupport);
	EXPECT_EQ(5, pixel->GetLightTexCountMask());
	EXPECT_EQ(DuvaveViz::kPassLightModePixelOnly, pixel->GetLightMode());
}

// A pass that stands for the named passes of another shader.
class NamedPassReference : public Pass
{
public:
	explicit NamedPassReference(IntShader& shader, const char* passName) : m_Shader(shader), m_PassName(passName) {}
	// The named passes of the source's first subshader are shared, so each gains a reference.
	// Returning true reports that this pass was replaced.
	bool ResolveUsePasses(std::vector<Pass*>& out) override
	{
		m_Shader.subShaders[0]->FindNamedPasses(m_PassName, out);
		for (Pass* pass : out)
			pass->Ref();
		return true;
	}

private:
	IntShader& m_Shader;
	std::string m_PassName;
};

TEST_F(IntShaderTest, UsePassesAreReplacedInPlaceByThePassesTheyName)
{
	IntShader& source = NewShader("Source");
	Pass* first = MakePass();
	first->SetName("Shared");
	Pass* second = MakePass();
	second->SetName("shared");
	Pass* other = MakePass();
	other->SetName("Other");
	source.AddSubShader(MakeSubShader({first, other, second}));

	IntShader& shader = NewShader("User");
	Pass* own = MakePass();
	// "SHARED" matches both "Shared" and "shared", in their order. The second reference, "Shared",
	// matches nothing and stays, giving four passes: first, second, own, the reference.
	shader.AddSubShader(MakeSubShader({new NamedPassReference(source, "SHARED"), own, new NamedPassReference(source, "Shared")}));
	ASSERT_TRUE(shader.Link());
	const std::vector<Pass*>& passes = shader.subShaders[0]->GetPasses();
	// Names are stored upper-cased: "Shared" finds nothing and stays.
	ASSERT_EQ(4U, passes.size());
	EXPECT_EQ(first, passes[0]);
	EXPECT_EQ(second, passes[1]);
	EXPECT_EQ(own, passes[2]);
	// One reference is held by the source and one by the user.
	EXPECT_EQ(2, first->GetRefCount());
}

TEST_F(IntShaderTest, DestroyingTheCurrentShaderClearsIt)
{
	// The shader is made outside NewShader because the test deletes it itself.
	IntShader* shader = new IntShader();
	DuvaveViz::currentShader = shader;
	delete shader;
	EXPECT_EQ(nullptr, DuvaveViz::currentShader);
}

TEST_F(IntShaderTest, DeclaredPropertiesBecomeTheDefaultAndStaticSheets)
{
	IntShader& shader = NewShader("Properties");
	DuvaveViz::PropertyInfoSheet props;
	props.AddColorProperty(Name("_Color"), "Main Color", Vector4f(1, 0.5F, 0, 1));
	props.AddRangeProperty(Name("_Shininess"), "Shininess", 0.5F, 0.0F, 1.0F);
	DuvaveViz::PropertyInfoSheet statics;
	statics.AddFloatProperty(Name("_Wind"), "Wind", 2.0F);
	shader.MergeProperties(props, statics);
	// MergeProperties makes both value sheets anew and leaves currentSheet null.
	EXPECT_EQ(nullptr, shader.currentSheet);
	shader.AddSubShader(OnePass());
	ASSERT_TRUE(shader.Link());
	EXPECT_EQ(0.5F, shader.defaultSheet->GetFloat(Name("_Shininess")));
	// The colour's declared default (1, 0.5, 0, 1) is read through the shader's look-up order.
	EXPECT_EQ(0.5F, shader.GetVector(Name("_Color")).y);
	EXPECT_EQ(2.0F, shader.staticSheet->GetFloat(Name("_Wind")));
	// Static declarations go only to the static sheet.
	EXPECT_FALSE(shader.defaultSheet->HasProperty(Name("_Wind")));

	std::unique_ptr<DuvaveViz::PropertySheet> made(shader.MakeProperties());
	EXPECT_NE(shader.defaultSheet, made.get());
	EXPECT_EQ(0.5F, made->GetFloat(Name("_Shininess")));
}
}
