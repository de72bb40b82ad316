#pragma once
// The engine's generated textures as the shader library asks for them. The
// graphics classes' registration installs the implementation
// (Service<BuiltinTextureInterface>); until then there are none.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;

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

	// builtintex::GetWhiteTexture, GetFalloffTexture (0 one-, 1 two-, 2
	// three-dimensional distance falloff) and GetSpotFalloffTexture (0
	// attenuated, 1 not): the generated textures lights bind; null when there
	// are none.
	virtual Texture* GetWhiteTexture() { return nullptr; }
	virtual Texture* GetFalloffTexture(int kind)
	{
		(void)kind;
		return nullptr;
	}
	virtual Texture* GetSpotFalloffTexture(int kind)
	{
		(void)kind;
		return nullptr;
	}
};
