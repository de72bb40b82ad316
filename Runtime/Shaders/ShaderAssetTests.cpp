// The shader asset (parsing, the fallback to "Default", passes, static
// properties, reloading), the shader name map and the CG program asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const char* const kBrokenText = "Shader \"Broken\" { SubShader { Pass { Cull Sideways } } }";
const char* const kPlainText = "Shader \"Plain\" { Properties { _Color (\"Main Color\", Color) = (1,0,0,1) } SubShader { Pass { Color [_Color] } } }";

class ShaderAssetTest : public ShaderTesting::ShaderTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		GetManagerContext().m_Managers[ManagerContext::kScriptMapper] = m_PreviousMapper;
		ShaderTest::TearDown();
	}

	template<class T>
	T* Make()
	{
		T* object = static_cast<T*>(Object::Produce(T::kClassID));
		m_Objects.push_back(object->GetInstanceID());
		return object;
	}

	Shader* MakeShader(const std::string& text, const char* assetName = "asset")
	{
		Shader* shader = Make<Shader>();
		shader->SetName(assetName);
		shader->SetScript(text);
		return shader;
	}

	// A name map installed in its context slot for the test.
	ScriptMapper& InstallMapper()
	{
		ScriptMapper* mapper = Make<ScriptMapper>();
		m_PreviousMapper = GetManagerContext().m_Managers[ManagerContext::kScriptMapper];
		GetManagerContext().m_Managers[ManagerContext::kScriptMapper] = mapper;
		return *mapper;
	}

	std::vector<int> m_Objects;
	Object* m_PreviousMapper = GetManagerContext().m_Managers[ManagerContext::kScriptMapper];
};

void ExpectVector(float x, float y, float z, const DuvaveViz::vec4& value)
{
	const float* v = value;
	EXPECT_FLOAT_EQ(x, v[0]);
	EXPECT_FLOAT_EQ(y, v[1]);
	EXPECT_FLOAT_EQ(z, v[2]);
}

// A text with a syntax error leaves the asset on the shared "Default"
// shader: its error is logged, the asset says it is not supported, its name
// is "Default", and its second pass draws back faces in dark red.
TEST_F(ShaderAssetTest, SyntaxErrorFallsBackToDefault)
{
	Shader* shader = Make<Shader>();
	EXPECT_FALSE(shader->SetScript(kBrokenText));
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ(0u, m_Log.Logs()[0].message.find("DuvaveViz error: ")) << m_Log.Logs()[0].message;
	EXPECT_FALSE(shader->IsSupported());
	EXPECT_EQ("Default", shader->GetName());
	ASSERT_EQ(2, shader->GetPassCount());

	EXPECT_TRUE(shader->SetPass(0, 1));
	EXPECT_EQ(shader, Shader::s_CurrentShader);
	const DuvaveViz::Pass& red = *shader->GetIntShader()->GetSubShaders()[0]->GetPass(1);
	EXPECT_EQ(&red, DuvaveViz::currentPass);
	EXPECT_EQ(kCullFront, red.cull);
	ExpectVector(0.5F, 0.0F, 0.0F, red.diffuse);

	// A second broken asset shares the parse; destroying one keeps it.
	m_Log.Clear();
	Shader* other = MakeShader(kBrokenText);
	EXPECT_EQ(shader->GetIntShader(), other->GetIntShader());
	DestroyObject(other);
	m_Objects.pop_back();
	EXPECT_EQ(2, shader->GetPassCount());
	EXPECT_TRUE(IsDefaultParsedShader(shader->GetIntShader()));
}

// A good text is parsed into the asset: its own name, its declared
// properties saved as its defaults.
TEST_F(ShaderAssetTest, GoodTextIsParsedWithItsProperties)
{
	Shader* shader = Make<Shader>();
	shader->SetName("file name");
	EXPECT_TRUE(shader->SetScript(kPlainText));
	EXPECT_TRUE(shader->IsSupported());
	EXPECT_EQ("Plain", shader->GetName());
	EXPECT_EQ(1, shader->GetPassCount());
	const VorlanPropertySheet::ColorMap& colors = shader->GetDefaultProperties().m_Colors;
	const auto color = colors.find(DuvaveViz::FastPropertyName("_Color"));
	ASSERT_NE(colors.end(), color);
	EXPECT_FLOAT_EQ(1.0F, color->second.r);
	EXPECT_FLOAT_EQ(0.0F, color->second.g);
	EXPECT_EQ(0u, m_Log.Count());
}

// A pass index from a script or a render queue may be out of range: the
// pass is refused (false) and nothing is applied.
TEST_F(ShaderAssetTest, SetPassOutOfRangeIsRefused)
{
	Shader* shader = MakeShader(kPlainText);
	const struct
	{
		int subshader;
		int pass;
	} cases[] = {{0, -1}, {0, 1}, {0, 1000}, {-1, 0}, {1, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.subshader << ", " << c.pass);
		Shader::s_CurrentShader = nullptr;
		DuvaveViz::currentPass = nullptr;
		EXPECT_FALSE(shader->SetPass(c.subshader, c.pass));
		EXPECT_EQ(nullptr, Shader::s_CurrentShader);
		EXPECT_EQ(nullptr, DuvaveViz::currentPass);
	}
	EXPECT_TRUE(shader->SetPass(0, 0));

	Vorlan::Material* material = Vorlan::Material::CreateMaterial(*shader, 0);
	m_Objects.push_back(material->GetInstanceID());
	EXPECT_FALSE(material->SetPass(-1));
	EXPECT_FALSE(material->SetPass(1));
	EXPECT_TRUE(material->SetPass(0));
	EXPECT_FALSE(material->SetPassWithShader(3, shader, 0));
}

// The material state applied last names no destroyed shader: a camera
// rendered from a script saves and restores that state.
TEST_F(ShaderAssetTest, DestroyingTheShaderAppliedLastClearsTheAppliedState)
{
	Shader* shader = MakeShader(kPlainText);
	Vorlan::Material* material = Vorlan::Material::CreateMaterial(*shader, 0);
	m_Objects.push_back(material->GetInstanceID());
	EXPECT_TRUE(material->SetPassWithShader(0, shader, 0));
	m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), shader->GetInstanceID()));
	DestroyObject(shader);
	Vorlan::Material* applied = nullptr;
	Shader* appliedShader = nullptr;
	int subshader = -1;
	int pass = -1;
	Vorlan::Material::GetCurrentState(applied, appliedShader, subshader, pass);
	EXPECT_EQ(material, applied);
	EXPECT_EQ(nullptr, appliedShader);
	EXPECT_EQ(nullptr, Shader::s_CurrentShader);
}

// Shader-style look-ups: by the name in the text, by an old name (with its
// leading blank), a hidden built-in yielding to a loaded shader of the same
// name in either order, and a removed shader no longer found.
TEST_F(ShaderAssetTest, NameMapFindsShadersAndTheirOldNames)
{
	ScriptMapper& mapper = InstallMapper();
	Shader* specular = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
	Shader* diffuse = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
	mapper.AddShader(*specular, specular->GetName());
	mapper.AddShader(*diffuse, diffuse->GetName());

	EXPECT_EQ(specular, mapper.GetShader("Specular"));
	EXPECT_EQ(specular, mapper.GetShader(" Glossy"));
	EXPECT_EQ(nullptr, mapper.GetShader("Glossy"));
	EXPECT_EQ(diffuse, mapper.GetShader(" Diffuse"));
	EXPECT_EQ(nullptr, mapper.GetShader(" Decal"));
	EXPECT_EQ(nullptr, mapper.GetShader("Missing"));
	EXPECT_EQ(specular->GetIntShader(), FindDuvaveVizShader(" Glossy"));

	for (bool hiddenFirst : {true, false})
	{
		SCOPED_TRACE(hiddenFirst);
		ScriptMapper* map = Make<ScriptMapper>();
		Shader* hidden = MakeShader("Shader \"Twice\" { SubShader { Pass { } } }");
		hidden->SetHideFlags(13);
		Shader* loaded = MakeShader("Shader \"Twice\" { SubShader { Pass { } } }");
		if (hiddenFirst)
		{
			map->AddShader(*hidden, "Twice");
			map->AddShader(*loaded, "Twice");
		}
		else
		{
			map->AddShader(*loaded, "Twice");
			map->AddShader(*hidden, "Twice");
		}
		EXPECT_EQ(loaded, map->GetShader("Twice"));
	}

	mapper.RemoveShader(*specular);
	EXPECT_EQ(nullptr, mapper.GetShader("Specular"));
	EXPECT_EQ(nullptr, mapper.GetShader(" Glossy"));
	EXPECT_EQ(diffuse, mapper.GetShader("Diffuse"));

	// A shader made at run time leaves the map when destroyed.
	DestroyObject(diffuse);
	EXPECT_EQ(nullptr, mapper.GetShader("Diffuse"));
	EXPECT_EQ(0u, m_Log.Count());
}

// A fallback is found through the name map; after every parse was dropped,
// a shader whose fallback still waits for its parse gets it parsed on demand.
TEST_F(ShaderAssetTest, FallbackFoundThroughTheNameMapAndReparsedOnDemand)
{
	ScriptMapper& mapper = InstallMapper();
	Shader* base = MakeShader("Shader \"Base\" { SubShader { Pass { Cull Front } } }");
	mapper.AddShader(*base, "Base");
	// Its own subshader, then the fallback's.
	Shader* user = MakeShader("Shader \"User\" { SubShader { Pass { Cull Off } } Fallback \"Base\" }");
	EXPECT_EQ(2, user->GetSubShaderCount());

	// Reloading drops every parse; the shader parsed first finds its
	// fallback still waiting and parses it on demand.
	std::vector<int> ids;
	Shader::DeleteAllShaders(ids);
	EXPECT_TRUE(base->GetNeedsParsing());
	EXPECT_EQ(nullptr, user->GetIntShader());
	Shader::RecreateAllShaders(ids);
	EXPECT_FALSE(base->GetNeedsParsing());
	EXPECT_EQ("Base", base->GetName());
	EXPECT_EQ(2, user->GetSubShaderCount());
	EXPECT_EQ(0u, m_Log.Count());
}

// Static colours go to the material users only when the shader saves the
// name; static floats go to every user in any case.
TEST_F(ShaderAssetTest, StaticPropertiesReachMaterialUsers)
{
	Shader* shader = MakeShader("Shader \"S\" { Properties { _Tint (\"Tint\", Color) = (1,1,1,1) } SubShader { Pass { Color [_Tint] } } }");
	Vorlan::Material* material = Vorlan::Material::CreateMaterial(*shader, 0);
	m_Objects.push_back(material->GetInstanceID());
	const DuvaveViz::FastPropertyName absent("_NotStatic");

	shader->SetStaticColor("_NotStatic", ColorRGBAf(1, 0, 0, 1));
	EXPECT_FALSE(material->GetProperties().HasProperty(absent));
	shader->SetStaticFloat("_NotStatic", 0.25F);
	EXPECT_FLOAT_EQ(0.25F, material->GetProperties().GetFloat(absent));
	EXPECT_FLOAT_EQ(0.0F, shader->GetStaticFloat("_NotStatic"));
	EXPECT_EQ(nullptr, shader->GetStaticTexture("_NotStatic"));
}

// Loading a shader leaves the shader being drawn current: the parser works
// through the same global.
TEST_F(ShaderAssetTest, LoadingAShaderKeepsTheShaderBeingDrawn)
{
	Shader* drawn = MakeShader(kPlainText);
	ASSERT_TRUE(drawn->SetPass(0, 0));
	DuvaveViz::IntShader* const current = DuvaveViz::currentShader;
	EXPECT_EQ(drawn->GetIntShader(), current);
	MakeShader("Shader \"Other\" { SubShader { Pass { } } }");
	MakeShader(kBrokenText);
	m_Log.Clear();
	EXPECT_EQ(current, DuvaveViz::currentShader);
}

// Data built before 2.1a1 names a shader by its asset name; later data by
// the name in its text.
TEST_F(ShaderAssetTest, OlderDataNamesShadersByTheirAssetName)
{
	Shader* shader = MakeShader(kPlainText, "file name");
	Object*& slot = GetManagerContext().m_Managers[ManagerContext::kBuildSettings];
	Object* const previous = slot;
	BuildSettings* settings = Make<BuildSettings>();
	slot = settings;
	const struct
	{
		const char* version;
		const char* name;
	} cases[] = {{"1.6.0", "file name"}, {"2.0.2", "file name"}, {"2.1a1", "Plain"}, {"2.1.0", "Plain"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.version);
		settings->m_Version = c.version;
		settings->AwakeFromLoad(kDefaultAwakeFromLoad);
		EXPECT_EQ(c.name, shader->GetName());
	}
	slot = previous;
}

// The shadow caster and collector passes are the first of their light mode
// (in any letter case) over all subshaders; a subshader is found by the
// exact value of one of its tags.
TEST_F(ShaderAssetTest, ShadowPassesAndSubshadersFoundByTag)
{
	Shader* shader = MakeShader(
		"Shader \"Shadows\" {"
		" SubShader { Pass { } Pass { Tags { \"LightMode\" = \"shadowcaster\" } } }"
		" SubShader { Tags { \"RenderType\" = \"Opaque\" }"
		"  Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } Pass { Tags { \"LightMode\" = \"ShadowCollector\" } } } }");
	const DuvaveViz::IntShader& parsed = *shader->GetIntShader();
	ASSERT_EQ(2, parsed.GetSubShaderCount());
	EXPECT_EQ(parsed.GetSubShaders()[0]->GetPass(1), shader->GetShadowCasterPass());
	EXPECT_EQ(parsed.GetSubShaders()[1]->GetPass(1), shader->GetShadowCollectorPass());
	EXPECT_EQ(nullptr, MakeShader(kPlainText)->GetShadowCasterPass());

	EXPECT_EQ(1, shader->GetSubShaderWithTagValue("RenderType", "Opaque"));
	EXPECT_EQ(-1, shader->GetSubShaderWithTagValue("RenderType", "opaque"));
	EXPECT_EQ(-1, shader->GetSubShaderWithTagValue("Queue", "Opaque"));
	EXPECT_EQ(0u, m_Log.Count());
}

// The global level of detail chooses every live shader's subshader anew:
// the first whose level is at most the maximum, else the last.
TEST_F(ShaderAssetTest, GlobalMaximumLevelOfDetailChoosesTheSubshaders)
{
	Shader* shader = MakeShader(
		"Shader \"Levels\" {"
		" SubShader { LOD 300 Tags { \"Queue\" = \"Background\" } Pass { } }"
		" SubShader { LOD 200 Tags { \"Queue\" = \"Transparent\" } Pass { } }"
		" SubShader { LOD 100 Tags { \"Queue\" = \"Overlay\" } Pass { } } }");
	const int initial = Shader::GetGlobalMaximumShaderLOD();
	EXPECT_EQ(2147483647, initial);
	const struct
	{
		int maximum;
		int subshader;
		int queue;
	} cases[] = {{250, 1, 3000}, {50, 2, 4000}, {150, 2, 4000}, {300, 0, 1000}, {initial, 0, 1000}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.maximum);
		Shader::SetGLobalMaximumShaderLOD(c.maximum);
		EXPECT_EQ(c.maximum, Shader::GetGlobalMaximumShaderLOD());
		EXPECT_EQ(c.subshader, shader->GetIntShader()->activeSubShader);
		EXPECT_EQ(c.queue, shader->GetIntShader()->queue);
	}
	EXPECT_EQ(0u, m_Log.Count());
}

// The text assets a shader includes are found by their include names; a
// name without a text script is skipped.
TEST_F(ShaderAssetTest, IncludedScriptsAreFoundByIncludeName)
{
	ScriptMapper& mapper = InstallMapper();
	Shader* shader = MakeShader(kPlainText);
	TextAsset* lighting = Make<TextAsset>();
	TextAsset* fog = Make<TextAsset>();
	mapper.AddTextScript(*lighting, "Lighting.inc");
	mapper.AddTextScript(*fog, "Fog.inc");
	mapper.AddShaderInclude(*shader, "Lighting.inc");
	mapper.AddShaderInclude(*shader, "Missing.inc");
	mapper.AddShaderInclude(*shader, "Fog.inc");

	std::vector<PPtr<TextAsset>> included = {PPtr<TextAsset>(shader)};
	mapper.GetIncludedScripts(*shader, included);
	ASSERT_EQ(3u, included.size());
	EXPECT_EQ(shader->GetInstanceID(), included[0].GetInstanceID());
	EXPECT_EQ(lighting->GetInstanceID(), included[1].GetInstanceID());
	EXPECT_EQ(fog->GetInstanceID(), included[2].GetInstanceID());

	std::vector<PPtr<TextAsset>> none;
	mapper.GetIncludedScripts(*lighting, none);
	EXPECT_TRUE(none.empty());
}

// Reference remapping visits, besides the stored sheets, the text assets the
// text includes and the fallback it names (0 when the map has no shader of
// that name); neither is stored.
TEST_F(ShaderAssetTest, RemappingVisitsIncludedScriptsAndTheFallback)
{
	struct Recorder : GenerateIDFunctor
	{
		long GenerateInstanceID(long instanceID, int) override
		{
			ids.push_back(instanceID);
			return 0;
		}
		std::vector<long> ids;
	};
	auto visited = [](Shader& shader) {
		Recorder recorder;
		RemapPPtrTransfer transfer(0);
		transfer.SetGenerateIDFunctor(&recorder);
		shader.VirtualRedirectTransfer(transfer);
		return recorder.ids;
	};

	ScriptMapper& mapper = InstallMapper();
	Shader* base = MakeShader("Shader \"Base\" { SubShader { Pass { } } }");
	mapper.AddShader(*base, "Base");
	Shader* user = MakeShader("Shader \"User\" { SubShader { Pass { } } Fallback \"Base\" }");
	Shader* lost = MakeShader("Shader \"Lost\" { SubShader { Pass { } } Fallback \"Nowhere\" }");
	TextAsset* include = Make<TextAsset>();
	mapper.AddTextScript(*include, "Common.inc");
	mapper.AddShaderInclude(*user, "Common.inc");
	m_Log.Clear();

	const struct
	{
		const char* what;
		Shader* shader;
		std::vector<long> ids;
	} cases[] = {
		{"include and fallback", user, {include->GetInstanceID(), base->GetInstanceID()}},
		{"fallback not in the map", lost, {0}},
		{"neither", base, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.ids, visited(*c.shader));
	}

	// Without a name map the includes are none and the fallback is 0.
	GetManagerContext().m_Managers[ManagerContext::kScriptMapper] = nullptr;
	EXPECT_EQ(std::vector<long>({0}), visited(*user));
}

TEST_F(ShaderAssetTest, CGProgramIsATextAssetWithoutAPath)
{
	CGProgram* program = Make<CGProgram>();
	EXPECT_EQ(109, program->GetClassID());
	EXPECT_TRUE(program->IsDerivedFrom(ClassID::kTextAsset));
	EXPECT_EQ("CGProgram", Object::ClassIDToString(109));
	EXPECT_EQ("", program->GetScriptClassName());
}
}
