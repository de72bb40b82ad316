#pragma once
// Light: a directional, point or spot light. While it is enabled on an
// active game object it is in its scene's light set (RenderSettings), from
// which the render queue classifies the lights of each object. A light
// reaches the picture in two fixed-function ways: as a device light
// (SetupVertexLight), or, for a pass that draws one light at a time, through
// its own global property sheet (colours, matrices, light textures with
// generated coordinates, the light keyword) published as global sheet 1 and
// device light 0 (SetupPixelLight).
//
// Everything that depends on the light alone is computed when the light
// changes (Precalc), per object only what depends on the object. Shadow
// settings are stored and checked; nothing draws shadows on this device.
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/BitField.h"

class Flare;
class Texture;
struct RendererNode;
namespace DuvaveViz
{
class GlobalPropertySheet;
}

enum LightType
{
	kLightSpot = 0,
	kLightDirectional = 1,
	kLightPoint = 2,
};

// Stored and clamped only.
struct ShadowSettings
{
	int m_Type = 0;
	int m_Resolution = -1;
	float m_Strength = 0.8F;
	int m_Projection = 1;
	float m_ConstantBias = 0.07F;
	float m_ObjectSizeBias = 0.01F;

	static const char* GetTypeString() { return "ShadowSettings"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_Type, "m_Type");
		transfer.Transfer(m_Resolution, "m_Resolution");
		transfer.Transfer(m_Strength, "m_Strength");
		transfer.Transfer(m_Projection, "m_Projection");
		transfer.Transfer(m_ConstantBias, "m_ConstantBias");
		transfer.Transfer(m_ObjectSizeBias, "m_ObjectSizeBias");
	}
};

class Light : public Behaviour
{
	REGISTER_DERIVED_CLASS(Light, Behaviour)
	DECLARE_OBJECT_SERIALIZE(Light)

	// The texture-coordinate transform of a light texture (before the
	// object-to-light matrix).
	enum RenderTexMode
	{
		kTexModePointCookie = 0,
		kTexModeSpotCubeCookie = 1,
		kTexModeSpotCookie = 2,
		kTexModePointFalloff3D = 3,
		kTexModePointFalloff2D = 4,
		kTexModePointFalloff1D = 5,
		kTexModeSpotFalloff = 6,
		kTexModeDirectionalCookie = 7,
		kTexModeNone = 8,
	};

	// A white, attenuated point light of range 10 and intensity 1 on every
	// layer, automatic render mode; its own sheet.
	explicit Light(ObjectCreationMode mode);
	// Empties global sheet 1 when it holds this light's sheet.
	~Light() override;

	// The transform-changed handler.
	static void InitializeClass();
	static void CleanupClass() {}

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void CheckConsistency() override;
	void Activate() override;
	void AddToManager() override;
	void RemoveFromManager() override;

	// Setters of the script API: each stores, marks the light changed and
	// recomputes.
	int GetType() const { return m_Type; }
	void SetType(int type);
	const ColorRGBAf& GetColor() const { return m_Color; }
	void SetColor(const ColorRGBAf& color);
	bool GetAttenuate() const { return m_Attenuate; }
	void SetAttenuate(bool attenuate);
	float GetIntensity() const { return m_Intensity; }
	// Clamped to 0..8 (NaN as 0); counts a change.
	void SetIntensity(float intensity);
	float GetRange() const { return m_Range; }
	// Negative ranges and NaN are stored as 0.
	void SetRange(float range);
	float GetSpotAngle() const { return m_SpotAngle; }
	// Clamped to 1..179.
	void SetSpotAngle(float angle);
	Texture* GetCookie() const;
	void SetCookie(Texture* cookie);
	Flare* GetFlare() const;
	void SetFlare(Flare* flare);
	int GetRenderMode() const { return m_RenderMode; }
	void SetRenderMode(int mode);
	UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
	void SetCullingMask(UInt32 mask);
	bool GetDrawHalo() const { return m_DrawHalo; }
	void SetDrawHalo(bool drawHalo);
	const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
	// The shadow settings, stored as given and marked changed; nothing
	// draws shadows on this device.
	void SetShadows(int type);
	void SetShadowStrength(float strength);
	void SetShadowConstantBias(float bias);
	void SetShadowObjectSizeBias(float bias);

	// Grows by one with every change a script makes (SetIntensity counts
	// its own; the script bindings count the others). Not stored.
	int GetChangeCount() const { return m_ChangeCount; }
	void CountChange() { ++m_ChangeCount; }

	// Makes device light index this light scaled by weight; sent in full on
	// every call.
	void SetupVertexLight(int index, float weight);
	static void ClearVertexLight(int index);
	// Prepares one pixel-lit pass of the node's renderer with the material's
	// colour and specular colour (the shadow inputs are never given here).
	void SetupPixelLight(const RendererNode& node, const ColorRGBAf& color, const ColorRGBAf& specColor, Texture* shadowMap,
		const Matrix4x4f* shadowMatrices, const float* splitDistances, float shadowRange, float weight);
	// The light textures a pixel pass binds: 0, 1 or 2.
	int GetTextureCount() const;

	// The light's colour at a world position (the spot cone is not
	// considered); black for an unsupported type.
	ColorRGBAf CalculateColor(const Vector3f& position) const;
	// 1 / (1 + 25 / range² x d²), or 1 when not attenuated.
	float Attenuate(float sqrDistance) const;
	static float CalcQuadFac(float range);
	float GetImportance() const;
	AABB GetWorldBoundingBox() const;
	Vector3f GetWorldPosition() const;

	// Recomputes the sheet: textures, modes, keyword, colours, matrices.
	void Precalc();
	// The halo and flare entries follow the light.
	void SetupHalo();
	void SetupFlare();
	// The texture-coordinate matrix of a light texture.
	Matrix4x4f GetMatrix(int mode, const Matrix4x4f& objectToLight) const;

	void TransformChanged();
	DuvaveViz::GlobalPropertySheet& GetPropertySheet() { return *m_Sheet; }
	int GetKeyword() const { return m_Keyword; }
	int GetTextureMode(int texture) const { return texture == 0 ? m_TexMode0 : m_TexMode1; }

	// Forgets which light keyword is on (the keywords were reset).
	static void ResetCurrentKeyword();

private:
	void SetDefaults();

	int m_Type;
	ColorRGBAf m_Color;
	bool m_Attenuate;
	float m_Intensity;
	float m_Range;
	float m_SpotAngle;
	ShadowSettings m_Shadows;
	PPtr<Texture> m_Cookie;
	bool m_DrawHalo;
	PPtr<Flare> m_Flare;
	int m_RenderMode;
	BitField m_CullingMask;

	DuvaveViz::GlobalPropertySheet* m_Sheet;
	int m_TexMode0;
	int m_TexMode1;
	int m_Keyword;
	int m_DeviceLightMode;   // 0 distance attenuated, 1 not
	int m_HaloHandle;
	int m_FlareHandle;
	int m_ChangeCount = 0;
};

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Type, "m_Type");
	transfer.Transfer(m_Color, "m_Color");
	transfer.Transfer(m_Attenuate, "m_Attenuate");
	transfer.Align();
	transfer.Transfer(m_Intensity, "m_Intensity");
	transfer.Transfer(m_Range, "m_Range");
	transfer.Transfer(m_SpotAngle, "m_SpotAngle");
	transfer.Transfer(m_Shadows, "m_Shadows");
	transfer.Transfer(m_Cookie, "m_Cookie");
	transfer.Transfer(m_DrawHalo, "m_DrawHalo");
	transfer.Align();
	transfer.Transfer(m_Flare, "m_Flare");
	transfer.Transfer(m_RenderMode, "m_RenderMode");
	transfer.Transfer(m_CullingMask, "m_CullingMask");
}

// The group of each "m_RenderMode" in the light classification.
extern const int kRenderModeTable[3];
