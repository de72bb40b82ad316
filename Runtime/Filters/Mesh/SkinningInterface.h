#pragma once
// What the player reaches of the skinned meshes. The meshes subsystem
// installs its implementation; until then there is nothing to skin.
#include "Runtime/Utilities/Service.h"

class SkinningInterface
{
public:
	virtual ~SkinningInterface() {}

	// SkinnedMeshRenderer::UpdateAllSkinnedMeshes: skins every visible skinned mesh for this frame.
	virtual void UpdateAllSkinnedMeshes() {}
};
