#pragma once
// What the cameras, the image filters and the render textures reach of the
// shader library and the materials: the one clear, the scene's global
// property sheet (the camera's matrices and time values, textures bound as
// global texture properties), the material pass applied last (saved and
// applied again around a script's camera render) and materials made from
// built-in shader text. The clear and the global properties go to the
// shader library itself; the materials subsystem installs its
// implementation of the rest, until then no material exists and no pass is
// applied. Tests install fakes to watch what the cameras set.
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Service.h"

class Shader;
class Texture;
namespace Vorlan
{
class Material;
}

class CameraShaderInterface
{
public:
	virtual ~CameraShaderInterface() {}

	// Clears colour and/or depth of the current target through the device.
	virtual void ClearBuffers(bool clearColor, bool clearDepth, const ColorRGBAf& color, float depth)
	{
		DuvaveViz::ClearBuffers(clearColor, clearDepth, color, depth);
	}

	// Values of the scene's global property sheet (global slot 0); nothing
	// before the shader library is set up.
	virtual void SetGlobalMatrix(DuvaveViz::FastPropertyName name, const Matrix4x4f& matrix)
	{
		if (DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene))
			scene->SetMatrix(name, matrix);
	}
	virtual void SetGlobalVector(DuvaveViz::FastPropertyName name, const Vector4f& value)
	{
		if (DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene))
			scene->SetVector(name, value.x, value.y, value.z, value.w);
	}
	// Binds the texture to the scene sheet's texture property and clears the
	// matrix of that property's texture environment.
	virtual void SetGlobalTexture(DuvaveViz::FastPropertyName name, Texture* texture)
	{
		DuvaveViz::GlobalPropertySheet* scene = DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
		if (scene == nullptr)
			return;
		scene->SetTexture(name, texture);
		scene->GetTexEnv(name)->ClearMatrix();
	}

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
