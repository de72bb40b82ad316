/*
 * Implements the camera render interface over per-camera render data. It also keeps a registry of
 * every live CameraRenderData, so that the one-frame renderers of all cameras can be dropped at
 * frame end. Each data object adds itself to the registry in its constructor and removes itself in
 * its destructor. Data destroyed while the culler's lock count is non-zero is parked in a pending
 * list. The next ClearAllCameraIntermediateRenderers call made with the count at zero deletes it.
 * The skybox methods forward to RenderSettings and Skybox.
 */
#include "Runtime/Camera/CameraRenderingInterface.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderData.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"

namespace
{
std::vector<CameraRenderData*>& GetAllRenderData()
{
	// A function-local static, so the registry exists before any data is constructed, whatever the
	// order of static initialisation.
	static std::vector<CameraRenderData*> all;
	return all;
}

// The data of cameras destroyed while a camera culled or rendered.
std::vector<CameraRenderData*>& GetDataToDestroy()
{
	static std::vector<CameraRenderData*> pending;
	return pending;
}
}

void DestroyCameraRenderData(CameraRenderData* data)
{
	if (data == nullptr)
		return;
	// A script run from the camera's own cull or render may destroy the
	// camera while its culler and queue are still in use: they go when the
	// frame ends.
	if (Vorlan::Culler::GetLockCount() != 0)
	{
		GetDataToDestroy().push_back(data);
		return;
	}
	delete data;
}

CameraRenderData::CameraRenderData()
{
	GetAllRenderData().push_back(this);
}

CameraRenderData::~CameraRenderData()
{
	std::vector<CameraRenderData*>& all = GetAllRenderData();
	// The constructor pushed this pointer, so find locates it and erase receives a valid iterator.
	all.erase(std::find(all.begin(), all.end(), this));
	ClearIntermediateRendererList(intermediateRenderers, 0);
}

CameraRenderData& GetCameraRenderData(Camera& camera)
{
	if (camera.GetRenderData() == nullptr)
		camera.SetRenderData(new CameraRenderData());
	return *camera.GetRenderData();
}

void ClearAllCameraIntermediateRenderers()
{
	// Pending data is deleted only when no cull or render holds the lock. Swapping into a local
	// empties the pending list before any destructor runs. Each deletion also removes the data
	// from the registry, so the loop below sees only live data.
	if (Vorlan::Culler::GetLockCount() == 0 && !GetDataToDestroy().empty())
	{
		std::vector<CameraRenderData*> pending;
		pending.swap(GetDataToDestroy());
		for (CameraRenderData* data : pending)
			delete data;
	}
	for (CameraRenderData* data : GetAllRenderData())
	{
		// The visible lists may hold the slots of deleted one-frame renderers.
		data->visibleSlots.clear();
		ClearIntermediateRendererList(data->intermediateRenderers, 0);
	}
}

void CameraRenderingInterface::SetCullerLocked(bool locked)
{
	Vorlan::Culler::SetLocked(locked);
}

void CameraRenderingInterface::ClearVisibleSlots(Camera& camera)
{
	if (CameraRenderData* data = camera.GetRenderData())
		data->visibleSlots.clear();
}

void CameraRenderingInterface::Cull(Camera& camera, const Vector3f& position, const Matrix4x4f& worldToClip, UInt32 cullingMask,
	const float* relativeLayerDistances, bool useVisibility)
{
	CameraRenderData& data = GetCameraRenderData(camera);
	float distances[32];
	// Exactly 32 distances are read, one per layer, so the caller must pass at least that many.
	std::copy(relativeLayerDistances, relativeLayerDistances + 32, distances);
	// Emptied first, so the slots of this camera's previous cull do not remain alongside the new
	// ones.
	data.visibleSlots.clear();
	data.culler.Cull(position, worldToClip, cullingMask, distances, &data.intermediateRenderers, &data.visibleSlots, useVisibility);
}

void CameraRenderingInterface::FlushCuller(Camera& camera)
{
	if (CameraRenderData* data = camera.GetRenderData())
		data->culler.Flush();
}

void CameraRenderingInterface::RenderRetained(Camera& camera, Shader* replacement, const std::string& replacementTag)
{
	CameraRenderData& data = GetCameraRenderData(camera);
	// Draws from the slots of this camera's last Cull. If nothing has culled since the data was
	// made or the list was cleared, the list is empty.
	data.queue.RenderRetained(data.visibleSlots, replacement, replacementTag);
}

void CameraRenderingInterface::ClearIntermediateRendererList(Camera& camera)
{
	if (CameraRenderData* data = camera.GetRenderData())
	{
		data->visibleSlots.clear();
		::ClearIntermediateRendererList(data->intermediateRenderers, 0);
	}
}

Vorlan::Material* CameraRenderingInterface::GetRenderSettingsSkyboxMaterial()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

Vorlan::Material* CameraRenderingInterface::GetSkyboxComponentMaterial(Behaviour& skybox)
{
	// The static cast is reached only after IsDerivedFrom confirms the Skybox class. Any other
	// behaviour gives null.
	return skybox.IsDerivedFrom(ClassID::kSkybox) ? static_cast<Skybox&>(skybox).GetMaterial() : nullptr;
}

bool CameraRenderingInterface::SkyboxCoversBackground(Vorlan::Material& material, Shader* replacement, const std::string& replacementTag)
{
	return Skybox::CoversBackground(&material, replacement, replacementTag);
}

void CameraRenderingInterface::RenderSkybox(Vorlan::Material& material, bool clearBuffers, Shader* replacement, const std::string& replacementTag)
{
	Skybox::RenderSkybox(&material, clearBuffers, replacement, replacementTag);
}
