#pragma once
// What the graphics hardware can do. One global instance, gGraphicsCaps,
// starts empty (strings empty, numbers 0, flags false) and is filled once by
// InitGLES when the device is created. OpenGL ES 1.1 is not probed: every
// value is a fixed constant of this device, so everything that adapts to the
// hardware (texture units, texture size limit, render textures, blend and
// texture features, lights) reads these fields instead of asking GL.
#include <string>

struct GraphicsCaps
{
	// Assigns the fixed values of the OpenGL ES 1.1 device. Called once,
	// before the device is constructed; nothing else writes the capabilities.
	void InitGLES();

	std::string rendererString;     // the script API's graphics device name
	std::string vendorString;       // the graphics device vendor
	std::string driverString;
	std::string fixedVersionString; // the graphics device version
	std::string unusedString;

	bool hasVertexPrograms = false;
	bool hasFragmentPrograms = false;
	int maxLights = 0;
	bool hasAnisoFilter = false;
	int maxAnisoLevel = 0;          // anisotropy requests are clamped to it
	bool clearBeforeSkybox = false;
	bool hasAlphaToCoverage = false;
	bool hasBlendColor = false;     // constant-colour blend factors
	bool hasBlendSquare = false;    // source-colour factors as source, destination-colour as destination
	bool hasLightTextures = false;
	bool hasRenderTextureMipMaps = false;
	float videoMemoryMB = 0.0F;
	int maxTexUnits = 0;
	int maxTextureSize = 0;
	int maxRenderTextureSize = 0;   // not set by InitGLES
	bool supportsRenderTextureFormat[2] = {false, false};
	bool hasCubeMaps = false;
	bool has3DTextures = false;
	bool hasTextureRect = false;
	bool hasRenderTextures = false;
	bool hasRenderToTexture = false;
	bool hasRenderToCubemap = false;
	bool needsToSwizzleVertexColors = false;
	float rgbaEncodeBias = 0.0F;    // not set by InitGLES
	bool lightTextureWorkaround = false;
	bool clearThroughShaderInRenderTexture = false;
	bool fullScreenChangeAllowed = false;
	bool cubemapRenderingBroken = false;
	bool clearColorWithSkybox = false;
};

extern GraphicsCaps gGraphicsCaps;
