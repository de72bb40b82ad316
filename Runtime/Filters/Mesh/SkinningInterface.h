#pragma once
// What the player reaches of the skinned meshes. The meshes subsystem
// defines the default implementation (SkinningInterface.cpp); tests may
// install another.
#include "Runtime/Utilities/Service.h"

class SkinningInterface
{
public:
	virtual ~SkinningInterface() {}

	// SkinnedMeshRenderer::UpdateAllSkinnedMeshes: skins every visible skinned mesh for this frame.
	virtual void UpdateAllSkinnedMeshes();
};
