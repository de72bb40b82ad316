/*
 * Checks the scene's query functions against boxes, spheres and capsules placed at known spots.
 * The checks cover closest, any and all raycasts, sphere and capsule overlap tests, overlap
 * listings and world bounds. Two small collectors record what the callback-based queries hand
 * back. The expected distances and hits follow directly from the shape sizes and positions, and
 * each test derives them from those numbers. Other cases check that the type mask and the group
 * mask select which shapes a query sees. Malformed input must produce no hit at all.
 */
#include "External/PhysicsKit/PhysicsKitTestSupport.h"
#include <cmath>
#include <limits>

namespace
{
	// Stores each hit it receives. onHit returns false once stopAfter hits are stored, which tells
	// raycastAllShapes to stop, and the count that query returns is expected to match.
	class HitCollector : public NxUserRaycastReport
	{
	public:
		bool onHit(const NxRaycastHit& hit) override
		{
			hits.push_back(hit);
			// For example, with stopAfter 1 the first hit makes the size 1, and 1 < 1 is false, so
			// the query stops there.
			return static_cast<int>(hits.size()) < stopAfter;
		}
		std::vector<NxRaycastHit> hits;
		int stopAfter = 1000;
	};

	// Appends every batch of shapes it is handed and always asks for more.
	class ShapeCollector : public NxUserEntityReport<NxShape*>
	{
	public:
		bool onEvent(NxU32 count, NxShape** shapes) override
		{
			found.insert(found.end(), shapes, shapes + count);
			return true;
		}
		std::vector<NxShape*> found;
	};

	// The ray starts at height 10 and points straight down, so a ground top at y 0 lies 10 away.
	const NxRay kDown(NxVec3(0, 10, 0), NxVec3(0, -1, 0));
}

TEST_F(PhysicsKitTest, ClosestRayFindsTheGroundTop)
{
	NxActor* ground = Ground();
	NxRaycastHit hit;
	// faceID is preset to a non-zero value, so the later check proves the query wrote 0 into it.
	hit.faceID = 99;
	NxShape* shape = scene->raycastClosestShape(kDown, NX_ALL_SHAPES, hit);
	ASSERT_EQ(shape, ground->getShapes()[0]);
	EXPECT_EQ(hit.shape, shape);
	EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
	EXPECT_NEAR(hit.worldImpact.y, 0.0f, 1e-4f);
	EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-5f);
	EXPECT_EQ(hit.faceID, 0u);
	EXPECT_EQ(hit.u, 0.0f);
	EXPECT_EQ(hit.v, 0.0f);

	// The distance limits the ray; the type and group masks select shapes.
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_ALL_SHAPES, hit, 0xffffffff, 9.5f), nullptr);
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_DYNAMIC_SHAPES, hit), nullptr);
	// A group mask without bit 0 finds nothing here, so the ground's group is 0.
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_ALL_SHAPES, hit, ~1u), nullptr);
	// The box is in group 2 and its top sits at y 3.5, which puts it ahead of the ground along the
	// ray.
	NxActor* box = DynamicBox(NxVec3(0, 3, 0), NxVec3(0.5f, 0.5f, 0.5f), 1.0f, 2);
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_ALL_SHAPES, hit), box->getShapes()[0]);
	// Clearing bit 2 of the group mask hides the box, so the ray reaches the ground again.
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_ALL_SHAPES, hit, ~(1u << 2)), ground->getShapes()[0]);
	EXPECT_EQ(scene->raycastClosestShape(kDown, NX_STATIC_SHAPES, hit), ground->getShapes()[0]);
}

TEST_F(PhysicsKitTest, AnUnboundedRayHitsFarShapesAtTheirTrueDistance)
{
	StaticBox(NxVec3(1000.5f, 0, 0), NxVec3(0.5f, 0.5f, 0.5f));
	NxRaycastHit hit;
	// The limit is the largest finite float. The box's near face lies at x 1000.
	ASSERT_NE(scene->raycastClosestShape(NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, hit, 0xffffffff, 3.4028235e38f), nullptr);
	EXPECT_NEAR(hit.distance, 1000.0f, 1e-3f);
	EXPECT_NEAR(hit.worldImpact.x, 1000.0f, 1e-3f);
	EXPECT_NEAR(hit.worldNormal.x, -1.0f, 1e-5f);
	// Also from well outside the scene's bounds.
	ASSERT_NE(scene->raycastClosestShape(NxRay(NxVec3(-1e6f, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, hit), nullptr);
	EXPECT_NEAR(hit.worldImpact.x, 1000.0f, 1e-3f);
	EXPECT_NEAR(hit.distance, 1e6f + 1000.0f, 0.1f);
	EXPECT_TRUE(scene->raycastAnyShape(NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, 0xffffffff, std::numeric_limits<float>::infinity()));
}

TEST_F(PhysicsKitTest, AllHitsReportEveryShapeAlongTheRay)
{
	// The boxes are centred at x 5, 10 and 15 with half size 0.5, so their near faces lie at 4.5,
	// 9.5 and 14.5. The box at y 5 is off the ray.
	for (int i = 0; i < 3; ++i)
		StaticBox(NxVec3(5.0f * (i + 1), 0, 0), NxVec3(0.5f, 0.5f, 0.5f));
	StaticBox(NxVec3(5, 5, 0), NxVec3(0.5f, 0.5f, 0.5f));
	HitCollector all;
	EXPECT_EQ(scene->raycastAllShapes(NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), all, NX_ALL_SHAPES), 3u);
	ASSERT_EQ(all.hits.size(), 3u);
	std::vector<float> distances;
	for (const NxRaycastHit& hit : all.hits)
		distances.push_back(hit.distance);
	// The distances are sorted, so the test does not depend on the order of the hits.
	std::sort(distances.begin(), distances.end());
	EXPECT_NEAR(distances[0], 4.5f, 1e-4f);
	EXPECT_NEAR(distances[2], 14.5f, 1e-4f);

	HitCollector first;
	first.stopAfter = 1;
	EXPECT_EQ(scene->raycastAllShapes(NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), first, NX_ALL_SHAPES), 1u);
	HitCollector none;
	// A group mask of 0 selects no shape, so the report is never called.
	EXPECT_EQ(scene->raycastAllShapes(NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), none, NX_ALL_SHAPES, 0), 0u);
}

TEST_F(PhysicsKitTest, AnyHitSphereAndCapsuleChecks)
{
	// The box has half size 1 and is in group 4, so its faces lie at ±1.
	StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1), 4);
	EXPECT_TRUE(scene->raycastAnyShape(NxRay(NxVec3(-5, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES));
	EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(-5, 0, 0), NxVec3(-1, 0, 0)), NX_ALL_SHAPES));
	EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(-5, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, ~(1u << 4)));

	// A sphere centred at 1.4 with radius 0.5 reaches 0.9, which is inside the face at x 1.
	// Centred at 1.6 it stops at 1.1, a gap of 0.1.
	EXPECT_TRUE(scene->checkOverlapSphere(NxSphere(NxVec3(1.4f, 0, 0), 0.5f)));
	EXPECT_FALSE(scene->checkOverlapSphere(NxSphere(NxVec3(1.6f, 0, 0), 0.5f)));
	// Mask 1u keeps only group 0, which does not include the box in group 4.
	EXPECT_FALSE(scene->checkOverlapSphere(NxSphere(NxVec3(1.4f, 0, 0), 0.5f), NX_ALL_SHAPES, 1u));
	EXPECT_FALSE(scene->checkOverlapSphere(NxSphere(NxVec3(1.4f, 0, 0), 0.5f), NX_DYNAMIC_SHAPES));

	// The near capsule's axis is 0.3 from the face at x 1, inside its 0.5 radius, while the far
	// one's is 0.7 away. The upper capsule's axis is 0.45 above the top.
	const NxCapsule near(NxSegment(NxVec3(1.3f, -5, 0), NxVec3(1.3f, 5, 0)), 0.5f);
	const NxCapsule far(NxSegment(NxVec3(1.7f, -5, 0), NxVec3(1.7f, 5, 0)), 0.5f);
	const NxCapsule above(NxSegment(NxVec3(-5, 1.45f, 0), NxVec3(5, 1.45f, 0)), 0.5f);
	EXPECT_TRUE(scene->checkOverlapCapsule(near));
	EXPECT_FALSE(scene->checkOverlapCapsule(far));
	EXPECT_TRUE(scene->checkOverlapCapsule(above));
}

TEST_F(PhysicsKitTest, OverlapListingGoesByBoundsAndTheShapeTestIsExact)
{
	// A box turned 45 degrees about z: its bounds reach corners its surface does not.
	NxActor* turned = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
	// 0.3926991 is half of 45 degrees in radians, so this turns the box 45 degrees about z.
	turned->setGlobalOrientationQuat(NxQuat(0, 0, std::sin(0.3926991f), std::cos(0.3926991f)));
	NxShape* shape = turned->getShapes()[0];
	// The turned unit box's bounds reach about 1.414 in x and y, so this sphere, spanning 1.1 to
	// 1.5, enters them. Its centre, however, lies about 0.84 beyond the face x + y = 1.414, which
	// is more than its 0.2 radius.
	const NxSphere corner(NxVec3(1.3f, 1.3f, 0), 0.2f);   // inside the bounds' corner only
	NxBounds3 bounds;
	shape->getWorldBounds(bounds);
	ASSERT_GT(bounds.max.x, 1.4f);

	ShapeCollector byBounds;
	NxShape* buffer[4] = {};
	// The bounds overlap alone is enough to count the shape, to write it into the buffer and to
	// pass it to the report.
	EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 4, buffer, &byBounds), 1u);
	EXPECT_EQ(buffer[0], shape);
	ASSERT_EQ(byBounds.found.size(), 1u);
	EXPECT_FALSE(shape->checkOverlapSphere(corner));
	// With the last argument true the count drops to 0, so the shape test then decides instead of
	// the bounds.
	EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 0, nullptr, nullptr, 0xffffffff, true), 0u);
	// The point (1.2, 0) satisfies x + y < 1.414, so the centre lies inside the turned box.
	EXPECT_TRUE(shape->checkOverlapSphere(NxSphere(NxVec3(1.2f, 0, 0), 0.3f)));
	// A group mask of 0 lists nothing even by bounds.
	EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 0, nullptr, nullptr, 0), 0u);
}

TEST_F(PhysicsKitTest, WorldBoundsAreTheShapesCornersWithoutMargins)
{
	// Centre (1, 1, 1) with half sizes (1, 2, 3) gives min (0, -1, -2) and max (2, 3, 4).
	NxActor* box = StaticBox(NxVec3(1, 1, 1), NxVec3(1, 2, 3));
	NxBounds3 b;
	box->getShapes()[0]->getWorldBounds(b);
	EXPECT_NEAR(b.min.x, 0.0f, 0.001f);
	EXPECT_NEAR(b.min.y, -1.0f, 0.001f);
	EXPECT_NEAR(b.min.z, -2.0f, 0.001f);
	EXPECT_NEAR(b.max.z, 4.0f, 0.001f);
	// A quarter turn about y swaps the x and z extents, so x spans 6 and z spans 2.
	box->setGlobalOrientationQuat(NxQuat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
	box->getShapes()[0]->getWorldBounds(b);
	EXPECT_NEAR(b.max.x - b.min.x, 6.0f, 0.001f);
	EXPECT_NEAR(b.max.z - b.min.z, 2.0f, 0.001f);

	// The capsule runs along local y. Height 2 gives segment ends at ±1, and the 0.5 radius brings
	// the top to 1.5.
	NxCapsuleShapeDesc capsule;
	capsule.radius = 0.5f;
	capsule.height = 2.0f;
	NxActorDesc desc;
	desc.shapes.push_back(&capsule);
	NxActor* actor = scene->createActor(desc);
	actor->getShapes()[0]->getWorldBounds(b);
	EXPECT_NEAR(b.max.y, 1.5f, 0.001f);
	EXPECT_NEAR(b.max.x, 0.5f, 0.001f);
}

TEST_F(PhysicsKitTest, NonFiniteOrNegativeQueryInputFindsNothing)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	// This box encloses every test origin, so a query that is not rejected would hit it.
	StaticBox(NxVec3(0, 0, 0), NxVec3(100, 100, 100));
	struct RayCase
	{
		const char* name;
		NxRay ray;
		float distance;
	};
	const RayCase rays[] = {
		{ "NaN origin", NxRay(NxVec3(nan, 0, 0), NxVec3(1, 0, 0)), 10 },
		{ "infinite origin", NxRay(NxVec3(0, -inf, 0), NxVec3(1, 0, 0)), 10 },
		{ "NaN direction", NxRay(NxVec3(0, 0, 0), NxVec3(0, nan, 0)), 10 },
		{ "zero direction", NxRay(NxVec3(0, 0, 0), NxVec3(0, 0, 0)), 10 },
		{ "negative distance", NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), -1 },
		{ "NaN distance", NxRay(NxVec3(0, 0, 0), NxVec3(1, 0, 0)), nan },
	};
	for (const RayCase& c : rays)
	{
		NxRaycastHit hit;
		HitCollector all;
		EXPECT_EQ(scene->raycastClosestShape(c.ray, NX_ALL_SHAPES, hit, 0xffffffff, c.distance), nullptr) << c.name;
		EXPECT_EQ(scene->raycastAllShapes(c.ray, all, NX_ALL_SHAPES, 0xffffffff, c.distance), 0u) << c.name;
		EXPECT_FALSE(scene->raycastAnyShape(c.ray, NX_ALL_SHAPES, 0xffffffff, c.distance)) << c.name;
	}
	// The spheres have a NaN centre, a NaN radius, a negative radius and an infinite radius.
	const NxSphere spheres[] = { NxSphere(NxVec3(nan, 0, 0), 1), NxSphere(NxVec3(0, 0, 0), nan), NxSphere(NxVec3(0, 0, 0), -1), NxSphere(NxVec3(0, 0, 0), inf) };
	for (const NxSphere& s : spheres)
	{
		EXPECT_FALSE(scene->checkOverlapSphere(s));
		EXPECT_EQ(scene->overlapSphereShapes(s, NX_ALL_SHAPES, 0, nullptr, nullptr), 0u);
	}
	EXPECT_FALSE(scene->checkOverlapCapsule(NxCapsule(NxSegment(NxVec3(0, 0, 0), NxVec3(0, inf, 0)), 1)));
	EXPECT_FALSE(scene->checkOverlapCapsule(NxCapsule(NxSegment(NxVec3(0, 0, 0), NxVec3(0, 1, 0)), -1)));
}

TEST_F(PhysicsKitTest, AShapeCastsRaysAgainstItselfWhateverItsGroup)
{
	// The box in group 7 has its near face at z 4. The thin box at z 2 blocks it for scene queries
	// but not for the shape's own raycast.
	NxActor* box = StaticBox(NxVec3(0, 0, 5), NxVec3(1, 1, 1), 7);
	StaticBox(NxVec3(0, 0, 2), NxVec3(1, 1, 0.1f));   // in front of it; the shape's own cast ignores it
	NxRaycastHit hit;
	ASSERT_TRUE(box->getShapes()[0]->raycast(NxRay(NxVec3(0, 0, 0), NxVec3(0, 0, 1)), NX_MAX_REAL, 0xffffffff, hit, false));
	EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
	EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-5f);
	// The 3.5 limit stops short of the face at 4. The upward ray misses the box entirely.
	EXPECT_FALSE(box->getShapes()[0]->raycast(NxRay(NxVec3(0, 0, 0), NxVec3(0, 0, 1)), 3.5f, 0xffffffff, hit, false));
	EXPECT_FALSE(box->getShapes()[0]->raycast(NxRay(NxVec3(0, 0, 0), NxVec3(0, 1, 0)), NX_MAX_REAL, 0xffffffff, hit, false));
}

// A swept capsule's segment starts at its pose and runs along its local -y.
TEST_F(PhysicsKitTest, ASweptCapsuleRunsFromItsPoseAlongMinusY)
{
	// With NX_SWEPT_SHAPE the segment runs from the pose at y 5 down to y 3. The 0.1 radius then
	// gives bounds from 2.9 to 5.1.
	NxCapsuleShapeDesc capsule;
	capsule.radius = 0.1f;
	capsule.height = 2.0f;
	capsule.flags = NX_SWEPT_SHAPE;
	NxActorDesc desc;
	desc.globalPose.t = NxVec3(0, 5, 0);
	desc.shapes.push_back(&capsule);
	NxShape* shape = scene->createActor(desc)->getShapes()[0];
	NxBounds3 b;
	shape->getWorldBounds(b);
	EXPECT_NEAR(b.max.y, 5.1f, 0.001f);
	EXPECT_NEAR(b.min.y, 2.9f, 0.001f);
	NxRaycastHit hit;
	// The ray at height 3.5 crosses the segment and meets the surface at x -0.1, which is 4.9 from
	// the origin at -5.
	ASSERT_TRUE(scene->raycastClosestShape(NxRay(NxVec3(-5, 3.5f, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, hit));
	EXPECT_NEAR(hit.distance, 4.9f, 2e-3f);
	// Height 6 is above the top at 5.1.
	EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(-5, 6, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES));
	EXPECT_TRUE(shape->checkOverlapSphere(NxSphere(NxVec3(0, 3.05f, 0.1f), 0.05f)));
	NxCapsule world;
	static_cast<NxCapsuleShape*>(shape)->getWorldCapsule(world);
	// The end points sum to 5 + 3 = 8 in y.
	EXPECT_NEAR(world.p0.y + world.p1.y, 8.0f, 1e-4f);
}
