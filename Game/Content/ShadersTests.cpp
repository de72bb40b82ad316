// The game's shader texts.
#include <gtest/gtest.h>

#include <string>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Game/Content/Shaders.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/ShaderAssets.h"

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
};

// Every shader text of the game parses on this device and carries the name
// the content lists for it.
TEST_F(GameShadersTest, EveryTextParsesUnderItsName)
{
	for (const ContentShaderFile& source : GetGameShaderFiles())
	{
		SCOPED_TRACE(source.fileName);
		Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		EXPECT_TRUE(shader->SetScript(ReadShaderText(GetContentShaderPath(source))));
		EXPECT_EQ(source.shaderName, shader->GetName());
		// At most two texture stages a pass: the device's units.
		const DuvaveViz::SubShader& subShader = *shader->GetIntShader()->GetSubShaders()[0];
		for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
			EXPECT_LE(subShader.GetPass(pass)->GetTextureBindings().size(), 2U) << pass;
		DestroyObject(shader);
	}
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
