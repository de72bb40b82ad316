#pragma once
// The input of the font and text-mesh fuzz target: one options byte, then
// for the type-tree reader the stored type tree (serialized-file form of
// version 6), then the object's stored bytes.
#include <vector>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Types.h"

enum FontFuzzOptions
{
	kFontFuzzSwap = 1 << 0,     // the bytes are in the opposite byte order
	kFontFuzzSafe = 1 << 1,     // read by the type-tree reader
	kFontFuzzTextMesh = 1 << 2, // a text mesh, else a font
};

// tree is null for the streamed reader.
inline std::vector<UInt8> MakeFontFuzzInput(int options, const TypeTree* tree, const std::vector<UInt8>& bytes)
{
	std::vector<UInt8> input(1, static_cast<UInt8>(options));
	if (tree != nullptr)
		WriteTypeTree(*tree, input, 6);
	input.insert(input.end(), bytes.begin(), bytes.end());
	return input;
}
