#pragma once
// What scripts reach of projectors, skyboxes and lens flares: their settings
// and their material or flare. The components that own these settings
// install their implementation; until then the default answers with the
// settings a new component has and keeps nothing that is set.
#include "Runtime/Geometry/Color.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class Flare;
class LensFlare;
class Projector;
class Skybox;
namespace Vorlan
{
class Material;
}

// A projector's frustum and the layers it ignores.
struct ProjectorSettings
{
	float nearClipPlane = 0.1F;
	float farClipPlane = 100.0F;
	float fieldOfView = 60.0F; // degrees
	float aspectRatio = 1.0F;
	bool orthographic = false;
	float orthographicSize = 10.0F; // half the height of the box
	UInt32 ignoreLayers = 0;
};

class SceneEffectsInterface
{
public:
	virtual ~SceneEffectsInterface() {}

	// The projector's settings; setting them marks the projector changed.
	virtual ProjectorSettings GetProjectorSettings(Projector& projector)
	{
		(void)projector;
		return ProjectorSettings();
	}
	virtual void SetProjectorSettings(Projector& projector, const ProjectorSettings& settings) { (void)projector, (void)settings; }
	// The instance ID of the projector's material (0 for none), stored as
	// given, without marking the projector changed.
	virtual int GetProjectorMaterial(Projector& projector)
	{
		(void)projector;
		return 0;
	}
	virtual void SetProjectorMaterial(Projector& projector, int materialInstanceID) { (void)projector, (void)materialInstanceID; }

	// The skybox component's own material (null for none).
	virtual Vorlan::Material* GetSkyboxMaterial(Skybox& skybox)
	{
		(void)skybox;
		return nullptr;
	}
	virtual void SetSkyboxMaterial(Skybox& skybox, Vorlan::Material* material) { (void)skybox, (void)material; }

	// The lens flare's flare asset (null for none), brightness and colour.
	virtual Flare* GetLensFlareFlare(LensFlare& lensFlare)
	{
		(void)lensFlare;
		return nullptr;
	}
	virtual void SetLensFlareFlare(LensFlare& lensFlare, Flare* flare) { (void)lensFlare, (void)flare; }
	virtual float GetLensFlareBrightness(LensFlare& lensFlare)
	{
		(void)lensFlare;
		return 1.0F;
	}
	virtual void SetLensFlareBrightness(LensFlare& lensFlare, float brightness) { (void)lensFlare, (void)brightness; }
	virtual ColorRGBAf GetLensFlareColor(LensFlare& lensFlare)
	{
		(void)lensFlare;
		return ColorRGBAf(1.0F, 1.0F, 1.0F, 0.0F);
	}
	virtual void SetLensFlareColor(LensFlare& lensFlare, const ColorRGBAf& color) { (void)lensFlare, (void)color; }
};
