#pragma once
// Smooth, area-weighted vertex normals from a triangle list.
#include "Runtime/Filters/Mesh/Tangent.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

// The face normal Cross(b - a, c - a), not normalized: its length is twice
// the triangle's area.
inline Vector3f CalcRawNormalFromTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
	return Cross(b - a, c - a);
}

// Fills vertexCount records of out: each vertex's normal is the normalized sum
// of the raw face normals of the triangles that use it (larger triangles
// weigh more; a vertex that no triangle uses, or whose sum cancels, gets
// (0, 0, 0)). Tangents and handedness are set to zero. indices holds three
// entries per triangle; a triangle with an index at or above vertexCount is
// skipped.
void CalculateNormals(const Vector3f* vertices, const UInt32* indices, int vertexCount, int triangleCount, Tangent* out);
