#pragma once
// What start-up, the scene loader and shutdown reach of the shader library
// and the materials. The shaders subsystem installs its implementation;
// until then there are no shaders and no material property sheets.
#include "Runtime/Utilities/Service.h"

class Object;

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
};
