/*
 * Tests DeformSkinnedMesh through its one-argument entry, which picks the routine itself. Most
 * cases use TranslatedBones, whose bone i moves a point by (2i, 0, 0), so a blended x reads off
 * the weights directly. Others check exact identity skinning, the bounds box, the cases that
 * deform nothing, and that 31 and 32 bones agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Filters/Deformation/DeformSkinnedMesh.h"
#include "Runtime/Filters/Deformation/SkinTestMeshes.h"
#include "Runtime/Math/MathTestHelpers.h"

namespace
{
TEST(DeformSkinnedMesh, EveryVariantMatchesTheReference)
{
	// Every selectable routine variant, reached through the entry that selects its own, is held
	// against the shared reference.
	ExpectEveryVariantMatchesReference([](const SkinMeshInfo& info) { DeformSkinnedMesh(info); });
}

// Vertices of position and normal (stride 24) skinned to bones that only
// translate: bone i by (2i, 0, 0); identity bind poses and world-to-local.
struct TranslatedBones
{
	std::vector<Matrix4x4f> bones;
	std::vector<Matrix4x4f> bindPoses;
	std::vector<float> in;
	std::vector<float> out;
	SkinMeshInfo info;

	// Each input vertex is a position followed by the normal (0, 0, 2), whose length of 2 shows
	// whether it was renormalized or copied.
	TranslatedBones(int boneCount, const std::vector<Vector3f>& positions, bool skinNormals)
		: bindPoses(boneCount)
	{
		for (int b = 0; b < boneCount; ++b)
		{
			Matrix4x4f m;
			m.SetTranslate(Vector3f(2.0f * b, 0, 0));
			bones.push_back(m);
		}
		for (const Vector3f& p : positions)
			in.insert(in.end(), { p.x, p.y, p.z, 0.0f, 0.0f, 2.0f });
		// -99 marks every float that no routine writes.
		out.assign(in.size(), -99.0f);
		info.boneMatrices = bones.data();
		info.bindPoses = bindPoses.data();
		info.boneCount = boneCount;
		info.inVertices = in.data();
		info.outVertices = out.data();
		info.inStride = info.outStride = 24;
		info.normalOffset = 12;
		info.skinNormals = skinNormals;
		// Without skinned normals the 12 normal bytes are copied unchanged; with them nothing is
		// copied, and offset 24 with size 0 is not the fixed layout (24 and 8), so the record's
		// own offsets apply.
		info.copyOffset = skinNormals ? 24 : 12;
		info.copySize = skinNormals ? 0 : 12;
		info.vertexCount = static_cast<int>(positions.size());
	}

	Vector3f Position(int v) const { return Vector3f(&out[v * 6]); }
	Vector3f Normal(int v) const { return Vector3f(&out[v * 6 + 3]); }
};

TEST(DeformSkinnedMesh, BlendsTheBonesOfAVertex)
{
	BoneInfluence zeroWeights = { { 0, 0, 0, 0 }, { 1, 0, 0, 0 } };
	BoneInfluence2 compacted;
	// The expected (2, 0, 0) below is bone 1's translation, so the compacted record must follow
	// bone 1 alone.
	CompactBoneInfluences(&zeroWeights, 1, &compacted);

	const SInt32 oneBone = 1;
	const BoneInfluence2 halfHalf = { { 0.5f, 0.5f }, { 0, 1 } };
	const BoneInfluence quarters = { { 0.25f, 0.25f, 0.25f, 0.25f }, { 0, 1, 2, 3 } };
	struct Case
	{
		const char* name;
		int bonesPerVertex;
		const void* influence;
		Vector3f expected;
	};
	// Expected x values: bone 1 alone gives 2; half of bone 0 (0) and half of bone 1 (2) give 1; a
	// quarter each of 0, 2, 4 and 6 gives 3.
	const Case cases[] = {
		{ "one bone", 1, &oneBone, Vector3f(2, 0, 0) },
		{ "half and half", 2, &halfHalf, Vector3f(1, 0, 0) },
		{ "two weights of zero follow the first bone", 2, &compacted, Vector3f(2, 0, 0) },
		{ "four quarters", 4, &quarters, Vector3f(3, 0, 0) },
	};
	for (const Case& c : cases)
		for (bool skinNormals : { false, true })
		{
			TranslatedBones mesh(4, { Vector3f::zero }, skinNormals);
			mesh.info.bonesPerVertex = c.bonesPerVertex;
			mesh.info.influences = c.influence;
			DeformSkinnedMesh(mesh.info);
			EXPECT_EQ(mesh.Position(0), c.expected) << c.name;
			// Normalized when deformed, copied when not.
			EXPECT_EQ(mesh.Normal(0), Vector3f(0, 0, skinNormals ? 1.0f : 2.0f)) << c.name;
		}
}

TEST(DeformSkinnedMesh, IdentityPoseKeepsPositionsExactly)
{
	// One identity bone: positions must come back bit for bit, normals only within 1e-6 since
	// skinned ones are renormalized.
	for (bool skinNormals : { false, true })
	{
		std::vector<float> in;
		for (int v = 0; v < 20; ++v)
		{
			const Vector3f n = Normalize(Vector3f(std::sin(v * 1.0f), std::cos(v * 0.7f), 0.5f));
			in.insert(in.end(), { 0.1f * v - 1, 3.25f - v, v * v * 0.01f, n.x, n.y, n.z });
		}
		std::vector<float> out(in.size());
		std::vector<SInt32> skin(20, 0);
		Matrix4x4f identity;
		SkinMeshInfo info;
		info.boneMatrices = &identity;
		info.bindPoses = &identity;
		info.boneCount = 1;
		info.bonesPerVertex = 1;
		info.influences = skin.data();
		info.inVertices = in.data();
		info.outVertices = out.data();
		info.inStride = info.outStride = 24;
		info.normalOffset = 12;
		info.skinNormals = skinNormals;
		info.copyOffset = skinNormals ? 24 : 12;
		info.copySize = skinNormals ? 0 : 12;
		info.vertexCount = 20;
		DeformSkinnedMesh(info);
		for (size_t i = 0; i < in.size(); ++i)
		{
			if (i % 6 < 3)
				EXPECT_EQ(out[i], in[i]) << i;
			else
				EXPECT_NEAR(out[i], in[i], 1e-6f) << i;
		}
	}
}

TEST(DeformSkinnedMesh, BoundsOfTheDeformedPositions)
{
	// Identity bones: the deformed positions are the input ones.
	for (bool skinNormals : { false, true })
	{
		TranslatedBones mesh(1, { Vector3f(0, 0, 0), Vector3f(2, 4, -2) }, skinNormals);
		const SInt32 skin[2] = { 0, 0 };
		mesh.info.bonesPerVertex = 1;
		mesh.info.influences = skin;
		AABB bounds;
		mesh.info.bounds = &bounds;
		DeformSkinnedMesh(mesh.info);
		// Positions (0, 0, 0) and (2, 4, -2) span min (0, 0, -2) to max (2, 4, 0): center (1, 2,
		// -1), extent (1, 2, 1).
		EXPECT_EQ(bounds.m_Center, Vector3f(1, 2, -1));
		EXPECT_EQ(bounds.m_Extent, Vector3f(1, 2, 1));
	}
}

TEST(DeformSkinnedMesh, NothingToDeformWritesNoVertexAndAZeroBox)
{
	struct Case
	{
		const char* name;
		int bonesPerVertex;
		int vertexCount;
	};
	const Case cases[] = {
		{ "three bones per vertex", 3, 2 },
		{ "zero bones per vertex", 0, 2 },
		{ "no vertices", 4, 0 },
	};
	for (const Case& c : cases)
	{
		TranslatedBones mesh(2, { Vector3f(1, 1, 1), Vector3f(2, 2, 2) }, true);
		const BoneInfluence skin[2] = { { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } }, { { 1, 0, 0, 0 }, { 1, 0, 0, 0 } } };
		mesh.info.bonesPerVertex = c.bonesPerVertex;
		mesh.info.influences = skin;
		mesh.info.vertexCount = c.vertexCount;
		// Preset to 5s so that the zero box shows it was overwritten.
		AABB bounds(Vector3f(5, 5, 5), Vector3f(5, 5, 5));
		mesh.info.bounds = &bounds;
		// Three and zero bones per vertex have no routine; four bones with no vertices get one,
		// which DeformSkinnedMesh then does not run.
		EXPECT_EQ(SelectSkinRoutine(mesh.info) == nullptr, c.vertexCount > 0) << c.name;
		DeformSkinnedMesh(mesh.info);
		EXPECT_EQ(mesh.out, std::vector<float>(12, -99.0f)) << c.name;
		EXPECT_EQ(bounds.m_Center, Vector3f::zero) << c.name;
		EXPECT_EQ(bounds.m_Extent, Vector3f::zero) << c.name;
	}
}

// 31 bones put the poses on the stack and 32 in the per-thread vector, the first count over
// kMaxStackBones.
TEST(DeformSkinnedMesh, StackAndHeapPoseStorageGiveTheSameResult)
{
	// The same mesh with 31 and with 32 bones: the 32nd bone is a copy of
	// bone 30 and takes over its vertices.
	std::mt19937 random(32);
	SkinTestMesh mesh31;
	BuildSkinTestMesh(mesh31, random, 200, 31, 4, kFixedTangentLayout, kNormalsAndTangents, true);
	DeformSkinnedMesh(mesh31.info);

	SkinTestMesh mesh32;
	// Built only for its containers; its inputs, influences and bones are replaced by mesh31's
	// below.
	BuildSkinTestMesh(mesh32, random, 200, 31, 4, kFixedTangentLayout, kNormalsAndTangents, true);
	mesh32.in = mesh31.in;
	mesh32.skin4 = mesh31.skin4;
	mesh32.bones = mesh31.bones;
	mesh32.bindPoses = mesh31.bindPoses;
	mesh32.bones.push_back(mesh31.bones[30]);
	mesh32.bindPoses.push_back(mesh31.bindPoses[30]);
	for (BoneInfluence& b : mesh32.skin4)
		for (SInt32& index : b.boneIndex)
			index = index == 30 ? 31 : index;
	// Starting from mesh31's record keeps strides, offsets and flags identical; only pointers and
	// the bone count change.
	SkinMeshInfo info = mesh31.info;
	info.boneMatrices = mesh32.bones.data();
	info.bindPoses = mesh32.bindPoses.data();
	info.boneCount = 32;
	info.influences = mesh32.skin4.data();
	info.inVertices = mesh32.in.data();
	info.outVertices = mesh32.out.data();
	info.bounds = &mesh32.bounds;
	DeformSkinnedMesh(info);

	EXPECT_EQ(mesh32.out, mesh31.out);
	EXPECT_EQ(mesh32.bounds.m_Center, mesh31.bounds.m_Center);
	EXPECT_EQ(mesh32.bounds.m_Extent, mesh31.bounds.m_Extent);
}
}
