#pragma once
// RenderSettings: a scene's lighting environment (context slot 23): fog,
// ambient light, the skybox material, halo and flare strengths, the halo
// falloff texture and the default spot-light cookie. Its values reach every
// material through the scene's global property sheet (global slot 0): fog
// reaches the device through the passes' fog state, not directly.
//
// It also keeps the scene's light set and classifies the lights of each
// object for the render queue (LightClassification.h), and sets up the
// device lights and ambient terms of the object being drawn.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightClassification.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Shaders/Material.h"

class Light;
class Texture2D;

class RenderSettings : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(RenderSettings, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(RenderSettings)

	explicit RenderSettings(ObjectCreationMode mode);

	// The stored-name conversion of older files ("m_Ambient").
	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Density and halo strength clamped to 0..1.
	void CheckConsistency() override;

	bool GetUseFog() const { return m_Fog; }
	void SetUseFog(bool fog);
	const ColorRGBAf& GetFogColor() const { return m_FogColor; }
	void SetFogColor(const ColorRGBAf& color);
	float GetFogDensity() const { return m_FogDensity; }
	void SetFogDensity(float density);
	const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
	void SetAmbientLight(const ColorRGBAf& color);
	float GetHaloStrength() const { return m_HaloStrength; }
	void SetHaloStrength(float strength);
	float GetFlareStrength() const { return m_FlareStrength; }
	void SetFlareStrength(float strength);
	Vorlan::Material* GetSkyboxMaterial() const;
	void SetSkyboxMaterial(Vorlan::Material* material);
	int GetFogMode() const { return m_FogMode; }

	// The fog and ambient values of the scene sheet.
	void ApplyFog();
	void ApplyHaloTexture();
	// Every light's halo and flare follow the strengths.
	void ApplyFlareAndHaloStrength();
	// The stored cookie, else the built-in "Soft.psd".
	Texture2D* GetDefaultSpotCookie();
	// The fraction of fog at that distance (exponential squared); 0 without
	// fog.
	float CalcFogFactor(float distance) const;

	// The light set.
	void AddLight(Light& light);
	void RemoveLight(Light& light);
	void LightHasChanged(Light& light);
	const LightSet& GetLights() const { return m_Lights; }

	// Per object (see LightClassification.h).
	void ClassifyLights(const RendererNode& node, int maxPixelLights, bool supportsPixelLights, DumbMemoryBlock& output, DumbMemoryBlock& scratch) const;
	// Device lights 0..n-1 from the vertex entries, the rest switched off.
	void SetupVertexLights(const SortableLights& lights, const ColorRGBAf& color) const;
	// The ambient terms of the object with the material's colour.
	void SetupAmbient(const RendererNode& node, const SortableLights& lights, const ColorRGBAf& color) const;
	// Every device light off.
	static void ClearLights();
	// The current quality level's pixel-light budget.
	static int GetPixelLightCount();

private:
	bool m_Fog;
	ColorRGBAf m_FogColor;
	float m_FogDensity;
	ColorRGBAf m_AmbientLight;
	PPtr<Vorlan::Material> m_SkyboxMaterial;
	float m_HaloStrength;
	float m_FlareStrength;
	PPtr<Texture2D> m_HaloTexture;
	PPtr<Texture2D> m_SpotCookie;

	int m_FogMode;
	float m_FogStart;
	float m_FogEnd;
	int m_FallbackSpotCookie;   // instance ID of "Soft.psd"; 0 until needed
	LightSet m_Lights;
};

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
	transfer.Transfer(m_Fog, "m_Fog");
	transfer.Align();
	transfer.Transfer(m_FogColor, "m_FogColor");
	transfer.Transfer(m_FogDensity, "m_FogDensity");
	transfer.Transfer(m_AmbientLight, "m_AmbientLight");
	transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial");
	transfer.Transfer(m_HaloStrength, "m_HaloStrength");
	transfer.Transfer(m_FlareStrength, "m_FlareStrength");
	transfer.Transfer(m_HaloTexture, "m_HaloTexture");
	transfer.Transfer(m_SpotCookie, "m_SpotCookie");
	Super::Transfer(transfer);
	if (transfer.IsReading())
		m_FogMode = m_Fog ? 3 : 0;
}

// The render settings in context slot 23, or null.
RenderSettings* GetRenderSettings();
