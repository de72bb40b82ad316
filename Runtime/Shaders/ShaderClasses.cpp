/*
 * Adapts the shader and material classes to the three service interfaces that other subsystems
 * call, and registers those classes at start-up. Each adapter method only forwards to a static or
 * member of Shader, Vorlan::Material or R2TPass, or to a free function, and keeps no state of its
 * own. RegisterShaderClasses expands the class table, then installs the three file-scope adapters
 * and the library's pass texture bindings. Callers reach the shader code only through whatever has
 * been installed.
 */
#include "Runtime/Shaders/ShaderClasses.h"

#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/R2TPass.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/CameraShaderInterface.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderInterface.h"

namespace
{
class ShaderServices : public ShaderInterface
{
public:
	Object* GetDefaultShader() override { return Shader::GetDefault(); }
	void CleanupShaders() override { ::CleanupShaders(); }
	void DidClearAllTempRenderTextures() override { DuvaveViz::R2TPass::DidClearAllTempRenderTextures(); }
	// The cast is unchecked: the object passed must be a Vorlan::Material.
	void ClearProperties(Object& material) override { static_cast<Vorlan::Material&>(material).ClearProperties(); }
	DuvaveViz::IntShader* FindDuvaveVizShader(const std::string& name) override { return ::FindDuvaveVizShader(name); }
	// Reads the static directly, so the value is whatever the pass applied last left there.
	Shader* GetCurrentShader() override { return Shader::s_CurrentShader; }
	int GetCurrentSubshaderIndex() override { return Shader::s_CurrentSubshaderIndex; }
	unsigned GetSourceChannelsMask(Shader& shader, int subshaderIndex) override { return shader.GetSourceChannelsMask(subshaderIndex); }
	const DuvaveViz::ChannelAssigns& GetChannels(Shader& shader) override { return shader.GetChannels(); }
};

class CameraShaders : public CameraShaderInterface
{
public:
	void GetCurrentState(Vorlan::Material*& material, Shader*& shader, int& subshader, int& pass) override
	{
		Vorlan::Material::GetCurrentState(material, shader, subshader, pass);
	}
	void SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader) override
	{
		// The result of Material::SetPassWithShader is dropped here, whereas the renderer adapter
		// below returns it.
		material.SetPassWithShader(pass, &shader, subshader);
	}
	Vorlan::Material* CreateMaterial(const char* shaderText, int hideFlags) override
	{
		return Vorlan::Material::CreateMaterial(shaderText, hideFlags);
	}
	bool SetPass(Vorlan::Material& material, int pass) override { return material.SetPass(pass); }
};

// What renderers and the render queue reach of materials and shader assets.
class RendererMaterials : public RendererMaterialInterface
{
public:
	Vorlan::Material* GetDefaultMaterial() override { return Vorlan::Material::GetDefault(); }
	Shader* GetShader(Vorlan::Material& material) override { return material.GetShader(); }
	DuvaveViz::IntShader* GetIntShader(Shader& shader) override { return shader.GetIntShader(); }
	// A negative stored queue marks one set by hand; the queue is the rest.
	int GetRenderQueue(Vorlan::Material& material) override { return material.GetRenderQueue() & 0x7FFFFFFF; }
	// Returns false without writing out when the material lacks the property, so out keeps the
	// caller's value.
	bool GetColor(Vorlan::Material& material, DuvaveViz::FastPropertyName name, ColorRGBAf& out) override
	{
		if (!material.HasProperty(name))
			return false;
		out = material.GetColor(name);
		return true;
	}
	bool SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader) override
	{
		return material.SetPassWithShader(pass, &shader, subshader);
	}
	bool GetRequiresRenderToTexture(Vorlan::Material& material) override { return material.GetRequiresRenderToTexture(); }
	void BecameVisible(Vorlan::Material& material) override { material.BecameVisible(); }
	void BecameInvisible(Vorlan::Material& material) override { material.BecameInvisible(); }
};

// Installed by address, so they need static storage to stay valid for every later service call.
ShaderServices gShaderServices;
CameraShaders gCameraShaders;
RendererMaterials gRendererMaterials;
}

void RegisterShaderClasses()
{
// Each row of ClassTable.def expands through VORLAN_REGISTER_ROW_OF_HOME with Shaders as its first
// argument, passing on only the name, namespace, hooks and home columns. The macro is undefined
// afterwards so the table can be included again with another row macro.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Shaders, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	Service<ShaderInterface>::Install(&gShaderServices);
	Service<CameraShaderInterface>::Install(&gCameraShaders);
	Service<RendererMaterialInterface>::Install(&gRendererMaterials);
	// The texture bindings come from the library's pass code rather than from an adapter in this
	// file.
	Service<TextureBindingInterface>::Install(&DuvaveViz::GetPassTextureBindings());
}
