#pragma once
// Test helpers for CPU skinning: random skinned meshes and poses in the
// vertex layouts a skinned mesh renderer builds, and the comparison of a
// routine's output with the reference. Everything is in an unnamed
// namespace, so that each test file binds the skinning names to the routines
// of the path it includes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Filters/Deformation/DeformSkinnedMesh.h"
#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Filters/Deformation/SkinMeshReference.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// The optional channels of a vertex; present ones follow the position in
// this order with 12, 4, 8, 8 and 16 bytes.
struct SkinLayout
{
	bool normal, colour, uv, uv2, tangent;
};

const SkinLayout kFixedLayout = { true, false, true, false, false };          // stride 32
const SkinLayout kFixedTangentLayout = { true, false, true, false, true };    // stride 48
const SkinLayout kGenericLayout = { true, true, true, false, false };         // stride 36
const SkinLayout kGenericTangentLayout = { true, true, true, false, true };   // stride 52
const SkinLayout kAllChannelsLayout = { true, true, true, true, true };       // stride 60

enum SkinDeform
{
	kPositionsOnly,
	kNormals,
	kNormalsAndTangents,
};

struct SkinTestMesh
{
	std::vector<UInt8> in;
	std::vector<UInt8> out;
	std::vector<UInt8> referenceOut;
	std::vector<BoneInfluence> skin4;
	std::vector<BoneInfluence2> skin2;
	std::vector<SInt32> skin1;
	std::vector<Matrix4x4f> bones;
	std::vector<Matrix4x4f> bindPoses;
	AABB bounds;
	AABB referenceBounds;
	SkinMeshInfo info;

	SkinTestMesh() = default;
	SkinTestMesh(const SkinTestMesh&) = delete;
	SkinTestMesh& operator=(const SkinTestMesh&) = delete;

	// The record aimed at the reference's output instead.
	SkinMeshInfo ReferenceInfo()
	{
		SkinMeshInfo r = info;
		r.outVertices = referenceOut.data();
		r.bounds = info.bounds != nullptr ? &referenceBounds : nullptr;
		return r;
	}
};

float Uniform(std::mt19937& random, float lo, float hi)
{
	return std::uniform_real_distribution<float>(lo, hi)(random);
}

Matrix4x4f RandomTransform(std::mt19937& random, bool scaled)
{
	std::normal_distribution<float> gauss;
	const Quaternionf q = Normalize(Quaternionf(gauss(random), gauss(random), gauss(random), gauss(random)));
	const Vector3f t(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
	const Vector3f s = scaled ? Vector3f(Uniform(random, 0.8f, 1.25f), Uniform(random, 0.8f, 1.25f), Uniform(random, 0.8f, 1.25f)) : Vector3f::one;
	Matrix4x4f m;
	m.SetTRS(t, q, s);
	return m;
}

void PutFloats(UInt8* p, std::initializer_list<float> values)
{
	for (float f : values)
	{
		std::memcpy(p, &f, 4);
		p += 4;
	}
}

// A mesh of vertexCount random vertices skinned to boneCount random bones,
// and its record filled the way a skinned mesh renderer fills it: channel
// offsets summed in buffer order, the deformed channels cut out of the copied
// run. Some vertices carry the last bone index, weights that are all zero or
// sum to zero, and zero-length normals.
void BuildSkinTestMesh(SkinTestMesh& mesh, std::mt19937& random, int vertexCount, int boneCount, int bonesPerVertex,
	const SkinLayout& layout, SkinDeform deform, bool withBounds)
{
	int stride = 12;
	const int normalOffset = stride;
	stride += layout.normal ? 12 : 0;
	const int colourOffset = stride;
	stride += layout.colour ? 4 : 0;
	const int uvOffset = stride;
	stride += layout.uv ? 8 : 0;
	const int uv2Offset = stride;
	stride += layout.uv2 ? 8 : 0;
	const int tangentOffset = stride;
	stride += layout.tangent ? 16 : 0;

	mesh.in.assign(static_cast<size_t>(vertexCount) * stride, 0);
	for (int v = 0; v < vertexCount; ++v)
	{
		UInt8* p = mesh.in.data() + static_cast<size_t>(v) * stride;
		PutFloats(p, { Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1) });
		if (layout.normal)
		{
			if (v % 13 == 5)
				PutFloats(p + normalOffset, { 0, 0, 0 });
			else
				PutFloats(p + normalOffset, { Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, 0.1f, 1) });
		}
		if (layout.colour)
			for (int k = 0; k < 4; ++k)
				p[colourOffset + k] = static_cast<UInt8>(random());
		if (layout.uv)
			PutFloats(p + uvOffset, { Uniform(random, 0, 1), Uniform(random, 0, 1) });
		if (layout.uv2)
			PutFloats(p + uv2Offset, { Uniform(random, 0, 1), Uniform(random, 0, 1) });
		if (layout.tangent)
			PutFloats(p + tangentOffset, { Uniform(random, 0.1f, 1), Uniform(random, -1, 1), Uniform(random, -1, 1), v % 2 ? 1.0f : -1.0f });
	}

	mesh.skin4.resize(vertexCount);
	for (int v = 0; v < vertexCount; ++v)
	{
		BoneInfluence& b = mesh.skin4[v];
		float sum = 0;
		for (int k = 0; k < 4; ++k)
		{
			b.boneIndex[k] = static_cast<SInt32>(random() % boneCount);
			b.weight[k] = Uniform(random, 0, 1);
			sum += b.weight[k];
		}
		for (int k = 0; k < 4; ++k)
			b.weight[k] /= sum;
		if (v % 5 == 1)
			b.boneIndex[v % 4] = boneCount - 1;
		if (v % 7 == 3)
			b.weight[0] = b.weight[1] = b.weight[2] = b.weight[3] = 0;
		if (v % 11 == 4)
		{
			b.weight[0] = 0.5f;
			b.weight[1] = -0.5f;
			b.weight[2] = b.weight[3] = 0;
		}
	}
	mesh.skin2.resize(vertexCount);
	CompactBoneInfluences(mesh.skin4.data(), vertexCount, mesh.skin2.data());
	mesh.skin1.resize(vertexCount);
	CompactBoneInfluences(mesh.skin4.data(), vertexCount, mesh.skin1.data());

	mesh.bones.clear();
	mesh.bindPoses.clear();
	for (int b = 0; b < boneCount; ++b)
	{
		mesh.bones.push_back(RandomTransform(random, true));
		mesh.bindPoses.push_back(RandomTransform(random, true));
	}

	// Both outputs start from the same garbage: a byte one of them leaves
	// alone and the other writes shows up.
	mesh.out.assign(mesh.in.size(), 0xCD);
	mesh.referenceOut.assign(mesh.in.size(), 0xCD);
	mesh.bounds = mesh.referenceBounds = AABB(Vector3f(7, 7, 7), Vector3f(7, 7, 7));

	SkinMeshInfo& info = mesh.info;
	info = SkinMeshInfo();
	info.worldToLocal = RandomTransform(random, false);
	info.boneMatrices = mesh.bones.data();
	info.bindPoses = mesh.bindPoses.data();
	info.bonesPerVertex = bonesPerVertex;
	info.influences = bonesPerVertex == 4 ? static_cast<const void*>(mesh.skin4.data())
		: bonesPerVertex == 2 ? static_cast<const void*>(mesh.skin2.data()) : static_cast<const void*>(mesh.skin1.data());
	info.boneCount = boneCount;
	info.inVertices = mesh.in.data();
	info.outVertices = mesh.out.data();
	info.inStride = info.outStride = stride;
	info.normalOffset = normalOffset;
	info.tangentOffset = tangentOffset;
	info.copyOffset = normalOffset;
	info.copySize = stride - normalOffset;
	if (deform != kPositionsOnly && layout.normal)
	{
		info.skinNormals = true;
		info.copyOffset += 12;
		info.copySize -= 12;
		if (deform == kNormalsAndTangents && layout.tangent)
		{
			info.skinTangents = true;
			info.copySize -= 16;
		}
	}
	info.bounds = withBounds ? &mesh.bounds : nullptr;
	info.vertexCount = vertexCount;
}

// Compares the routine's output with the reference's: deformed floats to
// within tolerance, every other byte exactly. Stops at the first difference.
void ExpectSkinnedLikeReference(const SkinTestMesh& mesh, const char* name, float tolerance = 1e-5f)
{
	const SkinMeshInfo& info = mesh.info;
	for (int v = 0; v < info.vertexCount; ++v)
		for (int offset = 0; offset < info.outStride; offset += 4)
		{
			const size_t at = static_cast<size_t>(v) * info.outStride + offset;
			const bool deformed = offset < 12 || (info.skinNormals && offset >= info.normalOffset && offset < info.normalOffset + 12)
				|| (info.skinTangents && offset >= info.tangentOffset && offset < info.tangentOffset + 12);
			if (deformed)
			{
				float actual, expected;
				std::memcpy(&actual, &mesh.out[at], 4);
				std::memcpy(&expected, &mesh.referenceOut[at], 4);
				if (!(std::fabs(actual - expected) <= tolerance))
				{
					ADD_FAILURE() << name << ": vertex " << v << " byte " << offset << " is " << actual << ", reference " << expected;
					return;
				}
			}
			else if (std::memcmp(&mesh.out[at], &mesh.referenceOut[at], 4) != 0)
			{
				ADD_FAILURE() << name << ": vertex " << v << " byte " << offset << " differs from the reference";
				return;
			}
		}
	if (info.bounds != nullptr)
	{
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_NEAR(mesh.bounds.m_Center[i], mesh.referenceBounds.m_Center[i], tolerance) << name;
			EXPECT_NEAR(mesh.bounds.m_Extent[i], mesh.referenceBounds.m_Extent[i], tolerance) << name;
		}
	}
}

// All thirty routines, each with the record that selects it.
struct SkinVariant
{
	int bonesPerVertex;
	bool withBounds;
	SkinDeform deform;
	SkinLayout layout;
	SkinRoutine routine;
	const char* name;
};

#define SKIN_VARIANTS(bounds, bones) \
	{ bones, bounds, kPositionsOnly, kAllChannelsLayout, &SkinGenericBlendVertex<kSkinTransformAffine, bounds, bones, false, false, false>, "positions, " #bones " bones, bounds " #bounds }, \
	{ bones, bounds, kNormals, kGenericLayout, &SkinGeneric<kSkinTransformAffine, bounds, bones, true, false, false>, "normals, " #bones " bones, bounds " #bounds }, \
	{ bones, bounds, kNormalsAndTangents, kGenericTangentLayout, &SkinGeneric<kSkinTransformAffine, bounds, bones, true, true, false>, "tangents, " #bones " bones, bounds " #bounds }, \
	{ bones, bounds, kNormals, kFixedLayout, &SkinGeneric<kSkinTransformAffine, bounds, bones, true, false, true>, "fixed normals, " #bones " bones, bounds " #bounds }, \
	{ bones, bounds, kNormalsAndTangents, kFixedTangentLayout, &SkinGeneric<kSkinTransformAffine, bounds, bones, true, true, true>, "fixed tangents, " #bones " bones, bounds " #bounds }

const SkinVariant kSkinVariants[] = {
	SKIN_VARIANTS(false, 1), SKIN_VARIANTS(false, 2), SKIN_VARIANTS(false, 4),
	SKIN_VARIANTS(true, 1), SKIN_VARIANTS(true, 2), SKIN_VARIANTS(true, 4),
};
#undef SKIN_VARIANTS

// Runs every variant on random meshes and poses (bone counts on both sides of
// the stack limit) through deform, after checking that the record selects the
// variant's routine, and compares with the reference.
void ExpectEveryVariantMatchesReference(const std::function<void(const SkinMeshInfo&)>& deform)
{
	static_assert(sizeof(kSkinVariants) / sizeof(kSkinVariants[0]) == 30, "one row per routine");
	std::mt19937 random(1108);
	const int boneCounts[] = { 1, 5, 31, 32, 70 };
	const int vertexCounts[] = { 1, 2, 37, 300 };
	for (const SkinVariant& variant : kSkinVariants)
		for (int boneCount : boneCounts)
			for (int vertexCount : vertexCounts)
			{
				auto mesh = std::make_unique<SkinTestMesh>();
				BuildSkinTestMesh(*mesh, random, vertexCount, boneCount, variant.bonesPerVertex, variant.layout, variant.deform, variant.withBounds);
				ASSERT_EQ(SelectSkinRoutine(mesh->info), variant.routine) << variant.name;
				deform(mesh->info);
				DeformSkinnedMeshReference(mesh->ReferenceInfo());
				ExpectSkinnedLikeReference(*mesh, variant.name);
				if (::testing::Test::HasFailure())
				{
					ADD_FAILURE() << variant.name << " with " << boneCount << " bones and " << vertexCount << " vertices";
					return;
				}
			}
}
}
