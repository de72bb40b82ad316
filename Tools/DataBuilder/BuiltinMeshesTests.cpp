/*
 * Builds each primitive by name on a mesh made through the object model and checks its triangle
 * count, that the collision triangles and vertex count match the render data, one UV and one
 * normal per vertex with unit normals, that every triangle winds toward its vertices' normals, and
 * its bounds. A name that is not a primitive must fail and leave the mesh empty, and nothing may
 * be logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Tests/LogCapture.h"
#include "Tools/DataBuilder/BuiltinMeshes.h"

namespace
{
class PrimitiveMeshTest : public LogCaptureTest
{
protected:
	// Set up once for the suite, before any test makes a Mesh through Object::Produce.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
};

// Every primitive: unit normals, triangles that face outward (away from the
// centre, along their vertices' normals), the collision triangles equal to
// the triangles, and the bounds of the shape.
TEST_F(PrimitiveMeshTest, ShapesFaceOutwardWithCollisionTriangles)
{
	struct Case
	{
		const char* name;
		Vector3f extent;
		int triangles;
	};
	// Round shapes lose one triangle per quad at each pole, 24 each: the sphere's 16 x 24 quads
	// give 768 triangles, less 48.
	const Case cases[] = {
		{ "Cube.mb", { 0.5F, 0.5F, 0.5F }, 12 },
		{ "New-Sphere.mb", { 0.5F, 0.5F, 0.5F }, 24 * 16 * 2 - 2 * 24 },
		{ "Sphere.mb", { 0.5F, 0.5F, 0.5F }, 24 * 16 * 2 - 2 * 24 },
		{ "New-Capsule.mb", { 0.5F, 1.0F, 0.5F }, 24 * 17 * 2 - 2 * 24 },
		{ "New-Cylinder.mb", { 0.5F, 1.0F, 0.5F }, 24 * 2 + 2 * 24 },
		{ "New-Plane.mb", { 5.0F, 0.0F, 5.0F }, 200 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		ASSERT_TRUE(BuildPrimitiveMesh(c.name, *mesh));
		Mesh::TemporaryIndexContainer triangles;
		mesh->GetTriangles(triangles);
		EXPECT_EQ(static_cast<int>(triangles.size()), c.triangles * 3);
		EXPECT_EQ(mesh->GetCollisionTriangles(), std::vector<UInt32>(triangles.begin(), triangles.end()));
		EXPECT_EQ(mesh->GetCollisionVertexCount(), mesh->GetVertexCount());
		EXPECT_EQ(mesh->GetUV().size(), mesh->GetVertices().size());
		const std::vector<Vector3f>& v = mesh->GetVertices();
		const std::vector<Tangent>& t = mesh->GetTangentSpace();
		ASSERT_EQ(t.size(), v.size());
		for (const Tangent& record : t)
			EXPECT_NEAR(Magnitude(record.normal), 1.0F, 1e-5F);
		for (size_t i = 0; i < triangles.size(); i += 3)
		{
			// Named c3 so as not to hide the case c.
			const UInt32 a = triangles[i], b = triangles[i + 1], c3 = triangles[i + 2];
			const Vector3f face = Cross(v[b] - v[a], v[c3] - v[a]);
			// The same test Triangle applies when winding, now made against the mesh's stored
			// normals.
			EXPECT_GT(Dot(face, t[a].normal + t[b].normal + t[c3].normal), 0.0F) << i;
		}
		EXPECT_NEAR(mesh->GetBounds().m_Extent.x, c.extent.x, 1e-5F);
		EXPECT_NEAR(mesh->GetBounds().m_Extent.y, c.extent.y, 1e-5F);
		EXPECT_NEAR(mesh->GetBounds().m_Extent.z, c.extent.z, 1e-5F);
		EXPECT_NEAR(Magnitude(mesh->GetBounds().m_Center), 0.0F, 1e-5F);
		DestroyObject(mesh);
	}
	Mesh* other = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	EXPECT_FALSE(BuildPrimitiveMesh("Default-Diffuse.mat", *other));
	EXPECT_EQ(other->GetVertexCount(), 0);
	DestroyObject(other);
	EXPECT_EQ(m_Log.Count(), 0u);
}
}
