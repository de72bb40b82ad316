#pragma once
// What the player and the scene loader reach of the cameras, culling and
// renderers. The render-loop subsystem installs its implementation; until
// then there is nothing to cull or draw.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Service.h"

class RenderLoopInterface
{
public:
	virtual ~RenderLoopInterface() {}

	// Vorlan::Culler::FlushAll: flushes every culler's cached data.
	virtual void CullerFlushAll() {}

	// ImageFilters::SetRender2TextureRequired: whether rendering must go through a render texture.
	virtual void SetRender2TextureRequired(bool) {}

	// Renderer::UpdateAllRenderers: runs the queued renderer updates and empties the queue.
	virtual void UpdateAllRenderers() {}

	// RenderManager::RenderCameras: renders every camera.
	virtual void RenderCameras() {}

	// Vorlan::Scene::ClearIntermediateRenderers: drops the renderers drawn for this frame only.
	virtual void ClearIntermediateRenderers() {}

	// Light::CleanupGeneratedCubeCookies: destroys the cube cookies generated for point lights.
	virtual void CleanupGeneratedCubeCookies() {}

	// The render manager's current camera's Camera::GetWorldToCameraMatrix:
	// the view that meshes drawn in the world are seen through. Without
	// cameras, the identity.
	virtual Matrix4x4f GetCurrentCameraWorldToCameraMatrix() { return Matrix4x4f(); }
};
