/*
 * Table-driven gtest checks of the intersection functions against one box that spans -1..1 on each
 * axis, as the ray entering at 4 and leaving at 6 from x = -5 shows. SCOPED_TRACE names each case,
 * so a failure reports which case broke.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/Intersection.h"

namespace
{
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

struct ShapeCase
{
	const char* name;
	Vector3f center;
	float size; // sphere radius, or box extent on every axis
	bool intersects;
};

TEST(Intersection, AABBSphereIsStrict)
{
	// A sphere at x = 2 with radius 1 reaches the face at x = 1 exactly, so strictness makes it
	// false; the corner (1, 1, 0) lies about 1.414 from (2, 2, 0), between the radii 1.4 and 1.5.
	const ShapeCase kCases[] = {
		{ "overlapping a face", Vector3f(1.5F, 0, 0), 1, true },
		{ "touching a face", Vector3f(2, 0, 0), 1, false },
		{ "near a corner, not reaching it", Vector3f(2, 2, 0), 1.4F, false },
		{ "reaching past a corner", Vector3f(2, 2, 0), 1.5F, true },
		{ "centre inside", Vector3f(0.5F, 0, 0), 0.1F, true },
	};
	for (const ShapeCase& c : kCases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.intersects, IntersectAABBSphere(kUnitBox, Sphere(c.center, c.size)));
	}
}

TEST(Intersection, AABBAABBIsStrictAndSymmetric)
{
	const ShapeCase kCases[] = {
		{ "centres 2 apart on x", Vector3f(2, 0, 0), 1, false },
		{ "centres 1.9 apart on x", Vector3f(1.9F, 0, 0), 1, true },
		{ "apart on z only", Vector3f(0, 0, -3), 1, false },
		{ "contained", Vector3f(0.2F, 0.2F, 0.2F), 0.1F, true },
	};
	for (const ShapeCase& c : kCases)
	{
		SCOPED_TRACE(c.name);
		// The size is a half-width, as for kUnitBox, so centres 2 apart with half-widths 1 meet
		// only at a face; both argument orders must agree.
		const AABB other(c.center, Vector3f(c.size, c.size, c.size));
		EXPECT_EQ(c.intersects, IntersectAABBAABB(kUnitBox, other));
		EXPECT_EQ(c.intersects, IntersectAABBAABB(other, kUnitBox));
	}
}

// Plane 1 has the box wholly behind it; planes 0 and 2 pass it, plane 0 only
// just (the box's face lies on it). The rejecting plane can be moved to test
// which bits are consulted.
class FrustumTest : public testing::Test
{
protected:
	// Over the box, plane 0 gives -x - 1, at most 0 at x = -1; plane 1 gives y - 2, at most -1;
	// plane 2 gives 5 - z, at least 4.
	Plane m_Planes[3] = {
		Plane(Vector3f(-1, 0, 0), -1),
		Plane(Vector3f(0, 1, 0), -2),
		Plane(Vector3f(0, 0, -1), 5),
	};

	bool Test(unsigned long planeMask)
	{
		// Starts nonzero so that the expectation below sees the function write 0.
		unsigned long outMask = 0xABCD;
		const bool result = IntersectAABBFrustum(kUnitBox, m_Planes, planeMask, &outMask);
		EXPECT_EQ(0u, outMask);
		return result;
	}
};

TEST_F(FrustumTest, OnlySelectedPlanesAreTested)
{
	EXPECT_TRUE(Test(0));
	EXPECT_TRUE(Test(1));
	EXPECT_TRUE(Test(5));
	// Mask 2 selects only the rejecting plane 1; mask 7 includes it, so it also fails.
	EXPECT_FALSE(Test(2));
	EXPECT_FALSE(Test(7));

	// The plane pointer advances for skipped bits too: bit 2 is plane 2.
	std::swap(m_Planes[1], m_Planes[2]);
	EXPECT_TRUE(Test(2));
	EXPECT_FALSE(Test(4));
	EXPECT_FALSE(Test(5));
}

TEST(Intersection, RayAABB)
{
	struct RayCase
	{
		const char* name;
		Ray ray;
		bool hit;
		float tNear;
		float tFar;
	};
	// With direction 2 the entry and exit at x = -1 and x = 1 come at t = 4 / 2 = 2 and 6 / 2 = 3;
	// the ray beside crosses the x slab for t in 4..6 but the y slab only for t in -1..1.
	const RayCase kCases[] = {
		{ "from outside along x", Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), true, 4, 6 },
		{ "t in units of the direction", Ray(Vector3f(-5, 0, 0), Vector3f(2, 0, 0)), true, 2, 3 },
		{ "from inside", Ray(Vector3f(0.5F, 0, 0), Vector3f(1, 0, 0)), true, -1.5F, 0.5F },
		{ "diagonal", Ray(Vector3f(-3, -3, 0.5F), Vector3f(1, 1, 0)), true, 2, 4 },
		{ "pointing away from a box behind", Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), false, 0, 0 },
		{ "parallel to a slab, outside it", Ray(Vector3f(-5, 2, 0), Vector3f(1, 0, 0)), false, 0, 0 },
		{ "passing beside", Ray(Vector3f(-5, 0, 0), Vector3f(1, 1, 0)), false, 0, 0 },
	};
	for (const RayCase& c : kCases)
	{
		SCOPED_TRACE(c.name);
		float tNear = 123;
		float tFar = 456;
		EXPECT_EQ(c.hit, IntersectRayAABB(c.ray, kUnitBox, &tNear, &tFar));
		float tNearOnly = 789;
		EXPECT_EQ(c.hit, IntersectRayAABB(c.ray, kUnitBox, &tNearOnly));
		if (c.hit)
		{
			EXPECT_FLOAT_EQ(c.tNear, tNear);
			EXPECT_FLOAT_EQ(c.tFar, tFar);
			EXPECT_FLOAT_EQ(c.tNear, tNearOnly);
		}
		else
		{
			// A miss leaves the outputs as they were.
			EXPECT_EQ(123, tNear);
			EXPECT_EQ(456, tFar);
			EXPECT_EQ(789, tNearOnly);
		}
	}
}
}
