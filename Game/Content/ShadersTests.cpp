// The game's shaders and the built-in materials as the builder writes them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Game/Content/Content.h"
#include "Game/Content/Shaders.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
class GameShadersTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
	}
	void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }
};

// Every shader text of the game parses on this device and carries the name
// the content lists for it.
TEST_F(GameShadersTest, EveryTextParsesUnderItsName)
{
	for (const GameShaderFile& source : GetGameShaderFiles())
	{
		SCOPED_TRACE(source.fileName);
		Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		EXPECT_TRUE(shader->SetScript(ReadShaderText(source.fileName)));
		EXPECT_EQ(source.shaderName, shader->GetName());
		// At most two texture stages a pass: the device's units.
		const DuvaveViz::SubShader& subShader = *shader->GetIntShader()->GetSubShaders()[0];
		for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
			EXPECT_LE(subShader.GetPass(pass)->GetTextureBindings().size(), 2U) << pass;
		DestroyObject(shader);
	}
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// "Default-Diffuse.mat" as the builder writes it reads back from the
// built-in resource file with its shader ("Diffuse", from the same file)
// and its saved colour; the built file's shaders all parse.
TEST_F(GameShadersTest, BuiltinDefaultDiffuseMaterialRoundTrips)
{
	std::map<std::string, std::vector<UInt8>> files;
	{
		DataBuilder builder;
		BuildAllContent(builder);
		for (const std::unique_ptr<ContentFile>& file : builder.GetFiles())
			EXPECT_TRUE(builder.Write(*file, &files[file->GetFileName()])) << file->GetFileName();
	}
	std::vector<UInt8>& builtins = files[kDefaultResourceFileName];
	PathNamePersistentManager manager(0, 2);
	manager.LoadMemoryStream(kResourcePath, builtins.data(), static_cast<int>(builtins.size()));
	BuiltinResourceManager table;
	table.InitializeResources();

	Vorlan::Material* material = static_cast<Vorlan::Material*>(table.GetResource(ClassID::kMaterial, "Default-Diffuse.mat", 0));
	ASSERT_NE(nullptr, material);
	Shader* shader = material->GetShaderPtr();
	ASSERT_NE(nullptr, shader);
	EXPECT_TRUE(shader->IsSupported());
	EXPECT_EQ("Diffuse", shader->GetName());
	const DuvaveViz::FastPropertyName color("_Color");
	ASSERT_EQ(1u, material->GetSavedProperties().m_Colors.count(color));
	EXPECT_FLOAT_EQ(1.0F, material->GetSavedProperties().m_Colors[color].r);
	EXPECT_FLOAT_EQ(1.0F, material->GetColor(color).a);
	EXPECT_EQ(1, material->GetPassCount());

	std::set<long> loaded;
	manager.GetLoadedObjectIDsAtPath(kResourcePath, &loaded);
	for (long id : loaded)
		DestroyObject(Object::IDToPointer(static_cast<int>(id)));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
