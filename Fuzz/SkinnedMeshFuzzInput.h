#pragma once
// The input of the skinned mesh fuzz target:
//   byte 0    options: bit 0 the renderer's bytes are read by the type-tree
//             reader (against the renderer's own type tree) instead of the
//             streamed reader; bits 2-7 the vertex channels the drawing
//             shader reads (a channel mask)
//   byte 1    the bones: 1 + (value & 7) transforms in a chain under the
//             renderer, each turned (value >> 3) * 11 degrees about z
//   bytes 2-5 the length of the renderer's stored bytes (little-endian)
//   then      the renderer's stored bytes, then the mesh's (streamed reader)
// References are stored as instance IDs. The target points the stored bone
// references at its own bones (an ID other than 0 takes bone ID modulo the
// bone count, 0 none) and gives the renderer the mesh it read.
#include <vector>

#include "Runtime/Utilities/Types.h"

enum SkinnedMeshFuzzOptions
{
	kSkinnedMeshFuzzTypeTreeReader = 1 << 0,
	kSkinnedMeshFuzzChannelShift = 2,
};

inline std::vector<UInt8> MakeSkinnedMeshFuzzInput(int options, int bones, const std::vector<UInt8>& renderer, const std::vector<UInt8>& mesh)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	input.push_back(static_cast<UInt8>(bones));
	const UInt32 length = static_cast<UInt32>(renderer.size());
	for (int i = 0; i < 4; ++i)
		input.push_back(static_cast<UInt8>(length >> (8 * i)));
	input.insert(input.end(), renderer.begin(), renderer.end());
	input.insert(input.end(), mesh.begin(), mesh.end());
	return input;
}
