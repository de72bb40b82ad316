/*
 * Keeps each element in the GUI layers' shared registry through queued adds and removes, and tests
 * screen points against the rectangle each subclass reports from GetScreenRect.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(GUIElement)

void GUIElement::AddToManager()
{
	// Only queued here; GUILayer::PostRender applies it, so a newly enabled element is neither
	// drawn nor hit before the next drawing.
	GUILayer::ms_GUIElements.add_delayed(PPtr<GUIElement>(this));
}

void GUIElement::RemoveFromManager()
{
	GUILayer::ms_GUIElements.remove_delayed(PPtr<GUIElement>(this));
}

bool GUIElement::HitTest(const Vector2f& point, Camera* camera)
{
	const Rectf rect = GetScreenRect(camera);
	// For a rect (10, 10, 100, 100), x = 10 hits and x = 110 misses; any NaN makes every
	// comparison false.
	return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

Transform* GUIElement::GetTransformPtr() const
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	// The transform is looked up on the game object each call; a detached element yields null.
	return go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}
