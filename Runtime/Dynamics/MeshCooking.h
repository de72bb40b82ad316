#pragma once
// Cooking a mesh's collision triangles into kit meshes for mesh colliders.
//
// The kit is handed the first m_CollisionVertexCount positions (multiplied
// by the 3x3 part of a scale matrix when the transform type has a scale
// bit) and the collision triangles. A lone triangle is handed over twice.
// Convex meshes ask the kit to compute the hull; a mirroring transform type
// flips the winding. Collision data that refers past the vertices is not
// cooked at all.
#include "External/PhysicsKit/NxCooking.h"
#include "Runtime/Geometry/TransformType.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Mesh;
class MemoryStream;

// The descriptions handed to the kit's cooking, with the storage they point into.
struct CollisionMeshDescription
{
	NxTriangleMeshDesc triangleMesh;
	NxConvexMeshDesc convexMesh;
	// The scaled points (empty when the mesh's own positions are used).
	std::vector<Vector3f> scaledPoints;
	// The doubled lone triangle.
	UInt32 loneTriangle[6] = {};
};

// Fills the description of mesh's collision data for cooking (both kinds);
// false when there is nothing to cook (2 indices or fewer, no collision
// vertices) or the data refers past the vertices.
bool DescribeCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformType type, CollisionMeshDescription& out);
// Cooks mesh's collision data into stream; true when cooking succeeded.
bool CreateTriangleMeshStream(Mesh* mesh, bool convex, const Matrix4x4f& scale, TransformType type, MemoryStream& stream);

// A kit mesh of the kind asked for, or none.
struct CookedPhysicsMesh
{
	NxTriangleMesh* triangleMesh = nullptr;
	NxConvexMesh* convexMesh = nullptr;
	bool IsNull() const { return !triangleMesh && !convexMesh; }
};

// Cooks and makes a new kit mesh the caller owns (released through the
// SDK); none on a failed cook or without the kit.
CookedPhysicsMesh CreateTriangleMesh(Mesh* mesh, bool convex, const Matrix4x4f& scale, TransformType type);
// Releases a kit mesh through the SDK; nothing for none.
void ReleasePhysicsMesh(const CookedPhysicsMesh& mesh);
