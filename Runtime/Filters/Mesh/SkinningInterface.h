#pragma once
// What the player reaches of the skinned meshes, through
// TestHook<SkinningInterface>. The interface's own body is the real one
// (SkinningInterface.cpp); tests may install another.
#include "Runtime/Utilities/TestHook.h"

class SkinningInterface
{
public:
	virtual ~SkinningInterface() {}

	// SkinnedMeshRenderer::UpdateAllSkinnedMeshes: skins every visible skinned mesh for this frame.
	virtual void UpdateAllSkinnedMeshes();
};
