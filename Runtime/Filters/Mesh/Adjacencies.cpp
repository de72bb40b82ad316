#include "Runtime/Filters/Mesh/Adjacencies.h"

#include <cstdlib>

#include "Runtime/Filters/Mesh/RadixSorter.h"

namespace Vorlan
{
UInt8 AdjTriangle::FindEdge(UInt32 a, UInt32 b) const
{
	const UInt32 v0 = vertexRefs[0];
	const UInt32 v1 = vertexRefs[1];
	const UInt32 v2 = vertexRefs[2];
	if ((v0 == a && v1 == b) || (v0 == b && v1 == a))
		return 0;
	if ((v0 == a && v2 == b) || (v0 == b && v2 == a))
		return 1;
	if ((v1 == a && v2 == b) || (v1 == b && v2 == a))
		return 2;
	return 255;
}

UInt32 AdjTriangle::OppositeVertex(UInt32 a, UInt32 b) const
{
	switch (FindEdge(a, b))
	{
	case 0: return vertexRefs[2];
	case 1: return vertexRefs[1];
	case 2: return vertexRefs[0];
	default: return 0xFFFFFFFF;
	}
}

namespace
{
// True when the triangle's winding runs along edge e from its smaller to its
// larger vertex index. Edge 0 is walked v0 -> v1, edge 1 v2 -> v0, edge 2
// v1 -> v2.
bool EdgeRunsUp(const AdjTriangle& t, UInt8 e)
{
	switch (e)
	{
	case 0: return t.vertexRefs[0] < t.vertexRefs[1];
	case 1: return t.vertexRefs[2] < t.vertexRefs[0];
	default: return t.vertexRefs[1] < t.vertexRefs[2];
	}
}
}

Adjacencies::Adjacencies()
	: m_EdgeCount(0)
	, m_CurrentFaceCount(0)
	, m_Edges(nullptr)
	, m_FaceCount(0)
	, m_Faces(nullptr)
{
}

Adjacencies::~Adjacencies()
{
	Release();
}

void Adjacencies::Release()
{
	std::free(m_Edges);
	std::free(m_Faces);
	m_Edges = nullptr;
	m_Faces = nullptr;
	m_EdgeCount = m_CurrentFaceCount = m_FaceCount = 0;
}

bool Adjacencies::Init(const UInt16* indices16, const UInt32* indices32, int faceCount)
{
	Release();
	if (faceCount < 0 || static_cast<UInt32>(faceCount) > kLinkFaceMask)
		return false;
	if (faceCount > 0 && indices16 == nullptr && indices32 == nullptr)
		return false;

	m_FaceCount = static_cast<UInt32>(faceCount);
	m_Faces = static_cast<AdjTriangle*>(std::malloc(sizeof(AdjTriangle) * (m_FaceCount > 0 ? m_FaceCount : 1)));
	m_Edges = static_cast<EdgeRecord*>(std::malloc(sizeof(EdgeRecord) * (m_FaceCount > 0 ? m_FaceCount * 3 : 1)));
	if (m_Faces == nullptr || m_Edges == nullptr)
	{
		Release();
		return false;
	}

	for (UInt32 i = 0; i < m_FaceCount; ++i)
	{
		if (indices16 != nullptr)
			AddTriangle(indices16[i * 3], indices16[i * 3 + 1], indices16[i * 3 + 2]);
		else
			AddTriangle(indices32[i * 3], indices32[i * 3 + 1], indices32[i * 3 + 2]);
	}

	const bool linked = CreateDatabase();
	std::free(m_Edges);
	m_Edges = nullptr;
	m_EdgeCount = 0;
	return linked;
}

void Adjacencies::AddTriangle(UInt32 a, UInt32 b, UInt32 c)
{
	const UInt32 face = m_CurrentFaceCount++;
	AdjTriangle& t = m_Faces[face];
	t.vertexRefs[0] = a;
	t.vertexRefs[1] = b;
	t.vertexRefs[2] = c;
	t.links[0] = t.links[1] = t.links[2] = kNoNeighbour;

	// A degenerate triangle draws nothing; its repeated edges would pair with
	// each other or crowd a real edge into a three-way edge.
	if (a == b || a == c || b == c)
		return;
	const UInt32 ends[3][2] = { { a, b }, { a, c }, { b, c } };
	for (const auto& e : ends)
	{
		EdgeRecord& r = m_Edges[m_EdgeCount++];
		r.ref0 = e[0] < e[1] ? e[0] : e[1];
		r.ref1 = e[0] < e[1] ? e[1] : e[0];
		r.face = face;
	}
}

bool Adjacencies::CreateDatabase()
{
	if (m_EdgeCount == 0)
		return true;

	UInt32* keys = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * m_EdgeCount));
	if (keys == nullptr)
		return false;

	// Three stable sorts, last key first: the edges end up ordered by ref1,
	// then ref0, then triangle number.
	RadixSorter sorter;
	for (UInt32 i = 0; i < m_EdgeCount; ++i)
		keys[i] = m_Edges[i].face;
	sorter.Sort(keys, m_EdgeCount, true);
	for (UInt32 i = 0; i < m_EdgeCount; ++i)
		keys[i] = m_Edges[i].ref0;
	sorter.Sort(keys, m_EdgeCount, true);
	for (UInt32 i = 0; i < m_EdgeCount; ++i)
		keys[i] = m_Edges[i].ref1;
	sorter.Sort(keys, m_EdgeCount, true);
	std::free(keys);

	const UInt32* sorted = sorter.GetRanks();
	if (sorted == nullptr)
		return false;

	UInt32 runStart = 0;
	while (runStart < m_EdgeCount)
	{
		const EdgeRecord& first = m_Edges[sorted[runStart]];
		UInt32 runEnd = runStart + 1;
		while (runEnd < m_EdgeCount && m_Edges[sorted[runEnd]].ref0 == first.ref0 && m_Edges[sorted[runEnd]].ref1 == first.ref1)
			++runEnd;

		const UInt32 run = runEnd - runStart;
		if (run > 2)
			return false;
		if (run == 2 && !UpdateLink(first.face, m_Edges[sorted[runStart + 1]].face, first.ref0, first.ref1))
			return false;
		runStart = runEnd;
	}
	return true;
}

bool Adjacencies::UpdateLink(UInt32 f0, UInt32 f1, UInt32 ref0, UInt32 ref1)
{
	AdjTriangle& t0 = m_Faces[f0];
	AdjTriangle& t1 = m_Faces[f1];
	const UInt8 e0 = t0.FindEdge(ref0, ref1);
	const UInt8 e1 = t1.FindEdge(ref0, ref1);
	if (e0 == 255 || e1 == 255)
		return false;
	// Neighbours of consistent winding walk their shared edge in opposite
	// directions. A strip can only cross from one into the other when they
	// do: otherwise one of them would come out flipped.
	if (EdgeRunsUp(t0, e0) == EdgeRunsUp(t1, e1))
		return true;
	t0.links[e0] = MakeLink(f1, e1);
	t1.links[e1] = MakeLink(f0, e0);
	return true;
}
}
