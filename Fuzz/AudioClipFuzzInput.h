#pragma once
// The input of the AudioClip fuzz target: one options byte, then a clip's
// stored bytes.
//   options bit 0   the bytes are in the opposite byte order
//   options bit 1   read by the type-tree reader (against AudioClip's own
//                   type tree) instead of the streamed reader
//   options bit 2   the clip loops while it plays
#include <vector>

#include "Runtime/Utilities/Types.h"

enum AudioClipFuzzOptions
{
	kAudioClipFuzzSwapped = 1 << 0,
	kAudioClipFuzzTypeTreeReader = 1 << 1,
	kAudioClipFuzzLoop = 1 << 2,
};

inline std::vector<UInt8> MakeAudioClipFuzzInput(int options, const std::vector<UInt8>& stored)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	input.insert(input.end(), stored.begin(), stored.end());
	return input;
}
