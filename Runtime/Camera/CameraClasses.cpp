/*
 * Registers the start-up hooks of the class-table rows whose home is Camera, then installs the
 * service through which lights reach halos and flares. The adapter in the anonymous namespace
 * sends halo calls to the scene's halo manager, looked up on every call, and sends flare calls to
 * the flare manager. RegisterCameraClasses expands the class table with a row macro before it
 * installs the single adapter instance.
 */
#include "Runtime/Camera/CameraClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloFlareInterface.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/RenderManager.h"

namespace
{
// Lights' halos are records of the scene's halo manager (a scene without one,
// older data, gives no handle, and the light keeps no halo); their flares
// are entries of the flare manager.
class LightHalosAndFlares : public HaloFlareInterface
{
public:
	int AddHalo() override
	{
		HaloManager* manager = GetHaloManager();
		// When no halo manager exists the handle is 0. UpdateHalo and DeleteHalo look the manager
		// up again on each call and skip the call while it is absent.
		return manager != nullptr ? manager->AddHalo() : 0;
	}
	void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask) override
	{
		if (HaloManager* manager = GetHaloManager())
			manager->UpdateHalo(handle, position, color, size, layerMask);
	}
	void DeleteHalo(int handle) override
	{
		if (HaloManager* manager = GetHaloManager())
			manager->DeleteHalo(handle);
	}
	int AddFlare() override { return FlareManager::Get().AddFlare(); }
	void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness, UInt32 layerMask,
		const ColorRGBAf& color) override
	{
		FlareManager::Get().UpdateFlare(handle, flare, position, directional, brightness, layerMask, color);
	}
	void DeleteFlare(int handle) override { FlareManager::Get().DeleteFlare(handle); }
};

LightHalosAndFlares gLightHalosAndFlares;
}

void RegisterCameraClasses()
{
// Each table row expands through the registration macro bound to home Camera. The macro is
// undefined right after, so that other includes of the table can define their own.
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Camera, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// The adapter is a namespace-scope object, so the installed pointer stays valid for the rest
	// of the program.
	Service<HaloFlareInterface>::Install(&gLightHalosAndFlares);
}
