#pragma once
// Least-significant-byte-first radix sort of 32-bit keys. The keys are not
// moved: the result is a permutation (the ranks) that lists the keys' indices
// in ascending order. Stable, so that successive sorts of equally long key
// arrays with one sorter order by the last keys first and by the earlier
// keys on ties.
#include "Runtime/Utilities/Types.h"

class RadixSorter
{
public:
	RadixSorter();
	~RadixSorter();
	RadixSorter(const RadixSorter&) = delete;
	RadixSorter& operator=(const RadixSorter&) = delete;

	// Sorts count keys, as signed or unsigned 32-bit values. Starts from the
	// ranks of the previous sort when that sorted the same number of keys,
	// otherwise from the identity. Already ordered keys (in the current rank
	// order) return after one counting pass. When the rank arrays cannot be
	// allocated, GetRanks() is null afterwards.
	RadixSorter& Sort(const UInt32* input, UInt32 count, bool signedValues);

	// The permutation of the last sort: GetRanks()[0] is the index of the
	// smallest key. Valid until the next sort or the sorter's destruction.
	const UInt32* GetRanks() const { return m_Ranks; }

private:
	bool Resize(UInt32 count);

	UInt32 m_Histogram[4 * 256];
	UInt32 m_Offsets[256];
	UInt32 m_Capacity;
	// Number of keys of the previous sort: its ranks hold indices below it.
	UInt32 m_PreviousCount;
	UInt32* m_Ranks;
	UInt32* m_Ranks2;
};
