/*
 * Turns the 15-bit draws of a Rand into ranged ints and floats, into points on or inside circles,
 * spheres, ellipsoids, triangles and cubes, and into random rotations. Each helper makes its draws
 * in a fixed order, so the same seed gives the same results.
 */
#include "Runtime/Math/Rand.h"

#include <cmath>

namespace
{
const float kTwoPi = 6.2831855F;
}

int RangedRandom(Rand& rand, int min, int max)
{
	if (min == max)
		return min;
	// The span of two ints needs 33 bits: 64-bit arithmetic keeps it whole.
	const SInt64 value = rand.Get();
	// value is 0 to 32767, so the remainder only cuts it when the span is smaller: min 0, max 100
	// and value 175 give 75.
	if (min < max)
		return static_cast<int>(static_cast<SInt64>(min) + value % (static_cast<SInt64>(max) - min));
	// Counts down from min: min 10, max 0 and value 175 give 10 - 5 = 5, so results lie in [1,
	// 10].
	return static_cast<int>(static_cast<SInt64>(min) - value % (static_cast<SInt64>(min) - max));
}

float RangedRandom(Rand& rand, float min, float max)
{
	const float t = rand.GetFloat();
	return max * (1.0F - t) + min * t;
}

Vector2f RandomUnitVector2(Rand& rand)
{
	const float angle = (1.0F - rand.GetFloat()) * kTwoPi;
	return Vector2f(std::cos(angle), std::sin(angle));
}

Vector2f RandomPointInsideUnitCircle(Rand& rand)
{
	const Vector2f point = RandomUnitVector2(rand);
	// Taking the square root of a uniform t makes the point uniform over the disc's area instead
	// of crowding it at the centre.
	const float radius = std::pow(1.0F - rand.GetFloat(), 0.5F);
	return Vector2f(point.x * radius, point.y * radius);
}

Vector3f RandomUnitVector(Rand& rand)
{
	// A z uniform in [-1, 1] together with a uniform angle is uniform over the sphere's surface.
	const float z = 1.0F - 2.0F * rand.GetFloat();
	const float angle = (1.0F - rand.GetFloat()) * kTwoPi;
	const float radius = std::sqrt(1.0F - z * z);
	return Vector3f(radius * std::cos(angle), radius * std::sin(angle), z);
}

Vector3f RandomPointInsideUnitSphere(Rand& rand)
{
	const Vector3f point = RandomUnitVector(rand);
	return point * std::pow(rand.GetFloat(), 0.33333334F);
}

Vector3f RandomPointInsideEllipsoid(Rand& rand, const Vector3f& extents)
{
	return Scale(RandomPointInsideUnitSphere(rand), extents);
}

Vector3f RandomPointBetweenEllipsoid(Rand& rand, const Vector3f& extents, float minRange)
{
	const Vector3f point = Scale(RandomUnitVector(rand), extents);
	return point * std::pow(RangedRandom(rand, minRange, 1.0F), 0.33333334F);
}

Vector3f RandomBarycentricCoord(Rand& rand)
{
	float a = rand.GetFloat();
	float b = rand.GetFloat();
	// Points past the diagonal are mirrored back into the triangle, which keeps them uniform.
	if (a + b > 1.0F)
	{
		a = 1.0F - a;
		b = 1.0F - b;
	}
	return Vector3f(a, b, 1.0F - a - b);
}

Vector3f RandomPointInsideCube(Rand& rand, const Vector3f& extents)
{
	const float x = RangedRandom(rand, -extents.x, extents.x);
	const float y = RangedRandom(rand, -extents.y, extents.y);
	const float z = RangedRandom(rand, -extents.z, extents.z);
	return Vector3f(x, y, z);
}

Quaternionf RandomQuaternion(Rand& rand)
{
	Quaternionf q;
	q.x = 1.0F - 2.0F * rand.GetFloat();
	q.y = 1.0F - 2.0F * rand.GetFloat();
	q.z = 1.0F - 2.0F * rand.GetFloat();
	q.w = 1.0F - 2.0F * rand.GetFloat();
	q = NormalizeSafe(q);
	// q and -q are the same rotation; keeping w >= 0 returns one form of it.
	if (q.w < 0.0F)
		q = -q;
	return q;
}
