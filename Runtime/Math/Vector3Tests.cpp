/*
 * Checks the float vector helpers against hand-worked cases: shared constants, stepping toward a
 * target, perpendicular vectors and orthonormal bases, bounded rotation, spherical interpolation
 * and two float conversions. Most tests loop over a table of cases and compare with ExpectNear,
 * keeping EXPECT_EQ where the result must be exact, such as a reached target. The tests share only
 * the constant kCos45.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// 1/sqrt(2), each nonzero component of a unit vector halfway between two axes.
const float kCos45 = 0.70710678f;

// The static constants must already hold their values when a test reads them, and Cross(x, y) == z
// also checks the signs of the axes.
TEST(Vector3, ConstantsAreSetBeforeUse)
{
	EXPECT_EQ(Vector3f::epsilon, 0.00001f);
	EXPECT_EQ(Vector2f::epsilon, 0.00001f);
	EXPECT_TRUE(std::isinf(Vector3f::infinity) && Vector3f::infinity > 0.0f);
	EXPECT_TRUE(std::isinf(Vector3f::infinityVec.z));
	EXPECT_TRUE(std::isinf(Vector2f::infinityVec.y));
	EXPECT_EQ(Vector3f::one, Vector3f(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Cross(Vector3f::xAxis, Vector3f::yAxis), Vector3f::zAxis);
}

TEST(Vector3, ClampedMoveStopsAtTarget)
{
	struct Case { float from, to, maxDelta, expected; };
	// {0, 10, 3} has delta 10, so it gives 0 + min(3, 10) = 3. {10, 0, 3} has delta -10, so it
	// gives 10 - min(3, 10) = 7. Equal ends take the second branch with -delta 0.
	const Case cases[] = {
		{ 0.0f, 10.0f, 3.0f, 3.0f },
		{ 0.0f, 10.0f, 30.0f, 10.0f },
		{ 10.0f, 0.0f, 3.0f, 7.0f },
		{ 10.0f, 0.0f, 30.0f, 0.0f },
		{ 5.0f, 5.0f, 1.0f, 5.0f },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ClampedMove(c.from, c.to, c.maxDelta), c.expected) << c.from << " -> " << c.to;
}

TEST(Vector3, MoveTowards)
{
	struct Case { Vector3f from, to; float maxDistance; Vector3f expected; };
	// In the third case the difference (0, 3, 4) has length 5, and 2.5 along its direction (0,
	// 0.6, 0.8) is (0, 1.5, 2), so the result is (1, 2.5, 3).
	const Case cases[] = {
		{ Vector3f(0, 0, 0), Vector3f(10, 0, 0), 3.0f, Vector3f(3, 0, 0) },
		{ Vector3f(0, 0, 0), Vector3f(10, 0, 0), 20.0f, Vector3f(10, 0, 0) },
		{ Vector3f(1, 1, 1), Vector3f(1, 4, 5), 2.5f, Vector3f(1, 2.5f, 3) },
		{ Vector3f(2, 2, 2), Vector3f(2, 2, 2), 0.0f, Vector3f(2, 2, 2) },
	};
	for (const Case& c : cases)
		ExpectNear(MoveTowards(c.from, c.to, c.maxDistance), c.expected);
	// Reaching the target gives it exactly, not a rounded approach.
	EXPECT_EQ(MoveTowards(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(10.7f, -3.3f, 1.9f), 20.0f), Vector3f(10.7f, -3.3f, 1.9f));
}

TEST(Vector3, OrthoNormalVectorFastIsPerpendicularUnit)
{
	const Vector3f inputs[] = { Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 3, 0), Vector3f(1, 2, 3), Vector3f(-2, 0.5f, -0.1f) };
	for (const Vector3f& n : inputs)
	{
		Vector3f p = OrthoNormalVectorFast(n);
		EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
		EXPECT_NEAR(Dot(p, n), 0.0f, 1e-6f);
	}
	EXPECT_EQ(OrthoNormalVectorFast(Vector3f(0, 0, 1)), Vector3f(0, -1, 0));
	// Under float ==, -0.0f equals 0.0f, so either sign of this zero x passes.
	EXPECT_EQ(OrthoNormalVectorFast(Vector3f(1, 0, 0)), Vector3f(-0.0f, 1, 0));
}

TEST(Vector3, OrthoNormalizeMakesOrthonormalBasis)
{
	struct Case { Vector3f u, v, w; Vector3f expectedU, expectedV, expectedW; };
	// In the first case u becomes (1, 0, 0). v loses its part along u, (1, 0, 0), which leaves (0,
	// 3, 0) and then (0, 1, 0). w loses 1 along each, which leaves (0, 0, 5) and then (0, 0, 1).
	const Case cases[] = {
		// General input: Gram-Schmidt in order u, v, w.
		{ Vector3f(2, 0, 0), Vector3f(1, 3, 0), Vector3f(1, 1, 5), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) },
		// Zero u becomes the x axis.
		{ Vector3f(0, 0, 0), Vector3f(0, 0, 2), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0) },
		// v parallel to u: any perpendicular unit vector; w in their plane: u x v.
		{ Vector3f(0, 0, 4), Vector3f(0, 0, -1), Vector3f(0, 7, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0) },
	};
	for (const Case& c : cases)
	{
		Vector3f u = c.u, v = c.v, w = c.w;
		OrthoNormalize(&u, &v, &w);
		ExpectNear(u, c.expectedU);
		ExpectNear(v, c.expectedV);
		ExpectNear(w, c.expectedW);

		Vector3f u2 = c.u, v2 = c.v;
		OrthoNormalize(&u2, &v2);
		EXPECT_EQ(u2, u);
		EXPECT_EQ(v2, v);
	}
}

TEST(Vector3, RotateTowards)
{
	const float kQuarter = kPI * 0.25f;
	struct Case { Vector3f from, to; float maxAngle, maxMagnitude; Vector3f expected; };
	// In the second case the angle pi covers the quarter turn, so the direction reaches z while
	// the length moves from 2 toward 5 by 1, giving 3. The parallel and zero cases step by
	// maxMagnitude, not by maxAngle.
	const Case cases[] = {
		// Limited by the angle; the length stays.
		{ Vector3f(1, 0, 0), Vector3f(0, 0, 1), kQuarter, 0.0f, Vector3f(kCos45, 0, kCos45) },
		// Angle large enough to arrive; the length moves by at most maxMagnitude.
		{ Vector3f(2, 0, 0), Vector3f(0, 0, 5), kPI, 1.0f, Vector3f(0, 0, 3) },
		// Opposite directions turn about OrthoNormalVectorFast(from) = y.
		{ Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPI * 0.5f, 0.0f, Vector3f(0, 0, -1) },
		// Same direction or a zero vector: MoveTowards.
		{ Vector3f(1, 0, 0), Vector3f(4, 0, 0), 1.0f, 2.0f, Vector3f(3, 0, 0) },
		{ Vector3f(0, 0, 0), Vector3f(0, 4, 0), 1.0f, 1.0f, Vector3f(0, 1, 0) },
	};
	for (const Case& c : cases)
		ExpectNear(RotateTowards(c.from, c.to, c.maxAngle, c.maxMagnitude), c.expected);
}

TEST(Vector3, Slerp)
{
	struct Case { Vector3f from, to; float t; Vector3f expected; };
	// In the first case the quarter turn halves to 45 degrees and the length from 1 to 2 gives
	// 1.5, so each nonzero component is 1.5 * kCos45.
	const Case cases[] = {
		// Direction halfway round, length halfway between.
		{ Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f, Vector3f(1.5f * kCos45, 1.5f * kCos45, 0) },
		{ Vector3f(1, 0, 0), Vector3f(0, 2, 0), 1.0f, Vector3f(0, 2, 0) },
		// Opposite: half of pi about OrthoNormalVectorFast(from) = y.
		{ Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f, Vector3f(0, 0, -1) },
		// Parallel or zero: linear interpolation.
		{ Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f, Vector3f(2, 0, 0) },
		{ Vector3f(0, 0, 0), Vector3f(0, 0, 4), 0.25f, Vector3f(0, 0, 1) },
	};
	for (const Case& c : cases)
		ExpectNear(Slerp(c.from, c.to, c.t), c.expected);
}

TEST(FloatConversion, FastNormalizedToByteClampsAndRounds)
{
	struct Case { float value; int expected; };
	// 0.5 * 255 = 127.5 gives 128, and 0.998 * 255 = 254.49 gives 254. NaN must give 0, like a
	// negative value.
	const Case cases[] = {
		{ -1.0f, 0 }, { 0.0f, 0 }, { 0.5f, 128 }, { 0.998f, 254 }, { 1.0f, 255 }, { 7.0f, 255 },
		{ std::numeric_limits<float>::quiet_NaN(), 0 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(FastNormalizedToByte(c.value), c.expected) << c.value;
}

TEST(FloatConversion, FastInvSqrtIsZeroForZero)
{
	EXPECT_EQ(FastInvSqrt(4.0f), 0.5f);
	// A zero result for zero keeps NormalizeFast of the zero vector at zero. (0, 3, 4) has squared
	// length 25 and becomes (0, 0.6, 0.8).
	EXPECT_EQ(FastInvSqrt(0.0f), 0.0f);
	ExpectNear(NormalizeFast(Vector3f(0.0f, 3.0f, 4.0f)), Vector3f(0.0f, 0.6f, 0.8f));
	EXPECT_EQ(NormalizeFast(Vector3f::zero), Vector3f::zero);
}
}
