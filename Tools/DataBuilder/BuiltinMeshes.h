#pragma once
// The generated meshes: the built-in primitive shapes, with normals, one UV
// set, bounds and collision triangles, and the shape builder that makes them
// and the scenes' own shapes. Outward faces wind so that the cross product
// of their first two edges points outward.
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

class Mesh;

// Collects vertices and triangles, then hands them to a mesh.
struct ShapeBuilder
{
	std::vector<Vector3f> positions;
	std::vector<Vector3f> normals;
	std::vector<Vector2f> uv;
	std::vector<UInt32> triangles;
	// Empty, or one record per vertex.
	std::vector<BoneInfluence> skin;

	// The new vertex's index.
	UInt32 Add(const Vector3f& position, const Vector3f& normal, const Vector2f& texCoord);
	// A triangle wound to face along its vertices' normals; one without area
	// (at a pole) is left out.
	void Triangle(UInt32 a, UInt32 b, UInt32 c);
	// The quad a, b, c, d (corners in order around it), cut along a-c.
	void Quad(UInt32 a, UInt32 b, UInt32 c, UInt32 d);
	// A grid of rows x (kSegments + 1) vertices of the round shapes, rows
	// from the first to the last, joined by quads.
	void JoinRows(UInt32 first, int rows);
	// Replaces the mesh's vertices, normals, UVs, triangles and (when there
	// are skin records) bone weights, and recalculates its bounds.
	void Apply(Mesh& mesh);
};

// Fills the mesh of a built-in resource by its lookup name ("Cube.mb",
// "New-Sphere.mb", ...); false, leaving the mesh empty, for a name that is
// not a primitive.
bool BuildPrimitiveMesh(const std::string& resourceName, Mesh& mesh);

// The shapes, each centred on the origin: a cube of side 1; a sphere of
// radius 0.5; a capsule and a cylinder of radius 0.5 and height 2 along y; a
// plane of 10 x 10 on the xz plane facing +y, cut into 10 x 10 squares.
void BuildCube(Mesh& mesh);
void BuildSphere(Mesh& mesh);
void BuildCapsule(Mesh& mesh);
void BuildCylinder(Mesh& mesh);
void BuildPlane(Mesh& mesh);

