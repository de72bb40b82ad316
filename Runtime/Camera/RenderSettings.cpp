/*
 * Holds a scene's fog, ambient, halo, flare and skybox settings and publishes them on the scene's
 * global property sheet. It also keeps a set of the scene's lights for per-object light
 * classification and for setting up device lights. The fog and ambient setters store the value,
 * mark the object dirty and rerun ApplyFog. The halo and flare setters instead have every loaded
 * Light rebuild its halo and flare through ApplyFlareAndHaloStrength. AwakeFromLoad republishes
 * everything after a load. The light set is a vector kept ordered by Light pointer and searched
 * with lower_bound, so each light appears at most once with its last reported world bounds.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
using DuvaveViz::FastPropertyName;

// Returns null when there is no scene sheet; every caller in this file checks for that and skips
// its sheet writes.
DuvaveViz::GlobalPropertySheet* SceneSheet()
{
	return DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
}

// Comparator for lower_bound over the light set. It orders entries by raw Light pointer, which is
// the order the vector must keep for AddLight, RemoveLight and LightHasChanged to find a light.
bool LightLess(const LightInfo& info, const Light* light)
{
	return info.light < light;
}
}

// These starting values match the ones Reset restores; fog starts off, so m_FogMode starts at 0.
RenderSettings::RenderSettings(ObjectCreationMode mode)
	: LevelGameManager(mode)
	, m_Fog(false)
	, m_FogColor(0.5F, 0.5F, 0.5F, 1.0F)
	, m_FogDensity(0.01F)
	, m_AmbientLight(0.2F, 0.2F, 0.2F, 1.0F)
	, m_HaloStrength(0.5F)
	, m_FlareStrength(1.0F)
	, m_FogMode(0)
	, m_FogStart(0.0F)
	, m_FogEnd(1000.0F)
	, m_FallbackSpotCookie(0)
{
}

void RenderSettings::InitializeClass()
{
	// Lets a safe binary read map the stored name m_Ambient onto m_AmbientLight, so files using
	// the old name still fill the ambient colour.
	SafeBinaryRead::RegisterAllowNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
}

void RenderSettings::Reset()
{
	// Restores the constructor's values for the serialized fog, ambient and strength fields and
	// publishes nothing itself.
	LevelGameManager::Reset();
	m_Fog = false;
	m_FogColor = ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F);
	m_FogDensity = 0.01F;
	m_AmbientLight = ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F);
	m_HaloStrength = 0.5F;
	m_FlareStrength = 1.0F;
	m_FogStart = 0.0F;
	m_FogEnd = 1000.0F;
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
	LevelGameManager::AwakeFromLoad(mode);
	// After a load, republishes fog and ambient, then the halo falloff, binds the built-in white
	// texture as _EffectTexture, and switches device light 0 off when a device exists.
	ApplyFog();
	ApplyHaloTexture();
	static const FastPropertyName kEffectTexture("_EffectTexture");
	if (DuvaveViz::GlobalPropertySheet* sheet = SceneSheet())
		sheet->SetTexture(kEffectTexture, Service<BuiltinTextureInterface>::Get().GetWhiteTexture());
	if (GfxDevice* device = GetGfxDevicePtr())
		device->DisableLight(0);
	// Every light's halo and flare are rebuilt only when bit 0 of the load mode is clear.
	if ((mode & 1) == 0)
		ApplyFlareAndHaloStrength();
}

void RenderSettings::CheckConsistency()
{
	LevelGameManager::CheckConsistency();
	// For example, a density of -2 becomes 0 and a halo strength of 1.5 becomes 1; flare strength
	// is left unclamped, so 1.5 stays 1.5.
	m_FogDensity = std::min(std::max(m_FogDensity, 0.0F), 1.0F);
	m_HaloStrength = std::min(std::max(m_HaloStrength, 0.0F), 1.0F);
}

void RenderSettings::SetUseFog(bool fog)
{
	m_Fog = fog;
	// The mode follows the flag: 3 when fog is on, 0 when off. Transfer applies the same rule on
	// reading, and ApplyFog publishes the mode as _FogMode.
	m_FogMode = fog ? 3 : 0;
	SetDirty();
	ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
	m_FogColor = color;
	SetDirty();
	ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
	m_FogDensity = density;
	SetDirty();
	ApplyFog();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
	m_AmbientLight = color;
	// The ambient colour is published by ApplyFog, which rewrites the whole fog block along with
	// it.
	ApplyFog();
	SetDirty();
}

void RenderSettings::SetHaloStrength(float strength)
{
	m_HaloStrength = strength;
	SetDirty();
	ApplyFlareAndHaloStrength();
}

void RenderSettings::SetFlareStrength(float strength)
{
	m_FlareStrength = strength;
	SetDirty();
	ApplyFlareAndHaloStrength();
}

Vorlan::Material* RenderSettings::GetSkyboxMaterial() const
{
	return m_SkyboxMaterial;
}

void RenderSettings::SetSkyboxMaterial(Vorlan::Material* material)
{
	// Only stored and marked dirty; nothing is pushed to the scene sheet.
	m_SkyboxMaterial = material;
	SetDirty();
}

void RenderSettings::ApplyFog()
{
	DuvaveViz::GlobalPropertySheet* sheet = SceneSheet();
	if (sheet == nullptr)
		return;
	static const FastPropertyName kFogStart("_FogStart");
	static const FastPropertyName kFogEnd("_FogEnd");
	static const FastPropertyName kFogMode("_FogMode");
	static const FastPropertyName kFogDensity("_FogDensity");
	static const FastPropertyName kFogColor("_FogColor");
	// By name: a sheet without the common entry gets it as a plain one.
	sheet->SetVector(DuvaveViz::kCommonColorProps[DuvaveViz::kCommonColorSceneAmbient], m_AmbientLight.r, m_AmbientLight.g, m_AmbientLight.b,
		m_AmbientLight.a);
	sheet->SetVector(kFogColor, m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a);
	sheet->SetFloat(kFogStart, m_FogStart);
	sheet->SetFloat(kFogEnd, m_FogEnd);
	// The integer mode is sent as a float, so 3 reads back from the sheet as 3.0.
	sheet->SetFloat(kFogMode, static_cast<float>(m_FogMode));
	sheet->SetFloat(kFogDensity, m_FogDensity);
}

void RenderSettings::ApplyHaloTexture()
{
	DuvaveViz::GlobalPropertySheet* sheet = SceneSheet();
	if (sheet == nullptr)
		return;
	static const FastPropertyName kHaloFalloff("_HaloFalloff");
	// When no halo texture is assigned, falls back to the built-in falloff texture obtained with
	// argument 1.
	Texture* texture = static_cast<Texture2D*>(m_HaloTexture);
	if (texture == nullptr)
		texture = Service<BuiltinTextureInterface>::Get().GetFalloffTexture(1);
	sheet->SetTexture(kHaloFalloff, texture);
}

void RenderSettings::ApplyFlareAndHaloStrength()
{
	std::vector<Object*> lights;
	// Collects every loaded Light object and has each rebuild its halo and flare. The strength
	// setters call this after storing the new value.
	Object::FindObjectsOfType(ClassID::kLight, &lights);
	for (Object* object : lights)
	{
		Light& light = *static_cast<Light*>(object);
		light.SetupHalo();
		light.SetupFlare();
	}
}

// Lookup order is the assigned cookie, then the cached built-in texture by instance ID, then a
// fresh load of "Soft.psd" whose ID is cached. If the cached ID no longer resolves, the texture is
// fetched again; a failed fetch stores 0 and returns null.
Texture2D* RenderSettings::GetDefaultSpotCookie()
{
	if (Texture2D* cookie = m_SpotCookie)
		return cookie;
	if (Object* known = Object::IDToPointer(m_FallbackSpotCookie))
		return static_cast<Texture2D*>(known);
	Object* resource = GetBuiltinResourceManager().GetResource(ClassID::kTexture2D, "Soft.psd", 0);
	m_FallbackSpotCookie = resource != nullptr ? resource->GetInstanceID() : 0;
	return static_cast<Texture2D*>(resource);
}

float RenderSettings::CalcFogFactor(float distance) const
{
	if (!m_Fog)
		return 0.0F;
	// Exponential squared: with density 0.01 and distance 100, f is 1 and the result is 1 - e^-1,
	// about 0.632. A distance of 0 gives 0.
	const float f = m_FogDensity * distance;
	return 1.0F - std::exp(-(f * f));
}

void RenderSettings::AddLight(Light& light)
{
	// The binary search finds the insert position. A light already present is left alone, so
	// adding it twice keeps one entry with its first bounds.
	LightSet::iterator it = std::lower_bound(m_Lights.begin(), m_Lights.end(), &light, &LightLess);
	if (it != m_Lights.end() && it->light == &light)
		return;
	// Inserting at the lower_bound position keeps the vector ordered. The bounds are captured now
	// and later refreshed only through LightHasChanged.
	m_Lights.insert(it, LightInfo {&light, light.GetWorldBoundingBox()});
}

void RenderSettings::RemoveLight(Light& light)
{
	LightSet::iterator it = std::lower_bound(m_Lights.begin(), m_Lights.end(), &light, &LightLess);
	// A light that is not in the set is ignored.
	if (it != m_Lights.end() && it->light == &light)
		m_Lights.erase(it);
}

void RenderSettings::LightHasChanged(Light& light)
{
	LightSet::iterator it = std::lower_bound(m_Lights.begin(), m_Lights.end(), &light, &LightLess);
	// Only the stored bounds are refreshed; a light missing from the set is not added here.
	if (it != m_Lights.end() && it->light == &light)
		it->bounds = light.GetWorldBoundingBox();
}

// Passes the ordered light set, together with the device's light limit from gGraphicsCaps, to the
// free ClassifyLights, along with both memory blocks.
void RenderSettings::ClassifyLights(const RendererNode& node, int maxPixelLights, bool supportsPixelLights, DumbMemoryBlock& output,
	DumbMemoryBlock& scratch) const
{
	::ClassifyLights(m_Lights, node, maxPixelLights, supportsPixelLights, gGraphicsCaps.maxLights, output, scratch);
}

void RenderSettings::SetupVertexLights(const SortableLights& lights, const ColorRGBAf& color) const
{
	(void)color;
	// Caps the count at both the hardware limit and the device's array size. For example, with a
	// combined limit of 4 and 3 vertex lights, lights 0..2 are set and light 3 is disabled.
	const int maxLights = std::min(gGraphicsCaps.maxLights, static_cast<int>(GfxDevice::kMaxLights));
	const int count = std::min(lights.vertexCount, maxLights);
	for (int i = 0; i < count; i++)
	{
		const SortableLight& entry = lights.GetVertex(i);
		entry.light->SetupVertexLight(i, entry.weight);
	}
	GfxDevice& device = GetGfxDevice();
	// Switches off the slots past the last one used, so lights set for a previous object do not
	// stay on.
	for (int i = count; i < maxLights; i++)
		device.DisableLight(i);
}

void RenderSettings::SetupAmbient(const RendererNode& node, const SortableLights& lights, const ColorRGBAf& color) const
{
	(void)node;
	// Adds a quarter of the lights' accumulated colour to the scene ambient. For example, an
	// ambient of 0.2 with 0.4 accumulated gives 0.3 per channel.
	const ColorRGBAf a(m_AmbientLight.r + 0.25F * lights.accumulated.r, m_AmbientLight.g + 0.25F * lights.accumulated.g,
		m_AmbientLight.b + 0.25F * lights.accumulated.b, m_AmbientLight.a + 0.25F * lights.accumulated.a);
	if (DuvaveViz::GlobalPropertySheet* sheet = SceneSheet())
	{
		sheet->SetCommonColor(DuvaveViz::kCommonColorSceneAmbient, a);
		// The multi-model term is the full ambient tinted by the material colour. The
		// per-pixel-light and model terms use half of that, with the material's alpha left
		// unscaled.
		sheet->SetCommonColor(DuvaveViz::kCommonColorMultiModelAmbient, a.r * color.r, a.g * color.g, a.b * color.b, a.a * color.a);
		const ColorRGBAf half(0.5F * a.r * color.r, 0.5F * a.g * color.g, 0.5F * a.b * color.b, color.a);
		sheet->SetCommonColor(DuvaveViz::kCommonColorPPLAmbient, half);
		sheet->SetCommonColor(DuvaveViz::kCommonColorModelAmbient, half);
	}
	// The device ambient is half the untinted ambient and ignores the material colour; for
	// example, a channel of 0.3 becomes 0.15.
	const float device[4] = {0.5F * a.r, 0.5F * a.g, 0.5F * a.b, 0.5F * a.a};
	GetGfxDevice().SetAmbient(device);
}

void RenderSettings::ClearLights()
{
	// Clears the same range of light slots that SetupVertexLights fills.
	const int maxLights = std::min(gGraphicsCaps.maxLights, static_cast<int>(GfxDevice::kMaxLights));
	for (int i = 0; i < maxLights; i++)
		Light::ClearVertexLight(i);
}

int RenderSettings::GetPixelLightCount()
{
	QualitySettings* quality = GetQualitySettings();
	// Without quality settings there is no pixel-light budget, so the result is 0.
	return quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
}

RenderSettings* GetRenderSettings()
{
	// Returns null when the manager context holds nothing in that slot; the object found there is
	// cast without a type check.
	return static_cast<RenderSettings*>(GetManagerPtrFromContext(ManagerContext::kRenderSettings));
}

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)
