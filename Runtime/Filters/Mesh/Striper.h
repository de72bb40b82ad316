#pragma once
// Builds triangle strips from a triangle list: finds the triangles'
// adjacency, grows strips greedily (each time the longest of three candidates
// through a start triangle), keeps the triangles' winding, and can join all
// strips into one with degenerate triangles.
//
// Strip format: triangle k of s0, s1, ... is (s[k], s[k+1], s[k+2]) for an
// even k and (s[k+1], s[k], s[k+2]) for an odd k, so every triangle keeps the
// orientation of the first. A triangle with two equal indices is degenerate:
// it draws nothing and only joins or re-aligns strips.
#include "Runtime/Utilities/Types.h"

class CustomArray;
namespace Vorlan
{
class Adjacencies;
}

struct STRIPERCREATE
{
	UInt32 faceCount = 0;
	// Three indices per triangle. indices16 is used instead of indices32 when
	// it is not null. Borrowed for the duration of Striper::Init.
	const UInt32* indices32 = nullptr;
	const UInt16* indices16 = nullptr;
	// Store strip indices as 16-bit values instead of 32-bit.
	bool outputWords = false;
	// Every strip starts with the first triangle's own orientation.
	bool keepWinding = false;
	// Try start triangles in the order of fewest neighbours.
	bool fewestNeighboursFirst = false;
	// Join all strips into one.
	bool connectAllStrips = false;
};

// The arrays belong to the Striper and live until it is destroyed or
// initialized again.
struct STRIPERRESULT
{
	UInt32 stripCount = 0;
	UInt32* stripLengths = nullptr;
	// The strips' indices one after the other, 16- or 32-bit as asked.
	void* stripRuns = nullptr;
};

class Striper
{
public:
	Striper();
	~Striper();
	Striper(const Striper&) = delete;
	Striper& operator=(const Striper&) = delete;

	// Frees earlier results, builds the adjacency and copies the flags. False
	// when the adjacency cannot be built (an edge shared by three or more
	// triangles, or out of memory).
	bool Init(const STRIPERCREATE& create);
	// Builds the strips, and joins them when asked. False only without
	// adjacency or out of memory.
	bool Compute(STRIPERRESULT& result);
	// Releases all arrays and the adjacency.
	void FreeUsedRam();

private:
	UInt32 ComputeBestStrip(UInt32 face);
	UInt32 TrackStrip(UInt32 face, UInt32 oldest, UInt32 middle, UInt32* strip, UInt32* faces, bool* tags);
	bool ConnectAllStrips(STRIPERRESULT& result);
	bool StoreIndex(CustomArray& array, UInt32 index);
	UInt32 ReadRun(const void* runs, UInt32 position) const;

	Vorlan::Adjacencies* m_Adjacencies;
	bool* m_Tags; // one per triangle: already in a strip
	UInt32 m_StripCount;
	CustomArray* m_StripLengths;
	CustomArray* m_StripRuns;
	UInt32 m_TotalLength;
	CustomArray* m_SingleStrip;
	bool m_OutputWords;
	bool m_KeepWinding;
	bool m_FewestNeighboursFirst;
	bool m_ConnectAllStrips;

	// Working arrays of the three candidate strips while Compute runs: indices
	// (faceCount + 5 each) and triangles (faceCount + 2 each).
	UInt32* m_CandidateIndices;
	UInt32* m_CandidateFaces;
	// A store ran out of memory during Compute.
	bool m_OutOfMemory;
};
