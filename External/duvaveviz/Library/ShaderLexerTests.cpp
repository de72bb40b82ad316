/*
 * Tests the shader scanner through its public calls. Each text is opened as an input and read with
 * yylex until 0, then closed, while the code, value, number, text and line of every token are
 * collected. Table-driven cases cover every keyword of each lexical state in three letter cases,
 * how states end after their argument, valued and numeric tokens, quirks of the argument states,
 * echoed characters, line counting and directives, and inputs nested twenty deep with their saved
 * states. String values read from yylval.s are freed by the test once copied.
 */
#include "External/duvaveviz/Library/ShaderLexer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShaderParserTokens.h"

namespace
{
using DuvaveViz::SetupLexer;
using DuvaveViz::TearDownLexer;

// A sentinel outside every value the keyword tables expect, so a token that wrongly carries or
// lacks a value shows as a mismatch.
const int kNoValue = -100;

struct Token
{
	int code;
	int value;        // valued tokens only, else kNoValue
	float number;
	std::string text;
	int line;         // the line number after the token was read
};

// Only these codes carry text in yylval.s; the reader copies it and then frees it.
bool HasText(int code)
{
	return code == TOK_IDENT || code == TOK_STRING || code == TOK_PROPREF;
}

// The codes whose integer value lies in yylval.i; any other code keeps kNoValue.
bool HasValue(int code)
{
	switch (code)
	{
	case TOK_CMPFUNC: case TOK_CULLMODE: case TOK_BLENDFACTOR: case TOK_ZWRITEMODE: case TOK_COLORMASK_VALUE:
	case TOK_FOGMODE: case TOK_TEXDIM: case TOK_TEXGENMODE: case TOK_CHANNEL: case TOK_COLORMATMODE: case TOK_COMBSRC:
		return true;
	default:
		return false;
	}
}

// Reads the text to its end; frees every string value.
std::vector<Token> Scan(const std::string& text)
{
	std::vector<Token> tokens;
	// A refused SetupLexer is recorded as a failure, but reading goes on.
	EXPECT_TRUE(SetupLexer(text.data(), text.size(), false));
	for (int code = yylex(); code != 0; code = yylex())
	{
		// yylineno is read after the token, so a token's line is the count at its end.
		Token token{code, kNoValue, 0.0F, "", yylineno};
		if (HasText(code))
		{
			token.text = yylval.s;
			std::free(yylval.s);
		}
		else if (code == TOK_NUMBER)
			token.number = yylval.f;
		else if (HasValue(code))
			token.value = yylval.i;
		tokens.push_back(token);
	}
	// Closing the one opened input must bring the depth back to zero; an input left open would
	// show here.
	TearDownLexer();
	EXPECT_EQ(0, DuvaveViz::GetLexerDepth());
	return tokens;
}

std::vector<int> Codes(const std::vector<Token>& tokens)
{
	std::vector<int> codes;
	for (const Token& token : tokens)
		codes.push_back(token.code);
	return codes;
}

// The cast through unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text)
{
	for (char& c : text)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return text;
}

std::string Lower(std::string text)
{
	for (char& c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// One expected token: the spelling, the code yylex should return, and its value or kNoValue for
// codes without one.
struct Keyword
{
	const char* word;
	int code;
	int value;
};

// The keywords of the initial state, also recognised (with the exceptions
// below) after "Matrix {", "TexGen" and "Bind".
const Keyword kInitialKeywords[] = {
	{"Shader", TOK_SHADER, kNoValue}, {"Properties", TOK_PROPERTIES, kNoValue}, {"Float", TOK_FLOAT, kNoValue},
	{"Range", TOK_RANGE, kNoValue}, {"Vector", TOK_VECTOR, kNoValue}, {"Static", TOK_STATIC, kNoValue},
	{"Category", TOK_CATEGORY, kNoValue}, {"SubShader", TOK_SUBSHADER, kNoValue}, {"Fallback", TOK_FALLBACK, kNoValue},
	{"LOD", TOK_LOD, kNoValue}, {"Tags", TOK_TAGS, kNoValue}, {"Name", TOK_NAME, kNoValue}, {"Pass", TOK_PASS, kNoValue},
	{"UsePass", TOK_USEPASS, kNoValue}, {"GrabPass", TOK_GRABPASS, kNoValue}, {"OffscreenPass", TOK_OFFSCREENPASS, kNoValue},
	{"ScriptPass", TOK_SCRIPTPASS, kNoValue}, {"ScriptName", TOK_SCRIPTNAME, kNoValue}, {"TextureSize", TOK_TEXTURESIZE, kNoValue},
	{"TextureScale", TOK_TEXTURESCALE, kNoValue}, {"BorderScale", TOK_BORDERSCALE, kNoValue}, {"TextureName", TOK_TEXTURENAME, kNoValue},
	{"ClearColor", TOK_CLEARCOLOR, kNoValue}, {"ClearDepth", TOK_CLEARDEPTH, kNoValue}, {"BindChannels", TOK_BINDCHANNELS, kNoValue},
	{"TexCount", TOK_TEXCOUNT, kNoValue}, {"Material", TOK_MATERIAL, kNoValue}, {"Ambient", TOK_AMBIENT, kNoValue},
	{"Diffuse", TOK_DIFFUSE, kNoValue}, {"Specular", TOK_SPECULAR, kNoValue}, {"Emission", TOK_EMISSION, kNoValue},
	{"Shininess", TOK_SHININESS, kNoValue}, {"Color", TOK_COLOR, kNoValue}, {"BlendColor", TOK_BLENDCOLOR, kNoValue},
	{"Lighting", TOK_LIGHTING, kNoValue}, {"AlphaToMask", TOK_ALPHATOMASK, kNoValue}, {"Cull", TOK_CULL, kNoValue},
	{"Blend", TOK_BLEND, kNoValue}, {"ShadeModel", TOK_SHADEMODEL, kNoValue}, {"Flat", TOK_FLAT, kNoValue},
	{"Smooth", TOK_SMOOTH, kNoValue}, {"Offset", TOK_OFFSET, kNoValue}, {"Program", TOK_PROGRAM, kNoValue},
	{"SubProgram", TOK_SUBPROGRAM, kNoValue}, {"Local", TOK_LOCAL, kNoValue}, {"Keywords", TOK_KEYWORDS, kNoValue},
	{"SeparateSpecular", TOK_SEPARATESPECULAR, kNoValue}, {"SeperateSpecular", TOK_SEPARATESPECULAR, kNoValue},
	{"On", TOK_ON, kNoValue}, {"True", TOK_ON, kNoValue}, {"Off", TOK_OFF, kNoValue}, {"False", TOK_OFF, kNoValue},
	{"Front", TOK_CULLMODE, 1}, {"Back", TOK_CULLMODE, 2},
	{"Zero", TOK_BLENDFACTOR, 0}, {"One", TOK_BLENDFACTOR, 1}, {"DstColor", TOK_BLENDFACTOR, 2}, {"SrcColor", TOK_BLENDFACTOR, 3},
	{"OneMinusDstColor", TOK_BLENDFACTOR, 4}, {"SrcAlpha", TOK_BLENDFACTOR, 5}, {"OneMinusSrcColor", TOK_BLENDFACTOR, 6},
	{"DstAlpha", TOK_BLENDFACTOR, 7}, {"OneMinusDstAlpha", TOK_BLENDFACTOR, 8}, {"SrcAlphaSaturate", TOK_BLENDFACTOR, 9},
	{"OneMinusSrcAlpha", TOK_BLENDFACTOR, 10}, {"ConstantColor", TOK_BLENDFACTOR, 11}, {"OneMinusConstantColor", TOK_BLENDFACTOR, 12},
	{"ConstantAlpha", TOK_BLENDFACTOR, 13}, {"OneMinusConstantAlpha", TOK_BLENDFACTOR, 14}, {"AppSrcAdd", TOK_BLENDFACTOR, 15},
	{"AppDstAdd", TOK_BLENDFACTOR, 16},
	{"Bind", TOK_BIND, kNoValue}, {"ZWrite", TOK_ZWRITE, kNoValue}, {"ZTest", TOK_ZTEST, kNoValue}, {"AlphaTest", TOK_ALPHATEST, kNoValue},
	{"ColorMask", TOK_COLORMASK, kNoValue}, {"ColorMaterial", TOK_COLORMATERIAL, kNoValue}, {"Fog", TOK_FOG, kNoValue},
	{"Matrix", TOK_MATRIX, kNoValue},
	{"SetTexture", TOK_SETTEXTURE, kNoValue}, {"2D", TOK_TEXDIM, 2}, {"3D", TOK_TEXDIM, 3}, {"Cube", TOK_TEXDIM, 4},
	{"Rect", TOK_TEXDIM, 5}, {"Any", TOK_TEXDIM, 6},
};

// The comparison words shared by the AlphaTest and ZTest states, which StateCases extends with
// each state's own extra words.
const Keyword kCompareKeywords[] = {
	{"Never", TOK_CMPFUNC, 1}, {"Less", TOK_CMPFUNC, 2}, {"Equal", TOK_CMPFUNC, 3}, {"LEqual", TOK_CMPFUNC, 4},
	{"Greater", TOK_CMPFUNC, 5}, {"NotEqual", TOK_CMPFUNC, 6}, {"GEqual", TOK_CMPFUNC, 7},
};

struct StateCase
{
	const char* state;
	const char* prefix;     // puts the scanner into the state
	// How many tokens the prefix yields itself, so the keyword under test must be the single extra
	// token.
	size_t prefixTokens;
	std::vector<Keyword> keywords;
};

std::vector<StateCase> StateCases()
{
	std::vector<Keyword> compare(std::begin(kCompareKeywords), std::end(kCompareKeywords));
	std::vector<Keyword> alphaTest = compare;
	// AlphaTest accepts "Allways" as 8 and "Off"; ZTest instead takes "Always" as 8, and "False"
	// and "True" as compare functions 0 and 4.
	alphaTest.push_back({"Allways", TOK_CMPFUNC, 8});
	alphaTest.push_back({"Off", TOK_OFF, kNoValue});
	std::vector<Keyword> zTest = compare;
	zTest.push_back({"Always", TOK_CMPFUNC, 8});
	zTest.push_back({"False", TOK_CMPFUNC, 0});
	zTest.push_back({"True", TOK_CMPFUNC, 4});

	std::vector<Keyword> initial(std::begin(kInitialKeywords), std::end(kInitialKeywords));
	std::vector<Keyword> shared;  // without "SetTexture" and the dimensions
	for (const Keyword& keyword : initial)
		if (keyword.code != TOK_SETTEXTURE && keyword.code != TOK_TEXDIM)
			shared.push_back(keyword);
	// Inside "Matrix {" the shared set gains Scale and Translate.
	std::vector<Keyword> matrixBlock = shared;
	matrixBlock.push_back({"Scale", TOK_SCALE, kNoValue});
	matrixBlock.push_back({"Translate", TOK_TRANSLATE, kNoValue});
	// After "TexGen" the five generation modes, numbered 1 to 5, join the shared set.
	std::vector<Keyword> texGen = shared;
	for (const Keyword& mode : {Keyword{"SphereMap", TOK_TEXGENMODE, 1}, Keyword{"ObjectLinear", TOK_TEXGENMODE, 2}, Keyword{"EyeLinear", TOK_TEXGENMODE, 3},
			 Keyword{"CubeReflect", TOK_TEXGENMODE, 4}, Keyword{"CubeNormal", TOK_TEXGENMODE, 5}})
		texGen.push_back(mode);
	// The Bind state drops the Color keyword, because there "Color" is channel 2 like "Color0".
	// TexCoordN is 5 + N (TexCoord3 = 8), AttrN is 13 + N (Attr15 = 28), and a bare TexCoord is 4.
	std::vector<Keyword> bind;
	for (const Keyword& keyword : shared)
		if (keyword.code != TOK_COLOR)
			bind.push_back(keyword);
	for (const Keyword& channel : {Keyword{"Vertex", TOK_CHANNEL, 1}, Keyword{"Color", TOK_CHANNEL, 2}, Keyword{"Color0", TOK_CHANNEL, 2},
			 Keyword{"Normal", TOK_CHANNEL, 3}, Keyword{"TexCoord", TOK_CHANNEL, 4}, Keyword{"TexCoord0", TOK_CHANNEL, 5},
			 Keyword{"TexCoord3", TOK_CHANNEL, 8}, Keyword{"TexCoord7", TOK_CHANNEL, 12}, Keyword{"Attr0", TOK_CHANNEL, 13},
			 Keyword{"Attr9", TOK_CHANNEL, 22}, Keyword{"Attr10", TOK_CHANNEL, 23}, Keyword{"Attr15", TOK_CHANNEL, 28}})
		bind.push_back(channel);

	// The ColorMask values add one bit per letter, R 8, G 4, B 2 and A 1, so "GR" = 12 and "RGB" =
	// 14. A combine source with " Alpha" adds 4, so "Previous Alpha" = 0 + 4.
	return {
		{"Initial", "", 0, initial},
		{"AlphaTestArgs", "AlphaTest ", 1, alphaTest},
		{"ZTestArgs", "ZTest ", 1, zTest},
		{"ColorMaskArgs", "ColorMask ", 1,
			{{"RGB", TOK_COLORMASK_VALUE, 14}, {"A", TOK_COLORMASK_VALUE, 1}, {"0", TOK_COLORMASK_VALUE, 0}, {"RGBA", TOK_COLORMASK_VALUE, 15},
				{"GR", TOK_COLORMASK_VALUE, 12}, {"B0", TOK_COLORMASK_VALUE, 2}}},
		{"ZWriteArgs", "ZWrite ", 1, {{"Off", TOK_ZWRITEMODE, 0}, {"On", TOK_ZWRITEMODE, 1}, {"App", TOK_ZWRITEMODE, 2}}},
		{"ColorMaterialArgs", "ColorMaterial ", 1,
			{{"Ambient", TOK_COLORMATMODE, 1}, {"Diffuse", TOK_COLORMATMODE, 2}, {"Specular", TOK_COLORMATMODE, 3},
				{"Emission", TOK_COLORMATMODE, 4}, {"AmbientAndDiffuse", TOK_COLORMATMODE, 5}}},
		{"FogBlock", "Fog ", 1,
			{{"Color", TOK_COLOR, kNoValue}, {"Mode", TOK_MODE, kNoValue}, {"Density", TOK_DENSITY, kNoValue}, {"Range", TOK_RANGE, kNoValue},
				{"Off", TOK_FOGMODE, 0}, {"Linear", TOK_FOGMODE, 1}, {"Exp", TOK_FOGMODE, 2}, {"Exp2", TOK_FOGMODE, 3}, {"}", '}', kNoValue}}},
		{"TexEnvBlock", "SetTexture ", 1,
			{{"SetTexture", TOK_SETTEXTURE, kNoValue}, {"Bind", TOK_BIND, kNoValue}, {"ConstantColor", TOK_CONSTANTCOLOR, kNoValue},
				{"Combine", TOK_COMBINE, kNoValue}, {"Previous", TOK_COMBSRC, 0}, {"Texture", TOK_COMBSRC, 1}, {"Constant", TOK_COMBSRC, 2},
				{"Primary", TOK_COMBSRC, 3}, {"Previous Alpha", TOK_COMBSRC, 4}, {"Texture Alpha", TOK_COMBSRC, 5},
				{"Constant Alpha", TOK_COMBSRC, 6}, {"Primary Alpha", TOK_COMBSRC, 7}, {"One", TOK_ONE, kNoValue}, {"Quad", TOK_QUAD, kNoValue},
				{"Double", TOK_DOUBLE, kNoValue}, {"Lerp", TOK_LERP, kNoValue}, {"Dot3", TOK_DOT3, kNoValue}, {"Dot3rgba", TOK_DOT3RGBA, kNoValue},
				{"LightmapMode", TOK_LIGHTMAPMODE, kNoValue}, {"Matrix", TOK_MATRIX, kNoValue}, {"TexGen", TOK_TEXGEN, kNoValue},
				{"2D", TOK_TEXDIM, 2}, {"3D", TOK_TEXDIM, 3}, {"Cube", TOK_TEXDIM, 4}, {"Rect", TOK_TEXDIM, 5}, {"Any", TOK_TEXDIM, 6},
				{"}", '}', kNoValue}}},
		{"MatrixArgs", "Matrix ", 1, {{"{", '{', kNoValue}, {"[_M]", TOK_PROPREF, kNoValue}}},
		{"MatrixBlock", "Matrix { ", 2, matrixBlock},
		{"TexGenArgs", "SetTexture TexGen ", 2, texGen},
		{"BindArgs", "Bind ", 1, bind},
	};
}

// Each keyword is scanned as written, upper-cased and lower-cased in a fresh input. The ASSERT
// ends the test when the count is off, before back() is compared.
TEST(ShaderLexerTest, EveryKeywordOfEveryStateInAnyLetterCase)
{
	for (const StateCase& state : StateCases())
	{
		for (const Keyword& keyword : state.keywords)
		{
			for (const std::string& spelling : {std::string(keyword.word), Upper(keyword.word), Lower(keyword.word)})
			{
				const std::vector<Token> tokens = Scan(std::string(state.prefix) + spelling);
				const std::string where = std::string(state.state) + ": " + spelling;
				ASSERT_EQ(state.prefixTokens + 1, tokens.size()) << where;
				EXPECT_EQ(keyword.code, tokens.back().code) << where;
				EXPECT_EQ(keyword.value, tokens.back().value) << where;
			}
		}
	}
}

// Where each state goes once its argument (or its closing brace) is read:
// "Shader" after it is a keyword only back in the initial state, "Combine"
// only in a texture block.
TEST(ShaderLexerTest, StatesEndAfterTheirArgument)
{
	// Each case lists the codes expected for the whole text. The final word shows which state the
	// scanner returned to.
	const struct
	{
		const char* text;
		std::vector<int> codes;
	} cases[] = {
		{"AlphaTest Less Shader", {TOK_ALPHATEST, TOK_CMPFUNC, TOK_SHADER}},
		{"AlphaTest Off Shader", {TOK_ALPHATEST, TOK_OFF, TOK_SHADER}},
		{"AlphaTest Bogus Less Shader", {TOK_ALPHATEST, TOK_IDENT, TOK_CMPFUNC, TOK_SHADER}},
		{"ZTest Always Shader", {TOK_ZTEST, TOK_CMPFUNC, TOK_SHADER}},
		{"ColorMask RGB Shader", {TOK_COLORMASK, TOK_COLORMASK_VALUE, TOK_SHADER}},
		{"ZWrite On Shader", {TOK_ZWRITE, TOK_ZWRITEMODE, TOK_SHADER}},
		{"ColorMaterial Emission Shader", {TOK_COLORMATERIAL, TOK_COLORMATMODE, TOK_SHADER}},
		{"Fog { Mode Exp2 } Shader", {TOK_FOG, '{', TOK_MODE, TOK_FOGMODE, '}', TOK_SHADER}},
		{"SetTexture [_A] { Combine Texture } Shader Combine", {TOK_SETTEXTURE, TOK_PROPREF, '{', TOK_COMBINE, TOK_COMBSRC, '}', TOK_SHADER, TOK_IDENT}},
		{"SetTexture [_A] SetTexture [_B] Combine", {TOK_SETTEXTURE, TOK_PROPREF, TOK_SETTEXTURE, TOK_PROPREF, TOK_COMBINE}},
		{"2D Combine", {TOK_TEXDIM, TOK_COMBINE}},
		{"Matrix 0, [_M] Shader", {TOK_MATRIX, TOK_NUMBER, ',', TOK_PROPREF, TOK_SHADER}},
		{"Matrix { Scale } Shader", {TOK_MATRIX, '{', TOK_SCALE, '}', TOK_SHADER}},
		{"SetTexture Matrix [_M] Combine", {TOK_SETTEXTURE, TOK_MATRIX, TOK_PROPREF, TOK_COMBINE}},
		{"SetTexture Matrix { Translate } Combine", {TOK_SETTEXTURE, TOK_MATRIX, '{', TOK_TRANSLATE, '}', TOK_COMBINE}},
		{"SetTexture TexGen EyeLinear Combine", {TOK_SETTEXTURE, TOK_TEXGEN, TOK_TEXGENMODE, TOK_COMBINE}},
		{"Bind \"c\", Color Color", {TOK_BIND, TOK_STRING, ',', TOK_CHANNEL, TOK_COLOR}},
		// "Bind" inside a texture block changes nothing.
		{"SetTexture Bind Color Combine", {TOK_SETTEXTURE, TOK_BIND, TOK_IDENT, TOK_COMBINE}},
	};
	// Each text is scanned in a new input, so every case starts in the initial state.
	for (const auto& c : cases)
		EXPECT_EQ(c.codes, Codes(Scan(c.text))) << c.text;
}

TEST(ShaderLexerTest, ValuedTokens)
{
	// Keywords must be whole words, so "Passes" and "Pass2" are identifiers. A leading "#" may
	// start an identifier, and a string keeps its line break.
	const std::vector<Token> tokens = Scan("Pass Passes Pass2 \"a b\" [_Main#1] #tag _x9 \"two\nlines\" Dot3rgba Exp2");
	ASSERT_EQ(10u, tokens.size());
	EXPECT_EQ(TOK_PASS, tokens[0].code);
	EXPECT_EQ(TOK_IDENT, tokens[1].code);
	EXPECT_EQ("Passes", tokens[1].text);
	EXPECT_EQ(TOK_IDENT, tokens[2].code);
	EXPECT_EQ(TOK_STRING, tokens[3].code);
	EXPECT_EQ("a b", tokens[3].text);
	EXPECT_EQ(TOK_PROPREF, tokens[4].code);
	EXPECT_EQ("_Main#1", tokens[4].text);
	EXPECT_EQ(TOK_IDENT, tokens[5].code);
	EXPECT_EQ("#tag", tokens[5].text);
	EXPECT_EQ("_x9", tokens[6].text);
	EXPECT_EQ("two\nlines", tokens[7].text);
	// Outside a texture block and a fog block these are plain words.
	EXPECT_EQ(TOK_IDENT, tokens[8].code);
	EXPECT_EQ(TOK_IDENT, tokens[9].code);

	// A NUL byte inside a string ends the string's value, not the copy.
	const std::vector<Token> nul = Scan(std::string("\"a\0b\" c", 7));
	ASSERT_EQ(2u, nul.size());
	EXPECT_EQ(TOK_STRING, nul[0].code);
	EXPECT_EQ("a", nul[0].text);
	EXPECT_EQ("c", nul[1].text);
}

TEST(ShaderLexerTest, Numbers)
{
	// A "-" sticks to the digits that follow it, so "-12" is one token, while "+1" and "- 1" give
	// two. "1e3" has no exponent: 1 is followed by the identifier "e3". "1.5.5" gives two numbers,
	// the first 1.5.
	const struct
	{
		const char* text;
		std::vector<int> codes;
		float first;
	} cases[] = {
		{"-.5", {TOK_NUMBER}, -0.5F},
		{"3.", {TOK_NUMBER}, 3.0F},
		{"-12", {TOK_NUMBER}, -12.0F},
		{"0.078125", {TOK_NUMBER}, 0.078125F},
		{"+1", {'+', TOK_NUMBER}, 0.0F},
		{"1e3", {TOK_NUMBER, TOK_IDENT}, 1.0F},
		{"1.5.5", {TOK_NUMBER, TOK_NUMBER}, 1.5F},
		{"- 1", {'-', TOK_NUMBER}, 0.0F},
		// Beyond the float range: infinite, never undefined.
		{"9999999999999999999999999999999999999999999", {TOK_NUMBER}, HUGE_VALF},
		{"-9999999999999999999999999999999999999999999", {TOK_NUMBER}, -HUGE_VALF},
	};
	for (const auto& c : cases)
	{
		const std::vector<Token> tokens = Scan(c.text);
		EXPECT_EQ(c.codes, Codes(tokens)) << c.text;
		// first is compared only when the text starts with a number; the 0.0F of "+1" and "- 1" is
		// never read.
		if (!tokens.empty() && tokens[0].code == TOK_NUMBER)
		{
			EXPECT_EQ(c.first, tokens[0].number) << c.text;
		}
	}
}

TEST(ShaderLexerTest, QuirksOfTheArgumentStates)
{
	// "Always" after "AlphaTest" is a word (the keyword there is "Allways");
	// "Off" after "ZTest" or "ColorMask" is a word too.
	EXPECT_EQ((std::vector<int>{TOK_ALPHATEST, TOK_IDENT}), Codes(Scan("AlphaTest Always")));
	EXPECT_EQ((std::vector<int>{TOK_ZTEST, TOK_IDENT}), Codes(Scan("ZTest Off")));
	EXPECT_EQ((std::vector<int>{TOK_COLORMASK, TOK_IDENT}), Codes(Scan("ColorMask Off")));
	// One space makes a two-word source; two spaces or a tab make two tokens.
	EXPECT_EQ((std::vector<int>{TOK_SETTEXTURE, TOK_COMBSRC}), Codes(Scan("SetTexture Previous Alpha")));
	// With two spaces, Previous is read alone as source 0 and Alpha becomes a plain word.
	const std::vector<Token> two = Scan("SetTexture Previous  Alpha");
	ASSERT_EQ((std::vector<int>{TOK_SETTEXTURE, TOK_COMBSRC, TOK_IDENT}), Codes(two));
	EXPECT_EQ(0, two[1].value);
	EXPECT_EQ((std::vector<int>{TOK_SETTEXTURE, TOK_COMBSRC, TOK_IDENT}), Codes(Scan("SetTexture Texture\tAlpha")));
	// A texture declaration without braces leaves the scanner in the texture
	// block until the next "}": "Color" is then a word.
	EXPECT_EQ((std::vector<int>{TOK_IDENT, '(', TOK_STRING, ',', TOK_TEXDIM, ')', '=', TOK_STRING, TOK_IDENT, '(', TOK_STRING, ',', TOK_IDENT}),
		Codes(Scan("_A (\"a\", 2D) = \"white\" _B (\"b\", Color")));
	// The empty braces close the texture block entered at "2D", so "Color" is a keyword again.
	EXPECT_EQ((std::vector<int>{TOK_IDENT, '(', TOK_STRING, ',', TOK_TEXDIM, ')', '=', TOK_STRING, '{', '}', TOK_IDENT, '(', TOK_STRING, ',', TOK_COLOR}),
		Codes(Scan("_A (\"a\", 2D) = \"white\" {} _B (\"b\", Color")));
	// Blanks inside brackets: no property reference.
	EXPECT_EQ((std::vector<int>{'[', TOK_IDENT, ']'}), Codes(Scan("[ _Main ]")));
	// Characters no rule covers are tokens of their own.
	EXPECT_EQ((std::vector<int>{';', '*', '=', '"'}), Codes(Scan("; * = \"")));
}

// In the ZWrite state unmatched characters are copied to standard output instead of being dropped.
// Here that is three spaces, and Off still reads as ZWrite mode 0.
TEST(ShaderLexerTest, ZWriteEchoesWhatItDoesNotRecognise)
{
	testing::internal::CaptureStdout();
	const std::vector<Token> tokens = Scan("ZWrite   Off");
	EXPECT_EQ("   ", testing::internal::GetCapturedStdout());
	ASSERT_EQ(2u, tokens.size());
	EXPECT_EQ(0, tokens[1].value);

	// Line ends are echoed too, not counted.
	testing::internal::CaptureStdout();
	const std::vector<Token> material = Scan("ColorMaterial\nx Diffuse\nShader");
	EXPECT_EQ("\nx ", testing::internal::GetCapturedStdout());
	ASSERT_EQ(3u, material.size());
	EXPECT_EQ(2, material[1].value);
	EXPECT_EQ(2, material[2].line);
}

TEST(ShaderLexerTest, LinesCommentsAndLineDirectives)
{
	const struct
	{
		const char* text;
		std::vector<int> lines;  // of the tokens read
	} cases[] = {
		{"a\nb\r\nc\n\rd\re\n\nf", {1, 2, 3, 4, 5, 7}},
		{"a // b\nc /* d\n\ne */ f", {1, 2, 4}},
		{"#LINE 40\na\nb", {40, 41}},
		{"#line 4 0\na", {40}},
		{"#LINE\na", {0}},
		{"#LINE 7 x a", {7}},
		{"#LINE 3\r\na", {4}},
		{"\"five\n\n\n\nlines\" a", {1, 1}},
		{"#LINE40 a", {1, 1}},
	};
	for (const auto& c : cases)
	{
		std::vector<int> lines;
		for (const Token& token : Scan(c.text))
			lines.push_back(token.line);
		EXPECT_EQ(c.lines, lines) << c.text;
	}
	// At most 255 digits are read; the 256th ends the directive.
	const std::vector<Token> tokens = Scan("#LINE " + std::string(255, '0') + "75\na");
	ASSERT_EQ(2u, tokens.size());
	EXPECT_EQ(TOK_NUMBER, tokens[0].code);
	EXPECT_EQ(5.0F, tokens[0].number);
	EXPECT_EQ(0, tokens[0].line);
	// A huge line number saturates, and so does counting past it.
	EXPECT_EQ(2147483647, Scan("#LINE 99999999999999\na")[0].line);
	EXPECT_EQ(2147483647, Scan("#LINE 2147483647\n\n/*\n*/\na")[0].line);
}

TEST(ShaderLexerTest, InputsNestTwentyDeep)
{
	std::vector<std::string> texts;
	// Each level's text holds its own identifier and number, so every read shows which level is
	// current.
	for (int i = 0; i < 20; ++i)
		texts.push_back("t" + std::to_string(i) + " " + std::to_string(i));
	for (const std::string& text : texts)
		ASSERT_TRUE(SetupLexer(text.data(), text.size(), false));
	EXPECT_EQ(20, DuvaveViz::GetLexerDepth());

	testing::internal::CaptureStdout();
	// The 21st input is refused with its message, and the depth stays at 20.
	EXPECT_FALSE(SetupLexer("x", 1, false));
	EXPECT_EQ("Unable to open new include file... Maximum include depth level is 20\n", testing::internal::GetCapturedStdout());
	EXPECT_EQ(20, DuvaveViz::GetLexerDepth());

	// Each level reads its own text from where it stopped, at its own line.
	for (int level = 19; level >= 0; --level)
	{
		ASSERT_EQ(TOK_IDENT, yylex());
		EXPECT_EQ("t" + std::to_string(level), yylval.s);
		std::free(yylval.s);
		ASSERT_EQ(TOK_NUMBER, yylex());
		EXPECT_EQ(static_cast<float>(level), yylval.f);
		EXPECT_EQ(0, yylex());
		TearDownLexer();
	}
	EXPECT_EQ(0, DuvaveViz::GetLexerDepth());
	// A TearDownLexer with no input open leaves the depth at zero.
	TearDownLexer();
	EXPECT_EQ(0, DuvaveViz::GetLexerDepth());
}

TEST(ShaderLexerTest, AnOpenedInputKeepsTheStateOfTheOneBelow)
{
	const std::string outer = "SetTexture Combine Combine";
	const std::string inner = "Combine";
	ASSERT_TRUE(SetupLexer(outer.data(), outer.size(), false));
	EXPECT_EQ(TOK_SETTEXTURE, yylex());
	EXPECT_EQ(TOK_COMBINE, yylex());
	// keepState: the inner text is read in the texture block too.
	ASSERT_TRUE(SetupLexer(inner.data(), inner.size(), true));
	EXPECT_EQ(TOK_COMBINE, yylex());
	EXPECT_EQ(0, yylex());
	TearDownLexer();
	// After the inner input closes, the outer's last "Combine" is still a keyword, so the texture
	// block remains in force.
	EXPECT_EQ(TOK_COMBINE, yylex());
	EXPECT_EQ(0, yylex());
	TearDownLexer();
}
}
