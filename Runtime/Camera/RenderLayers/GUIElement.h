#pragma once
// GUIElement: the base of the screen-space elements (GUITexture, GUIText).
// An element enabled on an active game object is in the GUI layers' one
// registry (GUILayer::ms_GUIElements); joining and leaving only queue the
// change, which the next drawing of any GUI layer applies.
#include <string>

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class Shader;
class Transform;

class GUIElement : public Behaviour
{
	REGISTER_DERIVED_CLASS(GUIElement, Behaviour)
	DECLARE_OBJECT_SERIALIZE(GUIElement)

	explicit GUIElement(ObjectCreationMode mode) : Behaviour(mode) {}

	void AddToManager() override;
	void RemoveFromManager() override;

	// Draws the element for the camera being rendered.
	virtual void RenderGUIElement(Shader* replacement, const std::string& replacementTag) = 0;
	// The element's rectangle in the pixels of the camera's viewport (of the
	// window without a camera), y up.
	virtual Rectf GetScreenRect(Camera* camera) = 0;

	// Whether the point lies in the screen rectangle: left and bottom edges
	// inside, right and top outside; NaN never hits.
	bool HitTest(const Vector2f& point, Camera* camera);

	// The element's transform, or null.
	Transform* GetTransformPtr() const;
};

template<class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
