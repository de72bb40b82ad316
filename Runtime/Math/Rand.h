#pragma once
// The engine's small random generator and the draws built on it: the
// scripts' shared generator and the particle emitters use the same helpers,
// so a seed gives the same sequence everywhere.
//
// One signed 32-bit state (the seed). Every draw advances it:
// seed = seed * 214013 + 2531011, wrapping; the draw's 15-bit value is
// (seed >> 16) & 0x7FFF, 0 to 32767. A float draw is that value times
// 1/32767 (in float), so it lies in [0, 1] with both ends included. Each
// helper below draws exactly the values it lists, in that order.
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Types.h"

class Rand
{
public:
	explicit Rand(SInt32 seed = 0) : m_Seed(seed) {}

	SInt32 GetSeed() const { return m_Seed; }
	void SetSeed(SInt32 seed) { m_Seed = seed; }

	// One 15-bit draw, 0 to 32767.
	int Get()
	{
		m_Seed = static_cast<SInt32>(static_cast<UInt32>(m_Seed) * 214013U + 2531011U);
		return (m_Seed >> 16) & 0x7FFF;
	}

	// One float draw, 0 to 1 with both ends included.
	float GetFloat() { return static_cast<float>(Get()) * (1.0F / 32767.0F); }

private:
	SInt32 m_Seed;
};

// An int drawn for min < max from [min, max - 1], never above min + 32767;
// min itself, without a draw, for min = max; for min > max from
// [max + 1, min], never below min - 32767. The span is taken in 64 bits, so
// the whole int range works.
int RangedRandom(Rand& rand, int min, int max);
// A float draw t; max * (1 - t) + min * t, so both bounds can come out.
float RangedRandom(Rand& rand, float min, float max);

// A point on the unit circle: one draw.
Vector2f RandomUnitVector2(Rand& rand);
// A point inside the unit circle: RandomUnitVector2, then one draw for the
// radius (the square root of 1 - t).
Vector2f RandomPointInsideUnitCircle(Rand& rand);
// A point on the unit sphere: two draws (height, then angle).
Vector3f RandomUnitVector(Rand& rand);
// A point inside the unit sphere: RandomUnitVector, then one draw for the
// radius (the cube root of t).
Vector3f RandomPointInsideUnitSphere(Rand& rand);
// RandomPointInsideUnitSphere scaled component-wise by the extents.
Vector3f RandomPointInsideEllipsoid(Rand& rand, const Vector3f& extents);
// A point of the shell between two ellipsoids: RandomUnitVector scaled by the
// extents, then one draw r = RangedRandom(minRange, 1) and the cube root of
// r as the radius. minRange 0 fills the ellipsoid uniformly, 1 puts the
// point on its surface; the inner boundary lies at the cube root of
// minRange.
Vector3f RandomPointBetweenEllipsoid(Rand& rand, const Vector3f& extents, float minRange);
// Barycentric weights (a, b, 1 - a - b) uniform over a triangle: two draws a
// and b, both mirrored (1 - a, 1 - b) when they add up to more than 1.
Vector3f RandomBarycentricCoord(Rand& rand);
// Each component uniform in [-extent, extent]: three draws, x, y, z.
Vector3f RandomPointInsideCube(Rand& rand, const Vector3f& extents);
// A rotation: four draws for x, y, z and w (each 1 - 2t), normalised safely
// and turned to the half with w >= 0.
Quaternionf RandomQuaternion(Rand& rand);
