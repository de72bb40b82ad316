#pragma once
// What each camera keeps for culling and drawing: its culler, the visible
// scene slots of its last cull, its retained render queue and the one-frame
// renderers drawn by it alone. Made on the camera's first cull or draw and
// destroyed with the camera (its slots released, its one-frame renderers
// deleted).
#include <vector>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/RenderQueue.h"

class Camera;
class IntermediateRenderer;
struct SceneSlot;

struct CameraRenderData
{
	CameraRenderData();
	~CameraRenderData();

	Vorlan::Culler culler;
	std::vector<SceneSlot*> visibleSlots;
	RetainedRenderQueue queue;
	std::vector<IntermediateRenderer*> intermediateRenderers;
};

// The camera's data, made on first use.
CameraRenderData& GetCameraRenderData(Camera& camera);
// Deletes the one-frame renderers of every camera that has data: at the end
// of the frame, those of cameras that did not render are dropped too; and
// the data of cameras destroyed during a cull or render.
void ClearAllCameraIntermediateRenderers();
// Destroys a camera's data, or, while a camera culls or renders, at the end
// of the frame.
void DestroyCameraRenderData(CameraRenderData* data);
