#pragma once
// What the player and the scene loader reach of the render textures and
// the pool of temporary render textures, through
// TestHook<RenderTextureInterface>. The interface's own bodies are the real
// ones (RenderTexture.h, RenderBufferManager.h); tests install recording
// implementations in their place.
#include "Runtime/Utilities/TestHook.h"

class RenderTextureInterface
{
public:
	virtual ~RenderTextureInterface() {}

	// RenderTexture::ReleaseAll: makes the screen the active target and releases the device resources of every render texture (the objects stay).
	virtual void ReleaseAll();

	// RenderBufferManager::GarbageCollect: advances the pool's frame count and frees temporary render textures unused for more than 5 frames.
	virtual void RenderBufferManagerGarbageCollect();

	// RenderBufferManager::Cleanup: has the users of temporary render textures return them, then destroys every one of the pool.
	virtual void RenderBufferManagerCleanup();
};
