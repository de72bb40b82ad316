/*
 * Checks that ValidateSkinBoneIndices accepts a bone index only from 0 to boneCount - 1 and
 * rejects any other index with exactly one logged message. Each case writes its index into vertex
 * 2 of the influence array chosen by its bones per vertex. With six bones, 5 is the last valid
 * index and 6 the first rejected one. A bones-per-vertex count that skinning never reads is not
 * checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Filters/Deformation/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Tests/LogCapture.h"

namespace
{
class ValidateSkinBoneIndicesTest : public LogCaptureTest
{
};

TEST_F(ValidateSkinBoneIndicesTest, AcceptsIndicesUpToTheLastBoneOnly)
{
	struct Case
	{
		const char* name;
		int bonesPerVertex;
		SInt32 badIndex; // written into vertex 2, slot bonesPerVertex - 1
		const char* error;
	};
	const Case cases[] = {
		{ "last bone, four bones per vertex", 4, 5, nullptr },
		{ "last bone, two bones per vertex", 2, 5, nullptr },
		{ "last bone, one bone per vertex", 1, 5, nullptr },
		{ "past the last bone, four", 4, 6, "Skinned mesh vertex 2 uses bone 6, but the skinned mesh has 6 bones." },
		{ "past the last bone, two", 2, 6, "Skinned mesh vertex 2 uses bone 6, but the skinned mesh has 6 bones." },
		{ "past the last bone, one", 1, 6, "Skinned mesh vertex 2 uses bone 6, but the skinned mesh has 6 bones." },
		{ "negative", 4, -1, "Skinned mesh vertex 2 uses bone -1, but the skinned mesh has 6 bones." },
		// A zero weight does not make the index safe: the pose matrix is read.
		{ "weightless slot", 4, 100, "Skinned mesh vertex 2 uses bone 100, but the skinned mesh has 6 bones." },
		{ "bones per vertex that skinning does not read", 3, 100, nullptr },
	};
	for (const Case& c : cases)
	{
		m_Log.Clear();
		// Every vertex starts with valid indices 0 to 3, so only vertex 2 can make the check fail.
		std::vector<BoneInfluence> skin4(4, BoneInfluence { { 0.25f, 0.25f, 0.25f, 0.25f }, { 0, 1, 2, 3 } });
		// Makes slot 3 of vertex 2 weightless, so the weightless case tests an index whose weight
		// is zero.
		skin4[2].weight[3] = 0.0f;
		std::vector<BoneInfluence2> skin2(4, BoneInfluence2 { { 0.5f, 0.5f }, { 0, 1 } });
		std::vector<SInt32> skin1(4, 1);
		// Three bones per vertex writes slot 0, and every other count writes its last slot: four
		// gives slot 3, two gives slot 1 and one gives slot 0.
		const int slot = c.bonesPerVertex == 3 ? 0 : c.bonesPerVertex - 1;
		skin4[2].boneIndex[slot] = c.badIndex;
		skin2[2].boneIndex[slot > 1 ? 1 : slot] = c.badIndex;
		skin1[2] = c.badIndex;

		SkinMeshInfo info;
		info.bonesPerVertex = c.bonesPerVertex;
		info.influences = c.bonesPerVertex == 2 ? static_cast<const void*>(skin2.data())
			: c.bonesPerVertex == 1 ? static_cast<const void*>(skin1.data()) : static_cast<const void*>(skin4.data());
		info.boneCount = 6;
		info.vertexCount = 4;
		// The call must return true exactly when the case expects no error.
		EXPECT_EQ(ValidateSkinBoneIndices(info), c.error == nullptr) << c.name;
		if (c.error != nullptr)
			EXPECT_EQ(m_Log.Messages(), std::vector<std::string> { c.error }) << c.name;
		else
			EXPECT_EQ(m_Log.Count(), 0u) << c.name;
	}
}
}
