/*
 * Builds each bone's pose matrix, on the stack or past 31 bones in a per-thread vector, points the
 * record copy at them, runs the skinning routine and fills the caller's bounds.
 */
#include "Runtime/Filters/Deformation/DeformSkinnedMesh.h"

#include <new>
#include <vector>

#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Geometry/AABB.h"

namespace
{
// Pose matrices of up to this many bones live on the stack (under 2000
// bytes); more go to a per-thread buffer that keeps its size.
const int kMaxStackBones = 31;
}

void DeformSkinnedMesh(SkinMeshInfo info)
{
	DeformSkinnedMesh(info, SelectSkinRoutine(info));
}

void DeformSkinnedMesh(SkinMeshInfo info, SkinRoutine routine)
{
	alignas(16) unsigned char stackStorage[kMaxStackBones * sizeof(Matrix4x4f)];
	thread_local std::vector<Matrix4x4f> heapPoses;

	Matrix4x4f* poses = nullptr;
	// A negative count builds no pose and leaves poses null.
	const int boneCount = info.boneCount > 0 ? info.boneCount : 0;
	if (boneCount > kMaxStackBones)
	{
		// Grows only, so this thread's later calls allocate nothing up to its largest bone count.
		if (heapPoses.size() < static_cast<size_t>(boneCount))
			heapPoses.resize(boneCount);
		poses = heapPoses.data();
	}
	else if (boneCount > 0)
	{
		poses = reinterpret_cast<Matrix4x4f*>(stackStorage);
	}
	for (int i = 0; i < boneCount; ++i)
		new (&poses[i]) Matrix4x4f((info.worldToLocal * info.boneMatrices[i]) * info.bindPoses[i]);
	info.poseMatrices = poses;

	MinMaxAABB box;
	// Without a routine or without vertices no output is written and the bounds become a zero box.
	const bool deformed = routine != nullptr && info.vertexCount > 0;
	if (deformed)
		routine(info, &box);

	if (info.bounds != nullptr)
	{
		if (deformed)
			info.bounds->FromMinMaxAABB(box);
		else
			*info.bounds = AABB(Vector3f::zero, Vector3f::zero);
	}
}
