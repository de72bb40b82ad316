#pragma once
// What a camera's render sequence reaches of the parts of the render loop
// built after it: culling (each camera's culler and its list of visible
// scene slots), the retained render queue, the renderers drawn for one frame,
// the skybox materials (of a Skybox component, of the render settings) and
// the drawing of a skybox, reached through
// TestHook<CameraRenderingInterface>. The interface's own bodies are the
// real ones (CameraRenderingInterface.cpp); tests install recording
// implementations in its place.
#include <string>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"
#include "Runtime/Utilities/TestHook.h"

class Behaviour;
class Camera;
class Shader;
namespace Vorlan
{
class Material;
}

class CameraRenderingInterface
{
public:
	virtual ~CameraRenderingInterface() {}

	// Vorlan::Culler::SetLocked: set while a camera culls or renders.
	virtual void SetCullerLocked(bool locked);
	// Empties the camera's list of visible scene slots.
	virtual void ClearVisibleSlots(Camera& camera);
	// Vorlan::Culler::Cull with the camera's culler: fills the camera's
	// visible slots with what the scene holds inside the world-to-clip
	// frustum seen from position, on the layers of the culling mask, within
	// the relative layer cull distances (32; 0 culls at the far plane), and
	// with the camera's one-frame renderers.
	virtual void Cull(Camera& camera, const Vector3f& position, const Matrix4x4f& worldToClip, UInt32 cullingMask, const float* relativeLayerDistances,
		bool useVisibility);
	// Vorlan::Culler::Flush of the camera's culler: its renderers may become
	// invisible.
	virtual void FlushCuller(Camera& camera);
	// RenderRetained: fills the camera's retained queue from its visible
	// slots, sorts and draws it.
	virtual void RenderRetained(Camera& camera, Shader* replacement, const std::string& replacementTag);
	// Camera::ClearIntermediateRendererList: drops the camera's one-frame
	// renderers.
	virtual void ClearIntermediateRendererList(Camera& camera);

	// Skybox::GetMaterial of a Skybox component; null for none.
	virtual Vorlan::Material* GetSkyboxComponentMaterial(Behaviour& skybox);
	// RenderSettings::GetSkyboxMaterial: the scene's skybox; null for none.
	virtual Vorlan::Material* GetRenderSettingsSkyboxMaterial();
	// Skybox::CoversBackground: whether the skybox draws over the whole
	// background on this device.
	virtual bool SkyboxCoversBackground(Vorlan::Material& material, Shader* replacement, const std::string& replacementTag);
	// Skybox::RenderSkybox: draws the skybox; with clearBuffers it overwrites
	// colour and depth itself.
	virtual void RenderSkybox(Vorlan::Material& material, bool clearBuffers, Shader* replacement, const std::string& replacementTag);
};
