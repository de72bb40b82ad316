#pragma once
// What start-up, the scene loader, shutdown and the shader library reach of
// the shader assets, the shader name map and the materials. The shaders
// subsystem installs its implementation; until then there are no shader
// assets, no shader names and no material property sheets.
#include <string>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/Utilities/Service.h"

class Object;
class Shader;
namespace DuvaveViz
{
class IntShader;
}

class ShaderInterface
{
public:
	virtual ~ShaderInterface() {}

	// Shader::GetDefault: the default shader, created on the first call; null
	// while there are no shader assets.
	virtual Object* GetDefaultShader() { return nullptr; }

	// CleanupShaders: destroys the default shader's parsed form at exit; the
	// shader library's globals are freed right after (CleanupDuvaveViz).
	virtual void CleanupShaders() {}

	// DuvaveViz::R2TPass::DidClearAllTempRenderTextures: forgets the temporary
	// render textures of render-to-texture passes (the pool destroyed them).
	virtual void DidClearAllTempRenderTextures() {}

	// Vorlan::Material::ClearProperties: frees the material's property sheet.
	virtual void ClearProperties(Object&) {}

	// FindDuvaveVizShader: the parsed form of the shader asset of that name
	// (parsed now when it still needs parsing), or null. Fallbacks and
	// use-passes find their shaders through it.
	virtual DuvaveViz::IntShader* FindDuvaveVizShader(const std::string& name)
	{
		(void)name;
		return nullptr;
	}

	// Shader::s_CurrentShader and Shader::s_CurrentSubshaderIndex: the
	// shader and subshader of the pass applied last. Without shader assets
	// no pass is ever applied: null and 0.
	virtual Shader* GetCurrentShader() { return nullptr; }
	virtual int GetCurrentSubshaderIndex() { return 0; }

	// Shader::GetSourceChannelsMask: the vertex channels (a channel mask)
	// the subshader reads.
	virtual unsigned GetSourceChannelsMask(Shader& shader, int subshaderIndex)
	{
		(void)shader, (void)subshaderIndex;
		return 0;
	}

	// Shader::GetChannels: the channel assignment of the pass applied last;
	// without shader assets, one that binds nothing.
	virtual const DuvaveViz::ChannelAssigns& GetChannels(Shader& shader)
	{
		(void)shader;
		static const DuvaveViz::ChannelAssigns kNothingBound;
		return kNothingBound;
	}
};
