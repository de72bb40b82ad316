#pragma once
// TrailRenderer: draws the path its game object leaves behind. Whenever the
// transform has moved since the last update, the object's world position is
// sampled (when farther than the minimum distance from the newest sample);
// samples older than the trail's time are dropped; the samples, newest
// first and starting exactly at the object, are drawn as a camera-facing
// strip (LineBuilder.h) whose colour runs through five keys and whose width
// runs from the start width at the object to the end width at the tail.
//
// The trail is visible while it holds more than two points. With
// autodestruct it destroys its game object the first time it falls back to
// two points or fewer after having been visible (while the world plays).
// Autodestruct states: 0 off; 1 on, not yet visible; 2 on, has been
// visible.
//
// The samples live in a ring buffer that grows (doubling) only when full, so
// a trail of steady length allocates nothing per frame. Non-finite samples
// are left out of the strip; a trail with non-finite widths draws nothing.
// Main thread only.
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Particles/AutodestructState.h"
#include "Runtime/Filters/Misc/LineBuilder.h"

class TrailRenderer : public Renderer
{
	REGISTER_DERIVED_CLASS(TrailRenderer, Renderer)
	DECLARE_OBJECT_SERIALIZE(TrailRenderer)

	// Widths 1, no points, zero bounds, autodestruct off, not visible.
	explicit TrailRenderer(ObjectCreationMode mode);

	// The transform-changed handler.
	static void InitializeClass();
	static void CleanupClass() { Renderer::CleanupClass(); }

	// Keys 0-3 opaque white and key 4 transparent white, time 5 s, minimum
	// distance 0.1, no points, to be sampled at the next update.
	void Reset() override;
	// Drops expired points, samples the object, reports the bounds, shows or
	// hides the trail (and destroys the object on autodestruct), stays on
	// the update list.
	void UpdateRenderer() override;
	void Render(int subsetIndex) override;
	void GetWorldAABB(AABB& out) override { out = m_AABB; }
	// The world box taken back into the transform's frame, scale ignored.
	void GetLocalAABB(AABB& out) override;

	void OnTransformChanged() { m_TransformChanged = true; }

	float GetTime() const { return m_Time; }
	void SetTime(float time) { m_Time = time; }
	float GetStartWidth() const { return m_LineParameters.startWidth; }
	void SetStartWidth(float width) { m_LineParameters.startWidth = width; }
	float GetEndWidth() const { return m_LineParameters.endWidth; }
	void SetEndWidth(float width) { m_LineParameters.endWidth = width; }
	float GetMinVertexDistance() const { return m_MinVertexDistance; }
	void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
	const Gradient5& GetColors() const { return m_Colors; }
	void SetColors(const Gradient5& colors) { m_Colors = colors; }
	// On (state 1, re-armed) or off (0).
	bool GetAutodestruct() const { return m_Autodestruct != 0; }
	void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct ? 1 : 0; }
	int GetAutodestructState() const { return m_Autodestruct; }

	// The samples, newest first, with the times they were taken.
	int GetPointCount() const { return static_cast<int>(m_Count); }
	const Vector3f& GetPoint(int index) const { return At(static_cast<size_t>(index)).position; }
	float GetPointTime(int index) const { return At(static_cast<size_t>(index)).time; }
	size_t GetPointCapacity() const { return m_Ring.size(); }

private:
	struct TrailPoint
	{
		Vector3f position;
		float time;
	};
	const TrailPoint& At(size_t index) const { return m_Ring[(m_Head + index) % m_Ring.size()]; }
	void PushFront(const Vector3f& position, float time);

	bool m_TransformChanged;
	LineParameters m_LineParameters;
	// The ring: point i (0 the newest) at (m_Head + i) modulo the size.
	std::vector<TrailPoint> m_Ring;
	size_t m_Head;
	size_t m_Count;
	float m_Time;
	float m_MinVertexDistance;
	Gradient5 m_Colors;
	AABB m_AABB;
	int m_Autodestruct;
};

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Time, "m_Time", 2048);
	transfer.Transfer(m_LineParameters.startWidth, "m_StartWidth", 2048);
	transfer.Transfer(m_LineParameters.endWidth, "m_EndWidth", 2048);
	transfer.Transfer(m_Colors, "m_Colors", 2048);
	transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
	TransferAutodestruct(transfer, m_Autodestruct, "m_Autodestruct");
}
