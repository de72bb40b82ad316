#pragma once
// What the player, the scene loader and the mesh drawing reach of the
// cameras, culling and renderers, through Service<RenderLoopInterface>. The
// interface's own bodies of the camera calls are the real ones (the render
// manager's cameras, the image filters); culling, renderers and lights, not
// built yet, do nothing until their subsystem installs an implementation.
// Tests install recording implementations in its place.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Service.h"

class RenderLoopInterface
{
public:
	virtual ~RenderLoopInterface() {}

	// Vorlan::Culler::FlushAll: flushes every culler's cached data.
	virtual void CullerFlushAll() {}

	// ImageFilters::SetRender2TextureRequired: whether rendering must go through a render texture.
	virtual void SetRender2TextureRequired(bool required);

	// Renderer::UpdateAllRenderers: runs the queued renderer updates and empties the queue.
	virtual void UpdateAllRenderers() {}

	// RenderManager::RenderCameras: renders every on-screen camera; nothing
	// without a render manager.
	virtual void RenderCameras();

	// Vorlan::Scene::ClearIntermediateRenderers: drops the renderers drawn for this frame only.
	virtual void ClearIntermediateRenderers() {}

	// Light::CleanupGeneratedCubeCookies: destroys the cube cookies generated for point lights.
	virtual void CleanupGeneratedCubeCookies() {}

	// The render manager's current camera's Camera::GetWorldToCameraMatrix:
	// the view that meshes drawn in the world are seen through. Without
	// cameras, the identity.
	virtual Matrix4x4f GetCurrentCameraWorldToCameraMatrix();
};
