// Feeds stored bytes to a mesh through the streamed reader (either byte
// order) or through the safe reader with a stored type tree, then uses the
// mesh the way the engine does: reads its triangles and strips, describes
// and interleaves its vertex channels, skins from its weights, recalculates
// its normals, strips its lists, copies it. Whatever the input, nothing may
// read past an array, and the read mesh must keep the mesh's invariants
// (checked here; a broken one stops the run).
//
// An input is one options byte, then for the safe reader a stored type tree
// in the serialized-file form of version 6 (WriteTypeTree), then the mesh's
// stored bytes:
//   options bit 0   the bytes are in the opposite byte order
//   options bit 1   read with the safe reader (a tree follows the options)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"

namespace
{
enum MeshFuzzOptions
{
	kMeshFuzzSwap = 1 << 0,
	kMeshFuzzSafe = 1 << 1,
};

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		return true;
	}();
	(void)initialized;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

// The invariants every read mesh keeps.
void CheckInvariants(Mesh& mesh)
{
	const size_t vertexCount = mesh.GetVertices().size();
	for (size_t size : { mesh.GetUV().size(), mesh.GetUV1().size(), mesh.GetColors().size(), mesh.GetTangentSpace().size(), mesh.GetBoneWeights().size() })
		Require(size == 0 || size == vertexCount);
	Require(mesh.GetIndexSize() == 2);
	size_t end = 0;
	for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
	{
		Require(mesh.GetSubMesh(i).firstByte == end);
		end += static_cast<size_t>(mesh.GetSubMesh(i).indexCount) * 2;
	}
	Require(end == mesh.GetIndexBuffer().size());
	Require(mesh.ValidateVertexCount(static_cast<unsigned>(vertexCount), nullptr, 0, 0));
	Require(mesh.GetCollisionVertexCount() >= 0 && static_cast<size_t>(mesh.GetCollisionVertexCount()) <= vertexCount);
	for (UInt32 index : mesh.GetCollisionTriangles())
		Require(index < static_cast<UInt32>(mesh.GetCollisionVertexCount()));
}

void UseMesh(Mesh& mesh)
{
	Mesh::TemporaryIndexContainer list;
	mesh.GetTriangles(list);
	for (UInt32 index : list)
		Require(index < static_cast<UInt32>(mesh.GetVertexCount()));
	for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
	{
		if (mesh.GetSubMesh(i).isTriStrip != 0)
			mesh.GetStrips(list, static_cast<unsigned>(i));
	}
	UInt32 triangle[3];
	mesh.ExtractTriangle(0, triangle);

	// Skinning reads one record per vertex of each form.
	volatile UInt32 sink = 0;
	if (const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2)))
		sink = sink ^ static_cast<UInt32>(two[mesh.GetVertexCount() - 1].boneIndex[1]);
	if (const SInt32* one = static_cast<const SInt32*>(mesh.GetSkinInfluence(1)))
		sink = sink ^ static_cast<UInt32>(one[mesh.GetVertexCount() - 1]);

	// Drawing reads every channel of every vertex.
	VertexBufferData data;
	unsigned missing = 0;
	mesh.GetVertexBufferData(data, kShaderChannelMaskAll, missing);
	std::vector<unsigned char> interleaved(CalculateVertexBufferSize(data));
	CopyVertexDataIntoStridedBuffer(data, interleaved.data());
	mesh.GetSharedVBO(kShaderChannelMaskAll, missing);

	// A copy goes through the stored form again.
	Vorlan::GameObject* owner = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
	Mesh* instance = Mesh::GetInstantiatedMesh(&mesh, *owner);
	CheckInvariants(*instance);
	DestroyObject(instance);
	DestroyObject(owner);

	mesh.RecalculateNormals();
	mesh.Optimize();
	CheckInvariants(mesh);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > 1 << 20)
		return 0;
	const int options = data[0];
	Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID::kMesh));
	if (!ReadStoredObjectInput(*mesh, data + 1, data + size, (options & kMeshFuzzSafe) != 0, (options & kMeshFuzzSwap) != 0))
	{
		DestroyObject(mesh);
		return 0;
	}
	mesh->AwakeFromLoad(kDidLoadFromDisk);
	CheckInvariants(*mesh);
	UseMesh(*mesh);
	DestroyObject(mesh);
	return 0;
}
