/*
 * Keeps a list of points, in world space or local to the sibling Transform, and draws them as one
 * strip each frame. The strip is built in a scratch array that all lines share. Setters that
 * change the positions or the space mark the object changed, set m_BoundsDirty and put the
 * renderer on the update list. UpdateRenderer then reports the new bounds once. The bounds hold
 * the finite positions only, with no width, and are taken in whichever space is asked for.
 */
#include "Runtime/Filters/Misc/LineRenderer.h"

#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The world points of the line being drawn; reused by every draw, so it only
// ever grows.
std::vector<Vector3f>& InVerts()
{
	static std::vector<Vector3f> points;
	return points;
}
}

IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

LineRenderer::LineRenderer(ObjectCreationMode mode)
	: Renderer(mode)
	, m_BoundsDirty(false)
	, m_UseWorldSpace(false)
{
	// A new line has no positions yet, so it starts hidden until Reset or loading gives it two.
	SetVisible(false);
}

void LineRenderer::InitializeClass()
{
	Renderer::InitializeClass();
	SafeBinaryRead::RegisterAllowNameConversion("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void LineRenderer::Reset()
{
	Super::Reset();
	m_UseWorldSpace = true;
	m_Positions.assign({ Vector3f(0, 0, 0), Vector3f(0, 0, 1) });
	m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
	m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
	SetVisible(true);
}

void LineRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	SetVisible(m_Positions.size() > 1);
	// Only a renderer that was not just read from disk has its bounds reported at the next update.
	if ((mode & kDidLoadFromDisk) == 0)
		m_BoundsDirty = true;
}

void LineRenderer::UpdateRenderer()
{
	Super::UpdateRenderer();
	if (m_BoundsDirty)
	{
		BoundsChanged();
		m_BoundsDirty = false;
	}
}

void LineRenderer::PositionsChanged()
{
	SetDirty();
	m_BoundsDirty = true;
	// Joining the update list is what lets UpdateRenderer run and clear m_BoundsDirty.
	UpdateManagerState(true);
}

void LineRenderer::SetVertexCount(int count)
{
	if (count < 0)
		count = 0;
	// Existing positions are kept. A count of 5 on a two-point line adds three origins after the
	// first two.
	m_Positions.resize(static_cast<size_t>(count), Vector3f::zero);
	SetVisible(count > 1);
	PositionsChanged();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
	// The change is recorded before the index is checked, so an out-of-range call still leaves the
	// bounds pending.
	PositionsChanged();
	if (index < 0 || static_cast<size_t>(index) >= m_Positions.size())
	{
		ErrorString("LineRenderer.SetPosition index out of bounds!");
		return;
	}
	m_Positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetUseWorldSpace(bool useWorldSpace)
{
	m_UseWorldSpace = useWorldSpace;
	PositionsChanged();
}

void LineRenderer::SetWidth(float start, float end)
{
	m_Parameters.startWidth = start;
	m_Parameters.endWidth = end;
	m_BoundsDirty = true;
	SetDirty();
}

void LineRenderer::SetColors(const ColorRGBA32& start, const ColorRGBA32& end)
{
	m_Parameters.m_StartColor = start;
	m_Parameters.m_EndColor = end;
	SetDirty();
}

int LineRenderer::GatherWorldPoints()
{
	std::vector<Vector3f>& points = InVerts();
	points.resize(m_Positions.size());
	// A world-space line skips the Transform lookup. A local line with no Transform is drawn with
	// its positions as they are.
	const Transform* transform = m_UseWorldSpace ? nullptr : FindSiblingComponent<Transform>(*this);
	for (size_t i = 0; i < m_Positions.size(); ++i)
		points[i] = transform != nullptr ? transform->TransformPoint(m_Positions[i]) : m_Positions[i];
	// Source and destination are the same array. The finite points are packed to the front and
	// counted.
	return CopyFinitePoints(points.data(), static_cast<int>(points.size()), points.data());
}

void LineRenderer::Render(int subsetIndex)
{
	(void)subsetIndex;
	if (m_Positions.size() < 2)
		return;
	const int count = GatherWorldPoints();
	// Dropping non-finite points can leave too few. Three points with one NaN give two, a strip of
	// 4 vertices. A further infinity leaves one, and nothing is drawn.
	if (count < 2)
		return;
	// The builder's box is thrown away, because culling uses GetWorldAABB.
	MinMaxAABB scratch;
	DrawStrip(m_Parameters, InVerts().data(), count, scratch);
}

void LineRenderer::BoundsThrough(const Matrix4x4f* matrix, AABB& out) const
{
	MinMaxAABB box;
	for (const Vector3f& position : m_Positions)
	{
		const Vector3f p = matrix != nullptr ? matrix->MultiplyPoint3(position) : position;
		if (IsFinitePoint(p))
			box.Encapsulate(p);
	}
	// A box that took no finite point still has min.x above max.x, so it becomes a zero box at the
	// origin.
	if (box.GetMin().x > box.GetMax().x)
		out = AABB(Vector3f::zero, Vector3f::zero);
	else
		out.FromMinMaxAABB(box);
}

void LineRenderer::GetWorldAABB(AABB& out)
{
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	// Positions already in world space, or with no Transform to move them, go in unchanged.
	if (m_UseWorldSpace || transform == nullptr)
	{
		BoundsThrough(nullptr, out);
		return;
	}
	const Matrix4x4f toWorld = transform->GetLocalToWorldMatrix();
	BoundsThrough(&toWorld, out);
}

void LineRenderer::GetLocalAABB(AABB& out)
{
	const Transform* transform = FindSiblingComponent<Transform>(*this);
	// For a local-space line the positions are already in the transform's space. For world space
	// they go through the inverse matrix. With the transform at x = 10, world points 0 and 2 give
	// a local centre of -9.
	if (!m_UseWorldSpace || transform == nullptr)
	{
		BoundsThrough(nullptr, out);
		return;
	}
	const Matrix4x4f toLocal = transform->GetWorldToLocalMatrix();
	BoundsThrough(&toLocal, out);
}
