#pragma once
// Skybox: a camera's own skybox material. A camera whose clear mode is
// skybox fills its background with this material when the component is
// enabled and has one, else with the render settings' skybox material. The
// camera looks the component up itself: it is no render layer of the camera
// (joining and leaving the camera's layers, and the layer calls, do nothing).
//
// RenderSkybox draws a unit cube around the render manager's current camera,
// scaled to just inside its far plane: with a six-pass material one face per
// pass (faces +Z, -Z, +X, -X, +Y, -Y), else every pass over the whole cube
// with the direction from the camera as the texture coordinate (a cube map).
// The second way draws through immediate mode, which draws nothing on this
// device.
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

class Shader;
namespace Vorlan
{
class Material;
}

class Skybox : public RenderLayer
{
	REGISTER_DERIVED_CLASS(Skybox, RenderLayer)
	DECLARE_OBJECT_SERIALIZE(Skybox)

	explicit Skybox(ObjectCreationMode mode) : RenderLayer(mode) {}

	void AddToManager() override {}
	void RemoveFromManager() override {}
	void PreRender(Shader*, const std::string&) override {}
	void PostRender(Shader*, const std::string&) override {}

	// Null when none is set or the material is gone.
	Vorlan::Material* GetMaterial() const { return m_CustomSkybox; }
	void SetMaterial(Vorlan::Material* material);

	// Draws the material around the current camera. asClear: the skybox
	// stands in for the clear (depth test always, depth writes on); else it
	// is drawn behind what the depth buffer holds (less-or-equal, no writes).
	static void RenderSkybox(Vorlan::Material* material, bool asClear, Shader* replacement, const std::string& replacementTag);
	// True when RenderSkybox covers the whole background with the material:
	// the material's shader (after replacement) has a subshader of six
	// passes. Any other skybox draws nothing on this device.
	static bool CoversBackground(Vorlan::Material* material, Shader* replacement, const std::string& replacementTag);

private:
	PPtr<Vorlan::Material> m_CustomSkybox;
};

template<class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
}
