// Meshes on their way to the device, for a mesh of 10,000 vertices with
// position, normal, colour and one UV set (a 36-byte interleaved stride), in
// bytes per second of interleaved output:
// - the interleaving copy, against memcpy of the same number of bytes (the
//   reference);
// - a mesh's upload of its vertices after an edit (GetSharedVBO after
//   SetChannelsDirty), which interleaves into the buffer's own block;
// and per call, the draw-time question of a mesh that did not change
// (GetSharedVBO with nothing to upload), against a plain function call.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
const int kVertexCount = 10000;
const unsigned kChannels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;

Mesh& BenchmarkMesh()
{
	static Mesh* mesh = [] {
		InitializeObjectModelForTests();
		Mesh* m = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
		std::vector<Vector3f> vertices(kVertexCount);
		std::vector<Vector3f> normals(kVertexCount, Vector3f(0, 1, 0));
		std::vector<ColorRGBAf> colors(kVertexCount, ColorRGBAf(1, 0.5F, 0.25F, 1));
		std::vector<Vector2f> uv(kVertexCount);
		for (int i = 0; i < kVertexCount; ++i)
		{
			vertices[static_cast<size_t>(i)] = Vector3f(static_cast<float>(i), static_cast<float>(i % 7), 0);
			uv[static_cast<size_t>(i)] = Vector2f(static_cast<float>(i % 13), 0.5F);
		}
		m->SetVertices(vertices.data(), kVertexCount);
		m->SetNormals(normals.data(), kVertexCount);
		m->SetColors(colors.data(), kVertexCount);
		m->SetUV(uv.data(), kVertexCount);
		std::vector<UInt32> triangles;
		for (UInt32 i = 0; i + 2 < kVertexCount; i += 3)
			triangles.insert(triangles.end(), { i, i + 1, i + 2 });
		m->SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false);
		return m;
	}();
	return *mesh;
}

void Interleave(benchmark::State& state)
{
	Mesh& mesh = BenchmarkMesh();
	VertexBufferData data;
	unsigned missing = 0;
	mesh.GetVertexBufferData(data, kChannels, missing);
	std::vector<unsigned char> out(CalculateVertexBufferSize(data));
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(CopyVertexDataIntoStridedBuffer(data, out.data()));
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(Interleave);

void InterleaveReferenceMemcpy(benchmark::State& state)
{
	std::vector<unsigned char> in(static_cast<size_t>(kVertexCount) * 36, 1);
	std::vector<unsigned char> out(in.size());
	for (auto _ : state)
	{
		std::memcpy(out.data(), in.data(), in.size());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(InterleaveReferenceMemcpy);

void UploadAfterEdit(benchmark::State& state)
{
	Mesh& mesh = BenchmarkMesh();
	unsigned missing = 0;
	for (auto _ : state)
	{
		mesh.SetChannelsDirty(true, false);
		benchmark::DoNotOptimize(mesh.GetSharedVBO(kChannels, missing));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kVertexCount * 36);
}
BENCHMARK(UploadAfterEdit);

void SharedVBOUnchanged(benchmark::State& state)
{
	Mesh& mesh = BenchmarkMesh();
	unsigned missing = 0;
	mesh.GetSharedVBO(kChannels, missing);
	for (auto _ : state)
		benchmark::DoNotOptimize(mesh.GetSharedVBO(kChannels, missing));
}
BENCHMARK(SharedVBOUnchanged);

__attribute__((noinline)) VBO* ReferenceCall(Mesh& mesh, unsigned channels, unsigned& missing)
{
	missing = channels & 0;
	benchmark::DoNotOptimize(&mesh);
	return nullptr;
}

void SharedVBOReferenceCall(benchmark::State& state)
{
	Mesh& mesh = BenchmarkMesh();
	unsigned missing = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(ReferenceCall(mesh, kChannels, missing));
}
BENCHMARK(SharedVBOReferenceCall);
}
