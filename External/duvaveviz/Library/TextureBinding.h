#pragma once
// One texture stage of a pass: which texture property it binds and how its
// texture is combined with the previous stage, the vertex colour and a
// constant colour (the combiner words: see CombinerGLES.h).
#include "External/duvaveviz/Library/FastPropertyName.h"
#include "External/duvaveviz/Library/Vec4.h"

namespace DuvaveViz
{
struct TextureBinding
{
	FastPropertyName textureName; // the texture property
	FastPropertyName matrixName;  // the matrix property, -1 for none
	unsigned colorCombiner = 0;   // RGB combiner word
	unsigned alphaCombiner = 0;   // alpha combiner word
	vec4 constantColor;
	bool hasConstantColor = false;
};
}
