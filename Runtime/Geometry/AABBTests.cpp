/*
 * Checks the box functions against hand-worked values on a single box, kBox. Each point case goes
 * through IsInside, CalculateSqrDistance and CalculateClosestPoint, so the three must agree. The
 * transform tests compare the corner path and the extent path of the matrix TransformAABB with
 * each other and with in-place output. They also compare the quaternion form with the matrix form,
 * and check that InverseTransformAABB restores the box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Compares component by component with an absolute tolerance, for results that pass through
// trigonometry or matrix products.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 0.0001F)
{
	EXPECT_NEAR(expected.x, actual.x, tolerance);
	EXPECT_NEAR(expected.y, actual.y, tolerance);
	EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The box used throughout: x in [0, 2], y in [-1, 3], z in [4, 5].
const AABB kBox(Vector3f(1, 1, 4.5F), Vector3f(1, 2, 0.5F));

struct PointCase
{
	const char* name;
	Vector3f point;
	bool inside;
	Vector3f closest;
	float sqrDistance;
};

// Worked rows: (-1, -3, 2) lies 1, 2 and 2 beyond the minimum on x, y and z, so its closest point
// is (0, -1, 4) and its squared distance is 9. The point (1, 3.001, 4.5) is 0.001 past the y
// maximum of 3.
const PointCase kPointCases[] = {
	{ "centre", Vector3f(1, 1, 4.5F), true, Vector3f(1, 1, 4.5F), 0 },
	{ "inside off centre", Vector3f(0.25F, -0.5F, 4.75F), true, Vector3f(0.25F, -0.5F, 4.75F), 0 },
	{ "on a face", Vector3f(2, 1, 4.5F), true, Vector3f(2, 1, 4.5F), 0 },
	{ "on a corner", Vector3f(0, -1, 5), true, Vector3f(0, -1, 5), 0 },
	{ "beyond one face", Vector3f(3, 1, 4.5F), false, Vector3f(2, 1, 4.5F), 1 },
	{ "beyond the minimum corner", Vector3f(-1, -3, 2), false, Vector3f(0, -1, 4), 1 + 4 + 4 },
	{ "just outside", Vector3f(1, 3.001F, 4.5F), false, Vector3f(1, 3, 4.5F), 0.001F * 0.001F },
};

TEST(AABB, PointQueries)
{
	for (const PointCase& c : kPointCases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.inside, kBox.IsInside(c.point));
		EXPECT_NEAR(c.sqrDistance, CalculateSqrDistance(c.point, kBox), 0.00001F);

		// The out parameters start at impossible values, so a path that leaves them unwritten
		// fails the checks.
		Vector3f closest(-99, -99, -99);
		float sqrDistance = -1;
		CalculateClosestPoint(c.point, kBox, closest, sqrDistance);
		ExpectNear(c.closest, closest);
		EXPECT_NEAR(c.sqrDistance, sqrDistance, 0.00001F);
		if (c.inside)
		{
			// Inside or on the surface: the point itself, exactly.
			EXPECT_EQ(c.point, closest);
			EXPECT_EQ(0.0F, sqrDistance);
		}
	}
}

TEST(AABB, VerticesFollowCornerBits)
{
	Vector3f v[8];
	kBox.GetVertices(v);
	EXPECT_EQ(kBox.GetMin(), v[0]);
	EXPECT_EQ(kBox.GetMax(), v[7]);
	// Corner 1 sets only bit 0, so only x takes +extent: (1 + 1, 1 - 2, 4.5 - 0.5) = (2, -1, 4).
	EXPECT_EQ(Vector3f(2, -1, 4), v[1]);
	EXPECT_EQ(Vector3f(0, 3, 4), v[2]);
	EXPECT_EQ(Vector3f(0, -1, 5), v[4]);
	EXPECT_EQ(Vector3f(2, 3, 4), v[3]);
}

TEST(MinMaxAABB, EmptyEncapsulateExpandAndConversions)
{
	MinMaxAABB mm;
	EXPECT_EQ(Vector3f::infinityVec, mm.GetMin());
	EXPECT_EQ(-Vector3f::infinityVec, mm.GetMax());

	// The first point sets both corners.
	mm.Encapsulate(Vector3f(1, -2, 3));
	EXPECT_EQ(Vector3f(1, -2, 3), mm.GetMin());
	EXPECT_EQ(Vector3f(1, -2, 3), mm.GetMax());

	// kBox adds (2, 3, 5) and (0, -1, 4). The earlier point's y of -2 and z of 3 stay lower, so
	// the minimum becomes (0, -2, 3).
	mm.Encapsulate(kBox);
	EXPECT_EQ(Vector3f(0, -2, 3), mm.GetMin());
	EXPECT_EQ(Vector3f(2, 3, 5), mm.GetMax());

	mm.Expand(0.5F);
	EXPECT_EQ(Vector3f(-0.5F, -2.5F, 2.5F), mm.GetMin());
	EXPECT_EQ(Vector3f(2.5F, 3.5F, 5.5F), mm.GetMax());

	MinMaxAABB fromBox;
	fromBox.FromAABB(kBox);
	AABB back;
	// Every value here is exact in binary floating point, so the round trip can be compared with
	// EXPECT_EQ.
	back.FromMinMaxAABB(fromBox);
	EXPECT_EQ(kBox.m_Center, back.m_Center);
	EXPECT_EQ(kBox.m_Extent, back.m_Extent);
}

TEST(AABB, ContainmentIncludesSharedFaces)
{
	EXPECT_TRUE(IsContainedInAABB(kBox, kBox));
	// This box spans x [1, 2], y [-1, 3] and z [4.25, 4.75], and shares kBox's x maximum and whole
	// y range. Widening x to 0.6 pushes its maximum to 2.1, and a z extent of 0.6 reaches 3.9 to
	// 5.1.
	EXPECT_TRUE(IsContainedInAABB(AABB(Vector3f(1.5F, 1, 4.5F), Vector3f(0.5F, 1, 0.25F)), kBox));
	EXPECT_FALSE(IsContainedInAABB(AABB(Vector3f(1.5F, 1, 4.5F), Vector3f(0.6F, 1, 0.25F)), kBox));
	EXPECT_FALSE(IsContainedInAABB(AABB(Vector3f(1, 1, 4.5F), Vector3f(1, 2, 0.6F)), kBox));
}

TEST(AABB, RotateExtentsOfQuarterTurnSwapsAxes)
{
	Matrix3x3f r;
	// A quarter turn about z, with half angle pi/4; it swaps the x and y extents.
	QuaternionToMatrix(Quaternionf(0, 0, std::sin(kPI / 4), std::cos(kPI / 4)), r);
	ExpectNear(Vector3f(2, 1, 0.5F), RotateExtents(kBox.m_Extent, r));
	ExpectNear(Vector3f(2, 1, 0.5F), RotateExtents(kBox.m_Extent, Matrix4x4f(r)));
}

// 30 degrees about the axis (1, 2, 2) / 3.
Quaternionf TestRotation()
{
	// A half angle of pi/12 gives 30 degrees. The axis (1, 2, 2) / 3 has unit length, so the
	// quaternion is a unit one, and no matrix entry is zero.
	const float s = std::sin(kPI / 12);
	return Quaternionf(s / 3, 2 * s / 3, 2 * s / 3, std::cos(kPI / 12));
}

TEST(AABB, TransformByMatrixCornersAndExtentsAgree)
{
	// Unit, uniform and negative non-uniform scales; the test expects both paths to give the same
	// box for each of them.
	const Vector3f scales[] = { Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(1, -3, 0.5F) };
	for (const Vector3f& s : scales)
	{
		Matrix4x4f m;
		m.SetTRS(Vector3f(5, -6, 7), TestRotation(), s);
		AABB corners;
		AABB extents;
		// kNonUniformScaleTransform forces the corner path and kNoScaleTransform the extent path,
		// over the same matrix.
		TransformAABB(kBox, m, kNonUniformScaleTransform, corners);
		TransformAABB(kBox, m, kNoScaleTransform, extents);
		ExpectNear(corners.m_Center, extents.m_Center);
		ExpectNear(corners.m_Extent, extents.m_Extent);

		// The output may be the input box.
		AABB inPlace = kBox;
		// A uniform scale with mirroring still has a scale bit, so it takes the corner path;
		// mirroring alone takes the extent path.
		TransformAABB(inPlace, m, static_cast<TransformType>(kUniformScaleTransform | kMirrorTransform), inPlace);
		ExpectNear(corners.m_Center, inPlace.m_Center);
		ExpectNear(corners.m_Extent, inPlace.m_Extent);
		inPlace = kBox;
		TransformAABB(inPlace, m, kMirrorTransform, inPlace);
		ExpectNear(extents.m_Center, inPlace.m_Center);
		ExpectNear(extents.m_Extent, inPlace.m_Extent);
	}
}

TEST(AABB, TransformByQuaternionMatchesMatrixAndInverts)
{
	const Vector3f t(5, -6, 7);
	Matrix4x4f m;
	m.SetTR(t, TestRotation());
	AABB byMatrix;
	TransformAABB(kBox, m, kNoScaleTransform, byMatrix);
	AABB byQuaternion;
	TransformAABB(kBox, TestRotation(), t, byQuaternion);
	ExpectNear(byMatrix.m_Center, byQuaternion.m_Center);
	ExpectNear(byMatrix.m_Extent, byQuaternion.m_Extent);

	// A quarter turn keeps boxes tight, so the inverse gives the box back.
	const Quaternionf quarter(std::sin(kPI / 4), 0, 0, std::cos(kPI / 4));
	AABB turned;
	TransformAABB(kBox, quarter, t, turned);
	// A quarter turn about x maps (x, y, z) to (x, -z, y). The centre (1, 1, 4.5) becomes (1,
	// -4.5, 1), plus t gives (6, -10.5, 8), and the extent (1, 2, 0.5) becomes (1, 0.5, 2).
	ExpectNear(Vector3f(6, -10.5F, 8), turned.m_Center);
	ExpectNear(Vector3f(1, 0.5F, 2), turned.m_Extent);
	AABB back;
	InverseTransformAABB(turned, quarter, t, back);
	ExpectNear(kBox.m_Center, back.m_Center);
	ExpectNear(kBox.m_Extent, back.m_Extent);
}
}
