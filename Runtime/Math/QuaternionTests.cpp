/*
 * Checks the quaternion helpers against independent references: rotating a vector versus
 * multiplying by the matching 3x3 or 4x4 matrix, Euler conversion versus a product of three axis
 * rotations, and round trips through matrices and Euler angles. Expected quaternions are built by
 * AxisAngle or written out as (x, y, z, w). ExpectNear compares within a tolerance unless the test
 * passes one. Calls that should fail or hit a pole get an output preset to a marker value, so the
 * test shows whether the call wrote it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"

namespace
{
// Builds the quaternion (axis * sin(angle / 2), cos(angle / 2)), which is unit length only for a
// unit axis; a quarter turn about z gives (0, 0, kSin45, kSin45).
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
	float s = std::sin(angle * 0.5f);
	return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

const float kSin45 = 0.70710678f;

TEST(Quaternion, ProductAppliesRightOperandFirst)
{
	Quaternionf a = AxisAngle(Vector3f::zAxis, kHalfPI);
	Quaternionf b = AxisAngle(Vector3f::xAxis, kHalfPI);
	Vector3f v(0.3f, -1.2f, 2.0f);
	// Composition order: a * b must act like b first and then a, for any vector.
	ExpectNear((a * b) * v, a * (b * v));
	// x about x stays x, then z turns it into y.
	ExpectNear((a * b) * Vector3f::xAxis, Vector3f::yAxis);

	// The compound assignment must give exactly the same bits as the binary product, hence
	// EXPECT_EQ instead of a tolerance.
	Quaternionf c = a;
	c *= b;
	EXPECT_EQ(c, a * b);
}

TEST(Quaternion, VectorRotationMatchesMatrix)
{
	const Quaternionf rotations[] = { Quaternionf(), AxisAngle(Normalize(Vector3f(1, 2, 3)), 1.3f), AxisAngle(Vector3f::yAxis, -2.5f) };
	const Vector3f v(0.5f, -2.0f, 4.0f);
	for (const Quaternionf& q : rotations)
	{
		Matrix3x3f m;
		QuaternionToMatrix(q, m);
		Matrix4x4f m4;
		QuaternionToMatrix(q, m4);
		ExpectNear(q * v, m.MultiplyVector3(v));
		// The 4x4 form must give the same vector as the 3x3 form.
		ExpectNear(q * v, m4.MultiplyPoint3(v));
	}
}

TEST(Quaternion, EulerAnglesRotateAboutZThenXThenY)
{
	const Vector3f euler(0.4f, -1.1f, 2.2f);
	Matrix3x3f rx, ry, rz;
	rx.SetAxisAngle(Vector3f::xAxis, euler.x);
	ry.SetAxisAngle(Vector3f::yAxis, euler.y);
	rz.SetAxisAngle(Vector3f::zAxis, euler.z);
	// The product ry * rx * rz applies its rightmost factor first, giving the z, x, y order that
	// the test's name states.
	Matrix3x3f expected = ry;
	expected *= rx;
	expected *= rz;

	Matrix3x3f actual;
	QuaternionToMatrix(EulerToQuaternion(euler), actual);
	ExpectNear(actual, expected);
}

TEST(Quaternion, EulerRoundTripIsPositive)
{
	struct Case { Vector3f in, out; };
	// Outputs come back non-negative: -0.5 returns as -0.5 + 6.2831853 = 5.7831853, and -3.0 as
	// 3.2831853.
	const Case cases[] = {
		{ Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.1f, 0.2f, 0.3f) },
		// Negative angles come back increased by 2 pi.
		{ Vector3f(-0.5f, 0.2f, 0.3f), Vector3f(5.7831853f, 0.2f, 0.3f) },
		{ Vector3f(0.1f, -1.0f, -3.0f), Vector3f(0.1f, 5.2831853f, 3.2831853f) },
		{ Vector3f(0, 0, 0), Vector3f(0, 0, 0) },
	};
	for (const Case& c : cases)
		ExpectNear(QuaternionToEuler(EulerToQuaternion(c.in)), c.out, 2e-5f);
}

TEST(Quaternion, MatrixToEulerAtThePoles)
{
	struct Case { float angleAboutX; bool expectedResult; Vector3f expected; };
	const Case cases[] = {
		// +90 degrees about x: m(1,2) = -1.
		{ kHalfPI, false, Vector3f(kHalfPI, 0, 0) },
		// -90 degrees: x = -pi/2, made positive.
		{ -kHalfPI, false, Vector3f(3.0f * kHalfPI, 0, 0) },
		{ 1.0f, true, Vector3f(1.0f, 0, 0) },
	};
	for (const Case& c : cases)
	{
		Matrix3x3f m;
		m.SetAxisAngle(Vector3f::xAxis, c.angleAboutX);
		// Preset to 9s so each case shows that MatrixToEuler writes every component, even when it
		// returns false.
		Vector3f out(9, 9, 9);
		// False marks the poles, x = plus or minus pi/2; 1 radian about x is away from them and
		// returns true.
		EXPECT_EQ(MatrixToEuler(m, out), c.expectedResult) << c.angleAboutX;
		ExpectNear(out, c.expected);
	}

	// At the pole, y absorbs the rotation about z: atan2(m(0,1), m(0,0)).
	Matrix3x3f m;
	// x = pi/2 puts this on the pole, where the 0.3 and 0.2 inputs survive only as one combined
	// angle in y, and z must come out as exactly 0.
	QuaternionToMatrix(EulerToQuaternion(Vector3f(kHalfPI, 0.3f, 0.2f)), m);
	Vector3f out;
	EXPECT_FALSE(MatrixToEuler(m, out));
	EXPECT_NEAR(out.x, kHalfPI, 1e-6f);
	EXPECT_NEAR(out.y, std::atan2(m.Get(0, 1), m.Get(0, 0)), 1e-6f);
	EXPECT_EQ(out.z, 0.0f);
}

TEST(Quaternion, MatrixToQuaternion)
{
	struct Case { Vector3f diagonal; Quaternionf expected; };
	// Each diagonal with two -1s is a half turn about the remaining axis, so w is 0; all ones is
	// the identity.
	const Case cases[] = {
		{ Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1) },
		{ Vector3f(1, -1, -1), Quaternionf(1, 0, 0, 0) },
		{ Vector3f(-1, 1, -1), Quaternionf(0, 1, 0, 0) },
		{ Vector3f(-1, -1, 1), Quaternionf(0, 0, 1, 0) },
	};
	for (const Case& c : cases)
	{
		Matrix3x3f m;
		m.SetScale(c.diagonal);
		// Preset to 5s so the test shows every component is overwritten; exact equality is
		// expected for these axis-aligned cases.
		Quaternionf q(5, 5, 5, 5);
		MatrixToQuaternion(m, q);
		EXPECT_EQ(q, c.expected);
	}

	// Round trip through the matrix gives the same rotation (up to sign).
	const Quaternionf rotations[] = { AxisAngle(Normalize(Vector3f(1, -2, 0.5f)), 3.0f), AxisAngle(Vector3f::zAxis, 0.2f), AxisAngle(Normalize(Vector3f(-1, 1, 1)), 2.9f) };
	// Angles of 3.0 and 2.9 radians lie near pi, where w = cos(angle / 2) is only about 0.07 and
	// 0.12.
	for (const Quaternionf& q : rotations)
	{
		Matrix3x3f m;
		QuaternionToMatrix(q, m);
		Quaternionf back;
		MatrixToQuaternion(m, back);
		// q and -q are the same rotation, so back is flipped into q's hemisphere (Dot >= 0) before
		// the comparison.
		ExpectNear(Dot(back, q) < 0.0f ? -back : back, q);
	}
}

TEST(Quaternion, FromToQuaternionSafe)
{
	struct Case { Vector3f from, to; Quaternionf expected; };
	const Case cases[] = {
		// Opposite: left = (0, 0, 1), up = (0, 1, 0), matrix diag(-1, 1, -1).
		{ Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Quaternionf(0, 1, 0, 0) },
		// Opposite with the first left candidate usable.
		{ Vector3f(0, 1, 0), Vector3f(0, -1, 0), Quaternionf(1, 0, 0, 0) },
		// Any length; 90 degrees about z.
		{ Vector3f(2, 0, 0), Vector3f(0, 3, 0), Quaternionf(0, 0, kSin45, kSin45) },
		{ Vector3f(0, 0, 4), Vector3f(0, 0, 1), Quaternionf(0, 0, 0, 1) },
		// A zero vector gives the identity.
		{ Vector3f(0, 0, 0), Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1) },
		{ Vector3f(1, 0, 0), Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1) },
	};
	for (const Case& c : cases)
		ExpectNear(FromToQuaternionSafe(c.from, c.to), c.expected);

	// The unchecked FromToQuaternion is given only unit vectors; the resulting rotation must carry
	// from onto to.
	const Vector3f from = Normalize(Vector3f(1, 2, -3));
	const Vector3f to = Normalize(Vector3f(-0.5f, 1, 4));
	ExpectNear(FromToQuaternion(from, to) * from, to);
}

TEST(Quaternion, LookRotation)
{
	struct Case { Vector3f view, up; bool succeeds; Quaternionf expected; };
	// A unit quaternion used as a marker: a failing call must leave it in q.
	const Quaternionf kUnchanged(0.5f, 0.5f, 0.5f, 0.5f);
	const Case cases[] = {
		{ Vector3f(0, 0, 1), Vector3f(0, 1, 0), true, Quaternionf(0, 0, 0, 1) },
		{ Vector3f(0, 0, 5), Vector3f(0, 1, 1), true, Quaternionf(0, 0, 0, 1) },
		{ Vector3f(3, 0, 0), Vector3f(0, 1, 0), true, Quaternionf(0, kSin45, 0, kSin45) },
		{ Vector3f(0, 0, -1), Vector3f(0, 1, 0), true, Quaternionf(0, 1, 0, 0) },
		// Up parallel to view, or no view: false, output untouched.
		{ Vector3f(0, 1, 0), Vector3f(0, 1, 0), false, kUnchanged },
		{ Vector3f(0, 0, 0), Vector3f(0, 1, 0), false, kUnchanged },
		{ Vector3f(0, 0, 1), Vector3f(0, 0, 0), false, kUnchanged },
	};
	for (const Case& c : cases)
	{
		Quaternionf q = kUnchanged;
		EXPECT_EQ(LookRotationToQuaternion(c.view, c.up, &q), c.succeeds);
		ExpectNear(q, c.expected);
		// On success the result turns +z onto the view direction; the second case shows that up
		// need not be perpendicular to view, only not parallel to it.
		if (c.succeeds)
			ExpectNear(q * Vector3f::zAxis, Normalize(c.view));
	}
}

TEST(Quaternion, Slerp)
{
	const Quaternionf q1 = AxisAngle(Normalize(Vector3f(1, 1, 0)), 0.7f);
	const Quaternionf zQuarter = AxisAngle(Vector3f::zAxis, kHalfPI);

	// q2 = -q1 is the same rotation: the sign flip gives d = 1 and q1 at every t.
	for (float t : { 0.0f, 0.3f, 1.0f, 1.5f })
		ExpectNear(Slerp(q1, -q1, t), q1);

	struct Case { Quaternionf a, b; float t; Quaternionf expected; };
	const Case cases[] = {
		{ Quaternionf(), zQuarter, 0.5f, AxisAngle(Vector3f::zAxis, kHalfPI * 0.5f) },
		{ Quaternionf(), zQuarter, 0.25f, AxisAngle(Vector3f::zAxis, kHalfPI * 0.25f) },
		// Shorter arc when the two lie in opposite hemispheres.
		{ Quaternionf(), -zQuarter, 0.5f, AxisAngle(Vector3f::zAxis, kHalfPI * 0.5f) },
		{ Quaternionf(), zQuarter, 1.0f, zQuarter },
		// d >= 0.95: the normalized linear interpolation.
		{ Quaternionf(), -AxisAngle(Vector3f::zAxis, 0.2f), 0.5f, AxisAngle(Vector3f::zAxis, 0.1f) },
	};
	for (const Case& c : cases)
		ExpectNear(Slerp(c.a, c.b, c.t), c.expected);

	// Slerp between two unit quaternions must stay unit length, to within 1e-6, at several values
	// of t.
	for (float t : { 0.25f, 0.5f, 0.8f })
		EXPECT_NEAR(Magnitude(Slerp(q1, q1 * AxisAngle(Vector3f::yAxis, 0.5f), t)), 1.0f, 1e-6f);
}
}
