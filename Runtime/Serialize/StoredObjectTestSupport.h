#pragma once
// Test and fuzz helpers: an engine object read from its stored bytes in
// memory, without a file, by the type-tree reader or the streamed readers,
// and the type tree an object of a class generates. (Writing is the
// engine's own WriteObjectToVector, TransferUtility.h.)
#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

// Reads bytes laid out as tree into the object with the type-tree reader
// (opposite byte order when swapped). Whether the read failed: it went out
// of the bytes' bounds.
inline bool SafeReadObject(Object& object, const TypeTree& tree, std::vector<UInt8>& bytes, bool swapped = false)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, swapped ? kSwapEndianess : 0);
	object.VirtualRedirectTransfer(reader);
	const bool failed = reader.GetCache().IsOutOfBounds();
	reader.CacheEnd();
	return failed;
}

template<bool kSwap>
bool StreamedReadObject(Object& object, std::vector<UInt8>& bytes)
{
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	StreamedBinaryRead<kSwap> reader;
	reader.m_Cache.InitRead(cacher, 0, static_cast<int>(bytes.size()));
	object.VirtualRedirectTransfer(reader);
	const bool failed = reader.m_Cache.IsOutOfBounds();
	reader.m_Cache.End();
	return failed;
}

// Reads bytes in field order into the object with the streamed reader of
// either byte order; whether the read failed, as above.
inline bool StreamedReadObject(Object& object, std::vector<UInt8>& bytes, bool swapped = false)
{
	return swapped ? StreamedReadObject<true>(object, bytes) : StreamedReadObject<false>(object, bytes);
}

// The type tree that an object of the class generates, made on the first
// call (from an object made and destroyed for it) and kept for the process.
template<int kClassID>
const TypeTree& GeneratedTypeTree()
{
	static const TypeTree tree = [] {
		TypeTree generated;
		Object* object = Object::Produce(kClassID);
		GenerateTypeTree(*object, &generated, 0);
		DestroyObject(object);
		return generated;
	}();
	return tree;
}

// Turns bytes laid out as tree into the other byte order, value by value
// (2-, 4- and 8-byte values; a colour's four bytes are stored in the same
// order either way). False when the bytes do not fit the tree.
inline bool SwapStoredBytes(const TypeTree& tree, std::vector<UInt8>& bytes)
{
	StoredDataVisitor swap;
	swap.onLeaf = [](const TypeTree& leaf, UInt8* value) {
		if (leaf.m_Father != nullptr && leaf.m_Father->m_Type == "ColorRGBA" && leaf.m_Father->m_ByteSize == 4)
			return;
		if (leaf.m_ByteSize == 2 || leaf.m_ByteSize == 4 || leaf.m_ByteSize == 8)
			std::reverse(value, value + leaf.m_ByteSize);
	};
	SInt64 position = 0;
	return VisitStoredData(tree, bytes.data(), static_cast<SInt64>(bytes.size()), &position, swap);
}

// The bytes in the other byte order (SwapStoredBytes); empty when the bytes
// do not follow the tree.
inline std::vector<UInt8> Swapped(const TypeTree& tree, std::vector<UInt8> bytes)
{
	if (!SwapStoredBytes(tree, bytes))
		return std::vector<UInt8>();
	return bytes;
}

// Reads bytes into an object of the class by the type-tree reader (against
// the class's own generated tree) or the streamed reader, in either byte
// order; whether the read failed, as above.
template<int kClassID>
bool ReadStoredObject(Object& object, std::vector<UInt8>& bytes, bool typeTree, bool swapped)
{
	return typeTree ? SafeReadObject(object, GeneratedTypeTree<kClassID>(), bytes, swapped) : StreamedReadObject(object, bytes, swapped);
}

// Reads a stored object given as fuzz input bytes [cursor, end): for the
// type-tree reader a stored type tree in the serialized-file form of
// version 6 (WriteTypeTree) comes first, then the object's bytes (the
// opposite byte order when swapped). False, leaving the object untouched,
// when the tree cannot be read.
inline bool ReadStoredObjectInput(Object& object, const unsigned char* cursor, const unsigned char* end, bool typeTreeReader, bool swapped)
{
	TypeTree tree;
	if (typeTreeReader && !ReadTypeTree(tree, cursor, end, 6, false))
		return false;
	std::vector<UInt8> bytes(cursor, end);
	if (typeTreeReader)
		SafeReadObject(object, tree, bytes, swapped);
	else
		StreamedReadObject(object, bytes, swapped);
	return true;
}

// A fuzz input in the form ReadStoredObjectInput reads, after one options
// byte: the tree (for the type-tree reader; null for the streamed one),
// then the object's bytes.
inline std::vector<UInt8> MakeStoredObjectInput(int options, const TypeTree* tree, const std::vector<UInt8>& bytes)
{
	std::vector<UInt8> input(1, static_cast<UInt8>(options));
	if (tree != nullptr)
		WriteTypeTree(*tree, input, 6);
	input.insert(input.end(), bytes.begin(), bytes.end());
	return input;
}
