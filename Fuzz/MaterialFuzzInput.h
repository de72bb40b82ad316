#pragma once
// The input of the material fuzz target: one options byte, then a
// material's stored bytes (references stored as instance IDs).
//   options bit 0   read by the type-tree reader (against the material's own
//                   type tree) instead of the streamed reader
//
// The target holds a shader and a 2D texture at fixed instance IDs, so that
// stored references can name them (or anything else).
#include <vector>

#include "Runtime/Utilities/Types.h"

enum MaterialFuzzOptions
{
	kMaterialFuzzTypeTreeReader = 1 << 0,
};

inline constexpr int kMaterialFuzzShaderID = 2000002;
inline constexpr int kMaterialFuzzTextureID = 2000004;

// Declares a colour, a range, a 2D texture, a cube map and a texture of any
// kind, and one static float.
inline constexpr const char* kMaterialFuzzShaderText =
	"Shader \"Fuzz\" {\n"
	" Properties {\n"
	"  _Color (\"Main Color\", Color) = (1,1,1,1)\n"
	"  _Shininess (\"Shininess\", Range (0.01, 1)) = 0.5\n"
	"  _MainTex (\"Base\", 2D) = \"white\" {}\n"
	"  _Cube (\"Reflection\", Cube) = \"\" {}\n"
	"  _AnyTex (\"Any\", Any) = \"\" {}\n"
	"  _Wind (\"Wind\", Static Float) = 1\n"
	" }\n"
	" SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } }\n"
	"}";

inline std::vector<UInt8> MakeMaterialFuzzInput(int options, const std::vector<UInt8>& stored)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	input.insert(input.end(), stored.begin(), stored.end());
	return input;
}
