#pragma once
// What scripts reach of skyboxes and lens flares: their settings and their
// material or flare. The components that own these settings
// install their implementation; until then the default answers with the
// settings a new component has and keeps nothing that is set.
#include "Runtime/Geometry/Color.h"
#include "Runtime/Utilities/Service.h"
#include "Runtime/Utilities/Types.h"

class Flare;
class LensFlare;
class Skybox;
namespace Vorlan
{
class Material;
}

class SceneEffectsInterface
{
public:
	virtual ~SceneEffectsInterface() {}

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
