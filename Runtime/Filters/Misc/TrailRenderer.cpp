/*
 * Records where the object has been in a growing ring of points, newest first, and draws them as a
 * coloured strip. UpdateRenderer drops points older than m_Time from the oldest end, and adds the
 * current position when m_TransformChanged is set and the object has moved far enough. It then
 * widens m_AABB and shows the trail only once it holds more than two points. Render draws from a
 * shared scratch copy and sets m_AABB to the strip's padded bounds, which GetLocalAABB turns into
 * the transform's local space.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
// The points of the trail being drawn; reused by every draw, so it only
// ever grows.
std::vector<Vector3f>& InVerts()
{
	static std::vector<Vector3f> points;
	return points;
}

void TransformChangedHandler(void* receiver, int, MessageData&)
{
	TrailRenderer& trail = *static_cast<TrailRenderer*>(receiver);
	trail.TransformChanged();
	trail.OnTransformChanged();
}

// The first push grows the empty ring to max(16, 0) = 16 slots.
const size_t kInitialPointCapacity = 16;
}

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

TrailRenderer::TrailRenderer(ObjectCreationMode mode)
	: Renderer(mode)
	, m_TransformChanged(false)
	, m_Head(0)
	, m_Count(0)
	, m_Time(0.0F)
	, m_MinVertexDistance(0.0F)
	, m_AABB(Vector3f::zero, Vector3f::zero)
	, m_Autodestruct(0)
{
	SetVisible(false);
}

void TrailRenderer::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kTrailRenderer, kTransformChanged, &TransformChangedHandler, nullptr);
}

void TrailRenderer::Reset()
{
	Super::Reset();
	for (int k = 0; k < 4; ++k)
		m_Colors.m_Color[k] = ColorRGBA32(255, 255, 255, 255);
	m_Colors.m_Color[4] = ColorRGBA32(255, 255, 255, 0);
	m_Time = 5.0F;
	m_MinVertexDistance = 0.1F;
	// This makes the first update sample the position even without a move.
	m_TransformChanged = true;
	m_Count = 0;
	m_Head = 0;
}

void TrailRenderer::PushFront(const Vector3f& position, float time)
{
	if (m_Count == m_Ring.size())
	{
		// Full: a ring twice as large, the points in order from slot 0.
		std::vector<TrailPoint> grown(std::max(kInitialPointCapacity, 2 * m_Ring.size()));
		for (size_t i = 0; i < m_Count; ++i)
			grown[i] = At(i);
		m_Ring.swap(grown);
		m_Head = 0;
	}
	// Adding size - 1 before the % steps back one slot without going below zero: head 0 in 16
	// slots becomes 15.
	m_Head = (m_Head + m_Ring.size() - 1) % m_Ring.size();
	m_Ring[m_Head] = TrailPoint { position, time };
	++m_Count;
}

void TrailRenderer::UpdateRenderer()
{
	Super::UpdateRenderer();
	const TimeManager* timeManager = GetTimeManager();
	const float now = timeManager != nullptr ? static_cast<float>(timeManager->GetCurTime()) : 0.0F;
	// A point exactly m_Time old stays.
	while (m_Count > 0 && At(m_Count - 1).time + m_Time < now)
		--m_Count;

	if (m_TransformChanged)
	{
		const Transform* transform = FindSiblingComponent<Transform>(*this);
		const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
		// Squared lengths avoid a square root: with Reset's 0.1, the squared move must exceed
		// 0.01.
		if (m_Count == 0 || SqrMagnitude(position - At(0).position) > m_MinVertexDistance * m_MinVertexDistance)
			PushFront(position, now);
		// At(0) exists here, since an empty trail always takes the point just pushed.
		MinMaxAABB box(m_AABB.GetMin(), m_AABB.GetMax());
		box.Encapsulate(At(0).position);
		m_AABB.FromMinMaxAABB(box);
	}
	BoundsChanged();

	if (m_Count > 2)
	{
		SetVisible(true);
		// A nonzero m_Autodestruct becomes 2 once the trail is shown, which arms the delayed
		// destroy below.
		if (m_Autodestruct != 0)
			m_Autodestruct = 2;
	}
	else
	{
		if (m_Autodestruct == 2 && IsWorldPlaying())
			DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);
		SetVisible(false);
	}
	UpdateManagerState(true);
	m_TransformChanged = false;
}

void TrailRenderer::Render(int subsetIndex)
{
	(void)subsetIndex;
	if (m_Count < 2)
		return;
	// Newest first, the first one replaced by where the object is now.
	std::vector<Vector3f>& points = InVerts();
	points.resize(m_Count);
	for (size_t i = 0; i < m_Count; ++i)
		points[i] = At(i).position;
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	if (transform != nullptr)
		points[0] = transform->GetPosition();
	// Non-finite points are packed in place, so the count may fall below 2.
	const int count = CopyFinitePoints(points.data(), static_cast<int>(points.size()), points.data());
	if (count < 2)
		return;

	MinMaxAABB scratch;
	// The gradient points at m_Colors only for this one draw.
	m_LineParameters.gradient = m_Colors.m_Color;
	const bool drawn = DrawStrip(m_LineParameters, points.data(), count, scratch);
	m_LineParameters.gradient = nullptr;
	if (!drawn)
		return;
	// The strip reaches out by up to the larger width around its points.
	const float pad = std::max(m_LineParameters.startWidth, m_LineParameters.endWidth);
	m_AABB.FromMinMaxAABB(scratch);
	m_AABB.m_Extent += Vector3f(pad, pad, pad);
}

void TrailRenderer::GetLocalAABB(AABB& out)
{
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	if (transform == nullptr)
	{
		out = m_AABB;
		return;
	}
	Vector3f position;
	Quaternionf rotation;
	transform->GetPositionAndRotation(position, rotation);
	InverseTransformAABB(m_AABB, rotation, position, out);
}
