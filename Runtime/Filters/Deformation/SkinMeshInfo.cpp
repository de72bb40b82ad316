/*
 * Checks, before skinning, that every bone index a routine would read for a record lies in 0 ..
 * boneCount - 1, walking the influence records in the layout bonesPerVertex names and logging the
 * first bad vertex with its index.
 */
#include "Runtime/Filters/Deformation/SkinMeshInfo.h"

#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The index of the first vertex with a bone index outside 0 .. boneCount - 1
// and that index; -1 when all are inside.
template<int bonesPerVertex, class Record>
int FindBadBoneIndex(const Record* records, int vertexCount, SInt32 boneCount, SInt32& badIndex)
{
	for (int v = 0; v < vertexCount; ++v)
	{
		const SInt32* indices;
		if constexpr (bonesPerVertex == 1)
			indices = &records[v];
		else
			indices = records[v].boneIndex;
		// Every index is checked whatever its weight, since the blend reads each one.
		for (int k = 0; k < bonesPerVertex; ++k)
		{
			// One unsigned compare rejects negative indices as well.
			if (static_cast<UInt32>(indices[k]) >= static_cast<UInt32>(boneCount))
			{
				// Example: with boneCount 3, index -1 becomes 4294967295 and index 3 stays 3, both
				// at least 3, so either is reported.
				badIndex = indices[k];
				return v;
			}
		}
	}
	return -1;
}
}

bool ValidateSkinBoneIndices(const SkinMeshInfo& info, const Object* context)
{
	// Records with no vertices or an unsupported bonesPerVertex read no index, so they pass.
	if (info.vertexCount <= 0 || (info.bonesPerVertex != 1 && info.bonesPerVertex != 2 && info.bonesPerVertex != 4))
		return true;
	if (info.influences == nullptr)
	{
		AssertString("A skinning record with vertices has no bone influences.");
		return false;
	}
	SInt32 badIndex = 0;
	int badVertex;
	switch (info.bonesPerVertex)
	{
	case 1:
		badVertex = FindBadBoneIndex<1>(static_cast<const SInt32*>(info.influences), info.vertexCount, info.boneCount, badIndex);
		break;
	case 2:
		badVertex = FindBadBoneIndex<2>(static_cast<const BoneInfluence2*>(info.influences), info.vertexCount, info.boneCount, badIndex);
		break;
	// Only a bonesPerVertex of 4 can reach here after the check above.
	default:
		badVertex = FindBadBoneIndex<4>(static_cast<const BoneInfluence*>(info.influences), info.vertexCount, info.boneCount, badIndex);
		break;
	}
	if (badVertex < 0)
		return true;
	DebugStringToFile(Format("Skinned mesh vertex %d uses bone %d, but the skinned mesh has %d bones.", badVertex, badIndex, info.boneCount), 0, __FILE__, __LINE__, kError, context);
	return false;
}
