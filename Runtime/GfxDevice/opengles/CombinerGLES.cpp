/*
 * Turns a stage's RGB and alpha combiner words into GL_COMBINE texture-environment calls through a
 * GLESFunctions table. ApplyCombiner decodes one word against kRGBTargets or kAlphaTargets, which
 * choose the GL names, whether the mode is sent and whether operands take their alpha form.
 * ApplyCombinerGLES sends only the words that differ from a unit's cached ones, and Create refuses
 * stage sets this decoding cannot run.
 */
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"

#include "External/duvaveviz/Library/TextureBinding.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Indexed directly by a two-argument function byte, so its order must match the byte values the
// words use.
const GLint kCombinerFuncTable[] = {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
const GLint kCombinerSourceTable[] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};
// Entries 1 and 3 are the alpha forms of 0 and 2, so setting bit 0 of an operand forces its alpha
// form.
const GLint kCombinerOperandTable[] = {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};
const int kFunctionCount = sizeof(kCombinerFuncTable) / sizeof(kCombinerFuncTable[0]);

// Function-byte bits.
const unsigned kThreeArguments = 0x80;
const unsigned kThreeArgumentKindMask = 0x60; // 0: lerp

// The texture-environment names of one half (RGB or alpha) of a stage.
struct CombinerTargets
{
	GLenum combine;
	GLenum source[3];
	GLenum operand[3];
	GLenum scale;
	bool sendsMode;     // the RGB word sets GL_COMBINE for both
	bool alphaOperands; // operands forced to their alpha form
};
const CombinerTargets kRGBTargets = {
	GL_COMBINE_RGB, {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB}, {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB}, GL_RGB_SCALE, true, false};
const CombinerTargets kAlphaTargets = {
	GL_COMBINE_ALPHA, {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA}, {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA}, GL_ALPHA_SCALE, false, true};

unsigned FunctionByte(unsigned word)
{
	return (word >> 8) & 0xFF;
}

GLint OperandValue(unsigned operand, bool alphaForm)
{
	// For example, one minus colour (2) becomes one minus alpha (3); operands 1 and 3 stay as they
	// are.
	if (alphaForm)
		operand |= 1;
	// The shader grammar writes operands 0 to 3 only.
	AssertOrReturn(operand < 4, kCombinerOperandTable[operand & 3]);
	return kCombinerOperandTable[operand];
}

// Argument index from the source bits and the operand bits (already shifted
// down to 0..3).
void SendArgument(const GLESFunctions& gl, const CombinerTargets& targets, int argument, unsigned source, unsigned operand, bool alphaForm)
{
	gl.glTexEnvi(GL_TEXTURE_ENV, targets.source[argument], kCombinerSourceTable[source & 3]);
	gl.glTexEnvi(GL_TEXTURE_ENV, targets.operand[argument], OperandValue(operand, alphaForm));
}

void SendArguments01(const GLESFunctions& gl, const CombinerTargets& targets, unsigned word)
{
	// Argument 0 sits in bits 16-23 and argument 1 in bits 0-7; word 0x02030101, for example,
	// gives argument 0 source 3 (primary colour) and argument 1 source 1 (texture).
	SendArgument(gl, targets, 0, (word >> 16) & 3, (word >> 18) & 0x3F, targets.alphaOperands);
	SendArgument(gl, targets, 1, word & 3, (word >> 2) & 0x3F, targets.alphaOperands);
}

void ApplyCombiner(const GLESFunctions& gl, const CombinerTargets& targets, unsigned word)
{
	// Only the RGB targets send the mode, so an alpha word applied alone relies on an earlier RGB
	// word having set GL_COMBINE on the unit.
	if (targets.sendsMode)
		gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);

	const unsigned function = FunctionByte(word);
	if ((function & kThreeArguments) == 0)
	{
		// The grammar writes two-argument functions 0 to 7 only.
		if (static_cast<int>(function) < kFunctionCount)
		{
			gl.glTexEnvi(GL_TEXTURE_ENV, targets.combine, kCombinerFuncTable[function]);
			SendArguments01(gl, targets, word);
		}
		else
			AssertString("Combiner function out of range");
	}
	else if ((function & kThreeArgumentKindMask) == 0)
	{
		// Function byte 0x86, for example, has bits 5-6 clear, so argument 2 is source 0x86 & 3 =
		// 2 (constant) with operand (0x86 >> 2) & 7 = 1.
		gl.glTexEnvi(GL_TEXTURE_ENV, targets.combine, GL_INTERPOLATE);
		SendArguments01(gl, targets, word);
		// The interpolation factor is always an alpha.
		SendArgument(gl, targets, 2, function & 3, (function >> 2) & 7, true);
	}
	else
	{
		DebugStringToFile("Advanced 3 arguments combiner functions are not supported by OpenGLES (only LERP is supported)!", 0, __FILE__, __LINE__, kError);
	}
	// Sent for every word, even after an out-of-range or unsupported function; the raw top byte,
	// such as 2, becomes the float scale.
	gl.glTexEnvf(GL_TEXTURE_ENV, targets.scale, static_cast<GLfloat>(word >> 24));
}

bool IsDot3(unsigned rgbWord)
{
	// Two-argument functions 6 and 7 only: a lerp's function byte has bit 7
	// set and its low bits name argument 2, not a function.
	const unsigned function = FunctionByte(rgbWord);
	return function == 6 || function == 7;
}
}

// Returns null at the first failure, checking the unit count, then each stage's colour combiner
// word and texture binding in order; a count of 0 gives an empty set that holds the bindings
// pointer as given.
TextureCombinersGLES* TextureCombinersGLES::Create(int count, const DuvaveViz::TextureBinding* bindings)
{
	AssertOrReturn(count >= 0 && (count == 0 || bindings != nullptr), nullptr);
	if (count > gGraphicsCaps.maxTexUnits)
		return nullptr;
	for (int i = 0; i < count; ++i)
	{
		const unsigned function = FunctionByte(bindings[i].colorCombiner);
		if ((function & kThreeArguments) != 0 && (function & kThreeArgumentKindMask) != 0)
			return nullptr;
		if (!Service<TextureBindingInterface>::Get().CanBindTexture(bindings[i]))
			return nullptr;
	}
	return new TextureCombinersGLES(count, bindings);
}

void ApplyCombinerGLES(const GLESFunctions& gl, unsigned& currentRGB, unsigned& currentAlpha, unsigned rgb, unsigned alpha)
{
	// A new dot3 RGB word returns before the alpha check, so currentAlpha keeps its old value, and
	// a later call with the same RGB word still compares and sends the alpha.
	if (rgb != currentRGB)
	{
		ApplyRGBCombiner(gl, rgb);
		currentRGB = rgb;
		if (IsDot3(rgb))
			return;
	}
	if (alpha != currentAlpha)
	{
		ApplyAlphaCombiner(gl, alpha);
		currentAlpha = alpha;
	}
}

void ApplyRGBCombiner(const GLESFunctions& gl, unsigned word)
{
	ApplyCombiner(gl, kRGBTargets, word);
}

void ApplyAlphaCombiner(const GLESFunctions& gl, unsigned word)
{
	ApplyCombiner(gl, kAlphaTargets, word);
}
