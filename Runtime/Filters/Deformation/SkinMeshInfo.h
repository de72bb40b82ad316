#pragma once
// Everything one CPU skinning of one mesh needs, gathered by the side that
// owns the mesh and the bones, so that the skinning itself touches no engine
// object.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Types.h"

class AABB;
class Object;

struct SkinMeshInfo
{
	// World-to-local matrix of the renderer's transform without scale.
	Matrix4x4f worldToLocal;
	// boneCount local-to-world matrices of the bones (scale included).
	Matrix4x4f* boneMatrices = nullptr;
	// boneCount bind pose matrices.
	const Matrix4x4f* bindPoses = nullptr;
	// 1, 2 or 4: influences holds one SInt32 bone index, one BoneInfluence2
	// or one BoneInfluence per vertex.
	SInt32 bonesPerVertex = 0;
	const void* influences = nullptr;
	SInt32 boneCount = 0;
	// Every vertex starts with its position (3 floats) at byte 0, in input
	// and output alike. Strides and offsets are in bytes, multiples of 4.
	const void* inVertices = nullptr;
	void* outVertices = nullptr;
	SInt32 inStride = 0;
	SInt32 outStride = 0;
	// A run of copySize bytes at copyOffset copied unchanged from input to
	// output.
	SInt32 copyOffset = 0;
	SInt32 copySize = 0;
	// The normal (3 floats) and the tangent (x, y, z, handedness).
	SInt32 normalOffset = 0;
	SInt32 tangentOffset = 0;
	bool skinNormals = false;
	// Only together with skinNormals.
	bool skinTangents = false;
	// The output is a mapped vertex buffer (the preparing side unmaps it).
	bool outputMapped = false;
	// Where to store the bounds of the deformed positions, or null.
	AABB* bounds = nullptr;
	SInt32 vertexCount = 0;
	// The per-bone skinning matrices, filled by DeformSkinnedMesh itself.
	Matrix4x4f* poseMatrices = nullptr;
};

// True when every bone index that skinning will read for the record's
// vertices lies in 0 .. boneCount - 1 (all four indices of a four-bone
// record, both of a two-bone record, whatever their weights). Otherwise logs
// the first offending vertex as an error with the context object and returns
// false: skinning would read past the pose matrices. A record whose
// bonesPerVertex is not 1, 2 or 4 reads no index and passes. The side that
// prepares a record checks it before handing it to DeformSkinnedMesh.
bool ValidateSkinBoneIndices(const SkinMeshInfo& info, const Object* context = nullptr);
