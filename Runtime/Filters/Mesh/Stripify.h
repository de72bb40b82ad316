#pragma once
// Conversions between triangle lists and triangle strips (strip format: see
// Striper.h).
#include <vector>

#include "Runtime/Utilities/Types.h"

// Number of windows k in 0 .. count - 3 whose three indices are pairwise
// different: the strip's triangles that draw something. 0 for fewer than
// three indices.
int CountTrianglesInStrip(const UInt16* strip, int count);
int CountTrianglesInStrip(const UInt32* strip, int count);

// Appends the strip's non-degenerate triangles to out as a triangle list,
// each with the orientation it has in the strip.
void Destripify(const UInt16* strip, int count, std::vector<UInt32>* out);

// Turns a triangle list (indexCount / 3 triangles, a trailing partial
// triangle ignored) into one strip that keeps every triangle's winding. On
// success replaces out with the strip (capacity trimmed to its length) and
// returns true. False, leaving out untouched, for fewer than three indices or
// when the triangles cannot be stripped (an edge shared by three or more
// triangles).
bool Stripify(const UInt32* triangles, int indexCount, std::vector<UInt32>* out);
