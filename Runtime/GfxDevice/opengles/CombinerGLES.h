#pragma once
// Texture combiners: how a pass's texture stage combines its texture with
// the previous stage, the vertex colour and a constant colour, as OpenGL ES
// 1.1 GL_COMBINE texture-environment calls.
//
// A combiner word (one for the RGB part and one for the alpha part of a
// stage), 32 bits:
//   bits  0-1   source of argument 1
//   bits  2-7   operand of argument 1 (0 to 3, shifted left by 2)
//   bits  8-15  function byte
//   bits 16-17  source of argument 0
//   bits 18-23  operand of argument 0 (0 to 3, shifted left by 2)
//   bits 24-31  scale: 1, 2 or 4
// Function byte, bit 7 clear: a two-argument function, the byte indexes
// replace, modulate, add, add signed, subtract, interpolate, dot3 RGB, dot3
// RGBA. Bit 7 set: a three-argument function chosen by bits 5-6, of which
// only 0 (lerp) runs here; bits 0-1 are the source of argument 2 and bits
// 2-4 its operand, always an alpha operand.
// Sources: 0 previous stage, 1 the stage's texture, 2 constant colour, 3
// vertex colour. Operands: 0 colour, 1 alpha, 2 one minus colour, 3 one
// minus alpha; in the alpha word every operand is taken in its alpha form.
namespace DuvaveViz
{
struct TextureBinding;
}
struct GLESFunctions;

// The stages of one pass: their count and the pass's own binding array (not
// a copy: the pass owns the bindings and outlives the set).
class TextureCombinersGLES
{
public:
	// Null when the device cannot run the stages: more stages than texture
	// units, a three-argument function other than lerp, or a texture kind
	// the device lacks.
	static TextureCombinersGLES* Create(int count, const DuvaveViz::TextureBinding* bindings);

	int count;
	const DuvaveViz::TextureBinding* bindings;

private:
	TextureCombinersGLES(int stageCount, const DuvaveViz::TextureBinding* stageBindings) : count(stageCount), bindings(stageBindings) {}
};

// Sends, on the active texture unit, the words that differ from the unit's
// cached ones and updates the cache. A dot-product RGB function also
// produces the alpha, so with a new one of those the alpha word is left as
// it is.
void ApplyCombinerGLES(const GLESFunctions& gl, unsigned& currentRGB, unsigned& currentAlpha, unsigned rgb, unsigned alpha);
// The GL calls of one word.
void ApplyRGBCombiner(const GLESFunctions& gl, unsigned word);
void ApplyAlphaCombiner(const GLESFunctions& gl, unsigned word);
