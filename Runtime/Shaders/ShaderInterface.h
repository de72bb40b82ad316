#pragma once
// What start-up, the scene loader, shutdown and the shader library reach of
// the shader assets, the shader name map and the materials. The shaders
// subsystem installs its implementation; until then there are no shader
// assets, no shader names and no material property sheets.
#include <string>

#include "Runtime/Utilities/Service.h"

class Object;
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

	// DuvaveViz::R2TPass::DidClearAllTempRenderTextures: forgets the temporary render textures of render-to-texture passes.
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
};
