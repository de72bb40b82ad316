#include "Runtime/GfxDevice/GraphicsCaps.h"

GraphicsCaps gGraphicsCaps;

void GraphicsCaps::InitGLES()
{
	rendererString = "OpenGLES";
	vendorString = "POWERVR";
	driverString = "MBXlite";
	fixedVersionString = "MBXlite";
	unusedString.clear();

	hasVertexPrograms = false;
	hasFragmentPrograms = false;
	maxLights = 8;
	hasAnisoFilter = true;
	maxAnisoLevel = 1;
	clearBeforeSkybox = true;
	hasAlphaToCoverage = false;
	hasBlendColor = false;
	hasBlendSquare = true;
	hasLightTextures = true;
	hasRenderTextureMipMaps = false;
	videoMemoryMB = 24.0F;
	maxTexUnits = 2;
	maxTextureSize = 1024;
	supportsRenderTextureFormat[0] = false;
	supportsRenderTextureFormat[1] = false;
	hasCubeMaps = false;
	has3DTextures = false;
	hasTextureRect = false;
	// The device never creates a render target, so it claims none: cameras
	// with image filters, grab passes and the scripts' image-effect queries
	// then take their paths without render textures instead of failing on
	// every frame.
	hasRenderTextures = false;
	hasRenderToTexture = false;
	hasRenderToCubemap = false;
	needsToSwizzleVertexColors = false;
	lightTextureWorkaround = false;
	clearThroughShaderInRenderTexture = false;
	fullScreenChangeAllowed = false;
	cubemapRenderingBroken = true;
	clearColorWithSkybox = false;
}
