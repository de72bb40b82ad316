#pragma once
// Per-vertex skin weights in the three compact forms that skinning reads.
#include "Runtime/Utilities/Types.h"

// Up to four bones per vertex, as a mesh stores them: 32 bytes.
// Stored as "BoneInfluence": "weight[0]" to "weight[3]", then "boneIndex[0]"
// to "boneIndex[3]", exactly its memory layout.
struct BoneInfluence
{
	float weight[4];
	SInt32 boneIndex[4];

	static const char* GetTypeString() { return "BoneInfluence"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(weight[0], "weight[0]");
		transfer.Transfer(weight[1], "weight[1]");
		transfer.Transfer(weight[2], "weight[2]");
		transfer.Transfer(weight[3], "weight[3]");
		transfer.Transfer(boneIndex[0], "boneIndex[0]");
		transfer.Transfer(boneIndex[1], "boneIndex[1]");
		transfer.Transfer(boneIndex[2], "boneIndex[2]");
		transfer.Transfer(boneIndex[3], "boneIndex[3]");
	}
};
static_assert(sizeof(BoneInfluence) == 32, "BoneInfluence is 4 floats then 4 int32");

// Two bones per vertex, weights summing to one: 16 bytes.
struct BoneInfluence2
{
	float weight[2];
	SInt32 boneIndex[2];
};
static_assert(sizeof(BoneInfluence2) == 16, "BoneInfluence2 is 2 floats then 2 int32");

// The two-bone form of count records: the first two weights rescaled to sum
// to one and their bone indices. A vertex whose first two weights sum to
// 0.00001 or less (nothing to rescale) follows its first bone alone, weights
// (1, 0), instead of dividing by (almost) zero.
void CompactBoneInfluences(const BoneInfluence* influences, int count, BoneInfluence2* out);

// The one-bone form of count records: the first bone index of each vertex,
// which skinning applies with weight one.
void CompactBoneInfluences(const BoneInfluence* influences, int count, SInt32* out);
