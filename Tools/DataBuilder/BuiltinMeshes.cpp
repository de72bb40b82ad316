/*
 * Builds the built-in primitive meshes from code. Each builder function fills a ShapeBuilder
 * through Add, Triangle, Quad and JoinRows, then Apply hands all of its arrays to the mesh at
 * once. The round shapes lay out rows of kSegments + 1 vertices, the last repeating the first
 * position with u 1, so the texture seam has vertices of its own; JoinRows stitches neighbouring
 * rows. Triangle fixes each winding from its vertices' normals, so builders can pass corners in
 * either order. BuildPrimitiveMesh maps a resource name to its builder.
 */
#include "Tools/DataBuilder/BuiltinMeshes.h"

#include <cmath>
#include <utility>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kPi = 3.14159265358979323846F;
// Segments around the round shapes, and rings from pole to pole.
const int kSegments = 24;
// Even, so the capsule can split the rings into two halves of 8.
const int kRings = 16;
}

UInt32 ShapeBuilder::Add(const Vector3f& position, const Vector3f& normal, const Vector2f& texCoord)
{
	positions.push_back(position);
	normals.push_back(normal);
	uv.push_back(texCoord);
	// The three arrays grow together, so one index addresses a vertex's position, normal and UV.
	return static_cast<UInt32>(positions.size() - 1);
}

void ShapeBuilder::Triangle(UInt32 a, UInt32 b, UInt32 c)
{
	const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
	// At a pole all of a row's vertices coincide, so one triangle of each quad there has no area
	// and is dropped.
	if (SqrMagnitude(face) < 1e-12F)
		return;
	const Vector3f outward = normals[a] + normals[b] + normals[c];
	// Swapping two corners reverses the winding whenever the face points against the summed vertex
	// normals.
	if (Dot(face, outward) < 0.0F)
		std::swap(b, c);
	triangles.push_back(a);
	triangles.push_back(b);
	triangles.push_back(c);
}

void ShapeBuilder::Quad(UInt32 a, UInt32 b, UInt32 c, UInt32 d)
{
	Triangle(a, b, c);
	Triangle(a, c, d);
}

void ShapeBuilder::JoinRows(UInt32 first, int rows)
{
	// One more column than segments, because of the seam vertex.
	const UInt32 columns = kSegments + 1;
	for (int r = 0; r + 1 < rows; ++r)
	{
		for (UInt32 s = 0; s < kSegments; ++s)
		{
			const UInt32 a = first + static_cast<UInt32>(r) * columns + s;
			const UInt32 below = a + columns;
			Quad(a, a + 1, below + 1, below);
		}
	}
}

void ShapeBuilder::Apply(Mesh& mesh)
{
	mesh.Clear();
	// The && chain stops at the first setter that fails; bone weights are set only when skin
	// records exist.
	const bool set = mesh.SetVertices(positions.data(), static_cast<unsigned>(positions.size())) &&
		mesh.SetNormals(normals.data(), static_cast<int>(normals.size())) &&
		mesh.SetUV(uv.data(), static_cast<int>(uv.size())) &&
		mesh.SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false) &&
		(skin.empty() || mesh.SetBoneWeights(skin.data(), static_cast<int>(skin.size())));
	AssertOrReturn(set);
	mesh.RecalculateBounds();
}

namespace
{
// A point on a circle of radius r around the y axis at height y.
Vector3f Around(float angle, float r, float y)
{
	return Vector3f(std::cos(angle) * r, y, std::sin(angle) * r);
}

float SegmentAngle(int s)
{
	return 2.0F * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
}

// A disc cap of radius 0.5 at height y facing up (+1) or down (-1).
void AddCap(ShapeBuilder& shape, float y, float facing)
{
	const Vector3f normal(0.0F, facing, 0.0F);
	const UInt32 centre = shape.Add(Vector3f(0.0F, y, 0.0F), normal, Vector2f(0.5F, 0.5F));
	// Taken after the centre is added, so the rim vertices follow it.
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	// kSegments + 1 rim vertices, the last coinciding with the first, so the closing triangle has
	// its own end vertex.
	for (int s = 0; s <= kSegments; ++s)
	{
		const float angle = SegmentAngle(s);
		shape.Add(Around(angle, 0.5F, y), normal, Vector2f(0.5F + 0.5F * std::cos(angle), 0.5F + 0.5F * std::sin(angle)));
	}
	for (UInt32 s = 0; s < kSegments; ++s)
		shape.Triangle(centre, first + s, first + s + 1);
}
}

void BuildCube(Mesh& mesh)
{
	ShapeBuilder shape;
	// Each face: its normal and two axes spanning it.
	const Vector3f faces[6][3] = {
		{ { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
		{ { -1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
		{ { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
		{ { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } },
		{ { 0, 0, 1 }, { -1, 0, 0 }, { 0, 1, 0 } },
		{ { 0, 0, -1 }, { 1, 0, 0 }, { 0, 1, 0 } },
	};
	const float corners[4][2] = { { -0.5F, -0.5F }, { 0.5F, -0.5F }, { 0.5F, 0.5F }, { -0.5F, 0.5F } };
	for (const auto& face : faces)
	{
		UInt32 v[4];
		for (int i = 0; i < 4; ++i)
		{
			// Four vertices of its own per face, 24 in all, so each face keeps a flat normal.
			const Vector3f position = face[0] * 0.5F + face[1] * corners[i][0] + face[2] * corners[i][1];
			v[i] = shape.Add(position, face[0], Vector2f(corners[i][0] + 0.5F, corners[i][1] + 0.5F));
		}
		shape.Quad(v[0], v[1], v[2], v[3]);
	}
	shape.Apply(mesh);
}

void BuildSphere(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	for (int r = 0; r <= kRings; ++r)
	{
		// 0 at the top pole (y 0.5) to pi at the bottom (y -0.5).
		const float polar = kPi * static_cast<float>(r) / static_cast<float>(kRings);
		for (int s = 0; s <= kSegments; ++s)
		{
			const Vector3f normal = Around(SegmentAngle(s), std::sin(polar), std::cos(polar));
			shape.Add(normal * 0.5F, normal, Vector2f(static_cast<float>(s) / kSegments, 1.0F - static_cast<float>(r) / kRings));
		}
	}
	// 17 rows give 16 x 24 quads, 768 triangles, less 24 lost at each pole: 720.
	shape.JoinRows(first, kRings + 1);
	shape.Apply(mesh);
}

void BuildCapsule(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	// The upper half sphere around y = 0.5, then the lower one around
	// y = -0.5; the two equator rings enclose the straight part.
	const int half = kRings / 2;
	int rows = 0;
	for (int part = 0; part < 2; ++part)
	{
		const float centre = part == 0 ? 0.5F : -0.5F;
		// Ring half is made twice, once around y 0.5 and once around y -0.5, so rows is 18 and the
		// quads between the two equator rows form the straight side.
		for (int r = part == 0 ? 0 : half; r <= (part == 0 ? half : kRings); ++r)
		{
			const float polar = kPi * static_cast<float>(r) / static_cast<float>(kRings);
			for (int s = 0; s <= kSegments; ++s)
			{
				const Vector3f normal = Around(SegmentAngle(s), std::sin(polar), std::cos(polar));
				const Vector3f position = normal * 0.5F + Vector3f(0.0F, centre, 0.0F);
				// Maps the height from -1 to 1 onto v from 0 to 1.
				shape.Add(position, normal, Vector2f(static_cast<float>(s) / kSegments, (position.y + 1.0F) * 0.5F));
			}
			++rows;
		}
	}
	shape.JoinRows(first, rows);
	shape.Apply(mesh);
}

void BuildCylinder(Mesh& mesh)
{
	ShapeBuilder shape;
	const UInt32 first = static_cast<UInt32>(shape.positions.size());
	for (int row = 0; row < 2; ++row)
	{
		const float y = row == 0 ? 1.0F : -1.0F;
		for (int s = 0; s <= kSegments; ++s)
		{
			const float angle = SegmentAngle(s);
			// Side normals lie flat, so the caps need vertices of their own with vertical normals.
			shape.Add(Around(angle, 0.5F, y), Around(angle, 1.0F, 0.0F), Vector2f(static_cast<float>(s) / kSegments, row == 0 ? 1.0F : 0.0F));
		}
	}
	// 24 quads give 48 side triangles; each cap adds 24.
	shape.JoinRows(first, 2);
	AddCap(shape, 1.0F, 1.0F);
	AddCap(shape, -1.0F, -1.0F);
	shape.Apply(mesh);
}

void BuildPlane(Mesh& mesh)
{
	ShapeBuilder shape;
	const int cells = 10;
	const Vector3f up(0.0F, 1.0F, 0.0F);
	for (int z = 0; z <= cells; ++z)
	{
		for (int x = 0; x <= cells; ++x)
		{
			const float u = static_cast<float>(x) / cells;
			const float v = static_cast<float>(z) / cells;
			// x and z run from 5 down to -5 as u and v rise; Triangle winds each face toward the
			// up normal whatever the order.
			shape.Add(Vector3f(5.0F - 10.0F * u, 0.0F, 5.0F - 10.0F * v), up, Vector2f(u, v));
		}
	}
	const UInt32 columns = cells + 1;
	for (UInt32 z = 0; z < static_cast<UInt32>(cells); ++z)
	{
		for (UInt32 x = 0; x < static_cast<UInt32>(cells); ++x)
		{
			const UInt32 a = z * columns + x;
			// 10 x 10 cells give 200 triangles.
			shape.Quad(a, a + 1, a + columns + 1, a + columns);
		}
	}
	shape.Apply(mesh);
}

bool BuildPrimitiveMesh(const std::string& resourceName, Mesh& mesh)
{
	struct Primitive
	{
		const char* name;
		void (*build)(Mesh&);
	};
	static const Primitive kPrimitives[] = {
		{ "Cube.mb", &BuildCube },
		{ "Sphere.mb", &BuildSphere },
		{ "New-Sphere.mb", &BuildSphere },
		{ "Capsule.mb", &BuildCapsule },
		{ "New-Capsule.mb", &BuildCapsule },
		{ "Cylinder.mb", &BuildCylinder },
		{ "New-Cylinder.mb", &BuildCylinder },
		{ "Plane.mb", &BuildPlane },
		{ "New-Plane.mb", &BuildPlane },
	};
	for (const Primitive& primitive : kPrimitives)
	{
		// Exact, case-sensitive match; for any other name the mesh is left untouched and false is
		// returned.
		if (resourceName == primitive.name)
		{
			primitive.build(mesh);
			return true;
		}
	}
	return false;
}
