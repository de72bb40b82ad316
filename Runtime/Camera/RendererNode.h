#pragma once
// RendererNode: the scene's record of one renderer: its world box and layer
// as last reported, the renderer, the scene slot a culler holds for it while
// it is visible, and the links by which it sits in one cell of the scene's
// spatial tree. Regular renderers own a heap node while filed; one-frame
// renderers carry theirs inside themselves and never file it.
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/LinkedList.h"

class BaseRenderer;
struct SceneSlot;

struct RendererNode
{
	AABB worldBounds;
	SceneSlot* slot = nullptr;
	// Null while a removal waits for the cull walking the node's cell to end.
	BaseRenderer* renderer = nullptr;
	int layer = 0;
	ListNode<RendererNode*> listNode {this};
};
