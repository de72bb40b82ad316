#pragma once
// One texture stage of a pass: which texture property it binds, an optional
// texture-matrix property, and how the stage's texture is combined with the
// previous stage, the vertex colour and a constant colour. The combiner
// words are those the device's texture combiners read (CombinerGLES.h):
// argument 1 in bits 0-7, the function in bits 8-15, argument 0 in bits
// 16-23 and the scale (1, 2 or 4) in bits 24-31.
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/Vec4.h"

namespace DuvaveViz
{
struct TextureBinding
{
	FastPropertyName textureName;           // the texture property
	FastPropertyName matrixName;            // the matrix property, -1 for none
	unsigned colorCombiner = 0x01010000U;   // the texture alone, scale 1
	unsigned alphaCombiner = 0x01050004U;   // the texture's alpha alone, scale 1
	vec4 constantColor;                     // (0, 0, 0, 0)
	bool hasConstantColor = false;
};
}
