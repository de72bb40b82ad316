#include "Runtime/GfxDevice/RenderTextureInterface.h"

namespace
{
RenderTextureInterface gEmptyRenderTextureInterface;
RenderTextureInterface* gInstalledRenderTextureInterface = nullptr;
}

RenderTextureInterface& GetRenderTextureInterface()
{
	return gInstalledRenderTextureInterface != nullptr ? *gInstalledRenderTextureInterface : gEmptyRenderTextureInterface;
}

void SetRenderTextureInterface(RenderTextureInterface* implementation)
{
	gInstalledRenderTextureInterface = implementation;
}
