/*
 * Turns four-bone skin records into the two-bone and one-bone forms. Each input record is written
 * to the matching index of a caller-sized output array.
 */
#include "Runtime/Filters/Mesh/BoneInfluence.h"

namespace
{
// At or below this sum the two weights carry no direction to rescale.
const float kMinWeightSum = 0.00001f;
}

void CompactBoneInfluences(const BoneInfluence* influences, int count, BoneInfluence2* out)
{
	for (int i = 0; i < count; ++i)
	{
		const BoneInfluence& in = influences[i];
		BoneInfluence2& compact = out[i];
		// Only the first two weights count. For example, 0.6 and 0.2 sum to 0.8 and become 0.75
		// and 0.25.
		const float sum = in.weight[0] + in.weight[1];
		// A zero or negative sum, such as 0.4 with -0.4, takes the else branch.
		if (sum > kMinWeightSum)
		{
			const float scale = 1.0f / sum;
			compact.weight[0] = in.weight[0] * scale;
			compact.weight[1] = in.weight[1] * scale;
		}
		else
		{
			compact.weight[0] = 1.0f;
			compact.weight[1] = 0.0f;
		}
		compact.boneIndex[0] = in.boneIndex[0];
		compact.boneIndex[1] = in.boneIndex[1];
	}
}

void CompactBoneInfluences(const BoneInfluence* influences, int count, SInt32* out)
{
	for (int i = 0; i < count; ++i)
		out[i] = influences[i].boneIndex[0];
}
