/*
 * Checks the 3x3 rotation builders and inverses by applying them to vectors and multiplying
 * results back to the identity, so the tests do not depend on how the matrix is laid out.
 * Rotations are checked through m * m^T, inverses through m * inverse, and the 4x4
 * orthonormal-basis inverse is compared with the 3x3 one after conversion.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"

namespace
{
TEST(Matrix3x3, SetAxisAngleTurnsCounterClockwise)
{
	struct Case { Vector3f axis; Vector3f in, out; };
	// Each axis turns the next axis in the cycle x, y, z onto the one after it by a quarter turn:
	// about z, x lands on y, where a clockwise turn would give -y.
	const Case cases[] = {
		{ Vector3f::zAxis, Vector3f::xAxis, Vector3f::yAxis },
		{ Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis },
		{ Vector3f::yAxis, Vector3f::zAxis, Vector3f::xAxis },
	};
	for (const Case& c : cases)
	{
		Matrix3x3f m;
		m.SetAxisAngle(c.axis, kHalfPI);
		ExpectNear(m.MultiplyVector3(c.in), c.out);
	}
}

TEST(Matrix3x3, SetFromToRotationTurnsFromIntoTo)
{
	struct Case { Vector3f from, to; };
	// The equal pair must give a rotation that leaves the vector in place, and the opposite pair a
	// half turn about some perpendicular axis; both must still pass the transpose check.
	const Case cases[] = {
		{ Vector3f(1, 0, 0), Vector3f(0, 1, 0) },
		{ Vector3f(1, 0, 0), Vector3f(1, 0, 0) },
		{ Vector3f(0, 0, 1), Vector3f(0, 0, -1) },
		{ Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 0.5f, 1)) },
	};
	for (const Case& c : cases)
	{
		Matrix3x3f m;
		m.SetFromToRotation(c.from, c.to);
		ExpectNear(m.MultiplyVector3(c.from), c.to);
		// A rotation: its transpose is its inverse.
		Matrix3x3f product = m;
		Matrix3x3f transposed = m;
		product *= transposed.Transpose();
		ExpectNear(product, Matrix3x3f());
	}
}

TEST(Matrix3x3, Invert)
{
	Matrix3x3f m(2, 1, 0, 0, 3, 1, 1, 0, 4);
	Matrix3x3f inverse = m;
	ASSERT_TRUE(inverse.Invert());
	Matrix3x3f product = m;
	product *= inverse;
	ExpectNear(product, Matrix3x3f());

	Matrix3x3f inverseTranspose = m;
	inverseTranspose.InvertTranspose();
	ExpectNear(inverseTranspose, inverse.Transpose());

	// Singular (second row = 2 * first; the elimination reaches an exact
	// zero pivot): false and all zeros.
	Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
	EXPECT_FALSE(singular.Invert());
	for (float value : singular.m_Data)
		EXPECT_EQ(value, 0.0f);
}

TEST(Matrix3x3, OrthoNormalBasisAndInverse)
{
	Matrix3x3f basis, inverse;
	const Vector3f x(0, 0, -1), y(0, 1, 0), z(1, 0, 0);
	// The basis must send the z axis to z, and its product with the separately built inverse must
	// be the identity.
	basis.SetOrthoNormalBasis(x, y, z);
	inverse.SetOrthoNormalBasisInverse(x, y, z);
	ExpectNear(basis.MultiplyVector3(Vector3f::zAxis), z);
	Matrix3x3f product = basis;
	product *= inverse;
	ExpectNear(product, Matrix3x3f());

	Matrix4x4f inverse4;
	inverse4.SetOrthoNormalBasisInverse(x, y, z);
	ExpectNear(Matrix3x3f(inverse4), inverse);
	// The 4x4 form adds only identity parts: (3, 3) is 1 and the translation is zero.
	EXPECT_EQ(inverse4.Get(3, 3), 1.0f);
	EXPECT_EQ(inverse4.GetPosition(), Vector3f::zero);
}
}
