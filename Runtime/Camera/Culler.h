#pragma once
// Vorlan::Culler: each camera's culling state. A cull asks the scene for
// the renderers inside the camera's frustum and culling mask and fills the
// camera's list of visible scene slots: first the one-frame renderers' own
// slots, in the order the scene met them, then the slots of the regular
// renderers, in slot-address order.
//
// A regular renderer's slot is made by the first culler that finds it (the
// renderer is told it became visible) and released by the last culler that
// stops holding it (told it became invisible), so a renderer seen by two
// cameras becomes visible once. After the walk every visible object whose
// game object handles "OnWillRenderObject" is sent it.
//
// Main thread only. The slot sets are sorted vectors that keep their
// capacity, so a steady cull allocates nothing.
#include <vector>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class IntermediateRenderer;
struct RendererNode;
struct SceneSlot;

namespace Vorlan
{
class Culler
{
public:
	// Joins the set of live cullers.
	Culler();
	// Flushes (its renderers may become invisible) and leaves the set.
	~Culler();
	Culler(const Culler&) = delete;
	Culler& operator=(const Culler&) = delete;

	// One cull: layerDistances (32 entries, relative to the far plane; 0
	// culls at the far plane) is changed in place into absolute far-plane
	// distances. A cull started from inside this culler's own callbacks is
	// refused with "Recursive culling with the same camera is not possible".
	void Cull(const Vector3f& position, const Matrix4x4f& worldToClip, unsigned long cullingMask, float* layerDistances,
		std::vector<IntermediateRenderer*>* intermediate, std::vector<SceneSlot*>* visibleOut, bool useVisibility);
	// Releases every slot this culler holds and empties the visible list of
	// its last cull. Reported (and still done) while cameras cull or render;
	// asked for from a callback of this culler's own cull, it is done as
	// soon as that cull has finished, since the cull under way still matches
	// the slots it holds against those it finds.
	void Flush();
	static void FlushAll();
	// Cameras lock around their cull and their render.
	static void SetLocked(bool locked);
	static int GetLockCount();

	// The scene walk's callback.
	static void MarkVisibleFunc(void* culler, RendererNode* node, const Plane* planes, unsigned long planeMask, bool intermediate);

	const std::vector<SceneSlot*>& GetRetained() const { return m_Retained; }

private:
	void ReleaseAll();

	std::vector<SceneSlot*> m_Seen;
	std::vector<SceneSlot*> m_Retained;       // sorted by address
	std::vector<SceneSlot*> m_Notify;
	std::vector<SceneSlot*>* m_VisibleOut;
	bool m_IsCulling;
	bool m_FlushAfterCull;
};

// A slot for a node no culler holds yet: the renderer fills it and is told
// it became visible.
SceneSlot* MakeSceneSlot(RendererNode* node);
// Refills what the scene marked out of date (flags 4 and 8).
void UpdateSceneSlot(SceneSlot* slot);
// Drops one reference; the last frees the slot and tells the renderer it
// became invisible, unless its node left the scene.
void ReleaseSceneSlot(SceneSlot& slot);
}
