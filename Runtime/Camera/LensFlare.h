#pragma once
// LensFlare: a flare asset shown at its game object (or, directional, in the
// direction its object faces, as for the sun), one entry of the flare
// manager while the component is enabled on an active object, following the
// object as its transform changes.
//
// FlareLayer: the camera render layer that makes its camera show flares; the
// camera fades and draws them after its scene.
#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Geometry/Color.h"

class Flare;

class LensFlare : public Behaviour
{
	REGISTER_DERIVED_CLASS(LensFlare, Behaviour)
	DECLARE_OBJECT_SERIALIZE(LensFlare)

	// No flare, colour (1, 1, 1, 0), brightness 1, not directional.
	explicit LensFlare(ObjectCreationMode mode);

	// The transform-changed message handler; the clean-up destroys the flare
	// material (at shutdown every other object is gone already).
	static void InitializeClass();
	static void CleanupClass();

	// The flare is kept.
	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void AddToManager() override;
	void RemoveFromManager() override;
	// Writes flare, place, brightness, layer and colour into the entry.
	void UpdateFlare();

	Flare* GetFlare() const;
	void SetFlare(Flare* flare);
	float GetBrightness() const { return m_Brightness; }
	void SetBrightness(float brightness);
	const ColorRGBAf& GetColor() const { return m_Color; }
	// Reaches the entry at its next update (a move, a load, a new flare or
	// brightness).
	void SetColor(const ColorRGBAf& color) { m_Color = color; }
	bool GetDirectional() const { return m_Directional; }
	void SetDirectional(bool directional) { m_Directional = directional; }
	int GetHandle() const { return m_Handle; }

private:
	PPtr<Flare> m_Flare;
	ColorRGBAf m_Color;
	float m_Brightness;
	bool m_Directional;
	int m_Handle;
};

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Flare, "m_Flare");
	transfer.Transfer(m_Color, "m_Color");
	transfer.Transfer(m_Brightness, "m_Brightness");
	transfer.Transfer(m_Directional, "m_Directional");
}

class FlareLayer : public RenderLayer
{
	REGISTER_DERIVED_CLASS(FlareLayer, RenderLayer)
	DECLARE_OBJECT_SERIALIZE(FlareLayer)

	explicit FlareLayer(ObjectCreationMode mode) : RenderLayer(mode) {}

	// The camera of its game object starts or stops showing flares; without
	// a camera nothing happens.
	void AddToManager() override;
	void RemoveFromManager() override;
	void PreRender(Shader*, const std::string&) override {}
	void PostRender(Shader* replacement, const std::string& tag) override;
};

template<class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
