/*
 * Checks two things. First, edge lookup on a single triangle. Second, which triangle pairs Init
 * links, leaves unlinked or rejects when it reads 32-bit indices. Expected links are written as
 * MakeLink(neighbour face, neighbour's own edge number), so every linked pair is checked from both
 * sides.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Filters/Mesh/Adjacencies.h"

namespace
{
using Vorlan::AdjTriangle;
using Vorlan::kNoNeighbour;
using Vorlan::MakeLink;

TEST(AdjTriangle, FindsEdgesAndOppositeVertices)
{
	// Vertices 4, 7, 9 give edges 0 = 4-7, 1 = 4-9, 2 = 7-9; the pairs (4, 5) and (4, 4) match no
	// edge.
	const AdjTriangle t = { { 4, 7, 9 }, { kNoNeighbour, kNoNeighbour, kNoNeighbour } };
	struct Case { UInt32 a, b; UInt8 edge; UInt32 opposite; };
	const Case cases[] = {
		{ 4, 7, 0, 9 }, { 7, 4, 0, 9 }, { 4, 9, 1, 7 }, { 9, 4, 1, 7 }, { 7, 9, 2, 4 }, { 9, 7, 2, 4 },
		{ 4, 5, 255, 0xFFFFFFFF }, { 4, 4, 255, 0xFFFFFFFF },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(t.FindEdge(c.a, c.b), c.edge) << c.a << " " << c.b;
		EXPECT_EQ(t.OppositeVertex(c.a, c.b), c.opposite) << c.a << " " << c.b;
	}
}

TEST(Adjacencies, LinksNeighboursOfConsistentWinding)
{
	// 0: (0 1 2); 1: (2 1 3) shares 1-2 the other way round; 2: (1 2 4)
	// shares 1-2 the same way round as 0; 3: (3 5 6) touches nothing.
	struct Case
	{
		const char* name;
		std::vector<UInt32> list;
		bool built;
		std::vector<std::array<UInt32, 3>> links;
	};
	// In "neighbours", triangle 0 walks its edge 2 as 1 -> 2 and triangle 1 walks its edge 0 as 2
	// -> 1, so they link. In "same direction", triangle 1 walks 1 -> 2 too and stays unlinked.
	// Edge 1-2 in three triangles makes Init fail. Degenerate triangles 1 and 2 add no edges, yet
	// keep their slots, so the pair is 0 and 3.
	const Case cases[] = {
		{ "neighbours", { 0, 1, 2, 2, 1, 3 }, true,
			{ { kNoNeighbour, kNoNeighbour, MakeLink(1, 0) }, { MakeLink(0, 2), kNoNeighbour, kNoNeighbour } } },
		{ "same direction stays unlinked", { 0, 1, 2, 1, 2, 4 }, true,
			{ { kNoNeighbour, kNoNeighbour, kNoNeighbour }, { kNoNeighbour, kNoNeighbour, kNoNeighbour } } },
		{ "three on one edge", { 0, 1, 2, 2, 1, 3, 1, 2, 4 }, false, {} },
		{ "degenerate triangles link nothing and do not crowd an edge", { 0, 1, 2, 1, 1, 2, 2, 2, 2, 2, 1, 3 }, true,
			{ { kNoNeighbour, kNoNeighbour, MakeLink(3, 0) }, { kNoNeighbour, kNoNeighbour, kNoNeighbour },
				{ kNoNeighbour, kNoNeighbour, kNoNeighbour }, { MakeLink(0, 2), kNoNeighbour, kNoNeighbour } } },
	};
	for (const Case& c : cases)
	{
		Vorlan::Adjacencies adjacencies;
		const int faceCount = static_cast<int>(c.list.size() / 3);
		// A null indices16 makes Init read the 32-bit list.
		ASSERT_EQ(adjacencies.Init(nullptr, c.list.data(), faceCount), c.built) << c.name;
		if (!c.built)
			continue;
		ASSERT_EQ(adjacencies.GetFaceCount(), static_cast<UInt32>(faceCount));
		for (int f = 0; f < faceCount; ++f)
			for (int e = 0; e < 3; ++e)
			{
				// Every triangle, degenerate ones included, keeps its vertex refs in input order.
				EXPECT_EQ(adjacencies.GetFaces()[f].vertexRefs[e], c.list[f * 3 + e]) << c.name;
				EXPECT_EQ(adjacencies.GetFaces()[f].links[e], c.links[f][e]) << c.name << " face " << f << " edge " << e;
			}
	}
}
}
