#include "Runtime/Filters/Mesh/SkinningInterface.h"

namespace
{
SkinningInterface gEmptySkinningInterface;
SkinningInterface* gInstalledSkinningInterface = nullptr;
}

SkinningInterface& GetSkinningInterface()
{
	return gInstalledSkinningInterface != nullptr ? *gInstalledSkinningInterface : gEmptySkinningInterface;
}

void SetSkinningInterface(SkinningInterface* implementation)
{
	gInstalledSkinningInterface = implementation;
}
