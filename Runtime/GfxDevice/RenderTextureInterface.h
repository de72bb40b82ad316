#pragma once
// What the player and the scene loader reach of the render textures and
// the pool of temporary render textures. The graphics subsystem installs its
// implementation; until then there are no render textures.
#include "Runtime/Utilities/Service.h"

class RenderTextureInterface
{
public:
	virtual ~RenderTextureInterface() {}

	// RenderTexture::ReleaseAll: makes the screen the active target and releases the device resources of every render texture (the objects stay).
	virtual void ReleaseAll() {}

	// RenderBufferManager::GarbageCollect: advances the pool's frame count and frees temporary render textures unused for more than 5 frames.
	virtual void RenderBufferManagerGarbageCollect() {}

	// RenderBufferManager::Cleanup: destroys every temporary render texture of the pool.
	virtual void RenderBufferManagerCleanup() {}
};
