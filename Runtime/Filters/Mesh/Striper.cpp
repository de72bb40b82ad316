/*
 * Turns an indexed triangle list into triangle strips. Init builds the triangle adjacencies from
 * the indices and keeps the options. Compute visits the triangles in a start order; from each one
 * not yet tagged it grows three candidate strips, keeps the longest, tags its triangles and stores
 * its indices and length in growable arrays. With connectAllStrips the strips are then joined into
 * one through degenerate triangles. The tags and candidate buffers exist only during Compute.
 */
#include "Runtime/Filters/Mesh/Striper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Runtime/Filters/Mesh/Adjacencies.h"
#include "Runtime/Filters/Mesh/CustomArray.h"
#include "Runtime/Filters/Mesh/RadixSorter.h"

namespace
{
const UInt32 kFirstBlockSize = 4096;
}

Striper::Striper()
	: m_Adjacencies(nullptr)
	, m_Tags(nullptr)
	, m_StripCount(0)
	, m_StripLengths(nullptr)
	, m_StripRuns(nullptr)
	, m_TotalLength(0)
	, m_SingleStrip(nullptr)
	, m_OutputWords(false)
	, m_KeepWinding(false)
	, m_FewestNeighboursFirst(false)
	, m_ConnectAllStrips(false)
	, m_CandidateIndices(nullptr)
	, m_CandidateFaces(nullptr)
	, m_OutOfMemory(false)
{
}

Striper::~Striper()
{
	FreeUsedRam();
}

// Resets each pointer and count after freeing, so it can run from Init and again from the
// destructor.
void Striper::FreeUsedRam()
{
	delete m_SingleStrip;
	delete m_StripRuns;
	delete m_StripLengths;
	delete m_Adjacencies;
	std::free(m_Tags);
	std::free(m_CandidateIndices);
	std::free(m_CandidateFaces);
	m_SingleStrip = m_StripRuns = m_StripLengths = nullptr;
	m_Adjacencies = nullptr;
	m_Tags = nullptr;
	m_CandidateIndices = m_CandidateFaces = nullptr;
	m_StripCount = 0;
	m_TotalLength = 0;
}

bool Striper::Init(const STRIPERCREATE& create)
{
	FreeUsedRam();
	m_Adjacencies = new (std::nothrow) Vorlan::Adjacencies;
	if (m_Adjacencies == nullptr)
		return false;
	// Adjacencies::Init takes the count as an int, hence the limit; on failure m_Adjacencies stays
	// null and Compute returns false.
	if (create.faceCount > 0x7FFFFFFF || !m_Adjacencies->Init(create.indices16, create.indices32, static_cast<int>(create.faceCount)))
	{
		delete m_Adjacencies;
		m_Adjacencies = nullptr;
		return false;
	}
	m_OutputWords = create.outputWords;
	m_KeepWinding = create.keepWinding;
	m_FewestNeighboursFirst = create.fewestNeighboursFirst;
	m_ConnectAllStrips = create.connectAllStrips;
	return true;
}

bool Striper::StoreIndex(CustomArray& array, UInt32 index)
{
	// Uses the same width that ReadRun reads back. A failed store only sets m_OutOfMemory, which
	// the strip loop and ConnectAllStrips check afterwards.
	const bool stored = m_OutputWords ? array.Store(static_cast<UInt16>(index)) : array.Store(index);
	if (!stored)
		m_OutOfMemory = true;
	return stored;
}

UInt32 Striper::ReadRun(const void* runs, UInt32 position) const
{
	if (m_OutputWords)
		return static_cast<const UInt16*>(runs)[position];
	return static_cast<const UInt32*>(runs)[position];
}

bool Striper::Compute(STRIPERRESULT& result)
{
	if (m_Adjacencies == nullptr)
		return false;

	const UInt32 faceCount = m_Adjacencies->GetFaceCount();
	const Vorlan::AdjTriangle* faces = m_Adjacencies->GetFaces();

	delete m_SingleStrip;
	delete m_StripRuns;
	delete m_StripLengths;
	m_SingleStrip = nullptr;
	m_StripCount = 0;
	m_TotalLength = 0;
	m_OutOfMemory = false;
	m_StripLengths = new (std::nothrow) CustomArray(kFirstBlockSize);
	m_StripRuns = new (std::nothrow) CustomArray(kFirstBlockSize);
	// At least one element, so a null pointer from these allocations means failure, not a
	// zero-size request.
	const size_t arrayCount = faceCount > 0 ? faceCount : 1;
	m_Tags = static_cast<bool*>(std::calloc(arrayCount, sizeof(bool)));
	// Holds three candidates side by side: a strip of n triangles has n + 2 indices, at most
	// faceCount + 2, and the winding shift in ComputeBestStrip may add one more.
	m_CandidateIndices = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * 3 * (faceCount + 5)));
	m_CandidateFaces = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * 3 * (faceCount + 2)));
	UInt32* order = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * arrayCount));

	bool ok = m_StripLengths != nullptr && m_StripLengths->IsValid() && m_StripRuns != nullptr && m_StripRuns->IsValid()
		&& m_Tags != nullptr && m_CandidateIndices != nullptr && m_CandidateFaces != nullptr && order != nullptr;

	// Start order: the triangles by their number of neighbours (0 to 3); the
	// sort is stable, so equal counts stay in triangle order.
	if (ok && m_FewestNeighboursFirst && faceCount > 0)
	{
		for (UInt32 i = 0; i < faceCount; ++i)
		{
			UInt32 neighbours = 0;
			for (int e = 0; e < 3; ++e)
				neighbours += faces[i].links[e] != Vorlan::kNoNeighbour ? 1 : 0;
			order[i] = neighbours;
		}
		RadixSorter sorter;
		// The ranks are copied out because GetRanks() is only valid while the local sorter lives;
		// a failed allocation leaves ranks null and fails Compute.
		const UInt32* ranks = sorter.Sort(order, faceCount, true).GetRanks();
		if (ranks != nullptr)
			std::memcpy(order, ranks, sizeof(UInt32) * faceCount);
		else
			ok = false;
	}
	else if (ok)
	{
		for (UInt32 i = 0; i < faceCount; ++i)
			order[i] = i;
	}

	if (ok)
	{
		UInt32 position = 0;
		UInt32 done = 0;
		// Each strip tags at least its start triangle, so position only moves forward, and the
		// loop ends once every triangle is in a strip or a store has failed.
		while (done < faceCount && !m_OutOfMemory)
		{
			while (position < faceCount && m_Tags[order[position]])
				++position;
			if (position == faceCount)
				break;
			done += ComputeBestStrip(order[position]);
			++m_StripCount;
		}
		ok = !m_OutOfMemory;
	}

	std::free(order);
	std::free(m_Tags);
	std::free(m_CandidateIndices);
	std::free(m_CandidateFaces);
	m_Tags = nullptr;
	m_CandidateIndices = m_CandidateFaces = nullptr;
	if (!ok)
		return false;

	result.stripCount = m_StripCount;
	// The run array holds 16- or 32-bit indices, according to outputWords, as ReadRun expects.
	result.stripLengths = static_cast<UInt32*>(m_StripLengths->Collapse());
	result.stripRuns = m_StripRuns->Collapse();
	if (m_StripCount > 0 && (result.stripLengths == nullptr || result.stripRuns == nullptr))
		return false;

	if (m_ConnectAllStrips)
		return ConnectAllStrips(result);
	return true;
}

UInt32 Striper::ComputeBestStrip(UInt32 face)
{
	const UInt32 faceCount = m_Adjacencies->GetFaceCount();
	const Vorlan::AdjTriangle& start = m_Adjacencies->GetFaces()[face];
	const UInt32 x = start.vertexRefs[0];
	const UInt32 y = start.vertexRefs[1];
	const UInt32 z = start.vertexRefs[2];
	// The three edges a candidate starts from, each in the triangle's winding.
	const UInt32 firstEdges[3][2] = { { x, y }, { z, x }, { y, z } };

	UInt32 lengths[3];
	UInt32 forwardLengths[3];
	for (int j = 0; j < 3; ++j)
	{
		UInt32* strip = m_CandidateIndices + j * (faceCount + 5);
		UInt32* faces = m_CandidateFaces + j * (faceCount + 2);

		// Walk forward from the start edge, turn the result around, then walk
		// from the start triangle again across its start edge, which extends
		// the candidate backwards.
		const UInt32 forward = TrackStrip(face, firstEdges[j][0], firstEdges[j][1], strip, faces, m_Tags);
		std::reverse(strip, strip + forward);
		std::reverse(faces, faces + forward - 2);
		// The reversed strip ends with the start triangle's vertices, newest first; the second
		// walk rewrites those three in place and goes on across the candidate's start edge.
		const UInt32 backward = TrackStrip(face, strip[forward - 3], strip[forward - 2], strip + forward - 3, faces + forward - 3, m_Tags);

		// The three shared indices count once: a lone triangle gives 3 + 3 - 3 = 3.
		lengths[j] = forward + backward - 3;
		forwardLengths[j] = forward;

		// Each candidate sees the tags as they were before it: undo its own.
		for (UInt32 k = 0; k < lengths[j] - 2; ++k)
			m_Tags[faces[k]] = false;
	}

	// The longest candidate; on equal lengths the earlier one.
	int best = 0;
	for (int j = 1; j < 3; ++j)
	{
		if (lengths[j] > lengths[best])
			best = j;
	}

	UInt32* strip = m_CandidateIndices + best * (faceCount + 5);
	const UInt32* faces = m_CandidateFaces + best * (faceCount + 2);
	UInt32 length = lengths[best];
	const UInt32 triangleCount = length - 2;
	// Only the chosen strip keeps its tags.
	for (UInt32 k = 0; k < triangleCount; ++k)
		m_Tags[faces[k]] = true;

	// An odd forward length leaves the start triangle at an even position with
	// its vertices reversed, and so every triangle of the strip reversed.
	const UInt32 forward = forwardLengths[best];
	if (m_KeepWinding && (forward & 1) != 0)
	{
		if (length > 4)
		{
			std::reverse(strip, strip + length);
			if (((length - forward) & 1) != 0)
			{
				// Shift right by one, repeating the first index: one
				// degenerate triangle moves the rest to the right parity.
				std::memmove(strip + 1, strip, sizeof(UInt32) * length);
				// The memmove writes one slot past the strip, which the candidate's faceCount + 5
				// slots leave room for; this degenerate triangle is not in the returned count.
				++length;
			}
		}
		else
		{
			std::swap(strip[1], strip[2]);
		}
	}

	for (UInt32 k = 0; k < length; ++k)
		StoreIndex(*m_StripRuns, strip[k]);
	if (!m_StripLengths->Store(length))
		m_OutOfMemory = true;
	return triangleCount;
}

// Each step writes the vertex opposite the last two, records and tags the triangle, and crosses
// the edge middle–newest. It stops at a missing edge, a border or a tagged neighbour, and returns
// the number of indices written, which is the triangle count plus two.
UInt32 Striper::TrackStrip(UInt32 face, UInt32 oldest, UInt32 middle, UInt32* strip, UInt32* faces, bool* tags)
{
	const Vorlan::AdjTriangle* triangles = m_Adjacencies->GetFaces();
	strip[0] = oldest;
	strip[1] = middle;
	UInt32 length = 2;
	UInt32 faceSlot = 0;
	for (;;)
	{
		const Vorlan::AdjTriangle& t = triangles[face];
		const UInt32 newest = t.OppositeVertex(oldest, middle);
		strip[length++] = newest;
		faces[faceSlot++] = face;
		tags[face] = true;

		const UInt8 edge = t.FindEdge(middle, newest);
		if (edge == 255)
			return length;
		const UInt32 link = t.links[edge];
		if (link == Vorlan::kNoNeighbour)
			return length;
		const UInt32 next = Vorlan::LinkFace(link);
		if (tags[next])
			return length;

		face = next;
		oldest = middle;
		middle = newest;
	}
}

// Example with keepWinding and the strips a b c and d e f g: after a b c come c d, the total of 5
// is odd, so d is written once more, giving a b c c d d d e f g, of length 10.
bool Striper::ConnectAllStrips(STRIPERRESULT& result)
{
	if (result.stripCount == 0)
		return true;

	m_SingleStrip = new (std::nothrow) CustomArray(kFirstBlockSize);
	if (m_SingleStrip == nullptr || !m_SingleStrip->IsValid())
		return false;

	UInt32 total = 0;
	UInt32 offset = 0;
	UInt32 previousLast = 0;
	for (UInt32 i = 0; i < result.stripCount; ++i)
	{
		const UInt32 length = result.stripLengths[i];
		if (length == 0)
			continue;
		const UInt32 first = ReadRun(result.stripRuns, offset);
		UInt32 begin = 0;
		if (i > 0)
		{
			// Two degenerate triangles lead from the previous strip to this one.
			StoreIndex(*m_SingleStrip, previousLast);
			StoreIndex(*m_SingleStrip, first);
			total += 2;
		}
		if (m_KeepWinding && (total & 1) != 0)
		{
			// The strip would start at an odd position, flipped. A strip that
			// begins with a repeated index loses it; any other gets its first
			// index once more.
			if (length > 1 && ReadRun(result.stripRuns, offset + 1) == first)
			{
				begin = 1;
				// Only the result's length shrinks; offset still advances by the stored length,
				// because the runs are unchanged.
				result.stripLengths[i] = length - 1;
			}
			else
			{
				StoreIndex(*m_SingleStrip, first);
				total += 1;
			}
		}
		for (UInt32 k = begin; k < length; ++k)
			StoreIndex(*m_SingleStrip, ReadRun(result.stripRuns, offset + k));
		total += length - begin;
		previousLast = ReadRun(result.stripRuns, offset + length - 1);
		offset += length;
	}
	if (m_OutOfMemory)
		return false;

	m_TotalLength = total;
	result.stripCount = 1;
	// This points at the striper's own m_TotalLength, which the next Compute or Init resets.
	result.stripLengths = &m_TotalLength;
	result.stripRuns = m_SingleStrip->Collapse();
	// total stays zero only when every strip had length zero.
	return result.stripRuns != nullptr || total == 0;
}
