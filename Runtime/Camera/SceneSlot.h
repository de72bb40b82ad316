#pragma once
// SceneSlot: what the render queue draws a renderer from (its matrix without
// scale, its pre-scaled local box, its transform type) while at least one
// culler holds it visible. Slots come from one pool of fixed-size blocks and
// are made, refreshed and released by the cullers (Culler.h).
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Types.h"

class MemoryPool;
struct RendererNode;

enum SceneSlotFlags
{
	// The renderer's node left the scene: the slot is released without a
	// callback.
	kSceneSlotLeftScene = 2,
	// The matrix and transform type must be filled again.
	kSceneSlotMatrixDirty = 4,
	// The bounds must be filled again.
	kSceneSlotBoundsDirty = 8,
};

struct SceneSlot
{
	Matrix4x4f objectToWorld;       // without scale (filled by the renderer)
	AABB bounds;                    // local box, scale applied (filled by the renderer)
	RendererNode* node = nullptr;   // null once the node left the scene
	UInt16 flags = 0;
	UInt16 refCount = 0;            // cullers holding the slot
	UInt16 wantsWillRenderObject = 0;
	UInt16 transformType = 0;       // TransformType bits used when drawing

	// The pool every culled slot comes from ("SceneSlot", 256 blocks per
	// chunk), made on first use.
	static MemoryPool& GetPool();
};
