/*
 * Pins the generator to exact numbers: the state after each draw from seed 42 and from the default
 * seed, seeds whose next draw is 0 or 32767 to reach both ends of the float range, and the integer
 * range rules, including spans that overflow 32 bits. For each geometric helper it checks how many
 * draws the helper takes and which draw feeds which part of its formula. A change to the
 * constants, the draw order or the float scaling breaks these tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Runtime/Math/Rand.h"

namespace
{
// Seeds whose next draw is 0 and 32767 (the states before 0 and 0x7FFF0000).
const SInt32 kSeedBeforeZero = -1586432447;
const SInt32 kSeedBeforeTop = -266602943;

TEST(Rand, SeedFortyTwoGivesTheGeneratorsSequence)
{
	// seed = seed * 214013 + 2531011, value = (seed >> 16) & 0x7FFF.
	const struct
	{
		int value;
		SInt32 state;
	} expected[] = { { 175, 11519557 }, { 400, 26255348 }, { 17869, 1171099367 }, { 30056, 1969769998 }, { 16083, 1054043289 }, { 12879, -1303380744 } };
	// Worked example: 42 * 214013 + 2531011 = 11519557, and 11519557 >> 16 = 175.
	Rand rand(42);
	for (const auto& draw : expected)
	{
		EXPECT_EQ(draw.value, rand.Get());
		EXPECT_EQ(draw.state, rand.GetSeed());
	}
}

TEST(Rand, FloatDrawsIncludeBothEnds)
{
	Rand rand(kSeedBeforeZero);
	EXPECT_EQ(0.0F, rand.GetFloat());
	rand.SetSeed(kSeedBeforeTop);
	EXPECT_EQ(1.0F, rand.GetFloat());
	rand.SetSeed(42);
	// GetFloat multiplies by the reciprocal, so writing out the same product matches exactly,
	// where 175 / 32767 might not.
	EXPECT_EQ(175.0F * (1.0F / 32767.0F), rand.GetFloat());
}

TEST(Rand, RangedFloatGivesMaxForZeroAndMinForOne)
{
	Rand rand(kSeedBeforeZero);
	// A draw of 0 returns max, and a draw of 1 returns min.
	EXPECT_EQ(4.0F, RangedRandom(rand, 2.0F, 4.0F));
	rand.SetSeed(kSeedBeforeTop);
	EXPECT_EQ(2.0F, RangedRandom(rand, 2.0F, 4.0F));
}

TEST(Rand, RangedIntCases)
{
	const struct
	{
		SInt32 seed;
		int min, max;
		int expected;
	} cases[] = {
		{ 42, 0, 1, 0 },
		{ 42, 0, 100, 75 },          // 175 mod 100
		{ 42, 10, 0, 10 - 175 % 10 }, // min > max: from max + 1 to min
		{ 42, 0, 100000, 175 },       // a span above 32767 never reaches past min + 32767
		{ kSeedBeforeTop, 0, 100000, 32767 },
		// Spans that overflow 32 bits.
		{ 42, INT_MIN, INT_MAX, INT_MIN + 175 },
		{ kSeedBeforeTop, INT_MIN, INT_MAX, INT_MIN + 32767 },
		{ 42, INT_MAX, INT_MIN, INT_MAX - 175 },
		{ 42, INT_MIN, INT_MIN + 1, INT_MIN },
		{ 42, INT_MAX - 1, INT_MAX, INT_MAX - 1 },
		{ 42, -5, 5, -5 + 175 % 10 },
	};
	for (const auto& c : cases)
	{
		Rand rand(c.seed);
		EXPECT_EQ(c.expected, RangedRandom(rand, c.min, c.max)) << c.min << " to " << c.max << " from seed " << c.seed;
		// Even a span one wide, such as (0, 1) or (INT_MIN, INT_MIN + 1), takes a draw.
		EXPECT_NE(c.seed, rand.GetSeed()) << "a draw advances the state";
	}
}

TEST(Rand, RangedIntStaysInsideItsBounds)
{
	Rand rand(7);
	// Over 2000 draws each direction excludes max: 3 to 9 gives 3 to 8, and 10 to 0 gives 1 to 10.
	for (int i = 0; i < 2000; ++i)
	{
		const int up = RangedRandom(rand, 3, 9);
		EXPECT_TRUE(up >= 3 && up <= 8) << up;
		const int down = RangedRandom(rand, 10, 0);
		EXPECT_TRUE(down >= 1 && down <= 10) << down;
	}
}

TEST(Rand, EqualBoundsDrawNothing)
{
	Rand rand(42);
	EXPECT_EQ(5, RangedRandom(rand, 5, 5));
	EXPECT_EQ(INT_MIN, RangedRandom(rand, INT_MIN, INT_MIN));
	// Equal bounds return early, so the seed is still 42.
	EXPECT_EQ(42, rand.GetSeed());
}

TEST(Rand, GeometricDrawsTakeTheirDrawsInOrder)
{
	// Each helper takes a fixed number of draws: after it, the generator is
	// where that many plain draws leave it.
	const struct
	{
		int draws;
		// draws is the number of plain Get calls that the helper must equal.
		void (*draw)(Rand&);
	} helpers[] = {
		{ 1, [](Rand& r) { RandomUnitVector2(r); } },
		{ 2, [](Rand& r) { RandomPointInsideUnitCircle(r); } },
		{ 2, [](Rand& r) { RandomUnitVector(r); } },
		{ 3, [](Rand& r) { RandomPointInsideUnitSphere(r); } },
		{ 4, [](Rand& r) { RandomQuaternion(r); } },
		{ 3, [](Rand& r) { RandomPointInsideEllipsoid(r, Vector3f(1, 2, 3)); } },
		{ 3, [](Rand& r) { RandomPointBetweenEllipsoid(r, Vector3f(1, 2, 3), 0.5F); } },
		{ 2, [](Rand& r) { RandomBarycentricCoord(r); } },
		{ 3, [](Rand& r) { RandomPointInsideCube(r, Vector3f(1, 2, 3)); } },
	};
	for (const auto& helper : helpers)
	{
		Rand drawn(42);
		helper.draw(drawn);
		Rand counted(42);
		for (int i = 0; i < helper.draws; ++i)
			counted.Get();
		// Equal states prove the draw count, not the values drawn.
		EXPECT_EQ(counted.GetSeed(), drawn.GetSeed()) << helper.draws;
	}
}

TEST(Rand, GeometricDrawsFollowTheirFormulas)
{
	// From seed 42 the float draws are 175, 400, 17869 and 30056 / 32767.
	const float t1 = 175.0F / 32767.0F, t2 = 400.0F / 32767.0F, t3 = 17869.0F / 32767.0F, t4 = 30056.0F / 32767.0F;
	Rand rand(42);
	const Vector3f onSphere = RandomUnitVector(rand);
	const float z = 1.0F - 2.0F * t1;
	// The angle uses 1 - t2, not t2.
	const float angle = (1.0F - t2) * 6.2831855F;
	EXPECT_NEAR(z, onSphere.z, 1e-6F);
	EXPECT_NEAR(std::sqrt(1.0F - z * z) * std::cos(angle), onSphere.x, 1e-6F);
	EXPECT_NEAR(std::sqrt(1.0F - z * z) * std::sin(angle), onSphere.y, 1e-6F);
	EXPECT_NEAR(1.0F, Magnitude(onSphere), 1e-5F);

	rand.SetSeed(42);
	const Vector3f inside = RandomPointInsideUnitSphere(rand);
	// The radius comes from the third draw, after the two that RandomUnitVector takes.
	const float radius = std::pow(t3, 0.33333334F);
	EXPECT_NEAR(onSphere.x * radius, inside.x, 1e-6F);
	EXPECT_NEAR(onSphere.z * radius, inside.z, 1e-6F);

	rand.SetSeed(42);
	const Vector2f circle = RandomPointInsideUnitCircle(rand);
	const float circleAngle = (1.0F - t1) * 6.2831855F;
	// The circle takes its angle from the first draw and its radius from the square root of 1 -
	// t2.
	EXPECT_NEAR(std::cos(circleAngle) * std::sqrt(1.0F - t2), circle.x, 1e-6F);
	EXPECT_NEAR(std::sin(circleAngle) * std::sqrt(1.0F - t2), circle.y, 1e-6F);

	rand.SetSeed(42);
	const Quaternionf q = RandomQuaternion(rand);
	// (1 - 2t) for each, normalised, w made non-negative.
	Quaternionf raw(1.0F - 2.0F * t1, 1.0F - 2.0F * t2, 1.0F - 2.0F * t3, 1.0F - 2.0F * t4);
	const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z + raw.w * raw.w);
	// A negative raw w flips every component.
	const float sign = raw.w < 0.0F ? -1.0F : 1.0F;
	EXPECT_NEAR(sign * raw.x / length, q.x, 1e-6F);
	EXPECT_NEAR(sign * raw.w / length, q.w, 1e-6F);
	EXPECT_GE(q.w, 0.0F);
}

TEST(Rand, FreshGeneratorStartsWithTheParticleSequence)
{
	// Default seed 0: 0 * 214013 + 2531011 = 2531011, and 2531011 >> 16 = 38.
	Rand rand;
	for (int expected : { 38, 7719, 21238, 2437 })
		EXPECT_EQ(expected, rand.Get());
}

TEST(Rand, EllipsoidShellBarycentricAndCubeDraws)
{
	const float t1 = 175.0F / 32767.0F, t2 = 400.0F / 32767.0F, t3 = 17869.0F / 32767.0F;
	const Vector3f extents(1, 2, 3);
	Rand rand(42);
	const Vector3f onSphere = RandomUnitVector(rand);

	// Minimum range 1: on the surface whatever the third draw.
	rand.SetSeed(42);
	// With minRange 1, RangedRandom(1, 1) gives 1 for any t, so only the extents scale the unit
	// vector.
	const Vector3f surface = RandomPointBetweenEllipsoid(rand, extents, 1.0F);
	EXPECT_NEAR(onSphere.y * 2.0F, surface.y, 1e-6F);
	EXPECT_NEAR(onSphere.z * 3.0F, surface.z, 1e-6F);
	// Minimum range 0: the cube root of 1 - t3 (RangedRandom(0, 1)).
	rand.SetSeed(42);
	const Vector3f volume = RandomPointBetweenEllipsoid(rand, extents, 0.0F);
	EXPECT_NEAR(onSphere.x * std::pow(1.0F - t3, 0.33333334F), volume.x, 1e-6F);
	rand.SetSeed(42);
	const Vector3f inside = RandomPointInsideEllipsoid(rand, extents);
	// The ellipsoid uses t3 itself, where the shell with minRange 0 used 1 - t3.
	EXPECT_NEAR(onSphere.z * 3.0F * std::pow(t3, 0.33333334F), inside.z, 1e-6F);

	// Two small draws stay; weights always add up to one.
	rand.SetSeed(42);
	const Vector3f weights = RandomBarycentricCoord(rand);
	// t1 + t2 is below 1, so nothing is mirrored and the weights match exactly.
	EXPECT_EQ(t1, weights.x);
	EXPECT_EQ(t2, weights.y);
	EXPECT_NEAR(1.0F, weights.x + weights.y + weights.z, 1e-6F);
	for (int i = 0; i < 200; ++i)
	{
		const Vector3f w = RandomBarycentricCoord(rand);
		// z is 1 - a - b in float and can round a hair below zero, hence the -1e-6 allowance.
		EXPECT_TRUE(w.x >= 0.0F && w.y >= 0.0F && w.z >= -1e-6F && w.x + w.y <= 1.0F) << w.x << " " << w.y;
	}

	rand.SetSeed(42);
	const Vector3f cube = RandomPointInsideCube(rand, extents);
	// RangedRandom(-e, e) is e * (1 - t) - e * t, so a draw of 0 gives +e.
	EXPECT_NEAR(1.0F * (1.0F - t1) - 1.0F * t1, cube.x, 1e-6F);
	EXPECT_NEAR(2.0F * (1.0F - t2) - 2.0F * t2, cube.y, 1e-6F);
	EXPECT_NEAR(3.0F * (1.0F - t3) - 3.0F * t3, cube.z, 1e-6F);
}
}
