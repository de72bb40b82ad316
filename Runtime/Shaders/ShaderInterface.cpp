/*
 * Holds the installed ShaderInterface. Until one is set, or after null is set, callers get a
 * default instance whose methods do nothing and return empty values.
 */
#include "Runtime/Shaders/ShaderInterface.h"

namespace
{
ShaderInterface gEmptyShaderInterface;
ShaderInterface* gInstalledShaderInterface = nullptr;
}

ShaderInterface& GetShaderInterface()
{
	return gInstalledShaderInterface != nullptr ? *gInstalledShaderInterface : gEmptyShaderInterface;
}

void SetShaderInterface(ShaderInterface* implementation)
{
	gInstalledShaderInterface = implementation;
}
