// CPU skinning of 10,000 vertices with 4 bones per vertex and 32 bones,
// deforming positions and normals, in vertices per second (items_per_second)
// on one core: the routines the renderer runs (SIMD), the same routines on
// plain floats, and the generic reference, in the same binary. Layouts: the
// common one (position, normal, one UV set; stride 32) and position and
// normal alone (stride 24, the generic-layout routine).
#define VORLAN_SKIN_SSE2 0
#include "Runtime/Filters/Deformation/SkinGeneric.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Filters/Deformation/DeformSkinnedMesh.h"
#include "Runtime/Filters/Deformation/SkinMeshReference.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Seeding with a fixed value gives every benchmark and every run the same vertices, weights and
// matrices for a given stride, so results for the three routines are directly comparable.
const int kVertexCount = 10000;
const int kBoneCount = 32;

struct SkinnedMesh
{
	std::vector<float> in;
	std::vector<float> out;
	std::vector<BoneInfluence> skin;
	std::vector<Matrix4x4f> bones;
	std::vector<Matrix4x4f> bindPoses;
	SkinMeshInfo info;

	explicit SkinnedMesh(int stride)
	{
		std::mt19937 random(10000);
		std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
		// Floats per vertex: a stride of 32 gives 8 floats (position, normal, one UV pair) and a
		// stride of 24 gives 6.
		const int floats = stride / 4;
		in.resize(static_cast<size_t>(kVertexCount) * floats);
		for (float& f : in)
			f = unit(random);
		out.assign(in.size(), 0.0f);

		skin.resize(kVertexCount);
		for (BoneInfluence& b : skin)
		{
			float sum = 0.0f;
			for (int k = 0; k < 4; ++k)
			{
				// Each of the four bone indices is drawn on its own, so a vertex can name the same
				// bone more than once.
				b.boneIndex[k] = static_cast<SInt32>(random() % kBoneCount);
				// Each weight is drawn in [0, 2) and then divided by the sum of the four, so a
				// vertex's weights add up to 1.
				b.weight[k] = unit(random) + 1.0f;
				sum += b.weight[k];
			}
			for (float& w : b.weight)
				w /= sum;
		}
		for (int i = 0; i < kBoneCount; ++i)
		{
			Matrix4x4f m;
			m.SetTRS(Vector3f(unit(random), unit(random), unit(random)), Normalize(Quaternionf(unit(random), unit(random), unit(random), 1.0f)), Vector3f::one);
			bones.push_back(m);
			m.SetTranslate(Vector3f(unit(random), unit(random), unit(random)));
			bindPoses.push_back(m);
		}

		info.boneMatrices = bones.data();
		info.bindPoses = bindPoses.data();
		info.bonesPerVertex = 4;
		info.influences = skin.data();
		info.boneCount = kBoneCount;
		info.inVertices = in.data();
		info.outVertices = out.data();
		info.inStride = info.outStride = stride;
		// The normal follows the 12-byte position. Bytes from 24 onward are copied through
		// unchanged: 8 bytes (the UV) at stride 32, and none at stride 24.
		info.normalOffset = 12;
		info.copyOffset = 24;
		info.copySize = stride - 24;
		info.skinNormals = true;
		info.vertexCount = kVertexCount;
	}
};

void Report(benchmark::State& state)
{
	// Throughput is counted in vertices: iterations × 10,000.
	state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void BM_Skin4BonesNormals_Routines(benchmark::State& state)
{
	SkinnedMesh mesh(static_cast<int>(state.range(0)));
	for (auto _ : state)
	{
		DeformSkinnedMesh(mesh.info);
		// DoNotOptimize together with ClobberMemory makes the stores to out count as observed, so
		// the skinning work cannot be dropped.
		benchmark::DoNotOptimize(mesh.out.data());
		benchmark::ClobberMemory();
	}
	Report(state);
}

void BM_Skin4BonesNormals_PlainFloatRoutines(benchmark::State& state)
{
	SkinnedMesh mesh(static_cast<int>(state.range(0)));
	// The routine is chosen once, before the timed loop, so only the skinning itself is measured.
	const SkinRoutine routine = SelectSkinRoutine(mesh.info);
	for (auto _ : state)
	{
		DeformSkinnedMesh(mesh.info, routine);
		benchmark::DoNotOptimize(mesh.out.data());
		benchmark::ClobberMemory();
	}
	Report(state);
}

void BM_Skin4BonesNormals_Reference(benchmark::State& state)
{
	SkinnedMesh mesh(static_cast<int>(state.range(0)));
	for (auto _ : state)
	{
		DeformSkinnedMeshReference(mesh.info);
		benchmark::DoNotOptimize(mesh.out.data());
		benchmark::ClobberMemory();
	}
	Report(state);
}
}

// The argument is the vertex stride in bytes.
BENCHMARK(BM_Skin4BonesNormals_Routines)->Arg(32)->Arg(24);
BENCHMARK(BM_Skin4BonesNormals_PlainFloatRoutines)->Arg(32)->Arg(24);
BENCHMARK(BM_Skin4BonesNormals_Reference)->Arg(32)->Arg(24);
