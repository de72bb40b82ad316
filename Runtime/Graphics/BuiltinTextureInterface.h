#pragma once
// The engine's generated textures as the shader library asks for them. The
// generated textures install their implementation
// (Service<BuiltinTextureInterface>); until then there are none.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class BuiltinTextureInterface
{
public:
	virtual ~BuiltinTextureInterface() {}
	// builtintex::GetDefaultTexture: the GL texture name of the default
	// texture of that dimension, 0 when there is none.
	virtual int GetDefaultTexture(TextureDimension dimension)
	{
		(void)dimension;
		return 0;
	}
};
