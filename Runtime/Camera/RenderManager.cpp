/*
 * Keeps the camera lists and renders the on-screen ones each frame. AddCamera and RemoveCamera
 * edit the lists directly, but while RenderCameras has m_InsideRenderOrCull set they push onto
 * m_CamerasToAdd or m_CamerasToRemove instead. AddRemoveCamerasDelayed replays those queues once
 * the loop ends, removals first. Cameras are held as PPtr, so an entry whose camera is gone reads
 * back as null and is skipped.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

const Rectf RenderManager::kDefaultWindowRect(0.0F, 0.0F, 128.0F, 128.0F);

namespace
{
// Erase-remove: drops every equal entry and keeps the order of the rest; does nothing when the
// camera is absent.
void Erase(RenderManager::CameraContainer& cameras, PPtr<Camera> camera)
{
	cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}
}

RenderManager::RenderManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_CurrentCamera(nullptr)
	, m_InsideRenderOrCull(false)
	, m_WindowRect(kDefaultWindowRect)
	, m_CurrentViewport{0, 0, 128, 128}
{
}

RenderManager::~RenderManager()
{
	m_CurrentCamera = nullptr;
}

void RenderManager::RenderCameras()
{
	m_InsideRenderOrCull = true;
	// The list does not change meanwhile: changes are queued.
	for (size_t i = 0; i < m_Cameras.size(); ++i)
	{
		Camera* camera = m_Cameras[i];
		// Set before the enabled check, so after the loop the current camera is the last entry
		// visited, even a skipped one.
		m_CurrentCamera = camera;
		if (camera == nullptr || !camera->GetEnabled())
			continue;
		// The id is compared after culling to tell whether the slot still holds a live camera with
		// the same id.
		const int instanceID = camera->GetInstanceID();
		camera->DoCull(false, camera->GetPosition(), true);
		// Its OnPreCull may have destroyed or disabled it.
		camera = m_Cameras[i];
		if (camera == nullptr || camera->GetInstanceID() != instanceID)
			continue;
		if (camera->GetEnabled())
			camera->RenderCamera(kRenderFlagSetRenderTarget, nullptr, std::string());
	}
	m_InsideRenderOrCull = false;
	// Runs after the flag is cleared, so the AddCamera and RemoveCamera calls it makes edit the
	// lists directly.
	AddRemoveCamerasDelayed();
}

void RenderManager::AddCamera(Camera* camera)
{
	const PPtr<Camera> reference(camera);
	if (m_InsideRenderOrCull)
	{
		m_CamerasToAdd.push_back(reference);
		return;
	}
	// Clearing all four lists first turns a second AddCamera into a move, so a camera whose depth
	// or target changed is never listed twice.
	Erase(m_CamerasToAdd, reference);
	Erase(m_CamerasToRemove, reference);
	Erase(m_Cameras, reference);
	Erase(m_OffScreenCameras, reference);

	CameraContainer& cameras = camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras;
	const float depth = camera->GetDepth();
	CameraContainer::iterator position = cameras.begin();
	// Stops at the first deeper camera, so equal depths land after those already listed. Example:
	// depths [-1, 0, 0, 1] plus a new 0 insert at index 3.
	for (; position != cameras.end(); ++position)
	{
		const Camera* other = *position;
		if (other != nullptr && other->GetDepth() > depth)
			break;
	}
	cameras.insert(position, reference);
}

void RenderManager::RemoveCamera(Camera* camera)
{
	const PPtr<Camera> reference(camera);
	Erase(m_CamerasToAdd, reference);
	Erase(m_CamerasToRemove, reference);
	if (m_InsideRenderOrCull)
		m_CamerasToRemove.push_back(reference);
	else
	{
		Erase(m_Cameras, reference);
		Erase(m_OffScreenCameras, reference);
	}
	if (m_CurrentCamera == camera)
		m_CurrentCamera = m_Cameras.empty() ? nullptr : static_cast<Camera*>(m_Cameras.front());
}

void RenderManager::AddRemoveCamerasDelayed()
{
	// The queue is swapped out before the replay, so the calls below see empty queues and do not
	// re-queue.
	CameraContainer removed;
	removed.swap(m_CamerasToRemove);
	for (PPtr<Camera> camera : removed)
	{
		// A camera that is gone cannot be passed to RemoveCamera, so its null reference is erased
		// by value.
		if (Camera* live = camera)
			RemoveCamera(live);
		else
		{
			Erase(m_Cameras, camera);
			Erase(m_OffScreenCameras, camera);
		}
	}
	CameraContainer added;
	added.swap(m_CamerasToAdd);
	for (PPtr<Camera> camera : added)
	{
		if (Camera* live = camera)
			AddCamera(live);
	}
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
	// A multimap inserts after the equal keys.
	m_Renderables.insert(Renderables::value_type(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
	// The map is keyed by queue, so every entry is scanned; a renderable listed under several
	// queues loses all of them.
	for (Renderables::iterator it = m_Renderables.begin(); it != m_Renderables.end();)
	{
		if (it->second == renderable)
			it = m_Renderables.erase(it);
		else
			++it;
	}
}

void RenderManager::SetWindowRect(const Rectf& window, const Rectf* surface)
{
	(void)surface;
	m_WindowRect = window;
	for (size_t i = 0; i < m_Cameras.size(); ++i)
	{
		if (Camera* camera = m_Cameras[i])
			camera->WindowSizeHasChanged();
	}
}

void RenderManager::SetCurrentViewport(const int viewport[4])
{
	std::copy(viewport, viewport + 4, m_CurrentViewport);
}

RenderManager* GetRenderManager()
{
	Object* manager = GetManagerPtrFromContext(ManagerContext::kRenderManager);
	// Yields null unless the context slot holds an object derived from RenderManager, so no other
	// object is cast.
	return manager != nullptr && manager->IsDerivedFrom(ClassID::kRenderManager) ? static_cast<RenderManager*>(manager) : nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(RenderManager)
