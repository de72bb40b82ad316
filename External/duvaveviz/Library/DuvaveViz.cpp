/*
 * Keeps the shader library's process-wide state in file-level globals and provides the functions
 * that set it up, read it and tear it down. That state is the base state, the pending clean-up
 * function, the lightmap placement and texture, and an init flag. InitDuvaveViz is guarded by the
 * flag. It builds a default base state, fills a new scene sheet and registers it as a global slot,
 * then resets the lightmap. CleanupDuvaveViz deletes every global sheet and the base state, then
 * clears the flag so InitDuvaveViz can run again.
 */
#include "External/duvaveviz/Library/DuvaveViz.h"

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/ShaderState.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace DuvaveViz
{
ShaderState* baseState = nullptr;
CleanupFunction g_CleanupFunction = nullptr;

void RunCleanupFunction()
{
	if (g_CleanupFunction == nullptr)
		return;
	// Cleared first: the function may set a new one.
	CleanupFunction cleanup = g_CleanupFunction;
	// With the pointer already null, a call to RunCleanupFunction made from inside cleanup finds
	// nothing to run and returns.
	g_CleanupFunction = nullptr;
	cleanup();
}

namespace
{
bool s_Initialized = false;
// These starting values match what ClearCurrentLightmap sets: scale (1, 1), offset (0, 0).
float s_LightmapST[4] = {1.0F, 1.0F, 0.0F, 0.0F};
int s_CurrentLightmap = 0;
}

void InitDuvaveViz()
{
	if (s_Initialized)
		return;
	s_Initialized = true;
	// This is the largest value a 32-bit int can hold.
	g_GlobalMaximumShaderLOD = 2147483647;
	// Passing null builds a default ShaderState and deletes any base state left from an earlier
	// run.
	SetBaseState(nullptr);

	GlobalPropertySheet* scene = new GlobalPropertySheet();
	const CommonColorProperty kColors[] = {kCommonColorSceneAmbient, kCommonColorMultiModelAmbient, kCommonColorPPLAmbient, kCommonColorModelAmbient,
		kCommonColorMultiAmbient, kCommonColorAddFog, kCommonColorMultiplyFog};
	for (CommonColorProperty color : kColors)
		scene->AddCommonColor(color);
	scene->AddCommonMatrix(kCommonMatrixObject2World);
	scene->AddCommonMatrix(kCommonMatrixWorld2Object);
	scene->AddCommonColor(kCommonColorObjectSpaceCameraPos);

	const float b = 255.0F;
	// The encode vector holds the powers of 255 (1, 255, 65025, 16581375), and each decode
	// component is the reciprocal of the matching encode component.
	scene->SetVector(FastPropertyName("_RGBAEncodeDot"), 1.0F, b, b * b, b * b * b);
	scene->SetVector(FastPropertyName("_RGBADecodeDot"), 1.0F, 1.0F / b, 1.0F / (b * b), 1.0F / (b * b * b));
	// The same bias goes into all four components; it is read from the device capabilities at init
	// time.
	const float bias = gGraphicsCaps.rgbaEncodeBias;
	scene->SetVector(FastPropertyName("_RGBAEncodeBias"), bias, bias, bias, bias);

	SetGlobalProperties(kGlobalSheetScene, scene);
	ClearCurrentLightmap();
}

void CleanupDuvaveViz()
{
	for (int slot = 0; slot < kGlobalSheetCount; ++slot)
	{
		delete GetGlobalProperties(static_cast<GlobalSheetIndex>(slot));
		// Each slot is set to null after its sheet is deleted, so a later GetGlobalProperties
		// never returns a freed sheet.
		SetGlobalProperties(static_cast<GlobalSheetIndex>(slot), nullptr);
	}
	delete baseState;
	baseState = nullptr;
	CleanupFastPropertyNames();
	keywords::Cleanup();
	// With the flag reset, the next InitDuvaveViz builds everything again instead of returning
	// early.
	s_Initialized = false;
}

void SetBaseState(const ShaderState* state)
{
	delete baseState;
	// The state is copied, so the caller keeps ownership of state and may free it right after the
	// call.
	baseState = state != nullptr ? new ShaderState(*state) : new ShaderState();
	// Channel bindings are dropped, so shaders parsed from this base state start with no vertex
	// bindings.
	baseState->channels = ChannelAssigns();
}

void SetCurrentLightmap(const float st[4], int textureID)
{
	for (int i = 0; i < 4; ++i)
		s_LightmapST[i] = st[i];
	s_CurrentLightmap = textureID;
}

void ClearCurrentLightmap()
{
	const float identity[4] = {1.0F, 1.0F, 0.0F, 0.0F};
	SetCurrentLightmap(identity, 0);
}

const float* GetCurrentLightmapST()
{
	return s_LightmapST;
}

int GetCurrentLightmapTexture()
{
	return s_CurrentLightmap;
}

void ClearBuffers(bool clearColor, bool clearDepth, const ColorRGBAf& color, float depth)
{
	// The colour is unpacked into a plain float array in r, g, b, a order for the device's Clear.
	const float rgba[4] = {color.r, color.g, color.b, color.a};
	GetGfxDevice().Clear(clearColor, clearDepth, rgba, depth);
}
}
