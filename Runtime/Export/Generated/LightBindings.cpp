// The native side of the internal calls of VorlanEngine.Light,
// RenderSettings, LightmapSettings, Projector, Skybox and LensFlare.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// A setter of the first light table: store (the light's own setter), then
// count the change.
template<class Value, class Setter>
void SetLightValue(Reference<Light> self, Value value, Setter setter)
{
	// A dead reference skips both the store and the count; Setter is deduced from the member
	// pointer apart from Value, so the value only has to convert to the setter's parameter.
	if (Light* light = self.GetReference())
	{
		(light->*setter)(value);
		light->CountChange();
	}
}

// The field of LightmapPack that holds the lightmap texture.
MonoClassField* LightmapField(MonoClass* pack)
{
	// A missing class gives a null field, which makes both lightmaps calls stop before any element
	// is built or read.
	return pack != nullptr ? mono_class_get_field_from_name(pack, "lightmap") : nullptr;
}
}

// ---------------------------------------------------------------------------
// Light

int Light_GetType(Reference<Light> self)
{
	// Every Light getter here answers its type's zero for a dead reference (0, transparent black,
	// false or null), and every Light setter then does nothing.
	Light* light = self.GetReference();
	return light != nullptr ? light->GetType() : 0;
}

void Light_SetType(Reference<Light> self, int value)
{
	// Goes through SetLightValue, so CountChange follows the store; the int reaches SetType as
	// given.
	SetLightValue(self, value, &Light::SetType);
}

ColorRGBAf Light_GetColor(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void Light_SetColor(Reference<Light> self, ColorRGBAf value)
{
	// Value is named as const ColorRGBAf& so SetLightValue takes the colour by reference instead
	// of copying it into its parameter.
	SetLightValue<const ColorRGBAf&>(self, value, &Light::SetColor);
}

MonoBoolean Light_GetAttenuate(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr && light->GetAttenuate();
}

void Light_SetAttenuate(Reference<Light> self, MonoBoolean value)
{
	// Nonzero means attenuate; 2 stores true.
	SetLightValue(self, value != 0, &Light::SetAttenuate);
}

float Light_GetRange(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetRange() : 0.0F;
}

void Light_SetRange(Reference<Light> self, float value)
{
	SetLightValue(self, value, &Light::SetRange);
}

float Light_GetSpotAngle(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetSpotAngle() : 0.0F;
}

void Light_SetSpotAngle(Reference<Light> self, float value)
{
	SetLightValue(self, value, &Light::SetSpotAngle);
}

int Light_GetShadows(Reference<Light> self)
{
	Light* light = self.GetReference();
	// The four shadow getters read fields of GetShadowSettings, while their setters are separate
	// Light methods that SetLightValue follows with CountChange.
	return light != nullptr ? light->GetShadowSettings().m_Type : 0;
}

void Light_SetShadows(Reference<Light> self, int value)
{
	SetLightValue(self, value, &Light::SetShadows);
}

float Light_GetShadowStrength(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetShadowSettings().m_Strength : 0.0F;
}

void Light_SetShadowStrength(Reference<Light> self, float value)
{
	SetLightValue(self, value, &Light::SetShadowStrength);
}

float Light_GetConstantShadowBias(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetShadowSettings().m_ConstantBias : 0.0F;
}

void Light_SetConstantShadowBias(Reference<Light> self, float value)
{
	SetLightValue(self, value, &Light::SetShadowConstantBias);
}

float Light_GetObjectSizeShadowBias(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetShadowSettings().m_ObjectSizeBias : 0.0F;
}

void Light_SetObjectSizeShadowBias(Reference<Light> self, float value)
{
	SetLightValue(self, value, &Light::SetShadowObjectSizeBias);
}

int Light_GetRenderMode(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetRenderMode() : 0;
}

void Light_SetRenderMode(Reference<Light> self, int value)
{
	SetLightValue(self, value, &Light::SetRenderMode);
}

int Light_GetCullingMask(Reference<Light> self)
{
	Light* light = self.GetReference();
	// The unsigned mask is cast to int, so a mask with bit 31 set reads as negative on
	// two's-complement targets.
	return light != nullptr ? static_cast<int>(light->GetCullingMask()) : 0;
}

void Light_SetCullingMask(Reference<Light> self, int value)
{
	// This cast is exact: -1 becomes 0xFFFFFFFF, every layer, and 8 becomes 0x8, layer 3.
	SetLightValue(self, static_cast<UInt32>(value), &Light::SetCullingMask);
}

float Light_GetIntensity(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? light->GetIntensity() : 0.0F;
}

// Light::SetIntensity counts its own change.
void Light_SetIntensity(Reference<Light> self, float value)
{
	// Calls SetIntensity directly and not through SetLightValue, so no CountChange is added here
	// on top.
	if (Light* light = self.GetReference())
		light->SetIntensity(value);
}

MonoObject* Light_GetCookie(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? ObjectToMonoObjectImpl(light->GetCookie()) : nullptr;
}

void Light_SetCookie(Reference<Light> self, MonoObject* value)
{
	// Unlike the setters above, cookie and flare get no CountChange call here; the wrapper is
	// resolved to a Texture first.
	if (Light* light = self.GetReference())
		light->SetCookie(ResolveWrapperAs<Texture>(value));
}

MonoObject* Light_GetFlare(Reference<Light> self)
{
	Light* light = self.GetReference();
	return light != nullptr ? ObjectToMonoObjectImpl(light->GetFlare()) : nullptr;
}

void Light_SetFlare(Reference<Light> self, MonoObject* value)
{
	if (Light* light = self.GetReference())
		light->SetFlare(ResolveWrapperAs<Flare>(value));
}

int Light_Get_Custom_PropPixelLightCount()
{
	// Reads through RenderSettings but writes through QualitySettings; without quality settings
	// the write is dropped.
	return RenderSettings::GetPixelLightCount();
}

void Light_Set_Custom_PropPixelLightCount(int value)
{
	if (QualitySettings* quality = GetQualitySettings())
		quality->SetPixelLightCount(value);
}

// The enabled lights of that type whose culling mask takes the layer, in
// the order of the scene's light set; a layer outside 0..31 takes none.
MonoArray* Light_CUSTOM_GetLights(int type, int layer)
{
	// Bit number layer of the mask: layer 5 gives 0x20. Checking 0..31 first keeps the shift in
	// range, since shifting a 32-bit value by 32 or more is undefined; layer 32 or -1 gives mask
	// 0, and x & 0 is 0 for every light.
	const UInt32 mask = layer >= 0 && layer < 32 ? 1U << layer : 0U;
	std::vector<Light*> lights;
	// Without render settings the vector stays empty and goes on to the array conversion that way.
	if (RenderSettings* settings = GetRenderSettings())
	{
		for (const LightInfo& info : settings->GetLights())
		{
			// Both tests must pass: the type is compared with the managed int as given, and the
			// culling mask must hold the layer's bit, so mask 0x21 takes layers 0 and 5.
			if (info.light->GetType() == type && (info.light->GetCullingMask() & mask) != 0)
				lights.push_back(info.light);
		}
	}
	// The collected native pointers become one managed array of kLight objects, in collection
	// order.
	return ContainerToMonoObjectArray(lights, ClassID::kLight);
}

// ---------------------------------------------------------------------------
// RenderSettings: the current scene's; without one the getters answer the
// neutral value and the setters do nothing.

MonoBoolean RenderSettings_Get_Custom_PropFog()
{
	RenderSettings* settings = GetRenderSettings();
	// The && keeps GetUseFog from running without settings.
	return settings != nullptr && settings->GetUseFog();
}

void RenderSettings_Set_Custom_PropFog(MonoBoolean value)
{
	// Nonzero turns fog on; without settings nothing is stored.
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetUseFog(value != 0);
}

ColorRGBAf RenderSettings_Get_Custom_PropFogColor()
{
	RenderSettings* settings = GetRenderSettings();
	// The neutral colour here is transparent black, all four channels 0.
	return settings != nullptr ? settings->GetFogColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void RenderSettings_Set_Custom_PropFogColor(ColorRGBAf value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetFogColor(value);
}

float RenderSettings_Get_Custom_PropFogDensity()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? settings->GetFogDensity() : 0.0F;
}

void RenderSettings_Set_Custom_PropFogDensity(float value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetFogDensity(value);
}

ColorRGBAf RenderSettings_Get_Custom_PropAmbientLight()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void RenderSettings_Set_Custom_PropAmbientLight(ColorRGBAf value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetAmbientLight(value);
}

float RenderSettings_Get_Custom_PropHaloStrength()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? settings->GetHaloStrength() : 0.0F;
}

void RenderSettings_Set_Custom_PropHaloStrength(float value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetHaloStrength(value);
}

float RenderSettings_Get_Custom_PropFlareStrength()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? settings->GetFlareStrength() : 0.0F;
}

void RenderSettings_Set_Custom_PropFlareStrength(float value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetFlareStrength(value);
}

MonoObject* RenderSettings_Get_Custom_PropSkybox()
{
	RenderSettings* settings = GetRenderSettings();
	return settings != nullptr ? ObjectToMonoObjectImpl(settings->GetSkyboxMaterial()) : nullptr;
}

// A material that cannot be resolved clears the skybox.
void RenderSettings_Set_Custom_PropSkybox(MonoObject* value)
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->SetSkyboxMaterial(ResolveWrapperAs<Vorlan::Material>(value));
}

// ---------------------------------------------------------------------------
// LightmapSettings

// One new LightmapPack per lightmap of the scene, in order.
MonoArray* LightmapSettings_Get_Custom_PropLightmaps()
{
	// LightmapPack and its lightmap field are looked up on every call; if either is missing, null
	// is returned before any array is made.
	MonoClass* pack = GetMonoManager().GetBuiltinMonoClass("LightmapPack");
	MonoClassField* field = LightmapField(pack);
	if (field == nullptr)
		return nullptr;
	const LightmapSettings* settings = GetLightmapSettings();
	// No lightmap settings gives count 0, so the result is a zero-length array and not null.
	const size_t count = settings != nullptr ? settings->GetLightmaps().size() : 0;
	MonoArray* array = mono_array_new(mono_domain_get(), pack, count);
	for (size_t i = 0; i < count; ++i)
	{
		MonoObject* entry = mono_object_new(mono_domain_get(), pack);
		// settings is only dereferenced inside the loop, which runs only when count is above 0,
		// and that needs non-null settings.
		Texture2D* texture = settings->GetLightmaps()[i].m_Lightmap;
		mono_field_set_value(entry, field, ObjectToMonoObjectImpl(texture));
		// mono_array_setref stores each new entry at index i as an object reference, with the
		// runtime's write barrier.
		mono_array_setref(array, i, entry);
	}
	return array;
}

// Every element is checked before the scene's lightmaps change; a texture
// that cannot be resolved is stored as no lightmap.
void LightmapSettings_Set_Custom_PropLightmaps(MonoArray* value)
{
	// Raised with an empty message; the scene's lightmaps stay as they were.
	if (value == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	MonoClassField* field = LightmapField(GetMonoManager().GetBuiltinMonoClass("LightmapPack"));
	if (field == nullptr)
		return;
	// count comes from the managed array, so an empty array builds an empty vector and passes that
	// to SetLightmaps.
	const size_t count = mono_array_length(value);
	std::vector<LightmapData> lightmaps(count);
	for (size_t i = 0; i < count; ++i)
	{
		MonoObject* entry = mono_array_get(value, MonoObject*, i);
		if (entry == nullptr)
		{
			// A null element stops the loop: with three entries and a null second one, i = 1
			// raises and the vector built so far is discarded.
			RaiseNullException(std::string());
			return;
		}
		MonoObject* texture = nullptr;
		// texture starts null and receives the element's lightmap field.
		mono_field_get_value(entry, field, &texture);
		Texture2D* lightmap = ResolveWrapperAs<Texture2D>(texture);
		lightmaps[i].m_Lightmap = lightmap;
	}
	if (LightmapSettings* settings = GetLightmapSettings())
		settings->SetLightmaps(lightmaps);
}

// ---------------------------------------------------------------------------
// Projector

namespace
{
// A projector getter: the setting of a live projector (a null or destroyed
// one has raised the null-reference exception; the value is not read).
template<class Value>
Value GetProjectorValue(Reference<Projector> self, Value (Projector::*getter)() const)
{
	Projector* projector = self.GetReference();
	// A dead reference yields Value(): 0.0F, false or 0, depending on the getter.
	return projector != nullptr ? (projector->*getter)() : Value();
}

// A projector setter: stores the value and marks the projector changed.
template<class Value>
void SetProjectorValue(Reference<Projector> self, Value value, void (Projector::*setter)(Value))
{
	// Only the member setter runs; no count call like Light's CountChange is made here.
	if (Projector* projector = self.GetReference())
		(projector->*setter)(value);
}
}

float Projector_GetNearClipPlane(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetNearClipPlane);
}

void Projector_SetNearClipPlane(Reference<Projector> self, float value)
{
	SetProjectorValue(self, value, &Projector::SetNearClipPlane);
}

float Projector_GetFarClipPlane(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetFarClipPlane);
}

void Projector_SetFarClipPlane(Reference<Projector> self, float value)
{
	SetProjectorValue(self, value, &Projector::SetFarClipPlane);
}

float Projector_GetFieldOfView(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetFieldOfView);
}

void Projector_SetFieldOfView(Reference<Projector> self, float value)
{
	SetProjectorValue(self, value, &Projector::SetFieldOfView);
}

float Projector_GetAspectRatio(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetAspectRatio);
}

void Projector_SetAspectRatio(Reference<Projector> self, float value)
{
	SetProjectorValue(self, value, &Projector::SetAspectRatio);
}

MonoBoolean Projector_GetOrthographic(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetOrthographic);
}

void Projector_SetOrthographic(Reference<Projector> self, MonoBoolean value)
{
	// Nonzero means orthographic.
	SetProjectorValue(self, value != 0, &Projector::SetOrthographic);
}

float Projector_GetOrthographicSize(Reference<Projector> self)
{
	return GetProjectorValue(self, &Projector::GetOrthographicSize);
}

void Projector_SetOrthographicSize(Reference<Projector> self, float value)
{
	SetProjectorValue(self, value, &Projector::SetOrthographicSize);
}

int Projector_GetIgnoreLayers(Reference<Projector> self)
{
	// The same unsigned-to-int cast as Light's culling mask.
	return static_cast<int>(GetProjectorValue(self, &Projector::GetIgnoreLayers));
}

void Projector_SetIgnoreLayers(Reference<Projector> self, int value)
{
	// -1 becomes 0xFFFFFFFF, with all 32 bits set.
	SetProjectorValue(self, static_cast<UInt32>(value), &Projector::SetIgnoreLayers);
}

// A material destroyed after it was set reads as null.
MonoObject* Projector_GetMaterial(Reference<Projector> self)
{
	Projector* projector = self.GetReference();
	return projector != nullptr ? ObjectToMonoObjectImpl(projector->GetMaterial()) : nullptr;
}

// The material's instance ID, unresolved (0 for null).
void Projector_SetMaterial(Reference<Projector> self, MonoObject* value)
{
	if (Projector* projector = self.GetReference())
		projector->SetMaterialInstanceID(WrapperInstanceIDOrZero(value));
}

// ---------------------------------------------------------------------------
// Skybox

// A material destroyed after it was set reads as null.
MonoObject* Skybox_GetMaterial(Reference<Skybox> self)
{
	Skybox* skybox = self.GetReference();
	// A dead Skybox reads null.
	return skybox != nullptr ? ObjectToMonoObjectImpl(skybox->GetMaterial()) : nullptr;
}

void Skybox_SetMaterial(Reference<Skybox> self, MonoObject* value)
{
	// The wrapper is resolved to a Vorlan::Material before the skybox stores it.
	if (Skybox* skybox = self.GetReference())
		skybox->SetMaterial(ResolveWrapperAs<Vorlan::Material>(value));
}

// ---------------------------------------------------------------------------
// LensFlare

// A flare destroyed after it was set reads as null.
MonoObject* LensFlare_GetFlare(Reference<LensFlare> self)
{
	LensFlare* lensFlare = self.GetReference();
	return lensFlare != nullptr ? ObjectToMonoObjectImpl(lensFlare->GetFlare()) : nullptr;
}

void LensFlare_SetFlare(Reference<LensFlare> self, MonoObject* value)
{
	// Resolved to a Flare, as in Light_SetFlare.
	if (LensFlare* lensFlare = self.GetReference())
		lensFlare->SetFlare(ResolveWrapperAs<Flare>(value));
}

float LensFlare_GetBrightness(Reference<LensFlare> self)
{
	LensFlare* lensFlare = self.GetReference();
	// A dead reference reads 0.0F.
	return lensFlare != nullptr ? lensFlare->GetBrightness() : 0.0F;
}

void LensFlare_SetBrightness(Reference<LensFlare> self, float value)
{
	// A dead reference ignores the write; otherwise the brightness reaches SetBrightness as given.
	if (LensFlare* lensFlare = self.GetReference())
		lensFlare->SetBrightness(value);
}

ColorRGBAf LensFlare_GetColor(Reference<LensFlare> self)
{
	LensFlare* lensFlare = self.GetReference();
	// A dead reference reads transparent black.
	return lensFlare != nullptr ? lensFlare->GetColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

// The colour reaches the flare at the component's next update.
void LensFlare_SetColor(Reference<LensFlare> self, ColorRGBAf value)
{
	// A dead reference ignores the write.
	if (LensFlare* lensFlare = self.GetReference())
		lensFlare->SetColor(value);
}
