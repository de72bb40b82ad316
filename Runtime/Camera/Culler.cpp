/*
 * Tracks, for each culler, the reference-counted scene slots of the renderers its last cull found,
 * kept as a sorted list. Cull walks the scene through MarkVisibleFunc, which creates or refreshes
 * a slot per node; newly found slots gain a reference, slots no longer found lose the one they
 * held, and the last release frees the slot and tells its renderer it became invisible. A global
 * list of cullers serves FlushAll, and a global lock count marks rendering so flushes during it
 * are reported. Because these callbacks can run scripts, lists are swapped before releasing and a
 * flush during a cull is deferred.
 */
#include "Runtime/Camera/Culler.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
// Every constructed culler registers here, and its destructor removes it.
std::vector<Vorlan::Culler*>& GetCullers()
{
	static std::vector<Vorlan::Culler*> cullers;
	return cullers;
}

// Raised for the length of each Cull and by SetLocked(true); nonzero means rendering is in
// progress.
int gDebugLocked = 0;

const char* const kFlushWhileRendering = "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";
}

MemoryPool& SceneSlot::GetPool()
{
	// Slots are placement-constructed in this pool and destroyed by hand in ReleaseSceneSlot.
	static MemoryPool pool(sizeof(SceneSlot), 256, "SceneSlot");
	return pool;
}

namespace Vorlan
{
SceneSlot* MakeSceneSlot(RendererNode* node)
{
	// Links slot and node both ways, fills both matrix and bounds, and exposes the slot as current
	// only while the became-visible callback runs.
	SceneSlot* slot = new (SceneSlot::GetPool().Allocate()) SceneSlot();
	slot->node = node;
	node->slot = slot;
	node->renderer->FillSceneInfo(node, slot, kSceneSlotMatrixDirty | kSceneSlotBoundsDirty);
	renderqueue::g_CurrentSlot = slot;
	node->renderer->RendererBecameVisible();
	renderqueue::g_CurrentSlot = nullptr;
	return slot;
}

void UpdateSceneSlot(SceneSlot* slot)
{
	// Refreshes only the parts flagged dirty, and nothing when the node or its renderer is gone.
	const int dirty = slot->flags & (kSceneSlotMatrixDirty | kSceneSlotBoundsDirty);
	if (dirty == 0 || slot->node == nullptr || slot->node->renderer == nullptr)
		return;
	slot->node->renderer->FillSceneInfo(slot->node, slot, dirty);
	slot->flags &= ~(kSceneSlotMatrixDirty | kSceneSlotBoundsDirty);
}

void ReleaseSceneSlot(SceneSlot& slot)
{
	slot.refCount--;
	if (slot.refCount != 0)
		return;
	RendererNode* node = slot.node;
	// Read before the slot is destroyed and handed back to the pool; only a slot whose node is
	// still in the scene reports becoming invisible.
	const bool leftScene = (slot.flags & kSceneSlotLeftScene) != 0 || node == nullptr;
	if (node != nullptr)
		node->slot = nullptr;
	slot.~SceneSlot();
	SceneSlot::GetPool().Deallocate(&slot);
	if (!leftScene && node->renderer != nullptr)
		node->renderer->RendererBecameInvisible();
}

Culler::Culler()
	: m_VisibleOut(nullptr)
	, m_IsCulling(false)
	, m_FlushAfterCull(false)
{
	GetCullers().push_back(this);
}

Culler::~Culler()
{
	Flush();
	std::vector<Culler*>& cullers = GetCullers();
	// Flush runs first so the references this culler holds are released before it leaves the list.
	cullers.erase(std::find(cullers.begin(), cullers.end(), this));
}

void Culler::MarkVisibleFunc(void* userData, RendererNode* node, const Plane* planes, unsigned long planeMask, bool intermediate)
{
	(void)planes, (void)planeMask;
	Culler& culler = *static_cast<Culler*>(userData);
	// Intermediate renderers go straight to the caller's list; they neither get a slot made here
	// nor enter m_Seen.
	if (intermediate)
	{
		if (culler.m_VisibleOut != nullptr)
			culler.m_VisibleOut->push_back(node->slot);
		return;
	}
	SceneSlot* slot = node->slot;
	if (slot == nullptr)
		slot = MakeSceneSlot(node);
	else
		UpdateSceneSlot(slot);
	culler.m_Seen.push_back(slot);
}

void Culler::Cull(const Vector3f& position, const Matrix4x4f& worldToClip, unsigned long cullingMask, float* layerDistances,
	std::vector<IntermediateRenderer*>* intermediate, std::vector<SceneSlot*>* visibleOut, bool useVisibility)
{
	gDebugLocked++;
	// A second Cull on the same culler from inside its own callbacks is refused, leaving the first
	// one's lists intact.
	if (m_IsCulling)
	{
		ErrorString("Recursive culling with the same camera is not possible");
		gDebugLocked--;
		return;
	}
	m_IsCulling = true;
	m_VisibleOut = visibleOut;
	m_Notify.clear();
	m_Seen.clear();

	Scene* scene = GetScene();
	if (cullingMask != 0 && scene != nullptr)
	{
		Plane planes[kPlaneCount];
		ExtractProjectionPlanes(worldToClip, planes);
		// Adds the far plane's distance to each of the caller's 32 layer distances in place, so
		// the array must hold at least 32 values.
		for (int i = 0; i < 32; i++)
			layerDistances[i] += planes[kPlaneFar].m_Distance;
		scene->Cull(position, &MarkVisibleFunc, this, planes, cullingMask, layerDistances, intermediate, useVisibility);
	}

	// A node is filed in one cell, so the walk meets each slot once.
	std::sort(m_Seen.begin(), m_Seen.end());
	// m_Retained is sorted from the previous cull, so both lists can be walked together. Retained
	// {A, B} and seen {B, C}: B is nulled out and keeps its reference, C gains one, and A is left
	// to be released below.
	std::vector<SceneSlot*>::iterator retained = m_Retained.begin();
	for (SceneSlot* slot : m_Seen)
	{
		if (visibleOut != nullptr)
			visibleOut->push_back(slot);
		if (slot->wantsWillRenderObject)
			m_Notify.push_back(slot);
		while (retained != m_Retained.end() && *retained < slot)
			++retained;
		if (retained != m_Retained.end() && *retained == slot)
			*retained++ = nullptr;   // still held: keeps its reference
		else
			slot->refCount++;
	}
	// What was held and is not seen any more. The releases may run scripts,
	// so the lists are swapped first.
	m_Retained.swap(m_Seen);
	for (SceneSlot* slot : m_Seen)
	{
		if (slot != nullptr)
			ReleaseSceneSlot(*slot);
	}
	m_Seen.clear();

	for (size_t i = 0; i < m_Notify.size(); i++)
	{
		SceneSlot* slot = m_Notify[i];
		// A slot released meanwhile is not in m_Retained any more.
		if (!std::binary_search(m_Retained.begin(), m_Retained.end(), slot) || slot->node == nullptr || slot->node->renderer == nullptr)
			continue;
		if (Renderer* renderer = dynamic_cast<Renderer*>(slot->node->renderer))
		{
			MessageData data;
			renderer->SendMessageAny(kOnWillRenderObject, data);
		}
	}
	m_Notify.clear();
	m_IsCulling = false;
	// A Flush requested during this cull is carried out now that the slots are no longer in use.
	if (m_FlushAfterCull)
	{
		m_FlushAfterCull = false;
		ReleaseAll();
	}
	gDebugLocked--;
}

void Culler::Flush()
{
	// Reported only when something is actually held.
	if (gDebugLocked != 0 && (!m_Retained.empty() || (m_VisibleOut != nullptr && !m_VisibleOut->empty())))
		ErrorString(kFlushWhileRendering);
	// A script run by this culler's own cull (a renderer becoming visible)
	// may flush it: the slots found so far still count on the references
	// held, so releasing them now would free slots the cull goes on using.
	if (m_IsCulling)
		m_FlushAfterCull = true;
	else
		ReleaseAll();
}

void Culler::ReleaseAll()
{
	std::vector<SceneSlot*> retained;
	// Swapped out first, so callbacks run by the releases see an empty list.
	retained.swap(m_Retained);
	for (SceneSlot* slot : retained)
		ReleaseSceneSlot(*slot);
	retained.clear();
	// If nothing was retained meanwhile, the emptied buffer is swapped back to reuse its capacity.
	if (m_Retained.empty())
		m_Retained.swap(retained);   // keeps the capacity
	if (m_VisibleOut != nullptr)
		m_VisibleOut->clear();
}

void Culler::FlushAll()
{
	// Reports once for the whole call; each culler's Flush may then report again.
	if (gDebugLocked != 0)
		ErrorString(kFlushWhileRendering);
	std::vector<Culler*>& cullers = GetCullers();
	for (size_t i = 0; i < cullers.size(); i++)
		cullers[i]->Flush();
}

void Culler::SetLocked(bool locked)
{
	// Calls must pair: SetLocked(false) undoes one SetLocked(true).
	gDebugLocked += locked ? 1 : -1;
}

int Culler::GetLockCount()
{
	return gDebugLocked;
}
}
