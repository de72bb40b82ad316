#include "Runtime/Camera/RenderLoopInterface.h"

namespace
{
RenderLoopInterface gEmptyRenderLoopInterface;
RenderLoopInterface* gInstalledRenderLoopInterface = nullptr;
}

RenderLoopInterface& GetRenderLoopInterface()
{
	return gInstalledRenderLoopInterface != nullptr ? *gInstalledRenderLoopInterface : gEmptyRenderLoopInterface;
}

void SetRenderLoopInterface(RenderLoopInterface* implementation)
{
	gInstalledRenderLoopInterface = implementation;
}
