/*
 * Checks both compaction forms on hand-built records, including sums at or below the threshold,
 * where the first bone takes the whole weight.
 */
#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/BoneInfluence.h"

namespace
{
TEST(BoneInfluence, TwoBoneFormRescalesTheFirstTwoWeights)
{
	struct Case
	{
		const char* name;
		float w0, w1;
		float expected0, expected1;
	};
	const Case cases[] = {
		{ "rescaled to one", 0.6f, 0.2f, 0.75f, 0.25f },
		{ "already one", 0.5f, 0.5f, 0.5f, 0.5f },
		{ "second bone only", 0.0f, 0.3f, 0.0f, 1.0f },
		{ "both zero: first bone alone", 0.0f, 0.0f, 1.0f, 0.0f },
		{ "sum at the threshold", 0.000005f, 0.000005f, 1.0f, 0.0f },
		{ "sum cancels", 0.4f, -0.4f, 1.0f, 0.0f },
	};
	for (const Case& c : cases)
	{
		// The third and fourth weights and bones are non-zero, so the checks would catch them
		// leaking into the two-bone output.
		const BoneInfluence in = { { c.w0, c.w1, 0.7f, 0.1f }, { 3, 5, 7, 9 } };
		BoneInfluence2 out;
		CompactBoneInfluences(&in, 1, &out);
		EXPECT_NEAR(out.weight[0], c.expected0, 1e-6f) << c.name;
		EXPECT_NEAR(out.weight[1], c.expected1, 1e-6f) << c.name;
		EXPECT_EQ(out.boneIndex[0], 3) << c.name;
		EXPECT_EQ(out.boneIndex[1], 5) << c.name;
	}
}

TEST(BoneInfluence, OneBoneFormKeepsTheFirstIndex)
{
	// The second record's weights are all zero. The one-bone form still copies its first index,
	// because it never reads weights.
	const BoneInfluence in[2] = { { { 0.1f, 0.9f, 0, 0 }, { 4, 2, 0, 0 } }, { { 0, 0, 0, 0 }, { 11, 0, 0, 0 } } };
	SInt32 out[2];
	CompactBoneInfluences(in, 2, out);
	EXPECT_EQ(out[0], 4);
	EXPECT_EQ(out[1], 11);
}
}
