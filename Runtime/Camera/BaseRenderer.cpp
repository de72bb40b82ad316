/*
 * Implements BaseRenderer's scene membership and lightmap index. A renderer counts as visible only
 * while its scene node has a slot. Both removals clear m_SceneNode, so removing it again does
 * nothing.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Utilities/LogAssert.h"

BaseRenderer::BaseRenderer()
	: m_SceneNode(nullptr)
	, m_LightmapTilingOffset(1.0F, 1.0F, 0.0F, 0.0F)
	, m_CastShadows(true)
	, m_ReceiveShadows(true)
	, m_LightmapIndex(255)
{
}

bool BaseRenderer::IsVisibleInScene() const
{
	return m_SceneNode != nullptr && m_SceneNode->slot != nullptr;
}

void BaseRenderer::RemoveFromScene()
{
	if (m_SceneNode == nullptr)
		return;
	// Captured first, because the node leaves the spatial index before the callback decides
	// whether to fire.
	const bool wasVisible = m_SceneNode->slot != nullptr;
	Vorlan::Scene::RemoveFromSpatialIndex(m_SceneNode);
	m_SceneNode = nullptr;
	if (wasVisible)
		RendererBecameInvisible();
}

void BaseRenderer::RemoveFromSceneSilently()
{
	if (m_SceneNode == nullptr)
		return;
	Vorlan::Scene::RemoveFromSpatialIndex(m_SceneNode);
	m_SceneNode = nullptr;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
	if (index < -1 || index > 254)
	{
		ErrorString("Lightmap index must be less than 256");
		m_LightmapIndex = 255;
		return;
	}
	// Example: -1 stores 255, 7 stores 7, and 300 is rejected above.
	m_LightmapIndex = index == -1 ? 255 : static_cast<UInt8>(index);
}
