#pragma once
// The camera-facing strip shared by lines and trails: for every point of a
// polyline two vertices, on either side of the point, perpendicular to both
// the line and the view ray, half the current width away. Width runs
// linearly from the start width to the end width, colour in fixed point
// from the first key to (almost) the last, u from 0 at the first point to 1
// at the last, v 1 on one edge and 0 on the other.
//
// Strip vertices are 24 bytes (channel mask 13: position, colour, first
// texture coordinate), drawn as a triangle strip without indices from the
// device's dynamic vertex buffer.
#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// One vertex of a strip.
struct StripVertex
{
	Vector3f position;
	ColorRGBA32 color;
	Vector2f uv;
};
static_assert(sizeof(StripVertex) == 24, "strip vertices are 24 bytes");

// The channels of a strip vertex: position, colour, first texture coordinate.
inline constexpr unsigned kStripChannelMask = 13;

// Five colour keys, from the start of a strip to its end.
struct Gradient5
{
	ColorRGBA32 m_Color[5];

	// Stored as "Gradient": "m_Color[0]" ... "m_Color[4]".
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		char name[] = "m_Color[ ]";
		for (int k = 0; k < 5; ++k)
		{
			name[8] = static_cast<char>('0' + k);
			transfer.Transfer(m_Color[k], name);
		}
	}
	static const char* GetTypeString() { return "Gradient"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// The settings of one strip and, while it is built, where it goes.
struct LineParameters
{
	// Where Build3DLine writes 2 x count vertices (borrowed).
	StripVertex* outVertices = nullptr;
	// The box Build3DLine grows by every input point (borrowed).
	MinMaxAABB* outAABB = nullptr;
	// When set, the colours come from these five keys instead of the two
	// below (borrowed).
	const ColorRGBA32* gradient = nullptr;
	ColorRGBA32 m_StartColor;
	ColorRGBA32 m_EndColor;
	// Applied to every point before the extrusion: the current camera's
	// world-to-camera matrix.
	Matrix4x4f cameraTransform;
	float startWidth = 1.0F;
	float endWidth = 1.0F;

	// Stored as "LineParameters".
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(startWidth, "startWidth", 2048);
		transfer.Transfer(endWidth, "endWidth", 2048);
		transfer.Transfer(m_StartColor, "m_StartColor", 2048);
		transfer.Transfer(m_EndColor, "m_EndColor", 2048);
	}
	static const char* GetTypeString() { return "LineParameters"; }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return false; }
};

// The offset of the two strip vertices from the camera-space point p, for a
// line running along d: the x and y of p x d, scaled to halfWidth; (0, 0)
// when p and d are parallel (a segment pointing at the camera). Inline: the
// strip builders call it once per point.
inline Vector2f Calculate2DLineExtrusion(const Vector3f& p, const Vector3f& d, float halfWidth)
{
	const Vector2f c(p.y * d.z - p.z * d.y, p.z * d.x - p.x * d.z);
	const float lengthSquared = c.x * c.x + c.y * c.y;
	if (lengthSquared == 0.0F)
		return Vector2f(0.0F, 0.0F);
	const float scale = halfWidth / std::sqrt(lengthSquared);
	return Vector2f(c.x * scale, c.y * scale);
}

// Writes the strip of count points (count >= 2) into parameters.outVertices
// and grows parameters.outAABB by the points as given. Points that are not
// finite must have been left out by the caller (CopyFinitePoints).
void Build3DLine(LineParameters* parameters, const Vector3f* points, int count);

// Whether every coordinate is finite (no NaN, no infinity).
bool IsFinitePoint(const Vector3f& v);

// Copies the finite points of in (count of them) to out and returns how
// many there were: a point with a NaN or infinite coordinate is skipped.
int CopyFinitePoints(const Vector3f* in, int count, Vector3f* out);

// Builds the strip of the points (count >= 2, all finite) through the
// render manager's current camera (the identity without one) into a chunk of
// the device's dynamic vertex buffer and draws it with the pass applied
// last. box grows by the points. False, with nothing built, when a width is
// not finite or the buffer gives no chunk. The parameters' borrowed pointers are cleared again.
bool DrawStrip(LineParameters& parameters, const Vector3f* points, int count, MinMaxAABB& box);

// Draws the chunk just released from the device's dynamic vertex buffer,
// whose vertices are in camera space: identity model-view, the channels of
// the pass applied last. Nothing when no pass was applied.
void DrawCameraSpaceChunk();
