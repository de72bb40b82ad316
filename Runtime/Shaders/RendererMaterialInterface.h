#pragma once
// What the renderers, the scene and the render queue reach of materials and
// shader assets: a material's shader and its parsed form, its render queue
// and colours, applying one of its passes, the default material, and the
// visibility and render-to-texture hooks of special passes. The materials
// subsystem installs its implementation; until then no material resolves to
// a shader, so renderers draw nothing.
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Utilities/Service.h"

class Shader;
namespace DuvaveViz
{
class IntShader;
}
namespace Vorlan
{
class Material;
}

class RendererMaterialInterface
{
public:
	virtual ~RendererMaterialInterface() {}

	// Vorlan::Material::GetDefault: drawn in place of a missing material;
	// null when there is none.
	virtual Vorlan::Material* GetDefaultMaterial() { return nullptr; }
	// The material's shader asset, or null.
	virtual Shader* GetShader(Vorlan::Material& material)
	{
		(void)material;
		return nullptr;
	}
	// The shader asset's parsed form, or null.
	virtual DuvaveViz::IntShader* GetIntShader(Shader& shader)
	{
		(void)shader;
		return nullptr;
	}
	// The material's render queue (the stored value with its top bit
	// cleared).
	virtual int GetRenderQueue(Vorlan::Material& material)
	{
		(void)material;
		return 2000;
	}
	// The colour property of the material's sheet (built when missing);
	// false when the sheet has no such property.
	virtual bool GetColor(Vorlan::Material& material, DuvaveViz::FastPropertyName name, ColorRGBAf& out)
	{
		(void)material, (void)name, (void)out;
		return false;
	}
	// Vorlan::Material::SetPassWithShader: applies the pass of the shader's
	// subshader with the material's properties; false when the pass cannot
	// be drawn.
	virtual bool SetPassWithShader(Vorlan::Material& material, int pass, Shader& shader, int subshader)
	{
		(void)material, (void)pass, (void)shader, (void)subshader;
		return false;
	}
	// Vorlan::Material::GetRequiresRenderToTexture.
	virtual bool GetRequiresRenderToTexture(Vorlan::Material& material)
	{
		(void)material;
		return false;
	}
	// Vorlan::Material::BecameVisible / BecameInvisible: passed on to the
	// material's script passes.
	virtual void BecameVisible(Vorlan::Material& material) { (void)material; }
	virtual void BecameInvisible(Vorlan::Material& material) { (void)material; }
};
