/*
 * Checks the values InitGLES assigns, including that no render texture support is claimed.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

namespace
{
TEST(GraphicsCapsTest, TheFixedCapabilitiesOfTheDevice)
{
	// A local instance starts at the in-class defaults, so the checks after InitGLES show what it
	// assigns, and the global gGraphicsCaps is left alone.
	GraphicsCaps caps;
	EXPECT_EQ("", caps.rendererString);
	EXPECT_EQ(0, caps.maxTexUnits);
	caps.InitGLES();

	EXPECT_EQ("OpenGLES", caps.rendererString);
	EXPECT_EQ("POWERVR", caps.vendorString);
	EXPECT_EQ("MBXlite", caps.driverString);
	EXPECT_EQ("MBXlite", caps.fixedVersionString);
	EXPECT_EQ(2, caps.maxTexUnits);
	EXPECT_EQ(8, caps.maxLights);
	EXPECT_EQ(1024, caps.maxTextureSize);
	// Anisotropic filtering is reported present, but requests clamp to level 1.
	EXPECT_EQ(1, caps.maxAnisoLevel);
	EXPECT_TRUE(caps.hasAnisoFilter);
	// 24 MB of video memory is a fixed figure, not a query.
	EXPECT_EQ(24.0F, caps.videoMemoryMB);
	EXPECT_FALSE(caps.hasVertexPrograms);
	EXPECT_FALSE(caps.hasFragmentPrograms);
	EXPECT_FALSE(caps.hasCubeMaps);
	EXPECT_FALSE(caps.has3DTextures);
	EXPECT_FALSE(caps.hasTextureRect);
	EXPECT_FALSE(caps.hasBlendColor);
	EXPECT_TRUE(caps.hasBlendSquare);
	EXPECT_TRUE(caps.hasLightTextures);
	EXPECT_FALSE(caps.hasAlphaToCoverage);
	EXPECT_TRUE(caps.clearBeforeSkybox);
	EXPECT_TRUE(caps.cubemapRenderingBroken);
	EXPECT_FALSE(caps.fullScreenChangeAllowed);
	EXPECT_FALSE(caps.needsToSwizzleVertexColors);
	// The two values the device leaves unset.
	EXPECT_EQ(0, caps.maxRenderTextureSize);
	EXPECT_EQ(0.0F, caps.rgbaEncodeBias);
}

// No render target is ever created on this device, so none is claimed.
TEST(GraphicsCapsTest, RenderTexturesAreReportedUnsupported)
{
	GraphicsCaps caps;
	caps.InitGLES();
	// Every render-target flag and both render texture formats stay false.
	EXPECT_FALSE(caps.hasRenderTextures);
	EXPECT_FALSE(caps.hasRenderToTexture);
	EXPECT_FALSE(caps.hasRenderToCubemap);
	EXPECT_FALSE(caps.hasRenderTextureMipMaps);
	EXPECT_FALSE(caps.supportsRenderTextureFormat[0]);
	EXPECT_FALSE(caps.supportsRenderTextureFormat[1]);
}
}
