#pragma once
// The input of the Texture2D fuzz target: one options byte, then a texture's
// stored bytes.
//   options bit 0   the bytes are in the opposite byte order
//   options bit 1   read by the type-tree reader (against Texture2D's own
//                   type tree) instead of the streamed reader
#include <vector>

#include "Runtime/Utilities/Types.h"

enum Texture2DFuzzOptions
{
	kTexture2DFuzzSwapped = 1 << 0,
	kTexture2DFuzzTypeTreeReader = 1 << 1,
};

inline std::vector<UInt8> MakeTexture2DFuzzInput(int options, const std::vector<UInt8>& stored)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	input.insert(input.end(), stored.begin(), stored.end());
	return input;
}
