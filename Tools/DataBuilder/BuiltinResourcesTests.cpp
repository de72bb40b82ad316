// The built-in resources as the builder writes them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/BuiltinResources.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
class BuiltinResourcesTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
	}
};

// "Default-Diffuse.mat" as the builder writes it reads back from the
// built-in resource file with its shader ("Diffuse", from the same file)
// and its saved colour; the built file's shaders all parse.
TEST_F(BuiltinResourcesTest, BuiltinDefaultDiffuseMaterialRoundTrips)
{
	std::vector<UInt8> builtins;
	{
		DataBuilder builder;
		ContentFile& file = builder.AddFile(kResourcePath, kDefaultResourceFileName);
		BuildBuiltinResources(file);
		EXPECT_TRUE(builder.Write(file, &builtins));
	}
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
