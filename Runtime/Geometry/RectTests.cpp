/*
 * Checks Rectf's zeroed default and Clamp against 10 by 10 bounds at the origin.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/Rect.h"

namespace
{
struct ClampCase
{
	const char* name;
	Rectf rect;
	Rectf bounds;
	Rectf expected;
};

// In the left case x rises to 0 while the old right edge stays at -5, giving width -5, raised to
// 0; the right case keeps x = 15, since max keeps the larger corner.
const ClampCase kClampCases[] = {
	{ "inside is unchanged", Rectf(1, 2, 3, 4), Rectf(0, 0, 10, 10), Rectf(1, 2, 3, 4) },
	{ "overlapping is cut on both sides", Rectf(-2, 5, 20, 10), Rectf(0, 0, 10, 10), Rectf(0, 5, 10, 5) },
	{ "wholly right and above gives zero size", Rectf(15, 12, 3, 3), Rectf(0, 0, 10, 10), Rectf(15, 12, 0, 0) },
	{ "wholly left and below gives zero size", Rectf(-8, -9, 3, 3), Rectf(0, 0, 10, 10), Rectf(0, 0, 0, 0) },
};

TEST(Rectf, DefaultIsAllZero)
{
	Rectf r;
	EXPECT_EQ(0.0F, r.x);
	EXPECT_EQ(0.0F, r.y);
	EXPECT_EQ(0.0F, r.width);
	EXPECT_EQ(0.0F, r.height);
}

TEST(Rectf, ClampIntersectsWithBoundsAndNeverGoesNegative)
{
	for (const ClampCase& c : kClampCases)
	{
		SCOPED_TRACE(c.name);
		Rectf r = c.rect;
		r.Clamp(c.bounds);
		EXPECT_FLOAT_EQ(c.expected.x, r.x);
		EXPECT_FLOAT_EQ(c.expected.y, r.y);
		EXPECT_FLOAT_EQ(c.expected.width, r.width);
		EXPECT_FLOAT_EQ(c.expected.height, r.height);
	}
}
}
