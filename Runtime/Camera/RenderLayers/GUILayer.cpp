/*
 * Draws and hit-tests the shared registry of GUI elements for a layer's camera. PostRender first
 * applies queued registry changes, copies the live elements into the reused draw-order vector,
 * sorts them by local z and draws those whose game-object layer the culling mask admits. HitTest
 * reads the registry without applying pending changes, maps the point through viewport fractions
 * into window pixels, and keeps the admitted element under it with the greatest local z.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

delayed_set<PPtr<GUIElement>> GUILayer::ms_GUIElements;
std::vector<GUIElement*> GUILayer::ms_DrawOrder;

namespace
{
// An element without a transform counts as z 0.
float LocalZ(const GUIElement& element)
{
	const Transform* transform = element.GetTransformPtr();
	return transform != nullptr ? transform->GetLocalPosition().z : 0.0F;
}

// An element without a game object counts as layer 0.
int LayerOf(const GUIElement& element)
{
	const Vorlan::GameObject* go = element.GetGameObjectPtr();
	return go != nullptr ? go->GetLayer() : 0;
}
}

bool SortGUIByDepth(GUIElement* a, GUIElement* b)
{
	return LocalZ(*a) < LocalZ(*b);
}

void GUILayer::PostRender(Shader* replacement, const std::string& replacementTag)
{
	Camera* camera = GetCamera();
	if (camera == nullptr)
		return;
	const UInt32 mask = camera->GetCullingMask();
	// Applied before iterating, so elements enabled or disabled since the last drawing join or
	// leave here.
	ms_GUIElements.apply_delayed();

	ms_DrawOrder.clear();
	for (const PPtr<GUIElement>& reference : ms_GUIElements)
	{
		// References to destroyed elements resolve to null and are skipped.
		if (GUIElement* element = reference)
			ms_DrawOrder.push_back(element);
	}
	// std::sort is not stable: elements with equal z may draw in any order.
	std::sort(ms_DrawOrder.begin(), ms_DrawOrder.end(), SortGUIByDepth);
	for (GUIElement* element : ms_DrawOrder)
	{
		// One mask bit per layer: an element on layer 5 needs bit 1 << 5.
		if ((mask & (1U << LayerOf(*element))) != 0)
			element->RenderGUIElement(replacement, replacementTag);
	}
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
	Camera* camera = GetCamera();
	if (camera == nullptr)
		return nullptr;
	const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
	if (!(viewport.x >= 0.0F && viewport.x < 1.0F && viewport.y >= 0.0F && viewport.y < 1.0F))
		return nullptr;
	RenderManager* manager = GetRenderManager();
	if (manager == nullptr)
		return nullptr;
	const Rectf& window = manager->GetWindowRect();
	// The viewport fraction times the window size: (0.5, 0.5) in a 320 x 480 window gives (160,
	// 240).
	const Vector2f point(viewport.x * window.width, viewport.y * window.height);
	const UInt32 mask = camera->GetCullingMask() & ~(1U << 2);

	GUIElement* best = nullptr;
	float bestZ = -std::numeric_limits<float>::infinity();
	for (const PPtr<GUIElement>& reference : ms_GUIElements)
	{
		GUIElement* element = reference;
		if (element == nullptr || (mask & (1U << LayerOf(*element))) == 0 || !element->HitTest(point, camera))
			continue;
		const float z = LocalZ(*element);
		// Strictly greater keeps the first among equal z, so registry order decides ties.
		if (z > bestZ)
		{
			best = element;
			bestZ = z;
		}
	}
	return best;
}
