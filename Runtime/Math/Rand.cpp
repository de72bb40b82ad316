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
	if (min < max)
		return static_cast<int>(static_cast<SInt64>(min) + value % (static_cast<SInt64>(max) - min));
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
	const float radius = std::pow(1.0F - rand.GetFloat(), 0.5F);
	return Vector2f(point.x * radius, point.y * radius);
}

Vector3f RandomUnitVector(Rand& rand)
{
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

Quaternionf RandomQuaternion(Rand& rand)
{
	Quaternionf q;
	q.x = 1.0F - 2.0F * rand.GetFloat();
	q.y = 1.0F - 2.0F * rand.GetFloat();
	q.z = 1.0F - 2.0F * rand.GetFloat();
	q.w = 1.0F - 2.0F * rand.GetFloat();
	q = NormalizeSafe(q);
	if (q.w < 0.0F)
		q = -q;
	return q;
}
