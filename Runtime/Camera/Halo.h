#pragma once
// Halo: a soft glow of a colour and a radius around its game object, one
// record of the scene's halo manager while the component is enabled on an
// active game object, following the object as its transform changes.
//
// HaloLayer: a camera render layer that does nothing; every camera draws
// the scene's halos whether or not it has one.
#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Geometry/Color.h"

class Halo : public Behaviour
{
	REGISTER_DERIVED_CLASS(Halo, Behaviour)
	DECLARE_OBJECT_SERIALIZE(Halo)

	// Grey (128, 128, 128, 255), radius 5.
	explicit Halo(ObjectCreationMode mode);

	// The transform-changed message handler; the clean-up destroys the halo
	// material (at shutdown every other object is gone already).
	static void InitializeClass();
	static void CleanupClass();

	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Takes a record of the halo manager (none without a manager) and fills
	// it; gives it back.
	void AddToManager() override;
	void RemoveFromManager() override;
	// Moves the record with the object.
	void TransformChanged();

	const ColorRGBA32& GetColor() const { return m_Color; }
	float GetSize() const { return m_Size; }
	// The record's handle; 0 while the halo has none.
	int GetHandle() const { return m_Handle; }

private:
	// Writes position, colour, size and layer into the record, if any.
	void UpdateRecord();

	ColorRGBA32 m_Color;
	float m_Size;
	int m_Handle;
};

template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Color, "m_Color");
	transfer.Transfer(m_Size, "m_Size");
}

class HaloLayer : public RenderLayer
{
	REGISTER_DERIVED_CLASS(HaloLayer, RenderLayer)
	DECLARE_OBJECT_SERIALIZE(HaloLayer)

	explicit HaloLayer(ObjectCreationMode mode) : RenderLayer(mode) {}

	void PreRender(Shader*, const std::string&) override {}
	void PostRender(Shader*, const std::string&) override {}
};

template<class TransferFunction>
void HaloLayer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
