/*
 * Adds each triangle's raw normal into its three vertices, then normalizes each vertex's sum.
 */
#include "Runtime/Filters/Mesh/CalculateNormals.h"

void CalculateNormals(const Vector3f* vertices, const UInt32* indices, int vertexCount, int triangleCount, Tangent* out)
{
	if (vertexCount <= 0)
		return;
	// Sums build up in out, so every record is cleared before any triangle is added.
	for (int i = 0; i < vertexCount; ++i)
		out[i] = Tangent { Vector3f::zero, Vector3f::zero, 0.0f };

	const UInt32 count = static_cast<UInt32>(vertexCount);
	for (int t = 0; t < triangleCount; ++t)
	{
		const UInt32* triangle = indices + static_cast<size_t>(t) * 3;
		const UInt32 i0 = triangle[0];
		const UInt32 i1 = triangle[1];
		const UInt32 i2 = triangle[2];
		// A triangle with any index out of range is skipped whole, so none of its vertices receive
		// its normal.
		if (i0 >= count || i1 >= count || i2 >= count)
			continue;
		const Vector3f n = CalcRawNormalFromTriangle(vertices[i0], vertices[i1], vertices[i2]);
		out[i0].normal += n;
		out[i1].normal += n;
		out[i2].normal += n;
	}

	for (int i = 0; i < vertexCount; ++i)
		out[i].normal = NormalizeFast(out[i].normal);
}
