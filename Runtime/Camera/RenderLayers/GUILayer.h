#pragma once
// GUILayer: the render layer that draws, for its camera, every registered
// GUI element whose layer the camera sees, back to front by the local z of
// the elements' transforms, and finds the front-most element under a screen
// point. The camera calls it after its image filters (it is never in the
// camera's list of render layers).
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Utilities/delayed_set.h"

class GUILayer : public RenderLayer
{
	REGISTER_DERIVED_CLASS(GUILayer, RenderLayer)
	DECLARE_OBJECT_SERIALIZE(GUILayer)

	explicit GUILayer(ObjectCreationMode mode) : RenderLayer(mode) {}

	// The camera calls the layer itself: it joins no list.
	void AddToManager() override {}
	void RemoveFromManager() override {}

	void PreRender(Shader*, const std::string&) override {}
	// Applies the registry's pending changes and draws the elements the
	// camera's culling mask sees, lowest local z first.
	void PostRender(Shader* replacement, const std::string& replacementTag) override;

	// The element under the screen point with the greatest local z (the
	// lowest instance ID among equals), reading the registry without its
	// pending changes; elements on layer 2 are never hit. Null when none, or
	// when the point lies outside the camera's viewport.
	GUIElement* HitTest(const Vector2f& screenPoint);

	// Every enabled element on an active game object, by instance ID; the
	// registry holds references, not the elements.
	static delayed_set<PPtr<GUIElement>> ms_GUIElements;

private:
	// The elements of the current drawing, kept from frame to frame.
	static std::vector<GUIElement*> ms_DrawOrder;
};

// Orders elements by the local z of their transforms.
bool SortGUIByDepth(GUIElement* a, GUIElement* b);

template<class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
