#pragma once
// What the cameras and the image filters reach of the materials: the
// material pass applied last (saved and applied again around a script's
// camera render) and materials made from built-in shader text. The
// materials subsystem installs its implementation; until then no material
// exists and no pass is applied.
#include "Runtime/Utilities/Service.h"

class Shader;
namespace Vorlan
{
class Material;
}

class CameraShaderInterface
{
public:
	virtual ~CameraShaderInterface() {}

	// Vorlan::Material::GetCurrentState: the material, shader, subshader and
	// pass applied last; null and 0 when none was.
	virtual void GetCurrentState(Vorlan::Material*& material, Shader*& shader, int& subshader, int& pass)
	{
		material = nullptr;
		shader = nullptr;
		subshader = 0;
		pass = 0;
	}
	// Vorlan::Material::SetPassWithShader: applies a pass of the shader's
	// subshader with the material's properties.
	virtual void SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader)
	{
		(void)material, (void)pass, (void)shader, (void)subshader;
	}
	// Vorlan::Material::CreateMaterial(shaderText, hideFlags): a new material
	// over a new shader parsed from the text; null without a shader library.
	virtual Vorlan::Material* CreateMaterial(const char* shaderText, int hideFlags)
	{
		(void)shaderText, (void)hideFlags;
		return nullptr;
	}
	// Vorlan::Material::SetPass: applies a pass of the material's shader;
	// false when the pass cannot be drawn.
	virtual bool SetPass(Vorlan::Material& material, int pass)
	{
		(void)material, (void)pass;
		return false;
	}
};
