#pragma once
// RenderLayer: the base of behaviours that sit on a camera's game object and
// take part in that camera's rendering before or after its scene. While
// enabled on an active game object a layer is in its camera's list of
// render layers (the GUI layer excepted: the camera calls it itself).
#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/RenderLoopInterface.h"

class Camera;

class RenderLayer : public Behaviour, public CameraRenderable
{
	REGISTER_DERIVED_CLASS(RenderLayer, Behaviour)
	DECLARE_OBJECT_SERIALIZE(RenderLayer)

	explicit RenderLayer(ObjectCreationMode mode) : Behaviour(mode) {}

	// Join and leave the camera's list of render layers.
	void AddToManager() override;
	void RemoveFromManager() override;

protected:
	// The camera of the layer's game object, or null.
	Camera* GetCamera() const;
};

template<class TransferFunction>
void RenderLayer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
