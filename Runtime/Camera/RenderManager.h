#pragma once
// RenderManager: the global manager (context slot 6) that renders the
// cameras. It keeps the on-screen cameras and the cameras with a target
// texture, each list in ascending depth (equal depths in the order they were
// added), the camera renderables by render-queue position, the window
// rectangle, and the current camera and its pixel viewport.
//
// Once per frame RenderCameras culls and renders every on-screen camera in
// order. Cameras enabled or disabled while it runs (by their own script
// callbacks) are listed or unlisted after the last camera, removals first.
// Main thread only.
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Rect.h"

class Camera;
class Renderable;

class RenderManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(RenderManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(RenderManager)

	typedef std::vector<PPtr<Camera>> CameraContainer;
	typedef std::multimap<int, Renderable*> Renderables;

	// The window before the screen is set up.
	static const Rectf kDefaultWindowRect;

	explicit RenderManager(ObjectCreationMode mode);
	// Forgets the current camera (a pointer into the scene).
	~RenderManager() override;

	// Renders every on-screen camera in depth order: culls it, then, when it
	// is still enabled, renders it to its viewport. The current camera stays
	// on the last camera visited.
	void RenderCameras();

	// List maintenance. While RenderCameras runs the changes are queued.
	void AddCamera(Camera* camera);
	// A removed current camera is replaced by the first on-screen camera.
	void RemoveCamera(Camera* camera);
	void AddRemoveCamerasDelayed();
	const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
	const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }

	// Renderables at their render-queue positions; several may share one and
	// keep the order they were added in.
	void AddCameraRenderable(Renderable* renderable, int queue);
	// Removes every entry of the renderable.
	void RemoveCameraRenderable(Renderable* renderable);
	const Renderables& GetRenderables() const { return m_Renderables; }

	// The window in pixels; every on-screen camera follows its new size. The
	// surface rectangle is not used.
	void SetWindowRect(const Rectf& window, const Rectf* surface = nullptr);
	const Rectf& GetWindowRect() const { return m_WindowRect; }
	Rectf GetZeroBaseWindowRect() const { return Rectf(0.0F, 0.0F, m_WindowRect.width, m_WindowRect.height); }

	// The camera being rendered or set up (the last one rendered between
	// renders); null for none.
	Camera* GetCurrentCamera() const { return m_CurrentCamera; }
	void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
	// The current camera's pixel viewport of the window (x, y, width,
	// height).
	const int* GetCurrentViewport() const { return m_CurrentViewport; }
	void SetCurrentViewport(const int viewport[4]);

	bool IsInsideRenderOrCull() const { return m_InsideRenderOrCull; }

private:
	Camera* m_CurrentCamera;
	CameraContainer m_Cameras;
	CameraContainer m_OffScreenCameras;
	CameraContainer m_CamerasToAdd;
	CameraContainer m_CamerasToRemove;
	bool m_InsideRenderOrCull;
	Rectf m_WindowRect;
	int m_CurrentViewport[4];
	Renderables m_Renderables;
};

// Stores nothing beyond the base class.
template<class TransferFunction>
void RenderManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The render manager of the manager context; null while there is none.
RenderManager* GetRenderManager();
