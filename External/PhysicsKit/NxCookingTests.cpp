/*
 * Tests for mesh cooking, for the SDK reading cooked streams back, and for the shapes and bodies
 * built on those meshes. Each test builds a description with Describe and cooks it into an
 * in-memory BytesStream. It passes that stream to the fixture SDK's create calls, then checks
 * counts, winding, refusals, queries and where simulated bodies come to rest. PhysicsKitMeshTest
 * chains cooking and creation and returns null when either step fails, so one ASSERT_NE catches
 * both. Meshes are released explicitly only where a test checks the SDK's counts; the rest are
 * left for the SDK to release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "External/PhysicsKit/PhysicsKitTestSupport.h"

namespace
{
// A stream over a growing byte vector, read from the start.
class BytesStream : public NxStream
{
public:
	std::vector<unsigned char> bytes;
	// Mutable because NxStream's read methods are const; it advances only after a complete read.
	mutable size_t position = 0;

	NxU8 readByte() const override { return Read<NxU8>(); }
	NxU16 readWord() const override { return Read<NxU16>(); }
	NxU32 readDword() const override { return Read<NxU32>(); }
	NxF32 readFloat() const override { return Read<NxF32>(); }
	NxF64 readDouble() const override { return Read<NxF64>(); }
	void readBuffer(void* buffer, NxU32 size) const override
	{
		// A read past the end copies nothing and leaves position where it is, so Read returns a
		// value-initialised T (zero) and a cut-short stream yields zeros. The subtraction cannot
		// wrap, because position never passes bytes.size().
		if (size > bytes.size() - position)
			return;
		std::memcpy(buffer, bytes.data() + position, size);
		position += size;
	}
	NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, 1); }
	NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, 2); }
	NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, 4); }
	NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, 4); }
	NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, 8); }
	NxStream& storeBuffer(const void* buffer, NxU32 size) override
	{
		const unsigned char* b = static_cast<const unsigned char*>(buffer);
		bytes.insert(bytes.end(), b, b + size);
		return *this;
	}

private:
	template<class T>
	T Read() const
	{
		// Value-initialised so that a refused readBuffer still returns a defined value.
		T value = T();
		readBuffer(&value, sizeof(T));
		return value;
	}
};

// A unit cube's corners and its twelve triangles.
const float kCube[8][3] = { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f },
	{ -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f } };
const NxU32 kCubeTriangles[12][3] = { { 0, 2, 1 }, { 0, 3, 2 }, { 4, 5, 6 }, { 4, 6, 7 }, { 0, 1, 5 }, { 0, 5, 4 },
	{ 3, 7, 6 }, { 3, 6, 2 }, { 0, 4, 7 }, { 0, 7, 3 }, { 1, 2, 6 }, { 1, 6, 5 } };

// Both strides of 12 suit tightly packed float triples and 32-bit index triples. Callers with
// 16-bit indices must override triangleStrideBytes, as shortDesc does.
template<class Desc>
Desc Describe(const void* points, NxU32 vertices, const void* triangles, NxU32 count, NxU32 flags = 0)
{
	Desc desc;
	desc.numVertices = vertices;
	desc.numTriangles = count;
	desc.pointStrideBytes = 12;
	desc.triangleStrideBytes = 12;
	desc.points = points;
	desc.triangles = triangles;
	desc.flags = flags;
	return desc;
}
}

TEST_F(PhysicsKitTest, ATriangleMeshCooksAndReadsBackWithItsWinding)
{
	// One pass unflipped and one with NX_MF_FLIPNORMALS. Each pass has its own stream and its own
	// release, so the mesh count is back at 0 before the next.
	for (NxU32 flags : { 0u, NxU32(NX_MF_FLIPNORMALS) })
	{
		BytesStream stream;
		ASSERT_TRUE(NxCookTriangleMesh(Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 12, flags), stream));
		NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(8u, mesh->getNbVertices());
		EXPECT_EQ(12u, mesh->getNbTriangles());
		EXPECT_EQ(NxVec3(0.5f, 0.5f, 0.5f), mesh->getPoints()[6]);
		// Flipped: the second and third index change places.
		EXPECT_EQ(flags ? 1u : 2u, mesh->getIndices()[1]);
		EXPECT_EQ(flags ? 2u : 1u, mesh->getIndices()[2]);
		EXPECT_EQ(1u, sdk->getNbTriangleMeshes());
		sdk->releaseTriangleMesh(*mesh);
		EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
	}
	// 16-bit indices with their own stride.
	const NxU16 shortTriangles[3] = { 0, 1, 2 };
	NxTriangleMeshDesc shortDesc = Describe<NxTriangleMeshDesc>(kCube, 8, shortTriangles, 1, NX_MF_16_BIT_INDICES);
	// Three 16-bit indices take 6 bytes, overriding Describe's 12.
	shortDesc.triangleStrideBytes = 6;
	BytesStream stream;
	ASSERT_TRUE(NxCookTriangleMesh(shortDesc, stream));
	NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(1u, mesh->getNbTriangles());
	// Released with the SDK.
}

TEST_F(PhysicsKitTest, AConvexMeshKeepsTheHullOfItsPoints)
{
	// The cube's corners and its centre: the centre is no hull point.
	float points[9][3];
	std::memcpy(points, kCube, sizeof(kCube));
	// The memcpy filled rows 0 to 7; row 8 becomes the origin, inside the cube, so the hull keeps
	// only the eight corners.
	points[8][0] = points[8][1] = points[8][2] = 0.0f;
	BytesStream stream;
	// kCubeTriangles is passed, but with NX_CF_COMPUTE_CONVEX the hull is built from the points.
	ASSERT_TRUE(NxCookConvexMesh(Describe<NxConvexMeshDesc>(points, 9, kCubeTriangles, 12, NX_CF_COMPUTE_CONVEX), stream));
	NxConvexMesh* mesh = sdk->createConvexMesh(stream);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(8u, mesh->getNbVertices());
	EXPECT_EQ(1u, sdk->getNbConvexMeshes());
	sdk->releaseConvexMesh(*mesh);
	EXPECT_EQ(0u, sdk->getNbConvexMeshes());
}

TEST_F(PhysicsKitTest, DegenerateMeshesCookNothing)
{
	const float line[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } };
	const NxU32 lineTriangle[3] = { 0, 1, 2 };
	const NxU32 pastTheEnd[3] = { 0, 1, 8 };
	const float square[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
	const float notFinite[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, NAN, 0 } };
	struct Case
	{
		const char* what;
		bool triangleMesh;
		NxTriangleMeshDesc desc;
	};
	// The convex cases pass no triangles. Four coplanar points span no volume, and three collinear
	// points have neither area nor volume. pastTheEnd's 8 is one past kCube's last vertex, 7.
	const Case cases[] = {
		{ "no area", true, Describe<NxTriangleMeshDesc>(line, 3, lineTriangle, 1) },
		{ "an index past the vertices", true, Describe<NxTriangleMeshDesc>(kCube, 8, pastTheEnd, 1) },
		{ "no triangles", true, Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 0) },
		{ "no points", true, Describe<NxTriangleMeshDesc>(nullptr, 8, kCubeTriangles, 12) },
		{ "a NaN point", true, Describe<NxTriangleMeshDesc>(notFinite, 3, lineTriangle, 1) },
		{ "a flat hull", false, Describe<NxTriangleMeshDesc>(square, 4, nullptr, 0) },
		{ "a hull of a line", false, Describe<NxTriangleMeshDesc>(line, 3, nullptr, 0) },
	};
	for (const Case& c : cases)
	{
		BytesStream stream;
		NxConvexMeshDesc convex;
		// Assigning through the base reference copies only NxSimpleTriangleMesh's fields, which
		// are all a convex description has.
		static_cast<NxSimpleTriangleMesh&>(convex) = c.desc;
		EXPECT_FALSE(c.triangleMesh ? NxCookTriangleMesh(c.desc, stream) : NxCookConvexMesh(convex, stream)) << c.what;
		// A refused cook must also leave the stream untouched.
		EXPECT_TRUE(stream.bytes.empty()) << c.what;
	}
}

TEST_F(PhysicsKitTest, MeshCreationRefusesStreamsThatAreNotAWholeCookedMesh)
{
	BytesStream cooked;
	ASSERT_TRUE(NxCookTriangleMesh(Describe<NxTriangleMeshDesc>(kCube, 8, kCubeTriangles, 12), cooked));
	// Cut short, an index changed past the vertices, the other kind, a huge count.
	BytesStream shortened = cooked;
	// Dropping the last byte means the stream no longer holds a whole cooked mesh.
	shortened.bytes.resize(shortened.bytes.size() - 1);
	BytesStream badIndex = cooked;
	const NxU32 tooFar = 8;
	// Writes 8, one past the last vertex, at byte 20 + 8 * 12. The test takes the first index to
	// lie there, after eight 12-byte points.
	std::memcpy(badIndex.bytes.data() + 20 + 8 * 12, &tooFar, 4);
	BytesStream huge = cooked;
	const NxU32 many = 0xffffffffu;
	// The test takes the four bytes at offset 12 as a count and sets them to the largest NxU32.
	// The reader must refuse this rather than try to allocate that much.
	std::memcpy(huge.bytes.data() + 12, &many, 4);
	for (BytesStream* stream : { &shortened, &badIndex, &huge })
	{
		EXPECT_EQ(nullptr, sdk->createTriangleMesh(*stream));
	}
	// Reads the untouched triangle-mesh stream from its start as a convex mesh, the other kind,
	// which must be refused.
	cooked.position = 0;
	EXPECT_EQ(nullptr, sdk->createConvexMesh(cooked));
	EXPECT_EQ(0u, sdk->getNbConvexMeshes());
	// None of the refused streams may leave a mesh registered.
	EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
	BytesStream empty;
	// In an empty stream every read yields zero.
	EXPECT_EQ(nullptr, sdk->createTriangleMesh(empty));
}

namespace
{
// A 20 x 20 floor at y = 0 from two triangles wound upwards; the second
// triangle is (0, 2, 3).
const float kFloor[4][3] = { { -10, 0, -10 }, { -10, 0, 10 }, { 10, 0, 10 }, { 10, 0, -10 } };
const NxU32 kFloorTriangles[2][3] = { { 0, 1, 2 }, { 0, 2, 3 } };

class PhysicsKitMeshTest : public PhysicsKitTest
{
protected:
	// Returns null when cooking fails as well as when creation does. The stream dies with this
	// call, so the returned mesh cannot depend on it.
	NxTriangleMesh* CookTriangleMesh(const void* points, NxU32 vertices, const void* triangles, NxU32 count, NxU32 flags = 0)
	{
		BytesStream stream;
		if (!NxCookTriangleMesh(Describe<NxTriangleMeshDesc>(points, vertices, triangles, count, flags), stream))
			return nullptr;
		return sdk->createTriangleMesh(stream);
	}

	NxConvexMesh* CookConvexMesh(const void* points, NxU32 vertices)
	{
		BytesStream stream;
		if (!NxCookConvexMesh(Describe<NxConvexMeshDesc>(points, vertices, nullptr, 0, NX_CF_COMPUTE_CONVEX), stream))
			return nullptr;
		return sdk->createConvexMesh(stream);
	}

	// No body descriptor is set. The shape descriptor is a local, so createActor must be done with
	// it before this returns.
	NxActor* StaticMesh(NxTriangleMesh* mesh, const NxVec3& position = NxVec3(0, 0, 0))
	{
		NxTriangleMeshShapeDesc shape;
		shape.meshData = mesh;
		NxActorDesc actor;
		actor.shapes.push_back(&shape);
		actor.globalPose.t = position;
		return scene->createActor(actor);
	}

	template<class ShapeDesc>
	NxActor* DynamicBody(ShapeDesc& shape, const NxVec3& position, float mass, NxU32 bodyFlags = 0)
	{
		NxBodyDesc body;
		body.mass = mass;
		body.massSpaceInertia = NxVec3(1, 1, 1);
		body.flags = bodyFlags;
		NxActorDesc actor;
		actor.shapes.push_back(&shape);
		actor.body = &body;
		actor.globalPose.t = position;
		return scene->createActor(actor);
	}
};
}

TEST_F(PhysicsKitMeshTest, MeshShapesKeepTheirMeshAndFlags)
{
	NxTriangleMesh* floor = CookTriangleMesh(kFloor, 4, kFloorTriangles, 2);
	NxConvexMesh* cube = CookConvexMesh(kCube, 8);
	ASSERT_NE(floor, nullptr);
	ASSERT_NE(cube, nullptr);
	NxTriangleMeshShapeDesc meshDesc;
	meshDesc.meshData = floor;
	meshDesc.meshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS;
	NxConvexShapeDesc convexDesc;
	convexDesc.meshData = cube;
	convexDesc.meshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS;
	convexDesc.localPose.t = NxVec3(0, 5, 0);
	NxActorDesc actorDesc;
	actorDesc.shapes = { &meshDesc, &convexDesc };
	NxActor* actor = scene->createActor(actorDesc);
	ASSERT_NE(actor, nullptr);
	NxTriangleMeshShape* mesh = actor->getShapes()[0]->isTriangleMesh();
	NxConvexShape* convex = actor->getShapes()[1]->isConvexMesh();
	ASSERT_NE(mesh, nullptr);
	ASSERT_NE(convex, nullptr);
	EXPECT_EQ(floor, &mesh->getTriangleMesh());
	EXPECT_EQ(cube, &convex->getConvexMesh());
	// The NX_MESH_SMOOTH_SPHERE_COLLISIONS flag set on both descriptors reads back as 1.
	EXPECT_EQ(1u, mesh->getMeshFlags());
	EXPECT_EQ(1u, convex->getMeshFlags());
	EXPECT_EQ(NX_MESH_PAGING_MANUAL, mesh->getMeshPagingMode());

	// Bounds are the mesh's own, wherever its points lie about the pose.
	NxBounds3 bounds;
	// The local pose (0, 5, 0) moves the cube's extent of -0.5 to 0.5 up to y 4.5 to 5.5.
	convex->getWorldBounds(bounds);
	EXPECT_EQ(NxVec3(-0.5f, 4.5f, -0.5f), bounds.min);
	EXPECT_EQ(NxVec3(0.5f, 5.5f, 0.5f), bounds.max);
	// Sphere tests measure to the triangles and the hull.
	EXPECT_TRUE(mesh->checkOverlapSphere(NxSphere(NxVec3(3, 0.4f, 3), 0.5f)));
	EXPECT_FALSE(mesh->checkOverlapSphere(NxSphere(NxVec3(3, 0.6f, 3), 0.5f)));
	EXPECT_FALSE(mesh->checkOverlapSphere(NxSphere(NxVec3(10.6f, 0, 0), 0.5f)));
	// At x 0.9 the face at x 0.5 is 0.4 away, inside the radius of 0.5. From (0.9, 5.9, 0.9) the
	// corner (0.5, 5.5, 0.5) is about 0.69 away, so that sphere misses.
	EXPECT_TRUE(convex->checkOverlapSphere(NxSphere(NxVec3(0, 5, 0), 0.1f)));
	EXPECT_TRUE(convex->checkOverlapSphere(NxSphere(NxVec3(0.9f, 5, 0), 0.5f)));
	EXPECT_FALSE(convex->checkOverlapSphere(NxSphere(NxVec3(0.9f, 5.9f, 0.9f), 0.5f)));

	// A descriptor without a mesh is refused.
	NxTriangleMeshShapeDesc empty;
	EXPECT_FALSE(empty.isValid());
	EXPECT_EQ(nullptr, actor->createShape(empty));

	// A mesh is released only when no shape uses it.
	const size_t errors = output.errors.size();
	sdk->releaseTriangleMesh(*floor);
	sdk->releaseConvexMesh(*cube);
	EXPECT_EQ(1u, sdk->getNbTriangleMeshes());
	EXPECT_EQ(1u, sdk->getNbConvexMeshes());
	EXPECT_EQ(errors + 2, output.errors.size());
	// Releasing the actor drops both shapes' references, so the second pair of releases succeeds.
	scene->releaseActor(*actor);
	sdk->releaseTriangleMesh(*floor);
	sdk->releaseConvexMesh(*cube);
	EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
	EXPECT_EQ(0u, sdk->getNbConvexMeshes());
}

TEST_F(PhysicsKitMeshTest, RayHitsOnATriangleMeshNameTheCallersTriangleAndItsWeights)
{
	// Straight down onto (5, 0, -2): in the second triangle (0, 2, 3), at
	// weights 0.4 on vertex 2 and 0.35 on vertex 3. Cooked flipped, the
	// weights still belong to the caller's second and third vertex.
	for (NxU32 flags : { 0u, NxU32(NX_MF_FLIPNORMALS) })
	{
		// Reset gives each pass an empty scene, so the ray meets only this pass's floor.
		Reset();
		NxTriangleMesh* floor = CookTriangleMesh(kFloor, 4, kFloorTriangles, 2, flags);
		ASSERT_NE(floor, nullptr);
		NxActor* actor = StaticMesh(floor);
		ASSERT_NE(actor, nullptr);
		const NxRay ray(NxVec3(5, 10, -2), NxVec3(0, -1, 0));
		NxRaycastHit hit;
		ASSERT_NE(nullptr, scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit));
		EXPECT_NEAR(10.0f, hit.distance, 1e-4f);
		// faceID uses the caller's numbering, so 1 is the second triangle, (0, 2, 3).
		EXPECT_EQ(1u, hit.faceID);
		EXPECT_NEAR(0.4f, hit.u, 1e-5f) << flags;
		EXPECT_NEAR(0.35f, hit.v, 1e-5f) << flags;
		NxRaycastHit own;
		// The shape's own raycast, with a range of 100, must agree with the scene query on
		// triangle and weights.
		ASSERT_TRUE(actor->getShapes()[0]->raycast(ray, 100.0f, 0, own, true));
		EXPECT_EQ(1u, own.faceID);
		EXPECT_NEAR(0.4f, own.u, 1e-5f);
	}
	// A lone triangle cooked twice answers as triangle 0.
	Reset();
	const NxU32 twice[2][3] = { { 0, 1, 2 }, { 0, 1, 2 } };
	NxActor* lone = StaticMesh(CookTriangleMesh(kFloor, 4, twice, 2));
	ASSERT_NE(lone, nullptr);
	NxRaycastHit hit;
	// The point (-5, 5) lies on the x < z side of the diagonal from (-10, -10) to (10, 10), inside
	// (0, 1, 2), which both copies cover.
	ASSERT_NE(nullptr, scene->raycastClosestShape(NxRay(NxVec3(-5, 1, 5), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit));
	EXPECT_EQ(0u, hit.faceID);

	// Every hit: a closed mesh crossed through two faces is one hit, at its near face.
	struct Collector : NxUserRaycastReport
	{
		bool onHit(const NxRaycastHit& h) override
		{
			hits.push_back(h);
			return true;
		}
		std::vector<NxRaycastHit> hits;
	} all;
	StaticMesh(CookTriangleMesh(kCube, 8, kCubeTriangles, 12), NxVec3(20, 0, 0));
	// The horizontal ray at y 0.1 runs above the flat floor, which it never meets. It enters the
	// cube at x 20 through the face at x 19.5, 4.5 from the start, and its exit through the far
	// face adds no hit.
	EXPECT_EQ(1u, scene->raycastAllShapes(NxRay(NxVec3(15, 0.1f, 0.2f), NxVec3(1, 0, 0)), all, NX_ALL_SHAPES));
	ASSERT_EQ(1u, all.hits.size());
	EXPECT_NEAR(4.5f, all.hits[0].distance, 1e-4f);
}

TEST_F(PhysicsKitMeshTest, BodiesRestOnAStaticTriangleMesh)
{
	// A box, a convex hull of a cube on a dynamic body, and a closed
	// triangle-mesh cube on a dynamic body (a moving mesh) all come to rest
	// on the floor with their lower faces at y 0.
	NxTriangleMesh* floor = CookTriangleMesh(kFloor, 4, kFloorTriangles, 2);
	ASSERT_NE(StaticMesh(floor), nullptr);
	NxActor* box = DynamicBox(NxVec3(-4, 2, 0));
	NxConvexShapeDesc hull;
	hull.meshData = CookConvexMesh(kCube, 8);
	ASSERT_NE(hull.meshData, nullptr);
	NxActor* convex = DynamicBody(hull, NxVec3(0, 2, 0), 1.0f);
	ASSERT_NE(convex, nullptr);
	NxTriangleMeshShapeDesc closed;
	closed.meshData = CookTriangleMesh(kCube, 8, kCubeTriangles, 12);
	NxActor* moving = DynamicBody(closed, NxVec3(4, 2, 0), 1.0f);
	ASSERT_NE(moving, nullptr);
	// Each cube starts with its centre at y 2 and falls 1.5 until its lower face meets the floor
	// at y 0, leaving its centre at 0.5.
	Step(150);
	EXPECT_NEAR(0.5f, box->getGlobalPosition().y, 0.02f);
	EXPECT_NEAR(0.5f, convex->getGlobalPosition().y, 0.02f);
	EXPECT_NEAR(0.5f, moving->getGlobalPosition().y, 0.05f);
	// The hull must also settle without drifting sideways.
	EXPECT_NEAR(0.0f, convex->getGlobalPosition().x, 0.02f);

	// Made kinematic (asleep by now), the moving mesh keeps colliding: a
	// box placed on it rests there.
	moving->raiseBodyFlag(NX_BF_KINEMATIC);
	// The kinematic cube's top is at y 1, so the expected rest at 1.5 is 0.5 above it.
	NxActor* rider = DynamicBox(NxVec3(4, 1.55f, 0));
	Step(30);
	EXPECT_NEAR(1.5f, rider->getGlobalPosition().y, 0.03f);
}

TEST_F(PhysicsKitMeshTest, AConvexMeshGivesItsBodyTheHullsMassAndCentre)
{
	// A unit cube whose corner is at the pose: centre (0.5, 0.5, 0.5),
	// inertia m/6 about each axis; a triangle mesh beside it adds nothing.
	float corner[8][3];
	// Shifting every corner by 0.5 puts the cube on 0 to 1 along each axis.
	for (int i = 0; i < 8; ++i)
		for (int k = 0; k < 3; ++k)
			corner[i][k] = kCube[i][k] + 0.5f;
	NxConvexShapeDesc hull;
	hull.meshData = CookConvexMesh(corner, 8);
	NxTriangleMeshShapeDesc surface;
	surface.meshData = CookTriangleMesh(kFloor, 4, kFloorTriangles, 2);
	surface.localPose.t = NxVec3(-5, 0, 0);
	NxBodyDesc body;
	body.mass = 1.0f;
	body.massSpaceInertia = NxVec3(1, 1, 1);
	NxActorDesc desc;
	desc.shapes = { &hull, &surface };
	desc.body = &body;
	NxActor* actor = scene->createActor(desc);
	ASSERT_NE(actor, nullptr);
	// A density of 0 with a total mass of 6 gives the actor mass 6, placed by the hull's volume
	// and centre alone.
	ASSERT_TRUE(actor->updateMassFromShapes(0.0f, 6.0f));
	EXPECT_FLOAT_EQ(6.0f, actor->getMass());
	const NxVec3 centre = actor->getCMassLocalPosition();
	EXPECT_NEAR(0.5f, centre.x, 1e-5f);
	EXPECT_NEAR(0.5f, centre.y, 1e-5f);
	EXPECT_NEAR(0.5f, centre.z, 1e-5f);
	const NxVec3 inertia = actor->getMassSpaceInertiaTensor();
	// A solid cube of side 1 and mass m has m(1 + 1)/12 = m/6 about each central axis, so 6/6 = 1.
	for (int k = 0; k < 3; ++k)
		EXPECT_NEAR(1.0f, inertia[k], 1e-4f);
	// A body of triangle meshes only has no volume to take a mass from.
	NxActorDesc meshOnly;
	meshOnly.shapes = { &surface };
	NxBodyDesc unknownMass;
	meshOnly.body = &unknownMass;
	meshOnly.density = 1.0f;
	// The body has no mass and its shapes have no volume to derive one from, so the actor is
	// refused.
	EXPECT_EQ(nullptr, scene->createActor(meshOnly));
}
