#pragma once
// What the player, the scene loader, the mesh drawing and the scripts reach of
// the cameras, culling and renderers, through TestHook<RenderLoopInterface>.
// The interface's own bodies are the real ones (the render manager, the
// cameras' image filters, culling, renderers and one-frame renderers).
// Tests install recording implementations in its place.
#include <string>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/TestHook.h"

class RenderTexture;
class Shader;
namespace Vorlan
{
class Component;
}

// What the cameras call on objects that draw themselves: PreCull before a
// camera culls, RenderRenderable at each render queue it was registered for
// (RenderManager::AddCameraRenderable).
class Renderable
{
public:
	virtual ~Renderable() {}
	virtual void RenderRenderable(int queue, Shader* replacement, const std::string& tag) = 0;
	virtual void PreCull() = 0;
};

// What a camera calls around its rendering on the objects that react to it.
class CameraRenderable
{
public:
	virtual ~CameraRenderable() {}
	virtual void PreRender(Shader* replacement, const std::string& tag) = 0;
	virtual void PostRender(Shader* replacement, const std::string& tag) = 0;
};

// A filter of a camera's image: after rendering, the camera calls its filters
// in the order of their sort index.
class ImageFilter
{
public:
	virtual ~ImageFilter() {}
	virtual void RenderImageFilter(RenderTexture* source, RenderTexture* destination) = 0;
	virtual int GetImageFilterSortIndex() = 0;
};

class RenderLoopInterface
{
public:
	virtual ~RenderLoopInterface() {}

	// Vorlan::Culler::FlushAll: flushes every culler's cached data.
	virtual void CullerFlushAll();

	// ImageFilters::SetRender2TextureRequired: whether rendering must go through a render texture.
	virtual void SetRender2TextureRequired(bool required);

	// Renderer::UpdateAllRenderers: runs the queued renderer updates and empties the queue.
	virtual void UpdateAllRenderers();

	// RenderManager::RenderCameras: renders every on-screen camera; nothing
	// without a render manager.
	virtual void RenderCameras();

	// Vorlan::Scene::ClearIntermediateRenderers: drops the renderers drawn for
	// this frame only: the scene's, and those of cameras that did not render.
	virtual void ClearIntermediateRenderers();

	// Light::CleanupGeneratedCubeCookies: destroys the cube cookies generated for point lights.
	virtual void CleanupGeneratedCubeCookies() {}

	// The render manager's current camera's Camera::GetWorldToCameraMatrix:
	// the view that meshes drawn in the world are seen through. Without
	// cameras, the identity.
	virtual Matrix4x4f GetCurrentCameraWorldToCameraMatrix();
	// RenderManager::AddCameraRenderable / RemoveCameraRenderable: the
	// renderable is drawn at that queue of every camera (it may be added at
	// several queues); borrowed until it is removed.
	virtual void AddCameraRenderable(Renderable* renderable, int queue);
	virtual void RemoveCameraRenderable(Renderable* renderable);

	// ImageFilters::AddImageFilter / RemoveImageFilter of a camera component;
	// the filter is borrowed until it is removed. Nothing for a component
	// that is not a camera.
	virtual void AddImageFilter(Vorlan::Component& camera, ImageFilter* filter);
	virtual void RemoveImageFilter(Vorlan::Component& camera, ImageFilter* filter);
};
