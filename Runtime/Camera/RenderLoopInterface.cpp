/*
 * Default bodies of the render loop interface, each forwarding to the render manager or to a
 * camera's image filters. Calls that reach the render manager do nothing when there is none. The
 * matrix query falls back to a default-constructed matrix when there is no manager or no current
 * camera.
 */
#include "Runtime/Camera/RenderLoopInterface.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"

void RenderLoopInterface::SetRender2TextureRequired(bool required)
{
	ImageFilters::SetRender2TextureRequired(required);
}

void RenderLoopInterface::RenderCameras()
{
	if (RenderManager* manager = GetRenderManager())
		manager->RenderCameras();
}

Matrix4x4f RenderLoopInterface::GetCurrentCameraWorldToCameraMatrix()
{
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
}

void RenderLoopInterface::AddCameraRenderable(Renderable* renderable, int queue)
{
	if (RenderManager* manager = GetRenderManager())
		manager->AddCameraRenderable(renderable, queue);
}

void RenderLoopInterface::RemoveCameraRenderable(Renderable* renderable)
{
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCameraRenderable(renderable);
}

void RenderLoopInterface::AddImageFilter(Vorlan::Component& camera, ImageFilter* filter)
{
	// The class check comes before the static_cast, so a component that is not a camera is left
	// alone rather than treated as one.
	if (camera.IsDerivedFrom(ClassID::kCamera))
		static_cast<Camera&>(camera).GetImageFilters().AddImageFilter(filter);
}

void RenderLoopInterface::RemoveImageFilter(Vorlan::Component& camera, ImageFilter* filter)
{
	if (camera.IsDerivedFrom(ClassID::kCamera))
		static_cast<Camera&>(camera).GetImageFilters().RemoveImageFilter(filter);
}
