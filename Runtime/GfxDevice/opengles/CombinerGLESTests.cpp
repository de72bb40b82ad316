/*
 * Checks the combiner decoding by recording the GL calls it makes through a GLESRecorder table and
 * comparing them, as text, with the expected calls. Word and Lerp build combiner words with the
 * same bit layout the decoder reads, and Env formats a glTexEnvi call the way the recorder writes
 * it. The fixture's RGB and Alpha helpers apply one word each. The later tests drive
 * ApplyCombinerGLES with cache words held by the caller to see which words reach GL, while m_Log
 * counts the errors logged.
 */
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<std::string> Calls;

// Sources and operands as the words hold them.
enum Source
{
	kPrevious = 0,
	kTexture = 1,
	kConstant = 2,
	kPrimary = 3
};
enum Operand
{
	kColor = 0,
	kAlpha = 1,
	kOneMinusColor = 2,
	kOneMinusAlpha = 3
};

unsigned Word(unsigned function, Source source0, Operand operand0, Source source1, Operand operand1, unsigned scale)
{
	// Word(0, kTexture, kColor, kPrevious, kColor, 1), for example, is 0x01010000: scale 1 in bits
	// 24-31, source 1 in bits 16-17 and every other field 0.
	return (scale << 24) | (source0 << 16) | (operand0 << 18) | (function << 8) | source1 | (operand1 << 2);
}

// The function byte of a lerp whose third argument is source with operand.
unsigned Lerp(Source source, Operand operand)
{
	// Lerp(kConstant, kAlpha), for example, is 0x80 | 1 << 2 | 2 = 0x86; bits 5-6 stay 0, which is
	// the lerp kind.
	return 0x80 | (operand << 2) | source;
}

std::string Env(const char* name, const char* value)
{
	// The text must match the recorder's format exactly, because the expectations compare whole
	// strings.
	return std::string("glTexEnvi(GL_TEXTURE_ENV, ") + name + ", " + value + ")";
}

class CombinerGLESTest : public LogCaptureTest
{
protected:
	// Each helper applies one word and takes the recorded calls, returning only the calls that
	// word made.
	Calls RGB(unsigned word)
	{
		ApplyRGBCombiner(m_GL.Table(), word);
		return m_GL.TakeCalls();
	}
	Calls Alpha(unsigned word)
	{
		ApplyAlphaCombiner(m_GL.Table(), word);
		return m_GL.TakeCalls();
	}

	GLESRecorder m_GL;
};

TEST_F(CombinerGLESTest, ReplaceWithTheTexture)
{
	// "combine texture"
	EXPECT_EQ((Calls{
				  Env("GL_TEXTURE_ENV_MODE", "GL_COMBINE"),
				  Env("GL_COMBINE_RGB", "GL_REPLACE"),
				  Env("GL_SRC0_RGB", "GL_TEXTURE"),
				  Env("GL_OPERAND0_RGB", "GL_SRC_COLOR"),
				  Env("GL_SRC1_RGB", "GL_PREVIOUS"),
				  Env("GL_OPERAND1_RGB", "GL_SRC_COLOR"),
				  "glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1)",
			  }),
		RGB(Word(0, kTexture, kColor, kPrevious, kColor, 1)));
}

TEST_F(CombinerGLESTest, PrimaryTimesTextureDouble)
{
	// "combine primary * texture DOUBLE"
	EXPECT_EQ((Calls{
				  Env("GL_TEXTURE_ENV_MODE", "GL_COMBINE"),
				  Env("GL_COMBINE_RGB", "GL_MODULATE"),
				  Env("GL_SRC0_RGB", "GL_PRIMARY_COLOR"),
				  Env("GL_OPERAND0_RGB", "GL_SRC_COLOR"),
				  Env("GL_SRC1_RGB", "GL_TEXTURE"),
				  Env("GL_OPERAND1_RGB", "GL_SRC_COLOR"),
				  "glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2)",
			  }),
		RGB(Word(1, kPrimary, kColor, kTexture, kColor, 2)));
}

TEST_F(CombinerGLESTest, EveryTwoArgumentFunction)
{
	const char* const functions[] = {"GL_REPLACE", "GL_MODULATE", "GL_ADD", "GL_ADD_SIGNED", "GL_SUBTRACT", "GL_INTERPOLATE", "GL_DOT3_RGB", "GL_DOT3_RGBA"};
	for (unsigned function = 0; function < 8; ++function)
	{
		const Calls calls = RGB(Word(function, kPrevious, kColor, kTexture, kColor, 1));
		// Seven calls: the mode, the function, two sources, two operands and the scale, with the
		// function at calls[1].
		ASSERT_EQ(7U, calls.size()) << function;
		EXPECT_EQ(Env("GL_COMBINE_RGB", functions[function]), calls[1]);
	}
	// No function from 0 to 7 reaches the out-of-range assertion.
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(CombinerGLESTest, SourcesOperandsAndScales)
{
	const struct
	{
		Source source;
		const char* name;
	} sources[] = {{kPrevious, "GL_PREVIOUS"}, {kTexture, "GL_TEXTURE"}, {kConstant, "GL_CONSTANT"}, {kPrimary, "GL_PRIMARY_COLOR"}};
	const struct
	{
		Operand operand;
		const char* rgb;
		const char* alpha; // forced to the alpha form
	} operands[] = {
		{kColor, "GL_SRC_COLOR", "GL_SRC_ALPHA"},
		{kAlpha, "GL_SRC_ALPHA", "GL_SRC_ALPHA"},
		{kOneMinusColor, "GL_ONE_MINUS_SRC_COLOR", "GL_ONE_MINUS_SRC_ALPHA"},
		{kOneMinusAlpha, "GL_ONE_MINUS_SRC_ALPHA", "GL_ONE_MINUS_SRC_ALPHA"},
	};
	for (const auto& s : sources)
	{
		for (const auto& o : operands)
		{
			// Argument 0 and argument 1 take different sources and operands.
			const unsigned word = Word(4, s.source, o.operand, static_cast<Source>(3 - s.source), static_cast<Operand>(3 - o.operand), 4);
			const Calls rgb = RGB(word);
			ASSERT_EQ(7U, rgb.size());
			EXPECT_EQ(Env("GL_SRC0_RGB", s.name), rgb[2]);
			EXPECT_EQ(Env("GL_OPERAND0_RGB", o.rgb), rgb[3]);
			EXPECT_EQ(Env("GL_SRC1_RGB", sources[3 - s.source].name), rgb[4]);
			EXPECT_EQ(Env("GL_OPERAND1_RGB", operands[3 - o.operand].rgb), rgb[5]);
			EXPECT_EQ("glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 4)", rgb[6]);

			// The alpha word does not set the mode and takes alpha operands.
			const Calls alpha = Alpha(word);
			// Six calls: the RGB word's seven without the mode.
			ASSERT_EQ(6U, alpha.size());
			EXPECT_EQ(Env("GL_COMBINE_ALPHA", "GL_SUBTRACT"), alpha[0]);
			EXPECT_EQ(Env("GL_SRC0_ALPHA", s.name), alpha[1]);
			EXPECT_EQ(Env("GL_OPERAND0_ALPHA", o.alpha), alpha[2]);
			EXPECT_EQ(Env("GL_SRC1_ALPHA", sources[3 - s.source].name), alpha[3]);
			EXPECT_EQ(Env("GL_OPERAND1_ALPHA", operands[3 - o.operand].alpha), alpha[4]);
			EXPECT_EQ("glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 4)", alpha[5]);
		}
	}
}

TEST_F(CombinerGLESTest, LerpTakesItsThirdArgumentAsAnAlpha)
{
	const struct
	{
		unsigned function;
		const char* source2;
		const char* operand2;
	} cases[] = {
		{Lerp(kTexture, kColor), "GL_TEXTURE", "GL_SRC_ALPHA"},
		{Lerp(kTexture, kAlpha), "GL_TEXTURE", "GL_SRC_ALPHA"},
		{Lerp(kPrevious, kOneMinusColor), "GL_PREVIOUS", "GL_ONE_MINUS_SRC_ALPHA"},
		{Lerp(kConstant, kAlpha), "GL_CONSTANT", "GL_SRC_ALPHA"},
		{Lerp(kPrimary, kAlpha), "GL_PRIMARY_COLOR", "GL_SRC_ALPHA"},
	};
	// Whatever operand the lerp names, argument 2 goes out in its alpha form: colour (0) becomes
	// GL_SRC_ALPHA and one minus colour (2) becomes GL_ONE_MINUS_SRC_ALPHA.
	for (const auto& c : cases)
	{
		const unsigned word = Word(c.function, kTexture, kColor, kPrevious, kColor, 1);
		EXPECT_EQ((Calls{
					  Env("GL_TEXTURE_ENV_MODE", "GL_COMBINE"),
					  Env("GL_COMBINE_RGB", "GL_INTERPOLATE"),
					  Env("GL_SRC0_RGB", "GL_TEXTURE"),
					  Env("GL_OPERAND0_RGB", "GL_SRC_COLOR"),
					  Env("GL_SRC1_RGB", "GL_PREVIOUS"),
					  Env("GL_OPERAND1_RGB", "GL_SRC_COLOR"),
					  Env("GL_SRC2_RGB", c.source2),
					  Env("GL_OPERAND2_RGB", c.operand2),
					  "glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1)",
				  }),
			RGB(word))
			<< c.function;
		const Calls alpha = Alpha(word);
		// Eight alpha calls: the function, arguments 0 and 1 at 1 to 4, argument 2 at 5 and 6,
		// then the scale.
		ASSERT_EQ(8U, alpha.size());
		EXPECT_EQ(Env("GL_COMBINE_ALPHA", "GL_INTERPOLATE"), alpha[0]);
		EXPECT_EQ(Env("GL_SRC2_ALPHA", c.source2), alpha[5]);
		EXPECT_EQ(Env("GL_OPERAND2_ALPHA", c.operand2), alpha[6]);
	}
}

TEST_F(CombinerGLESTest, OtherThreeArgumentFunctionsOnlySetTheScale)
{
	for (unsigned kind : {0x20U, 0x40U, 0x60U})
	{
		// Cleared on each pass so that the count below covers only this kind's two words.
		m_Log.Clear();
		// Kinds 0x20, 0x40 and 0x60 set bits 5-6, so each word logs one error and sends only the
		// mode (RGB word) and the scale, which gives two log entries per pass.
		const unsigned word = Word(0x80 | kind | 1, kTexture, kColor, kPrevious, kColor, 2);
		EXPECT_EQ((Calls{Env("GL_TEXTURE_ENV_MODE", "GL_COMBINE"), "glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2)"}), RGB(word));
		EXPECT_EQ((Calls{"glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 2)"}), Alpha(word));
		ASSERT_EQ(2U, m_Log.Count());
		EXPECT_EQ("Advanced 3 arguments combiner functions are not supported by OpenGLES (only LERP is supported)!", m_Log.Logs()[0].message);
		EXPECT_EQ("Runtime/GfxDevice/opengles/CombinerGLES.cpp", m_Log.Logs()[0].file);
	}
}

TEST_F(CombinerGLESTest, ApplyingSendsOnlyTheWordsThatChanged)
{
	const unsigned modulate = Word(1, kPrimary, kColor, kTexture, kColor, 1);
	const unsigned add = Word(2, kPrimary, kColor, kTexture, kColor, 1);
	// 0xFFFFFFFF is the unknown value of a texture unit's cached combiner words, so the first call
	// sends both words: 7 RGB calls plus 6 alpha calls.
	unsigned rgb = 0xFFFFFFFF;
	unsigned alpha = 0xFFFFFFFF;
	ApplyCombinerGLES(m_GL.Table(), rgb, alpha, modulate, modulate);
	EXPECT_EQ(13U, m_GL.TakeCalls().size());
	EXPECT_EQ(modulate, rgb);
	EXPECT_EQ(modulate, alpha);

	ApplyCombinerGLES(m_GL.Table(), rgb, alpha, modulate, modulate);
	EXPECT_EQ(Calls(), m_GL.TakeCalls());

	// Only the alpha word differs, so just its six calls are sent.
	ApplyCombinerGLES(m_GL.Table(), rgb, alpha, modulate, add);
	const Calls alphaOnly = m_GL.TakeCalls();
	ASSERT_EQ(6U, alphaOnly.size());
	EXPECT_EQ(Env("GL_COMBINE_ALPHA", "GL_ADD"), alphaOnly[0]);
}

// The dot-product functions also produce the alpha: with a new one of those
// the alpha word is neither compared nor sent.
TEST_F(CombinerGLESTest, ANewDot3ColourCombinerLeavesTheAlphaCombiner)
{
	const unsigned modulate = Word(1, kPrimary, kColor, kTexture, kColor, 1);
	const unsigned add = Word(2, kPrimary, kColor, kTexture, kColor, 1);
	for (unsigned function : {6U, 7U})
	{
		const unsigned dot3 = Word(function, kPrevious, kColor, kTexture, kColor, 4);
		unsigned rgb = modulate;
		unsigned alpha = modulate;
		// The dot3 RGB word is new, so only its 7 calls go out and the cached alpha stays modulate
		// even though add differs.
		ApplyCombinerGLES(m_GL.Table(), rgb, alpha, dot3, add);
		EXPECT_EQ(7U, m_GL.TakeCalls().size());
		EXPECT_EQ(dot3, rgb);
		EXPECT_EQ(modulate, alpha);

		// The same dot3 stage again sends nothing...
		unsigned sameAlpha = alpha;
		ApplyCombinerGLES(m_GL.Table(), rgb, sameAlpha, dot3, modulate);
		EXPECT_EQ(Calls(), m_GL.TakeCalls());
		// ...and a later call with another alpha word sends it.
		ApplyCombinerGLES(m_GL.Table(), rgb, alpha, dot3, add);
		EXPECT_EQ(6U, m_GL.TakeCalls().size());
		EXPECT_EQ(add, alpha);
	}
}

// A lerp's function byte has bit 7 set and names argument 2 in its low bits:
// Lerp(Constant Alpha) (0x86) and Lerp(Primary Alpha) (0x87) are not dot
// products, and their alpha combiner is sent.
TEST_F(CombinerGLESTest, LerpsWhoseLowBitsLookLikeDot3StillSendTheirAlpha)
{
	const unsigned modulate = Word(1, kPrimary, kColor, kTexture, kColor, 1);
	const unsigned add = Word(2, kPrimary, kColor, kTexture, kColor, 1);
	for (unsigned function : {0x86U, 0x87U})
	{
		// 0x86 & 3 = 2 (constant) and 0x87 & 3 = 3 (primary), each with the alpha operand, rebuild
		// the same bytes, so both are real lerps.
		ASSERT_EQ(function, Lerp(static_cast<Source>(function & 3), kAlpha));
		const unsigned lerp = Word(function, kTexture, kColor, kPrevious, kColor, 1);
		unsigned rgb = modulate;
		unsigned alpha = modulate;
		ApplyCombinerGLES(m_GL.Table(), rgb, alpha, lerp, add);
		const Calls calls = m_GL.TakeCalls();
		// Nine lerp RGB calls come first, then the six alpha calls, the first of which is
		// calls[9].
		EXPECT_EQ(9U + 6U, calls.size()) << function;
		EXPECT_EQ(Env("GL_COMBINE_ALPHA", "GL_ADD"), calls[9]);
		EXPECT_EQ(add, alpha);
	}
}
}
