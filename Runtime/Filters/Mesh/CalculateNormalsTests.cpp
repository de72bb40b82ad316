#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/CalculateNormals.h"
#include "Runtime/Math/MathTestHelpers.h"

namespace
{
std::vector<Tangent> Normals(const std::vector<Vector3f>& vertices, const std::vector<UInt32>& indices)
{
	// Tangents set beforehand must come back zero.
	std::vector<Tangent> out(vertices.size(), Tangent { Vector3f(9, 9, 9), Vector3f(1, 0, 0), 1.0f });
	CalculateNormals(vertices.data(), indices.data(), static_cast<int>(vertices.size()), static_cast<int>(indices.size() / 3), out.data());
	for (const Tangent& t : out)
	{
		EXPECT_EQ(t.tangent, Vector3f::zero);
		EXPECT_EQ(t.handedness, 0.0f);
	}
	return out;
}

Vector3f Unit(float x, float y, float z)
{
	return Normalize(Vector3f(x, y, z));
}

TEST(CalculateNormals, SmallMeshes)
{
	struct Case
	{
		const char* name;
		std::vector<Vector3f> vertices;
		std::vector<UInt32> indices;
		std::vector<Vector3f> normals;
	};
	const float s = 0.70710678f;
	const Case cases[] = {
		{ "one triangle", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }, { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } } },
		// Floor (normal +y) and wall (normal +z) of equal area meet along
		// the x axis.
		{ "two at a right angle", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 1, 3 },
			{ { 0, s, s }, { 0, s, s }, { 0, 1, 0 }, { 0, 0, 1 } } },
		{ "unused vertex", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 5, 5 } }, { 0, 1, 2 }, { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 0 } } },
		// A collinear and a repeated-index triangle add nothing; vertex 3
		// lies on nothing else.
		{ "degenerate triangles", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 2, 0, 0 } }, { 0, 1, 2, 0, 1, 3, 2, 2, 1 },
			{ { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 0 } } },
		// Indices past the vertices are not followed.
		{ "index out of range", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 1, 3 }, { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::vector<Tangent> out = Normals(c.vertices, c.indices);
		for (size_t i = 0; i < out.size(); ++i)
			ExpectNear(out[i].normal, c.normals[i]);
	}
}

TEST(CalculateNormals, Cubes)
{
	// Eight corners of the unit cube; corner i has x = bit 0, y = bit 1,
	// z = bit 2. Each face is cut along the diagonal from its corner of lowest
	// number, wound counter-clockwise seen from outside.
	std::vector<Vector3f> corners;
	for (int i = 0; i < 8; ++i)
		corners.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
	const UInt32 faces[6][4] = {
		{ 0, 2, 3, 1 }, // -z
		{ 4, 5, 7, 6 }, // +z
		{ 0, 1, 5, 4 }, // -y
		{ 2, 6, 7, 3 }, // +y
		{ 0, 4, 6, 2 }, // -x
		{ 1, 3, 7, 5 }, // +x
	};
	std::vector<UInt32> shared;
	std::vector<Vector3f> split;
	std::vector<UInt32> splitIndices;
	for (const auto& f : faces)
	{
		shared.insert(shared.end(), { f[0], f[1], f[2], f[0], f[2], f[3] });
		const UInt32 base = static_cast<UInt32>(split.size());
		for (UInt32 k : f)
			split.push_back(corners[k]);
		splitIndices.insert(splitIndices.end(), { base, base + 1, base + 2, base, base + 2, base + 3 });
	}

	// Four vertices per face: every vertex gets its face's normal.
	const Vector3f faceNormals[6] = { { 0, 0, -1 }, { 0, 0, 1 }, { 0, -1, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 1, 0, 0 } };
	const std::vector<Tangent> splitOut = Normals(split, splitIndices);
	for (size_t v = 0; v < split.size(); ++v)
		ExpectNear(splitOut[v].normal, faceNormals[v / 4]);

	// Shared corners: each face adds its normal once per triangle that uses
	// the corner, so twice where the face's diagonal ends.
	const Vector3f expected[8] = {
		Unit(-2, -2, -2), // 0: diagonal end on -z, -y, -x
		Unit(2, -1, -1),  // 1: -z once, -y once, +x twice
		Unit(-1, 2, -1),  // 2: -z once, +y twice, -x once
		Unit(1, 1, -2),   // 3: -z twice, +y once, +x once
		Unit(-1, -1, 2),  // 4: +z twice, -y once, -x once
		Unit(1, -2, 1),   // 5: +z once, -y twice, +x once
		Unit(-2, 1, 1),   // 6: +z once, +y once, -x twice
		Unit(2, 2, 2),    // 7: diagonal end on +z, +y, +x
	};
	const std::vector<Tangent> sharedOut = Normals(corners, shared);
	for (int v = 0; v < 8; ++v)
		ExpectNear(sharedOut[v].normal, expected[v]);
}

TEST(CalculateNormals, BentGridWeighsTrianglesByArea)
{
	// A 3 x 3 grid of unit cells in x and y, folded along x = 1: the left
	// column rises to z = 1 (raw face normal (-1, 0, 1) per triangle), the
	// two right columns fall by 0.5 per cell (raw normal (0.5, 0, 1), a
	// smaller triangle). Cells are cut from (i, j) to (i + 1, j + 1), so an
	// inner vertex touches three triangles on each side.
	const float height[4] = { 0.0f, 1.0f, 0.5f, 0.0f };
	std::vector<Vector3f> vertices;
	for (int j = 0; j < 4; ++j)
		for (int i = 0; i < 4; ++i)
			vertices.push_back(Vector3f(float(i), float(j), height[i]));
	std::vector<UInt32> indices;
	for (UInt32 j = 0; j < 3; ++j)
		for (UInt32 i = 0; i < 3; ++i)
		{
			const UInt32 v00 = j * 4 + i, v10 = v00 + 1, v01 = v00 + 4, v11 = v01 + 1;
			indices.insert(indices.end(), { v00, v10, v11, v00, v11, v01 });
		}

	const std::vector<Tangent> out = Normals(vertices, indices);
	for (int j = 1; j <= 2; ++j)
	{
		// On the fold: 3 (-1, 0, 1) + 3 (0.5, 0, 1).
		ExpectNear(out[j * 4 + 1].normal, Unit(-1.5f, 0, 6));
		// Inside the right slope.
		ExpectNear(out[j * 4 + 2].normal, Unit(0.5f, 0, 1));
	}
}
}
