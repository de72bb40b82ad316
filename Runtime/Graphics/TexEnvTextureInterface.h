#pragma once
// What texture environments read of the textures they bind. The textures
// install their implementation (Service<TexEnvTextureInterface>); until then
// no instance ID names a loaded texture.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class List;

// A loaded texture as an environment sees it. The texture's GL texture name
// is its instance ID.
struct TexEnvTextureInfo
{
	TextureDimension dimension = kTexDim2D;
	// The fraction of the device texture the image covers.
	float uvScale[2] = {1.0F, 1.0F};
	float mipBias = 0.0F;
	// 1 / width and 1 / height of the image.
	float texelSize[2] = {1.0F, 1.0F};
	// The device texture's size in texels.
	int glWidth = 0;
	int glHeight = 0;
	// The texture's list of the environments that bind it (their user
	// nodes); the environments link and unlink themselves. Lives as long as
	// the texture.
	List* environments = nullptr;
};

class TexEnvTextureInterface
{
public:
	virtual ~TexEnvTextureInterface() {}
	// Fills info for the loaded texture (class Texture or derived) of that
	// instance ID; false when there is none.
	virtual bool GetTexture(int instanceID, TexEnvTextureInfo& info)
	{
		(void)instanceID, (void)info;
		return false;
	}
};
