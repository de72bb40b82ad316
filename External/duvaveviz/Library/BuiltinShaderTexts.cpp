/*
 * Stores the shader texts the engine parses itself as string constants, lists them by name in one
 * table, and turns the base-state text into the library's base state. LoadBuiltinBaseState parses
 * that text with ParseShader, passes the first subshader to SetBaseState, then deletes the parsed
 * shader. SetBaseState makes its own copy of the state it is given, so nothing here has to outlive
 * the call. Each text names its shader inside the text, and the table repeats that name in its
 * name field.
 */
#include "External/duvaveviz/Library/BuiltinShaderTexts.h"

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/ShaderParser.h"
#include "External/duvaveviz/Library/SubShader.h"

namespace DuvaveViz
{
// Square brackets name properties rather than giving fixed values, so the fog mode, range, density
// and colour come from the properties with those names.
const char* const kBaseStateShaderText =
	"Shader \"__BaseState__\" {\n"
	"\tSubShader {\n"
	"\t\tFog { Mode [_FogMode] range [_FogStart], [_FogEnd] density [_FogDensity] Color [_FogColor] }\n"
	"\t\tCull Back ZTest Lequal Lighting Off\n"
	"\t\tPass {}\n"
	"}}\n";

// Two passes: the first draws with the lit grey material, and the second culls front faces with
// depth writes on, so it draws only the back faces in dark red.
const char* const kDefaultShaderText =
	"Shader \"Default\" {\n"
	"\tSubShader {\n"
	"\t\tLighting on\n"
	"\t\tMaterial { Ambient (.5,.5,.5,1) Diffuse (.5,.5,.5,1) Specular (.1,.1,.1) }\n"
	"\t\tPass {}\n"
	"\t\tPass { Material {Diffuse (.5,0,0)} Cull Front ZWrite On }\n"
	"}}\n";

// Statements separated by tabs, the channel bindings by line breaks and tabs.
const char* const kHaloShaderText =
	"Shader \"__Builtin/Halo\" {\t"
	"SubShader {\t"
	"Tags {\"RenderType\"=\"Overlay\"}\t"
	"ZWrite off Cull off\t"
	"Fog { Color (0,0,0,0) }\t"
	"Blend OneMinusDstColor One\t"
	"AlphaTest Greater 0\t"
	"ColorMask RGB\t"
	"Pass {\t"
	"BindChannels {\n"
	"\t\tBind \"Vertex\", vertex\n"
	"\t\tBind \"Color\", color\n"
	"\t\tBind \"TexCoord\", texcoord0\n"
	"\t}\t"
	"SetTexture [_HaloFalloff] { combine primary * texture alpha, texture alpha }\t"
	"}\t}\t}";

// With depth test Always and ZWrite Off, flares draw over everything and leave depth unchanged;
// Blend One One adds them onto the target.
const char* const kFlareShaderText =
	"Shader \"__Builtin/Flare\" { SubShader {   Tags {\"RenderType\"=\"Overlay\"}\t"
	"ZWrite Off ZTest Always\t"
	"Fog {Mode Off}\t"
	"Cull Off\t"
	"Blend One One\t"
	"ColorMask RGB\t"
	"BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"texcoord\", texcoord0 }\t"
	"Pass { SetTexture [_FlareTexture] { combine previous * texture } }}}";

const char* const kBlitCopyShaderText =
	"Shader \"Hidden/BlitCopy\" {\n"
	"\tSubShader {\n"
	"\t\tPass {\n"
	"\t\t\tZTest Always Cull Off ZWrite Off\n"
	"\t\t\tSetTexture [_CopyTex] { combine texture }\n"
	"\t\t}\n"
	"\t}\n"
	"}\n";

// Same pass state as the BlitCopy text, but it samples _GrabTexture instead of _CopyTex.
const char* const kGrabBlitterShaderText =
	"Shader \"_GrabTexture\" {\n"
	"  SubShader {\n"
	"    Pass {\n"
	"       ZWrite Off Cull Off ZTest Always\n"
	"      SetTexture [_GrabTexture] { combine texture }\n"
	"    }\n"
	"  }\n"
	"}\n";

const char* const kClearColorWorkaroundShaderText =
	"Shader \"__ClearColorWorkaround\" {\n"
	"\tSubShader { Pass { ZWrite On Cull Off ZTest Always Fog { Mode Off } } }\n"
	"}\n";

// The only difference from the text above is ZWrite Off instead of ZWrite On. Both texts name
// themselves "__ClearColorWorkaround", so the two table entries can only be told apart by
// position: index 6 writes depth and index 7 does not.
const char* const kClearColorWorkaroundNoDepthShaderText =
	"Shader \"__ClearColorWorkaround\" {\n"
	"\tSubShader { Pass { ZWrite Off Cull Off ZTest Always Fog { Mode Off } } }\n"
	"}\n";

// The entry order follows the order the constants are declared.
const BuiltinShaderText kBuiltinShaderTexts[8] = {
	{"__BaseState__", kBaseStateShaderText},
	{"Default", kDefaultShaderText},
	{"__Builtin/Halo", kHaloShaderText},
	{"__Builtin/Flare", kFlareShaderText},
	{"Hidden/BlitCopy", kBlitCopyShaderText},
	{"_GrabTexture", kGrabBlitterShaderText},
	{"__ClearColorWorkaround", kClearColorWorkaroundShaderText},
	{"__ClearColorWorkaround", kClearColorWorkaroundNoDepthShaderText},
};

bool LoadBuiltinBaseState()
{
	IntShader* shader = ParseShader(kBaseStateShaderText);
	// When parsing fails there is nothing to copy, so the current base state is left untouched.
	if (shader == nullptr)
		return false;
	// SetBaseState copies the state, which is why deleting the parsed shader on the next line
	// leaves the new base state intact.
	SetBaseState(shader->GetSubShaders()[0]);
	delete shader;
	return true;
}
}
