/*
 * Fills a kit descriptor from a mesh's collision data, cooks it into a memory stream, then has the
 * SDK build a triangle or convex mesh from that stream. The descriptor points into a
 * CollisionMeshDescription that holds the scaled points and the doubled triangle, so that struct
 * must outlive the cooking call. CreateTriangleMesh chains the three steps. Only one of the two
 * result pointers is ever set, and ReleasePhysicsMesh releases whichever is non-null.
 */
#include "Runtime/Dynamics/MeshCooking.h"

#include "External/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

bool DescribeCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, TransformType type, CollisionMeshDescription& out)
{
	const std::vector<UInt32>& indices = mesh.GetCollisionTriangles();
	const int vertexCount = mesh.GetCollisionVertexCount();
	if (indices.size() <= 2 || vertexCount <= 0)
		return false;
	// Cooking is the last reader of the collision data: it never reads past
	// the positions, whatever the mesh's own checks let through.
	if (vertexCount > mesh.GetVertexCount())
		return false;
	for (UInt32 index : indices)
		if (index >= static_cast<UInt32>(vertexCount))
			return false;

	const Vector3f* points = mesh.GetVertices().data();
	if ((type & kScaleTransformMask) != 0)
	{
		// The points are scaled into storage owned by out, so the descriptor's pointer stays valid
		// after this function returns. Unscaled meshes point straight at the mesh's own vertex
		// array.
		out.scaledPoints.resize(static_cast<size_t>(vertexCount));
		TransformPoints3x3(scale, points, out.scaledPoints.data(), vertexCount);
		points = out.scaledPoints.data();
	}

	// Integer division drops trailing indices: for example, 7 indices give 2 triangles, and the
	// seventh index is checked above but never cooked.
	NxU32 triangleCount = static_cast<NxU32>(indices.size() / 3);
	const UInt32* triangles = indices.data();
	if (triangleCount == 1)
	{
		// A lone triangle goes to the kit twice.
		for (int i = 0; i < 6; ++i)
			out.loneTriangle[i] = indices[static_cast<size_t>(i % 3)];
		triangles = out.loneTriangle;
		triangleCount = 2;
	}

	NxSimpleTriangleMesh& desc = convex ? static_cast<NxSimpleTriangleMesh&>(out.convexMesh) : out.triangleMesh;
	desc.numVertices = static_cast<NxU32>(vertexCount);
	desc.numTriangles = triangleCount;
	// A stride of 12 bytes covers three floats per point and three UInt32 per triangle.
	desc.pointStrideBytes = 12;
	desc.triangleStrideBytes = 12;
	desc.points = points;
	desc.triangles = triangles;
	const bool mirrored = (type & kMirrorTransform) != 0;
	// Convex and triangle meshes take different flag families, so the flip bit must match the
	// kind.
	if (convex)
		desc.flags = NX_CF_COMPUTE_CONVEX | (mirrored ? NX_CF_FLIPNORMALS : 0);
	else
		desc.flags = mirrored ? NX_MF_FLIPNORMALS : 0;
	return true;
}

bool CreateTriangleMeshStream(Mesh* mesh, bool convex, const Matrix4x4f& scale, TransformType type, MemoryStream& stream)
{
	CollisionMeshDescription description;
	if (!mesh || !DescribeCollisionMesh(*mesh, convex, scale, type, description))
		return false;
	// The description is a local, so the pointers it holds stay valid until cooking returns.
	const bool cooked = convex ? NxCookConvexMesh(description.convexMesh, stream) : NxCookTriangleMesh(description.triangleMesh, stream);
	return cooked && !stream.Failed();
}

CookedPhysicsMesh CreateTriangleMesh(Mesh* mesh, bool convex, const Matrix4x4f& scale, TransformType type)
{
	CookedPhysicsMesh result;
	NxPhysicsSDK* sdk = GetDynamicsSDK();
	MemoryStream stream(nullptr, 0);
	// Without an SDK nothing is cooked, and a null result comes back.
	if (!sdk || !CreateTriangleMeshStream(mesh, convex, scale, type, stream))
		return result;
	if (convex)
		result.convexMesh = sdk->createConvexMesh(stream);
	else
		result.triangleMesh = sdk->createTriangleMesh(stream);
	return result;
}

void ReleasePhysicsMesh(const CookedPhysicsMesh& mesh)
{
	NxPhysicsSDK* sdk = GetDynamicsSDK();
	if (!sdk)
		return;
	// Either pointer may be null, so the release checks each one separately.
	if (mesh.triangleMesh)
		sdk->releaseTriangleMesh(*mesh.triangleMesh);
	if (mesh.convexMesh)
		sdk->releaseConvexMesh(*mesh.convexMesh);
}
