#pragma once
// What start-up, the scene loader and shutdown reach of the shader library
// and the materials. The shaders subsystem installs its implementation;
// until then there are no shaders and no material property sheets.
#include <string>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/Service.h"

class Object;
class Shader;
class Texture;
namespace DuvaveViz
{
struct TextureBinding;
}

class ShaderInterface
{
public:
	virtual ~ShaderInterface() {}

	// DuvaveViz::InitDuvaveViz: once per run, the shader library's global state.
	virtual void InitDuvaveViz() {}

	// Shader::GetDefault: the default shader, created on the first call; null
	// while there is no shader library.
	virtual Object* GetDefaultShader() { return nullptr; }

	// CleanupShaders: destroys the default shader's compiled form and the shader library's state at exit.
	virtual void CleanupShaders() {}

	// DuvaveViz::R2TPass::DidClearAllTempRenderTextures: forgets the temporary render textures of render-to-texture passes.
	virtual void DidClearAllTempRenderTextures() {}

	// Vorlan::Material::ClearProperties: frees the material's property sheet.
	virtual void ClearProperties(Object&) {}

	// DuvaveViz::AddParseError: records and logs a shader error (line -1
	// when it has none; type 0 for syntax errors).
	virtual void AddParseError(const std::string& message, int line, int type) { (void)message, (void)line, (void)type; }

	// DuvaveViz::GetTexEnvInfoFromName then DuvaveViz::IsTexEnvSupported:
	// whether the device can bind the texture property of the stage (its
	// dimension and texture generation). Without a shader library every
	// stage is accepted.
	virtual bool IsTexEnvSupported(const DuvaveViz::TextureBinding& binding)
	{
		(void)binding;
		return true;
	}

	// DuvaveViz::GetTexEnvForBinding(binding).ApplyTexEnv(unit, ...): binds
	// the stage's texture on the unit through GfxDevice::SetTexture and sets
	// the unit's texture transform and bias. Without a shader library there
	// is no texture to bind.
	virtual void ApplyTexEnv(int unit, const DuvaveViz::TextureBinding& binding) { (void)unit, (void)binding; }

	// Shader::s_CurrentShader and Shader::s_CurrentSubshaderIndex: the
	// shader and subshader of the pass applied last. Without a shader library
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
	// without a shader library, one that binds nothing.
	virtual const DuvaveViz::ChannelAssigns& GetChannels(Shader& shader)
	{
		(void)shader;
		static const DuvaveViz::ChannelAssigns kNothingBound;
		return kNothingBound;
	}

	// DuvaveViz::GetGlobalProperties(0)->SetTexture: binds the texture under
	// the property name in the scene's global property sheet, its texture
	// environment generating texture coordinates by texGen. A lightmap slot's
	// environment is marked as the one the current lightmap replaces (its
	// change count raised). Without a shader library nothing is bound.
	virtual void SetGlobalTexture(const DuvaveViz::FastPropertyName& name, Texture* texture, TexGenMode texGen, bool lightmapSlot)
	{
		(void)name, (void)texture, (void)texGen, (void)lightmapSlot;
	}
};
