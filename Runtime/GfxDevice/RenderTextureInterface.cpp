/*
 * Forwards each interface call to the static function it is named after on RenderTexture or
 * RenderBufferManager.
 */
#include "Runtime/GfxDevice/RenderTextureInterface.h"

#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"

void RenderTextureInterface::ReleaseAll()
{
	RenderTexture::ReleaseAll();
}

void RenderTextureInterface::RenderBufferManagerGarbageCollect()
{
	RenderBufferManager::GarbageCollect();
}

void RenderTextureInterface::RenderBufferManagerCleanup()
{
	RenderBufferManager::Cleanup();
}
