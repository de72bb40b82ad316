/*
 * Forwards the interface's call to SkinnedMeshRenderer's static update of all skinned meshes.
 */
#include "Runtime/Filters/Mesh/SkinningInterface.h"

#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

void SkinningInterface::UpdateAllSkinnedMeshes()
{
	SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
}
