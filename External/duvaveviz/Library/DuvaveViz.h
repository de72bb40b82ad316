#pragma once
// The shader library's process-wide set-up: the scene property sheet with
// its common properties (global slot 0), the base render state every parsed
// shader starts from, the current lightmap, the pending clean-up function of
// special passes, and the one clear entry point. InitDuvaveViz runs during
// the graphics-dependent start-up step, CleanupDuvaveViz at shutdown. Main
// thread only.
class ColorRGBAf;

namespace DuvaveViz
{
class ShaderState;

// Once per run (later calls do nothing until CleanupDuvaveViz): the global
// maximum level of detail, a default base state, the scene sheet with its
// common colours and matrices and the RGBA encoding vectors, no lightmap.
void InitDuvaveViz();
// Destroys the sheets of both global slots, the base state, the property
// names and the shader keywords.
void CleanupDuvaveViz();

// The state the grammar copies into every new shader, subshader and pass.
extern ShaderState* baseState;
// Replaces the base state: a default state for null, else a copy of state
// without its channel bindings.
void SetBaseState(const ShaderState* state);

// The current lightmap's placement (scale x, scale y, offset x, offset y) and
// texture, which lightmap texture environments use. The render queue sets
// them per object.
void SetCurrentLightmap(const float st[4], int textureID);
// Placement (1, 1, 0, 0), texture 0.
void ClearCurrentLightmap();
const float* GetCurrentLightmapST();
int GetCurrentLightmapTexture();

// A function to run once before the next pass is applied (set by special
// passes; run and cleared by whoever applies the next pass).
typedef void (*CleanupFunction)();
extern CleanupFunction g_CleanupFunction;
// Runs and clears the pending clean-up function, when there is one.
void RunCleanupFunction();

// Clears the colour and/or depth of the current target through the device.
void ClearBuffers(bool clearColor, bool clearDepth, const ColorRGBAf& color, float depth);
}
