// Mesh colliders and the cooking of a mesh's collision triangles: the
// descriptions handed to the kit, shared and private kit meshes, rebuilds on
// scale and settings, meshes that cannot be cooked or go away, pre-cooking,
// the stored form, and bodies resting on and rays hitting mesh colliders.
#include <gtest/gtest.h>

#include <limits>

#include "External/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// Adds mesh builders and shape accessors on top of PhysicsWorldTest; the meshes made here are
// recorded in m_Owned by instance ID.
class MeshColliderTest : public PhysicsWorldTest
{
protected:
	// A mesh owned by the test, destroyed after the game objects made later.
	Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<UInt32>& triangles)
	{
		Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		m_Owned.push_back(mesh->GetInstanceID());
		mesh->SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
		// An empty index list leaves the mesh without triangles, which several tests use as a mesh
		// that cannot be cooked.
		if (!triangles.empty())
			mesh->SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false);
		return *mesh;
	}

	// A 20 x 20 floor at y 0 of two upward triangles.
	Mesh& Floor()
	{
		return MakeMesh({ { -10, 0, -10 }, { -10, 0, 10 }, { 10, 0, 10 }, { 10, 0, -10 } }, { 0, 1, 2, 0, 2, 3 });
	}

	// A closed unit cube about the origin.
	Mesh& Cube()
	{
		// Twelve triangles over eight corners; vertex 6 is (0.5, 0.5, 0.5), the point the scale
		// tests read back.
		return MakeMesh({ { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
			{ -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } },
			{ 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5 });
	}

	MeshCollider& Collider(Mesh& mesh, const Vector3f& position = Vector3f(), const Vector3f& scale = Vector3f(1, 1, 1), bool convex = false)
	{
		Vorlan::GameObject& go = MakeGameObject("mesh collider", position);
		TransformOf(go).SetLocalScale(scale);
		MeshCollider& collider = Add<MeshCollider>(go);
		// The kind is set before the mesh. SetConvex finds no mesh yet and builds nothing, so
		// SetSharedMesh builds the shape once, of the right kind.
		collider.SetConvex(convex);
		collider.SetSharedMesh(&mesh);
		return collider;
	}

	static NxTriangleMesh* TriangleMeshOf(const MeshCollider& collider)
	{
		NxShape* shape = collider.GetShape();
		return shape && shape->isTriangleMesh() ? &shape->isTriangleMesh()->getTriangleMesh() : nullptr;
	}

	static NxConvexMesh* ConvexMeshOf(const MeshCollider& collider)
	{
		NxShape* shape = collider.GetShape();
		return shape && shape->isConvexMesh() ? &shape->isConvexMesh()->getConvexMesh() : nullptr;
	}

	static NxU32 MeshFlagsOf(const MeshCollider& collider)
	{
		NxShape* shape = collider.GetShape();
		if (shape && shape->isConvexMesh())
			return shape->isConvexMesh()->getMeshFlags();
		// 0xffffffff marks a collider without a mesh shape, apart from a real flag value of 0.
		return shape && shape->isTriangleMesh() ? shape->isTriangleMesh()->getMeshFlags() : 0xffffffffu;
	}

	NxPhysicsSDK& SDK() { return *GetDynamicsSDK(); }
};
}

TEST_F(MeshColliderTest, TheKitIsHandedTheCollisionDataALoneTriangleTwiceAndScaledPoints)
{
	// The fourth point is unused: the only triangle indexes 0, 2 and 1, so the collision vertex
	// count is 3, one past the largest index.
	Mesh& lone = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 5, 5, 5 } }, { 0, 2, 1 });
	EXPECT_EQ(3, lone.GetCollisionVertexCount());
	Matrix4x4f doubled;
	doubled.SetScale(Vector3f(2, 2, 2));
	struct Case
	{
		bool convex;
		TransformType type;
		NxU32 flags;
		float firstX;   // x of the second point handed over
	};
	// Each case pairs a transform type with the flags expected in the description and the x of
	// point 1. That x is 1 unscaled and 2 under the doubling matrix.
	const Case cases[] = {
		{ false, kNoScaleTransform, 0, 1 },
		{ true, kNoScaleTransform, NX_CF_COMPUTE_CONVEX, 1 },
		{ false, TransformType(kUniformScaleTransform), 0, 2 },
		{ true, TransformType(kNonUniformScaleTransform | kMirrorTransform), NX_CF_COMPUTE_CONVEX | NX_CF_FLIPNORMALS, 2 },
		{ false, TransformType(kUniformScaleTransform | kMirrorTransform), NX_MF_FLIPNORMALS, 2 },
		// A mirror bit without a scale bit flips without scaling.
		{ false, kMirrorTransform, NX_MF_FLIPNORMALS, 1 },
	};
	for (const Case& c : cases)
	{
		CollisionMeshDescription description;
		ASSERT_TRUE(DescribeCollisionMesh(lone, c.convex, doubled, c.type, description));
		const NxSimpleTriangleMesh& desc = c.convex ? static_cast<const NxSimpleTriangleMesh&>(description.convexMesh) : description.triangleMesh;
		EXPECT_EQ(3u, desc.numVertices);
		EXPECT_EQ(2u, desc.numTriangles);
		EXPECT_EQ(12u, desc.pointStrideBytes);
		EXPECT_EQ(12u, desc.triangleStrideBytes);
		EXPECT_EQ(c.flags, desc.flags) << c.type;
		const UInt32* indices = static_cast<const UInt32*>(desc.triangles);
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(lone.GetCollisionTriangles()[static_cast<size_t>(i % 3)], indices[i]);
		EXPECT_EQ(c.firstX, static_cast<const Vector3f*>(desc.points)[1].x) << c.type;
	}
	// The triangle mesh's defaults.
	CollisionMeshDescription description;
	ASSERT_TRUE(DescribeCollisionMesh(lone, false, doubled, kNoScaleTransform, description));
	EXPECT_EQ(0u, description.triangleMesh.materialIndexStride);
	EXPECT_EQ(nullptr, description.triangleMesh.materialIndices);
	EXPECT_EQ(255u, description.triangleMesh.heightFieldVerticalAxis);
	EXPECT_EQ(0.0f, description.triangleMesh.heightFieldVerticalExtent);
	EXPECT_FLOAT_EQ(0.001f, description.triangleMesh.convexEdgeThreshold);

	// Cooked, the lone triangle reads back as two; its hull is flat and cooks nothing.
	MemoryStream stream(nullptr, 0);
	// Cooks into an owned, growing MemoryStream, which createTriangleMesh then reads back from its
	// start.
	ASSERT_TRUE(CreateTriangleMeshStream(&lone, false, doubled, kNoScaleTransform, stream));
	NxTriangleMesh* cooked = SDK().createTriangleMesh(stream);
	ASSERT_NE(nullptr, cooked);
	EXPECT_EQ(2u, cooked->getNbTriangles());
	SDK().releaseTriangleMesh(*cooked);
	MemoryStream convexStream(nullptr, 0);
	// All three points lie at y 0, so the hull has no volume and the convex cook reports failure.
	EXPECT_FALSE(CreateTriangleMeshStream(&lone, true, doubled, kNoScaleTransform, convexStream));

	// The collision vertex count follows the largest index, not the vertex count.
	std::vector<Vector3f> twelve(12, Vector3f());
	for (int i = 0; i < 12; ++i)
		twelve[static_cast<size_t>(i)] = Vector3f(float(i), float(i * i % 5), float(i % 3));
	Mesh& ten = MakeMesh(twelve, { 0, 4, 9, 1, 2, 3 });
	// The largest index, 9, gives 10 collision vertices, though the mesh holds 12.
	EXPECT_EQ(10, ten.GetCollisionVertexCount());
	// Nothing to cook: 2 indices or fewer.
	Mesh& empty = MakeMesh(twelve, {});
	EXPECT_FALSE(DescribeCollisionMesh(empty, false, doubled, kNoScaleTransform, description));
	// No shared kit mesh is made for a mesh with nothing to cook.
	EXPECT_EQ(nullptr, empty.GetSharedNxMesh());
}

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsKitMeshAndScaledOnesCookTheirOwn)
{
	Mesh& cube = Cube();
	MeshCollider& first = Collider(cube, Vector3f(0, 0, 0));
	MeshCollider& second = Collider(cube, Vector3f(5, 0, 0));
	MeshCollider& scaled = Collider(cube, Vector3f(10, 0, 0), Vector3f(2, 2, 2));
	ASSERT_NE(nullptr, TriangleMeshOf(first));
	EXPECT_TRUE(first.UsesSharedPhysicsMesh());
	// Both unscaled colliders point at the same kit mesh the Mesh holds.
	EXPECT_EQ(cube.GetSharedNxMesh(), TriangleMeshOf(first));
	EXPECT_EQ(cube.GetSharedNxMesh(), TriangleMeshOf(second));
	ASSERT_NE(nullptr, TriangleMeshOf(scaled));
	EXPECT_FALSE(scaled.UsesSharedPhysicsMesh());
	EXPECT_NE(cube.GetSharedNxMesh(), TriangleMeshOf(scaled));
	// Corner 6 at (0.5, 0.5, 0.5) times scale 2 gives (1, 1, 1), showing that the scale is cooked
	// into the private points.
	EXPECT_EQ(Vector3f(1, 1, 1), TriangleMeshOf(scaled)->getPoints()[6]);
	// Two kit meshes: the shared one for both unscaled colliders and the scaled collider's private
	// one.
	EXPECT_EQ(2u, SDK().getNbTriangleMeshes());

	// Deactivation releases the private mesh only; destroying a sharing
	// collider leaves the shared one.
	scaled.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_EQ(nullptr, scaled.GetShape());
	// Deactivation runs Cleanup, so the private mesh goes and only the shared one remains.
	EXPECT_EQ(1u, SDK().getNbTriangleMeshes());
	DestroyObject(&first);
	EXPECT_EQ(1u, SDK().getNbTriangleMeshes());
	EXPECT_EQ(cube.GetSharedNxMesh(), TriangleMeshOf(second));
	scaled.GetGameObject()->Activate();
	// Activating again cooks a new private mesh, bringing the count back to two.
	EXPECT_EQ(2u, SDK().getNbTriangleMeshes());
}

TEST_F(MeshColliderTest, ScaleChangesBuildTheShapeAgainPrivateThenShared)
{
	Mesh& cube = Cube();
	MeshCollider& collider = Collider(cube);
	Transform& transform = TransformOf(*collider.GetGameObject());
	const NxShape* unscaled = collider.GetShape();
	ASSERT_NE(nullptr, unscaled);
	EXPECT_TRUE(collider.UsesSharedPhysicsMesh());

	// Non-uniform scale (2, 1, 1) turns corner 6 into (1, 0.5, 0.5) in a private mesh next to the
	// shared one, two in all.
	transform.SetLocalScale(Vector3f(2, 1, 1));
	ASSERT_NE(nullptr, collider.GetShape());
	EXPECT_FALSE(collider.UsesSharedPhysicsMesh());
	EXPECT_EQ(Vector3f(1, 0.5f, 0.5f), TriangleMeshOf(collider)->getPoints()[6]);
	EXPECT_EQ(2u, SDK().getNbTriangleMeshes());

	transform.SetLocalScale(Vector3f(1, 1, 1));
	EXPECT_TRUE(collider.UsesSharedPhysicsMesh());
	EXPECT_EQ(cube.GetSharedNxMesh(), TriangleMeshOf(collider));
	// Back at unit scale the private mesh is released, leaving only the shared one.
	EXPECT_EQ(1u, SDK().getNbTriangleMeshes());

	// A mirroring scale cooks the other winding.
	transform.SetLocalScale(Vector3f(-1, 1, 1));
	ASSERT_NE(nullptr, TriangleMeshOf(collider));
	EXPECT_EQ(NxU32(NX_MF_FLIPNORMALS), TriangleMeshOf(collider)->getFlags());
	// The flip lives in the private cook; the shared kit mesh keeps flags 0.
	EXPECT_EQ(0u, cube.GetSharedNxMesh()->getFlags());
}

TEST_F(MeshColliderTest, SettingsRebuildOnlyOnAChange)
{
	Mesh& cube = Cube();
	MeshCollider& collider = Collider(cube);
	const NxShape* before = collider.GetShape();
	ASSERT_NE(nullptr, before);
	EXPECT_EQ(0u, MeshFlagsOf(collider));

	collider.SetConvex(false);
	collider.SetSmoothSphereCollisions(false);
	// Setting the current values does nothing: the same shape object survives.
	EXPECT_EQ(before, collider.GetShape());

	collider.SetSmoothSphereCollisions(true);
	EXPECT_EQ(NX_SHAPE_MESH, collider.GetShape()->getType());
	// The test expects the smooth-sphere flag to read back as 1 on the shape.
	EXPECT_EQ(1u, MeshFlagsOf(collider));
	collider.SetConvex(true);
	EXPECT_EQ(NX_SHAPE_CONVEX, collider.GetShape()->getType());
	EXPECT_EQ(1u, MeshFlagsOf(collider));
	// The unscaled convex shape uses the cube's shared convex mesh, whose hull keeps the cube's 8
	// corners.
	EXPECT_EQ(cube.GetSharedNxConvexMesh(), ConvexMeshOf(collider));
	EXPECT_EQ(8u, ConvexMeshOf(collider)->getNbVertices());
	collider.SetSmoothSphereCollisions(false);
	EXPECT_EQ(0u, MeshFlagsOf(collider));
	collider.SetConvex(false);
	EXPECT_EQ(NX_SHAPE_MESH, collider.GetShape()->getType());

	// Without a shape a change is only stored.
	collider.GetGameObject()->Deactivate(Vorlan::kNormalDeactivate);
	collider.SetConvex(true);
	EXPECT_TRUE(collider.GetConvex());
	// While inactive, SetConvex stores the kind but does not call Create.
	EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, MeshesThatCannotBeCookedGiveNoShapeSilently)
{
	Mesh& noTriangles = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, {});
	Mesh& flat = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 1, 2 });
	MeshCollider& none = Collider(noTriangles);
	MeshCollider& degenerate = Collider(flat);
	MeshCollider& scaledDegenerate = Collider(flat, Vector3f(), Vector3f(3, 3, 3));
	MeshCollider& flatHull = Collider(Floor(), Vector3f(), Vector3f(1, 1, 1), true);
	// None of the four gets a shape: no triangles, collinear points with and without scale, and a
	// floor whose hull is flat.
	for (const MeshCollider* collider : { &none, &degenerate, &scaledDegenerate, &flatHull })
		EXPECT_EQ(nullptr, collider->GetShape());
	// These failures are silent: nothing is logged and no triangle mesh is left behind.
	EXPECT_TRUE(m_Log.Logs().empty());
	EXPECT_EQ(0u, SDK().getNbTriangleMeshes());
	// Unlinked: destroying the meshes tells nobody.
	DestroyObject(&flat);
	// The degenerate collider was never linked to the mesh, so destroying the mesh reaches
	// nothing, and the collider stays without a shape.
	EXPECT_EQ(nullptr, degenerate.GetShape());

	// The floor as a triangle mesh again has its shape back, and loses it
	// to a flat hull once more.
	flatHull.SetConvex(false);
	ASSERT_NE(nullptr, flatHull.GetShape());
	EXPECT_EQ(NX_SHAPE_MESH, flatHull.GetShape()->getType());
	flatHull.SetConvex(true);
	EXPECT_EQ(nullptr, flatHull.GetShape());
	flatHull.SetSmoothSphereCollisions(true);
	flatHull.SetConvex(false);
	ASSERT_NE(nullptr, flatHull.GetShape());
	// The smoothing flag set while shapeless is applied once a shape is built again.
	EXPECT_EQ(1u, MeshFlagsOf(flatHull));
}

TEST_F(MeshColliderTest, ADestroyedMeshLeavesItsCollidersShapelessWithTheirReference)
{
	Mesh& cube = Cube();
	MeshCollider& shared = Collider(cube);
	MeshCollider& scaled = Collider(cube, Vector3f(3, 0, 0), Vector3f(2, 2, 2));
	const int id = cube.GetInstanceID();
	EXPECT_EQ(2u, SDK().getNbTriangleMeshes());
	DestroyObject(&cube);
	// Destroying the mesh messages both linked colliders, whose Cleanup takes their shapes.
	EXPECT_EQ(nullptr, shared.GetShape());
	EXPECT_EQ(nullptr, scaled.GetShape());
	EXPECT_EQ(id, shared.GetSharedMesh().GetInstanceID());
	// None are left: the private mesh went with the scaled collider's Cleanup, and the shared one
	// is gone with the mesh.
	EXPECT_EQ(0u, SDK().getNbTriangleMeshes());

	Mesh& other = Cube();
	shared.SetSharedMesh(&other);
	EXPECT_NE(nullptr, shared.GetShape());
	// Recreated with the reference that has no object: no shape.
	scaled.Create();
	// The stored reference resolves to no object, so Create returns early with no shape.
	EXPECT_EQ(nullptr, scaled.GetShape());
}

TEST_F(MeshColliderTest, VertexEditsAfterASharedCookChangeNoShape)
{
	Mesh& cube = Cube();
	MeshCollider& collider = Collider(cube);
	NxTriangleMesh* cooked = TriangleMeshOf(collider);
	ASSERT_NE(nullptr, cooked);
	std::vector<Vector3f> moved(cube.GetVertices());
	for (Vector3f& v : moved)
		v = v * 4.0f;
	cube.SetVertices(moved.data(), static_cast<unsigned>(moved.size()));
	// The cooked kit mesh keeps the first points; the vertex edit that scaled them by 4 does not
	// reach it.
	EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), TriangleMeshOf(collider)->getPoints()[6]);
	// Recreated without scale, the collider still gets the first cook.
	collider.Create();
	// Create again gets the same shared kit mesh, so the Mesh does not cook again after the edit.
	EXPECT_EQ(cooked, TriangleMeshOf(collider));
	EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), TriangleMeshOf(collider)->getPoints()[6]);
}

TEST_F(MeshColliderTest, PreCookingMakesTheSharedMeshesWhenLoadingEnds)
{
	Mesh& cube = Cube();
	cube.SetMeshUsageFlags(Mesh::kPrecookTriangleMesh | Mesh::kPrecookConvexMesh);
	cube.AwakeFromLoadThreaded();
	// The threaded load stage creates no kit mesh; the main-thread AwakeFromLoad then makes both
	// kinds.
	EXPECT_EQ(0u, SDK().getNbTriangleMeshes());
	cube.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(1u, SDK().getNbTriangleMeshes());
	EXPECT_EQ(1u, SDK().getNbConvexMeshes());
	NxTriangleMesh* triangles = cube.GetSharedNxMesh();
	ASSERT_NE(nullptr, triangles);
	// 12 triangles: the cube's six faces, two each.
	EXPECT_EQ(12u, triangles->getNbTriangles());
	MeshCollider& collider = Collider(cube);
	EXPECT_EQ(triangles, TriangleMeshOf(collider));

	// A stream whose cook failed is kept and makes nothing; the mesh tries
	// again on first use.
	Mesh& flat = MakeMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 1, 2 });
	flat.SetMeshUsageFlags(Mesh::kPrecookTriangleMesh);
	flat.AwakeFromLoadThreaded();
	flat.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_EQ(nullptr, flat.GetSharedNxMesh());
	// Still one triangle mesh, the cube's; the flat mesh's failed pre-cook creates none.
	EXPECT_EQ(1u, SDK().getNbTriangleMeshes());
}

TEST_F(MeshColliderTest, TheStoredFormHasTwoFlagsPaddingAndTheMesh)
{
	Mesh& cube = Cube();
	MeshCollider& collider = Collider(cube);
	collider.SetSmoothSphereCollisions(true);
	std::vector<UInt8> bytes;
	WriteObjectToVector(collider, &bytes, 0);
	// The game object and material (8 each), trigger, smoothing and convex
	// bytes, one byte of padding, the mesh (8).
	ASSERT_EQ(8u + 8u + 1u + 1u + 1u + 1u + 8u, bytes.size());
	EXPECT_EQ(1, bytes[17]);
	EXPECT_EQ(0, bytes[18]);

	TypeTree tree;
	GenerateTypeTree(collider, &tree, 0);
	EXPECT_EQ(2, tree.m_Version);
	MeshCollider& read = Add<MeshCollider>(MakeGameObject("read"));
	// Reading through the generated type tree restores both flags and the mesh reference.
	SafeReadObject(read, tree, bytes);
	EXPECT_TRUE(read.GetSmoothSphereCollisions());
	EXPECT_FALSE(read.GetConvex());
	EXPECT_EQ(cube.GetInstanceID(), read.GetSharedMesh().GetInstanceID());
}

TEST_F(MeshColliderTest, RaysAndBodiesMeetMeshColliders)
{
	// A ray hits a mesh collider under scale 2 at twice the distance.
	Mesh& cube = Cube();
	Collider(cube, Vector3f(0, 0, 0));
	Collider(cube, Vector3f(0, 0, 20), Vector3f(2, 2, 2));
	RaycastHit hit;
	ASSERT_TRUE(m_Physics->Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 100.0f, hit, -1));
	// The ray starts at y 10 and meets the unit cube's top at y 0.5, a distance of 9.5.
	EXPECT_NEAR(9.5f, hit.distance, 1e-4f);
	ASSERT_TRUE(m_Physics->Raycast(Ray(Vector3f(0, 10, 20), Vector3f(0, -1, 0)), 100.0f, hit, -1));
	// Scaled by 2, the top is at y 1, so the distance is 9.
	EXPECT_NEAR(9.0f, hit.distance, 1e-4f);
	EXPECT_NEAR(1.0f, 10.0f - hit.distance, 1e-4f);

	// A box and a convex mesh collider on bodies rest on a static floor mesh.
	Collider(Floor(), Vector3f(0, -5, 0));
	Rigidbody& box = Body("box", Vector3f(5, -3, 0));
	Add<BoxCollider>(*box.GetGameObject());
	Rigidbody& hull = Body("hull", Vector3f(-5, -3, 0));
	MeshCollider& convex = Add<MeshCollider>(*hull.GetGameObject());
	convex.SetConvex(true);
	convex.SetSharedMesh(&cube);
	ASSERT_NE(nullptr, convex.GetShape());
	// 150 fixed steps let both bodies fall 1.5 units from y -3 and come to rest.
	FixedSteps(150);
	EXPECT_NEAR(-4.5f, TransformOf(*box.GetGameObject()).GetPosition().y, 0.02f);
	EXPECT_NEAR(-4.5f, TransformOf(*hull.GetGameObject()).GetPosition().y, 0.02f);
	EXPECT_NEAR(0.0f, Magnitude(hull.GetVelocity()), 0.01f);
}
