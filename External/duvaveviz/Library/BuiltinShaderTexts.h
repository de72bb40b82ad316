#pragma once
// The shader texts the engine itself parses: the base state every parsed
// shader starts from, the default shader drawn in place of a shader whose
// text fails, the halo and flare shaders, the camera copy filter's shader,
// the grab pass's blitter and the two shaders of the clear workaround.
namespace DuvaveViz
{
// "__BaseState__": fog from the scene's "_FogMode", "_FogStart", "_FogEnd",
// "_FogDensity" and "_FogColor", back faces culled, depth test
// less-or-equal, lighting off.
extern const char* const kBaseStateShaderText;
// "Default": lit grey, then the back faces in dark red.
extern const char* const kDefaultShaderText;
// "__Builtin/Halo" and "__Builtin/Flare": additive overlays.
extern const char* const kHaloShaderText;
extern const char* const kFlareShaderText;
// "Hidden/BlitCopy": copies "_CopyTex" with depth test always, no culling,
// no depth writes.
extern const char* const kBlitCopyShaderText;
// "_GrabTexture": the grab pass's copy of the render target.
extern const char* const kGrabBlitterShaderText;
// "__ClearColorWorkaround", with depth writes on and off: depth test always,
// no culling, no fog.
extern const char* const kClearColorWorkaroundShaderText;
extern const char* const kClearColorWorkaroundNoDepthShaderText;

struct BuiltinShaderText
{
	const char* name;
	const char* text;
};
// Every text above, in the order declared.
extern const BuiltinShaderText kBuiltinShaderTexts[8];

// Parses the "__BaseState__" text and makes its first subshader's state the
// base state of every shader parsed afterwards (once the library is set up).
// False, with the base state unchanged, when the text does not parse.
bool LoadBuiltinBaseState();
}
