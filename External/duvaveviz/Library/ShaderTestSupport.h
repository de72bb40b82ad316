#pragma once
// Test support for the shader library: a fixture with a recording device
// installed as the device, a scene sheet and no light sheet of its own, and
// fakes of the generated textures and the shader name map. Shaders are built in code
// (there is no parser here) with the helpers below.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/PropertyInfoSheet.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Tests/LogCapture.h"

namespace ShaderTesting
{
typedef std::vector<std::string> Calls;

// One default texture per dimension: 900 + the dimension.
class FakeBuiltinTextures : public BuiltinTextureInterface
{
public:
	int GetDefaultTexture(TextureDimension dimension) override { return 900 + dimension; }
};

// The shader name map: parsed shaders by name. A name may instead have a
// maker, called on every look-up, as a map that parses its shaders on demand
// would.
class FakeShaderNames : public ShaderInterface
{
public:
	DuvaveViz::IntShader* FindDuvaveVizShader(const std::string& name) override
	{
		++m_Lookups;
		const std::map<std::string, DuvaveViz::IntShader* (*)(const std::string&)>::const_iterator maker = m_Makers.find(name);
		if (maker != m_Makers.end())
			return maker->second(name);
		const std::map<std::string, DuvaveViz::IntShader*>::const_iterator found = m_Shaders.find(name);
		return found != m_Shaders.end() ? found->second : nullptr;
	}

	std::map<std::string, DuvaveViz::IntShader*> m_Shaders;
	std::map<std::string, DuvaveViz::IntShader* (*)(const std::string&)> m_Makers;
	int m_Lookups = 0;
};

// The library's state around each test: the capabilities of this device, a
// recording device as the device reaching the passes' texture environments, an empty scene sheet of the test's own, no
// light sheet, no current shader or pass, no lightmap, a default base state.
class ShaderTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		gGraphicsCaps.InitGLES();
		DuvaveViz::InitDuvaveViz();
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_GL.Clear();
		m_PreviousScene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		m_PreviousLight = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetLight);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, &m_Scene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, nullptr);
		DuvaveViz::currentShader = nullptr;
		DuvaveViz::currentPass = nullptr;
		DuvaveViz::ClearCurrentLightmap();
		DuvaveViz::SetBaseState(nullptr);
	}

	void TearDown() override
	{
		DuvaveViz::currentShader = nullptr;
		DuvaveViz::currentPass = nullptr;
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetScene, m_PreviousScene);
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, m_PreviousLight);
		DuvaveViz::ClearCurrentLightmap();
		DestroyGfxDevice();
	}

	Calls Take() { return m_GL.TakeCalls(); }
	static GfxDevice& Device() { return GetGfxDevice(); }

	GLESRecorder m_GL;
	// The device reaches the passes' texture environments.
	ScopedService<TextureBindingInterface> m_TextureBindings{&DuvaveViz::GetPassTextureBindings()};
	DuvaveViz::GlobalPropertySheet m_Scene;
	DuvaveViz::GlobalPropertySheet* m_PreviousScene = nullptr;
	DuvaveViz::GlobalPropertySheet* m_PreviousLight = nullptr;
};

inline DuvaveViz::FastPropertyName Name(const char* name)
{
	return DuvaveViz::FastPropertyName(name);
}

// A pass of the default state with the given tags.
inline DuvaveViz::Pass* MakePass(const DuvaveViz::ShaderTagMap& tags = DuvaveViz::ShaderTagMap())
{
	DuvaveViz::Pass* pass = new DuvaveViz::Pass();
	pass->AddTags(tags);
	return pass;
}

// A binding of the texture property alone.
inline DuvaveViz::TextureBinding* MakeBinding(const char* textureName)
{
	DuvaveViz::TextureBinding* binding = new DuvaveViz::TextureBinding();
	binding->textureName = Name(textureName);
	return binding;
}

// A subshader of the given level of detail holding the passes.
inline DuvaveViz::SubShader* MakeSubShader(const std::vector<DuvaveViz::Pass*>& passes, int lod = 0)
{
	DuvaveViz::SubShader* subShader = new DuvaveViz::SubShader();
	subShader->lod = lod;
	subShader->SetPasses(passes);
	return subShader;
}
}
