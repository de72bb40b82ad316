/*
 * Checks PerlinNoise against fixed values, its symmetry about both axes, its 256-cell period, the
 * normalized mapping and its handling of huge and non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Geometry/PerlinNoise.h"

namespace
{
struct NoiseCase
{
	float x;
	float y;
	float expected;
};

TEST(PerlinNoise, KnownValues)
{
	// Integer points lie on the lattice, where the noise is 0, also past cell 255 after wrapping.
	const NoiseCase kCases[] = {
		{ 1.5F, 2.25F, 0.5518F },
		{ 0.3F, 0.7F, 0.2424F },
		{ 0.0F, 0.0F, 0.0F },
		{ 3.0F, 4.0F, 0.0F },
		{ 255.0F, 300.0F, 0.0F },
	};
	for (const NoiseCase& c : kCases)
	{
		SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
		EXPECT_NEAR(c.expected, PerlinNoise::Noise(c.x, c.y), 0.0001F);
	}
}

TEST(PerlinNoise, MirroredAboutBothAxesAndPeriodic)
{
	const float kPoints[][2] = { { 0.3F, 0.7F }, { 1.5F, 2.25F }, { 17.8F, 3.1F } };
	for (const auto& p : kPoints)
	{
		const float n = PerlinNoise::Noise(p[0], p[1]);
		// Noise folds negative coordinates with fabs, so the mirrored values must match exactly.
		EXPECT_EQ(n, PerlinNoise::Noise(-p[0], p[1]));
		EXPECT_EQ(n, PerlinNoise::Noise(p[0], -p[1]));
		EXPECT_EQ(n, PerlinNoise::Noise(-p[0], -p[1]));
		// The lattice repeats every 256 cells.
		EXPECT_NEAR(n, PerlinNoise::Noise(p[0] + 256.0F, p[1]), 0.0001F);
	}
}

TEST(PerlinNoise, NormalizedIsShiftedAndScaled)
{
	EXPECT_FLOAT_EQ((PerlinNoise::Noise(0.3F, 0.7F) + 0.69F) / 1.483F, PerlinNoise::NoiseNormalized(0.3F, 0.7F));
	// Noise is 0 at the lattice point (2, 5), so only the offset and scale remain.
	EXPECT_FLOAT_EQ(0.69F / 1.483F, PerlinNoise::NoiseNormalized(2.0F, 5.0F));
}

// Coordinates beyond the range of int, and non-finite ones, must not reach an
// out-of-range conversion; they land on the lattice.
TEST(PerlinNoise, HugeAndNonFiniteCoordinatesAreZero)
{
	const float kInf = std::numeric_limits<float>::infinity();
	const float kNaN = std::numeric_limits<float>::quiet_NaN();
	// Floats this large carry no fraction, so both coordinates lie on the lattice.
	EXPECT_EQ(0.0F, PerlinNoise::Noise(3.0e9F, 1.0e20F));
	EXPECT_EQ(0.0F, PerlinNoise::Noise(kInf, 0.5F));
	EXPECT_EQ(0.0F, PerlinNoise::Noise(0.5F, kNaN));
}
}
