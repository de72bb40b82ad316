#pragma once
// What the player reaches of the skinned meshes. The meshes subsystem
// installs its implementation; until then there is nothing to skin.

class SkinningInterface
{
public:
	virtual ~SkinningInterface() {}

	// SkinnedMeshRenderer::UpdateAllSkinnedMeshes: skins every visible skinned mesh for this frame.
	virtual void UpdateAllSkinnedMeshes() {}
};

// The installed skinning implementation, or one that does nothing. Never null.
SkinningInterface& GetSkinningInterface();
// Installs an implementation (null: the empty one again). The caller keeps it
// alive while it is installed.
void SetSkinningInterface(SkinningInterface* implementation);
