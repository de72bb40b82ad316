#pragma once
// Triangle adjacency of a triangle list: for each triangle and each of its
// three edges, the neighbouring triangle across that edge. Found by sorting
// the edges, not by searching.
#include "Runtime/Utilities/Types.h"

namespace Vorlan
{
// One edge of one triangle: its two vertex indices (ref0 <= ref1, unsigned)
// and the triangle's number.
struct EdgeRecord
{
	UInt32 ref0;
	UInt32 ref1;
	UInt32 face;
};

// A link is the neighbour's triangle number in the low 30 bits and the
// neighbour's own number for the shared edge in the top 2 bits.
const UInt32 kNoNeighbour = 0xFFFFFFFF;
const UInt32 kLinkFaceMask = 0x3FFFFFFF;
inline UInt32 MakeLink(UInt32 face, UInt32 edge) { return face | (edge << 30); }
inline UInt32 LinkFace(UInt32 link) { return link & kLinkFaceMask; }
inline UInt32 LinkEdge(UInt32 link) { return link >> 30; }

// Edge numbering inside a triangle: edge 0 joins vertex refs 0 and 1, edge 1
// joins 0 and 2, edge 2 joins 1 and 2.
struct AdjTriangle
{
	UInt32 vertexRefs[3];
	UInt32 links[3];

	// 0, 1 or 2 for the edge joining a and b in either order; 255 when none.
	UInt8 FindEdge(UInt32 a, UInt32 b) const;
	// The third vertex of the edge (a, b) in either order; 0xFFFFFFFF when
	// (a, b) is no edge of this triangle.
	UInt32 OppositeVertex(UInt32 a, UInt32 b) const;
};

class Adjacencies
{
public:
	Adjacencies();
	~Adjacencies();
	Adjacencies(const Adjacencies&) = delete;
	Adjacencies& operator=(const Adjacencies&) = delete;

	// Builds the triangles and their links from faceCount triangles of three
	// indices each, read from indices16 when it is not null, else from
	// indices32. Two triangles are linked across an edge only when it runs in
	// opposite directions in them (consistent winding), so that a strip
	// walking from one into the other keeps both orientations. Degenerate
	// triangles (two equal indices) take part in no link. False when an edge
	// is shared by three or more triangles, when faceCount does not fit in a
	// link, or out of memory.
	bool Init(const UInt16* indices16, const UInt32* indices32, int faceCount);

	UInt32 GetFaceCount() const { return m_FaceCount; }
	const AdjTriangle* GetFaces() const { return m_Faces; }

private:
	// Steps of Init. AddTriangle stores the next triangle with no links and
	// appends its edges; CreateDatabase sorts the edges and links the pairs.
	void AddTriangle(UInt32 a, UInt32 b, UInt32 c);
	bool CreateDatabase();
	// Links triangles f0 and f1 across the edge (ref0, ref1); false when
	// either lacks that edge. Leaves them unlinked when the edge runs the same
	// way in both.
	bool UpdateLink(UInt32 f0, UInt32 f1, UInt32 ref0, UInt32 ref1);
	void Release();

	UInt32 m_EdgeCount;
	UInt32 m_CurrentFaceCount;
	EdgeRecord* m_Edges; // freed once the links are built
	UInt32 m_FaceCount;
	AdjTriangle* m_Faces;
};
}
