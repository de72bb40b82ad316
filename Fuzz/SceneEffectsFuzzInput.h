#pragma once
// The input of the scene-effects fuzz target:
//   byte 0    options: bit 0 read by the type-tree reader against the tree
//             that follows (else by the streamed reader); bit 1 the stored
//             bytes are in the opposite byte order; bits 2-4 the record's
//             kind (SceneEffectsFuzzKind, taken modulo the number of kinds)
//   byte 1    the scene: bits 0-1 the layer of the component's game object,
//             bits 2-3 the layer of the second and third receivers (the
//             first is on layer 0), bit 4 the camera is orthographic, bit 5
//             the camera does not render layer 2, bit 6 the camera's clear
//             mode is skybox, bit 7 a skybox record gets the six-sided
//             skybox material
//   then      with the type-tree reader, the stored type tree in the
//             serialized-file form of version 6 (WriteTypeTree, in the
//             machine's byte order); then the record's stored bytes.
// References are stored as instance IDs; the target points any that is not
// 0 at the object of its own scene that the field names (a projector's
// material: the target's cookie material); a skybox's stored material is
// replaced as bit 7 of the scene byte says, and so are a flare's texture
// (the target's white texture) and a lens flare's flare (the target's flare
// asset of three elements). A halo manager's record stores nothing of its own: its bytes
// are also read as halos, 20 bytes each (position, size, colour as stored
// in memory), whatever their values.
#include <vector>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Types.h"

const int kSceneEffectsFuzzTreeVersion = 6;

enum SceneEffectsFuzzOptions
{
	kSceneEffectsFuzzTypeTreeReader = 1 << 0,
	kSceneEffectsFuzzSwapped = 1 << 1,
	kSceneEffectsFuzzKindShift = 2,
};

enum SceneEffectsFuzzKind
{
	kSceneEffectsFuzzProjector = 0,
	kSceneEffectsFuzzSkybox,
	kSceneEffectsFuzzHalo,
	kSceneEffectsFuzzHaloLayer,
	kSceneEffectsFuzzHaloManager,
	kSceneEffectsFuzzFlare,
	kSceneEffectsFuzzLensFlare,
	kSceneEffectsFuzzKindCount
};

// tree is written only for the type-tree reader.
inline std::vector<UInt8> MakeSceneEffectsFuzzInput(int options, int scene, const TypeTree* tree, const std::vector<UInt8>& record)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	input.push_back(static_cast<UInt8>(scene));
	if (tree != nullptr)
		WriteTypeTree(*tree, input, kSceneEffectsFuzzTreeVersion);
	input.insert(input.end(), record.begin(), record.end());
	return input;
}
