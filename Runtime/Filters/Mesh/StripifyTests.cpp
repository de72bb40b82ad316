/*
 * Checks Stripify, Destripify, CountTrianglesInStrip and Striper's 16-bit paths. Most tests
 * stripify a list, turn the strip back into a list with the 16-bit Destripify, and compare
 * canonical, sorted triangle sets. A strip therefore passes when it draws the same triangles with
 * the same orientations, in any order and from any starting vertex. Grid builds the regular
 * meshes, and exact strips are pinned only for tiny lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Filters/Mesh/Striper.h"
#include "Runtime/Filters/Mesh/Stripify.h"

namespace
{
typedef std::array<UInt32, 3> Triangle;

// The triangle rotated so that its smallest index comes first: the same
// triangle with the same orientation compares equal.
Triangle Canonical(UInt32 a, UInt32 b, UInt32 c)
{
	// Rotating keeps the cyclic order and so the winding: (5, 2, 7) becomes (2, 7, 5), while the
	// flipped (2, 5, 7) stays as it is and compares different.
	if (b < a && b < c)
		return { b, c, a };
	if (c < a && c < b)
		return { c, a, b };
	return { a, b, c };
}

// The non-degenerate triangles of a list, canonical and sorted.
std::vector<Triangle> TriangleSet(const std::vector<UInt32>& list)
{
	std::vector<Triangle> set;
	// A trailing partial triangle is skipped, matching Stripify's indexCount / 3, and degenerate
	// triangles are dropped because strips use them only as joins.
	for (size_t i = 0; i + 2 < list.size(); i += 3)
	{
		const UInt32 a = list[i], b = list[i + 1], c = list[i + 2];
		if (a != b && a != c && b != c)
			set.push_back(Canonical(a, b, c));
	}
	// Sorting makes the order in which strips visit triangles irrelevant; duplicates are kept, so
	// a triangle listed twice must come back twice.
	std::sort(set.begin(), set.end());
	return set;
}

std::vector<UInt32> DestripifyAll(const std::vector<UInt32>& strip)
{
	// The strip is narrowed to 16 bits because Destripify takes only UInt16 strips; every index in
	// these tests stays far below 65536.
	std::vector<UInt16> strip16(strip.begin(), strip.end());
	std::vector<UInt32> list;
	Destripify(strip16.data(), static_cast<int>(strip16.size()), &list);
	return list;
}

// A w x h grid of quads, each cut into two counter-clockwise triangles.
std::vector<UInt32> Grid(UInt32 w, UInt32 h)
{
	std::vector<UInt32> list;
	for (UInt32 j = 0; j < h; ++j)
		for (UInt32 i = 0; i < w; ++i)
		{
			// Vertices are numbered row by row, w + 1 per row: for w = 2 the quad at i = 1, j = 0
			// has v00 = 1, v10 = 2, v01 = 4, v11 = 5.
			const UInt32 v00 = j * (w + 1) + i, v10 = v00 + 1, v01 = v00 + w + 1, v11 = v01 + 1;
			// The quad's two triangles run along the diagonal v00 - v11 in opposite directions, so
			// neighbours share edges the way a strip can cross them.
			list.insert(list.end(), { v00, v10, v11, v00, v11, v01 });
		}
	return list;
}

TEST(Stripify, SmallListsGiveTheirExactStrips)
{
	struct Case
	{
		const char* name;
		std::vector<UInt32> list;
		std::vector<UInt32> strip;
	};
	// In the last case the strips 2 0 1 and 5 3 4 are joined by repeating 1 and 5; the extra 5
	// moves 5 3 4 to the even window k = 6 so it keeps its orientation.
	const Case cases[] = {
		{ "one triangle keeps its orientation", { 0, 1, 2 }, { 2, 0, 1 } },
		{ "two neighbours", { 0, 1, 2, 2, 1, 3 }, { 3, 2, 1, 0 } },
		{ "three in a row", { 0, 1, 2, 2, 1, 3, 2, 3, 4 }, { 0, 1, 2, 3, 4 } },
		{ "two apart are joined, the second re-aligned", { 0, 1, 2, 3, 4, 5 }, { 2, 0, 1, 1, 5, 5, 5, 3, 4 } },
	};
	for (const Case& c : cases)
	{
		// out starts non-empty, so the test shows that Stripify replaces the contents rather than
		// appending to them.
		std::vector<UInt32> strip = { 99 };
		ASSERT_TRUE(Stripify(c.list.data(), static_cast<int>(c.list.size()), &strip)) << c.name;
		EXPECT_EQ(strip, c.strip) << c.name;
		EXPECT_EQ(strip.capacity(), strip.size()) << c.name;
		EXPECT_EQ(TriangleSet(DestripifyAll(strip)), TriangleSet(c.list)) << c.name;
	}
}

TEST(Stripify, RefusesWhatItCannotStrip)
{
	struct Case
	{
		const char* name;
		std::vector<UInt32> list;
	};
	// In the first case the edge 0 - 1 belongs to all three triangles.
	const Case cases[] = {
		{ "three triangles share one edge", { 0, 1, 2, 1, 0, 3, 0, 1, 4 } },
		{ "fewer than three indices", { 0, 1 } },
		{ "no indices", {} },
	};
	for (const Case& c : cases)
	{
		// A pre-filled out must come back unchanged from every refusal.
		std::vector<UInt32> out = { 7, 8, 9 };
		EXPECT_FALSE(Stripify(c.list.data(), static_cast<int>(c.list.size()), &out)) << c.name;
		EXPECT_EQ(out, (std::vector<UInt32> { 7, 8, 9 })) << c.name;
	}
}

TEST(Stripify, GridsRoundTripToTheSameTriangles)
{
	// The sizes cover a single quad, a single column of quads and a 40 x 30 grid of 2400
	// triangles.
	const UInt32 sizes[][2] = { { 1, 1 }, { 2, 3 }, { 3, 2 }, { 5, 5 }, { 8, 3 }, { 1, 12 }, { 16, 16 }, { 40, 30 } };
	for (const auto& size : sizes)
	{
		const UInt32 w = size[0], h = size[1];
		const UInt32 vertexCount = (w + 1) * (h + 1);
		const std::vector<UInt32> grid = Grid(w, h);

		std::vector<UInt32> withDegenerates = grid;
		// A triangle on a real edge, one on a diagonal, one on a single
		// vertex, and one of a vertex no other triangle uses.
		withDegenerates.insert(withDegenerates.begin(), { 0, 0, 1 });
		// w + 2 is v11 of the first quad, so this triangle lies on that quad's diagonal; the
		// position 3 * w * h is half of the grid's 6 * w * h indices, a triangle boundary in
		// mid-list.
		withDegenerates.insert(withDegenerates.begin() + 3 * (w * h), { w + 2, 0, w + 2 });
		withDegenerates.insert(withDegenerates.end(), { w, w, w, vertexCount, vertexCount, vertexCount + 1 });

		std::vector<UInt32> withDuplicates = grid;
		// A separate triangle twice over, and one with its back-facing twin
		// (a triangle that shares an edge with more than one other is
		// refused, below).
		const UInt32 q = vertexCount;
		withDuplicates.insert(withDuplicates.begin() + 3, { q, q + 1, q + 2 });
		// q + 3, q + 4, q + 5 and q + 3, q + 5, q + 4 share all three edges, each run in opposite
		// directions.
		withDuplicates.insert(withDuplicates.end(), { q, q + 1, q + 2, q + 3, q + 4, q + 5, q + 3, q + 5, q + 4 });

		// A flipped triangle runs its shared edges in the same direction as its neighbours, so a
		// strip cannot cross them without changing a winding.
		std::vector<UInt32> withFlipped = grid;
		// Every third triangle wound the other way.
		for (size_t t = 0; t < withFlipped.size() / 3; t += 3)
			std::swap(withFlipped[t * 3], withFlipped[t * 3 + 1]);

		const struct
		{
			const char* name;
			const std::vector<UInt32>& list;
		} lists[] = { { "grid", grid }, { "degenerates", withDegenerates }, { "duplicates", withDuplicates }, { "flipped", withFlipped } };
		for (const auto& l : lists)
		{
			// Adds the list name and grid size to every failure reported below.
			SCOPED_TRACE(testing::Message() << l.name << " " << w << " x " << h);
			std::vector<UInt32> strip;
			ASSERT_TRUE(Stripify(l.list.data(), static_cast<int>(l.list.size()), &strip));
			const std::vector<Triangle> expected = TriangleSet(l.list);
			EXPECT_EQ(TriangleSet(DestripifyAll(strip)), expected);
			// The number of drawing windows must equal the number of non-degenerate triangles, so
			// no triangle is drawn twice.
			EXPECT_EQ(CountTrianglesInStrip(strip.data(), static_cast<int>(strip.size())), static_cast<int>(expected.size()));
		}
	}
}

TEST(Stripify, DuplicatesThatCrowdAnEdgeAreRefused)
{
	// A duplicate of a grid triangle puts three triangles on the original's
	// inner edges; a quad twice over puts four on its diagonal.
	std::vector<UInt32> innerTwice = Grid(3, 3);
	// Indices 24 to 26 are the ninth triangle, the first of the centre quad at i = 1, j = 1, whose
	// three edges are all shared inside the grid.
	innerTwice.insert(innerTwice.end(), innerTwice.begin() + 24, innerTwice.begin() + 27);
	const std::vector<UInt32> quad = Grid(1, 1);
	std::vector<UInt32> quadTwice = quad;
	quadTwice.insert(quadTwice.end(), quad.begin(), quad.end());
	for (const std::vector<UInt32>* list : { &innerTwice, &quadTwice })
	{
		std::vector<UInt32> strip;
		EXPECT_FALSE(Stripify(list->data(), static_cast<int>(list->size()), &strip));
		// A refusal leaves the empty strip untouched.
		EXPECT_TRUE(strip.empty());
	}
}

TEST(Stripify, NeighboursOfOppositeWindingKeepTheirOrientations)
{
	// The second triangle runs along the shared edge 0 -> 1 in the same
	// direction as the first: a strip crossing that edge would flip one.
	const std::vector<UInt32> list = { 0, 1, 2, 0, 1, 3 };
	std::vector<UInt32> strip;
	ASSERT_TRUE(Stripify(list.data(), static_cast<int>(list.size()), &strip));
	// Only the triangle set is checked, so each triangle must come back with its own winding
	// whatever the strip looks like.
	EXPECT_EQ(TriangleSet(DestripifyAll(strip)), TriangleSet(list));
}

TEST(Striper, SixteenBitInputAndOutputGiveTheSameStrips)
{
	const std::vector<UInt32> list32 = Grid(6, 4);
	const std::vector<UInt16> list16(list32.begin(), list32.end());
	for (bool connect : { false, true })
	{
		STRIPERCREATE create32;
		create32.faceCount = static_cast<UInt32>(list32.size() / 3);
		create32.indices32 = list32.data();
		create32.keepWinding = true;
		create32.fewestNeighboursFirst = true;
		create32.connectAllStrips = connect;
		// create16 copies every flag and changes only the index width of input and output.
		STRIPERCREATE create16 = create32;
		create16.indices32 = nullptr;
		create16.indices16 = list16.data();
		create16.outputWords = true;

		Striper striper32, striper16;
		STRIPERRESULT result32, result16;
		ASSERT_TRUE(striper32.Init(create32) && striper32.Compute(result32));
		ASSERT_TRUE(striper16.Init(create16) && striper16.Compute(result16));
		ASSERT_EQ(result16.stripCount, result32.stripCount);
		// Without joining, the 48 triangles of the 6 x 4 grid must give more than one strip; with
		// joining, exactly one.
		EXPECT_EQ(connect, result32.stripCount == 1);

		// The runs lie one after the other, so the sum of the lengths bounds both arrays.
		UInt32 total = 0;
		for (UInt32 i = 0; i < result32.stripCount; ++i)
		{
			EXPECT_EQ(result16.stripLengths[i], result32.stripLengths[i]);
			total += result32.stripLengths[i];
		}
		const UInt32* runs32 = static_cast<const UInt32*>(result32.stripRuns);
		const UInt16* runs16 = static_cast<const UInt16*>(result16.stripRuns);
		EXPECT_EQ(std::vector<UInt32>(runs16, runs16 + total), std::vector<UInt32>(runs32, runs32 + total));
	}
}

TEST(Destripify, ReadsOddWindowsBackwardsAndSkipsDegenerates)
{
	struct Case
	{
		std::vector<UInt16> strip;
		std::vector<UInt32> list;
	};
	// In the third case the window 2, 3, 4 sits at the odd k = 3 and comes out as 3, 2, 4.
	const Case cases[] = {
		{ { 0, 1, 2, 3 }, { 0, 1, 2, 2, 1, 3 } },
		{ { 0, 1, 1, 2 }, {} },
		{ { 0, 1, 2, 2, 3, 4 }, { 0, 1, 2, 3, 2, 4 } },
		{ { 0, 1 }, {} },
	};
	for (const Case& c : cases)
	{
		// out starts with 42, so the test checks that Destripify appends rather than replaces.
		std::vector<UInt32> out = { 42 };
		Destripify(c.strip.data(), static_cast<int>(c.strip.size()), &out);
		std::vector<UInt32> expected = { 42 };
		expected.insert(expected.end(), c.list.begin(), c.list.end());
		EXPECT_EQ(out, expected);
	}
}

TEST(CountTrianglesInStrip, CountsWindowsOfThreeDifferentIndices)
{
	const UInt16 strip16[] = { 0, 1, 2, 2, 3, 4 };
	const UInt32 strip32[] = { 0, 1, 2, 2, 3, 4 };
	// Of the four windows only 0 1 2 and 2 3 4 draw; the repeated 2 makes the middle two
	// degenerate.
	EXPECT_EQ(CountTrianglesInStrip(strip16, 6), 2);
	EXPECT_EQ(CountTrianglesInStrip(strip32, 6), 2);
	EXPECT_EQ(CountTrianglesInStrip(strip32, 2), 0);
	EXPECT_EQ(CountTrianglesInStrip(strip32, 0), 0);
}
}
