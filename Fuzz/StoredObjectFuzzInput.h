#pragma once
// The input of the fuzz targets that read one stored engine object: one
// options byte, then for the type-tree reader a stored type tree in the
// serialized-file form of version 6 (WriteTypeTree), then the object's
// stored bytes:
//   options bit 0   the bytes are in the opposite byte order
//   options bit 1   read with the type-tree reader (a tree follows the
//                   options); otherwise the streamed reader
#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/StoredObjectTestSupport.h"

enum StoredObjectFuzzOptions
{
	kStoredObjectFuzzSwap = 1 << 0,
	kStoredObjectFuzzSafe = 1 << 1,
};

// Reads the input into the object; false (the object untouched) for an
// empty input or a tree that cannot be read.
inline bool ReadFuzzedObject(Object& object, const uint8_t* data, size_t size)
{
	if (size < 1)
		return false;
	const int options = data[0];
	return ReadStoredObjectInput(object, data + 1, data + size, (options & kStoredObjectFuzzSafe) != 0, (options & kStoredObjectFuzzSwap) != 0);
}
