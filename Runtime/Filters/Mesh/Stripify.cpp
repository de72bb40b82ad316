/*
 * Converts between triangle lists and strips. CountTrianglesInStrip and Destripify walk every
 * three-index window of a strip and skip windows with a repeated index. Stripify hands a 32-bit
 * list to Striper with winding kept, fewest-neighbour starts and all strips joined, then copies
 * out the single strip it yields.
 */
#include "Runtime/Filters/Mesh/Stripify.h"

#include "Runtime/Filters/Mesh/Striper.h"

namespace
{
template<class Index>
int CountTrianglesInStripT(const Index* strip, int count)
{
	int triangles = 0;
	for (int k = 0; k + 2 < count; ++k)
	{
		const Index a = strip[k];
		const Index b = strip[k + 1];
		const Index c = strip[k + 2];
		if (a != b && a != c && b != c)
			++triangles;
	}
	return triangles;
}
}

int CountTrianglesInStrip(const UInt16* strip, int count)
{
	return CountTrianglesInStripT(strip, count);
}

int CountTrianglesInStrip(const UInt32* strip, int count)
{
	return CountTrianglesInStripT(strip, count);
}

void Destripify(const UInt16* strip, int count, std::vector<UInt32>* out)
{
	if (count < 3)
		return;
	// Reserves room for 3 * count new entries, which covers the at most count - 2 triangles, three
	// indices each, that the strip can give.
	out->reserve(out->size() + 3 * static_cast<size_t>(count));
	for (int k = 0; k + 2 < count; ++k)
	{
		const UInt32 a = strip[k];
		const UInt32 b = strip[k + 1];
		const UInt32 c = strip[k + 2];
		if (a == b || a == c || b == c)
			continue;
		// Odd windows run backwards: swapping their first two indices gives
		// them the orientation of the strip's first triangle.
		if ((k & 1) == 0)
		{
			out->push_back(a);
			out->push_back(b);
		}
		else
		{
			out->push_back(b);
			out->push_back(a);
		}
		out->push_back(c);
	}
}

bool Stripify(const UInt32* triangles, int indexCount, std::vector<UInt32>* out)
{
	if (indexCount < 3)
		return false;

	STRIPERCREATE create;
	create.faceCount = static_cast<UInt32>(indexCount / 3);
	create.indices32 = triangles;
	create.indices16 = nullptr;
	create.outputWords = false;
	create.keepWinding = true;
	create.fewestNeighboursFirst = true;
	create.connectAllStrips = true;

	Striper striper;
	STRIPERRESULT result;
	// Anything but exactly one strip is refused too, so out is written only on success.
	if (!striper.Init(create) || !striper.Compute(result) || result.stripCount != 1)
		return false;

	const UInt32* strip = static_cast<const UInt32*>(result.stripRuns);
	// The strip is copied before striper is destroyed, because the result arrays belong to it;
	// building a temporary and swapping gives out a capacity of exactly the strip's length.
	std::vector<UInt32>(strip, strip + result.stripLengths[0]).swap(*out);
	return true;
}
