#pragma once
// CPU skinning of one mesh from a prepared skinning record.
#include "Runtime/Filters/Deformation/SkinMeshInfo.h"

class MinMaxAABB;
typedef void (*SkinRoutine)(SkinMeshInfo& info, MinMaxAABB* bounds);

// Deforms all vertices of the record (a copy is taken) into its output array
// and, when bounds is set, stores there the box of the deformed positions (a
// zero box at the origin when no vertex was deformed). Each bone's pose
// matrix is worldToLocal * boneMatrices[i] * bindPoses[i]: a vertex lands in
// the renderer's local space with the bones' scale applied and the
// renderer's own scale left out. A bonesPerVertex other than 1, 2 or 4
// writes no vertex. The bone indices must have passed
// ValidateSkinBoneIndices. Reentrant; allocates nothing once a thread has
// seen its largest bone count.
void DeformSkinnedMesh(SkinMeshInfo info);

// The same with the per-vertex routine given (null: no vertex is written).
void DeformSkinnedMesh(SkinMeshInfo info, SkinRoutine routine);
