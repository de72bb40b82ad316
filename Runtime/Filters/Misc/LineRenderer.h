#pragma once
// LineRenderer: draws a polyline that scripts give as a camera-facing strip
// (LineBuilder.h), with a width and a colour running from the first point
// to the last. The points are world coordinates, or local to the transform.
// The strip is rebuilt into the device's dynamic vertex buffer at every
// draw and kept nowhere.
//
// Visible while it has two or more positions. Non-finite positions are left
// out of the strip and the bounds; a line with non-finite widths draws
// nothing. Main thread only.
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Misc/LineBuilder.h"

class LineRenderer : public Renderer
{
	REGISTER_DERIVED_CLASS(LineRenderer, Renderer)
	DECLARE_OBJECT_SERIALIZE(LineRenderer)

	// Widths 1, no positions, not visible.
	explicit LineRenderer(ObjectCreationMode mode);

	// Data stored under the old name "m_WorldSpace" is read into the flag.
	static void InitializeClass();
	static void CleanupClass() { Renderer::CleanupClass(); }

	// World space, positions (0, 0, 0) and (0, 0, 1), opaque white, visible.
	void Reset() override;
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Reports changed bounds once after a change.
	void UpdateRenderer() override;
	// Draws the strip with the pass applied by the render loop.
	void Render(int subsetIndex) override;
	// The positions' box in world space, or in the transform's space; the
	// widths are not in it.
	void GetWorldAABB(AABB& out) override;
	void GetLocalAABB(AABB& out) override;

	// A negative count counts as 0; new positions are at the origin.
	void SetVertexCount(int count);
	// Logs "LineRenderer.SetPosition index out of bounds!" for an index
	// outside the positions and stores nothing.
	void SetPosition(int index, const Vector3f& position);
	void SetUseWorldSpace(bool useWorldSpace);
	bool GetUseWorldSpace() const { return m_UseWorldSpace; }
	// Both widths; marks the bounds to be reported.
	void SetWidth(float start, float end);
	void SetColors(const ColorRGBA32& start, const ColorRGBA32& end);

	const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
	const LineParameters& GetParameters() const { return m_Parameters; }
	bool IsBoundsChangePending() const { return m_BoundsDirty; }

private:
	// The points in world space (finite ones only) in the shared scratch
	// array; their count.
	int GatherWorldPoints();
	// Every finite position through the matrix (or as is) into a box.
	void BoundsThrough(const Matrix4x4f* matrix, AABB& out) const;
	// Marks changed, the bounds to be reported, and joins the update list.
	void PositionsChanged();

	bool m_BoundsDirty;
	bool m_UseWorldSpace;
	LineParameters m_Parameters;
	std::vector<Vector3f> m_Positions;
};

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Positions, "m_Positions", 2048);
	transfer.Transfer(m_Parameters, "m_Parameters", 2048);
	transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}
