// Parsing shader text: every built-in text and a typical game shader (with
// properties, a category, fog, a material, two passes and combiners), per
// byte of text.
//
// - ParseAndLink: the whole parse and link, as a shader asset does when it
//   loads (the shader is destroyed again).
// - ScanTokens reference: the scanner alone over the same texts (every token
//   read, every string value freed), so the ratio is what the grammar and
//   the shader objects add.
// - Memcpy reference: copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ShaderLexer.h"
#include "External/duvaveviz/Library/ShaderParser.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "ShaderParserTokens.h"

// The scanner's echo of what its argument states do not recognise.
extern FILE* yyout;

namespace
{
const char* const kGameShaderText =
	"Shader \"Game/Diffuse Detail Fog\" {\n"
	"Properties {\n"
	"\t_Color (\"Main Color\", Color) = (1,1,1,1)\n"
	"\t_Shininess (\"Shininess\", Range (0.01, 1)) = 0.078125\n"
	"\t_MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n"
	"\t_Detail (\"Detail (RGB)\", 2D) = \"gray\" { TexGen ObjectLinear }\n"
	"}\n"
	"Category {\n"
	"\tTags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
	"\tFog { Mode Linear Color (0.5, 0.6, 0.7, 1) Range 10, 120 }\n"
	"\tSubShader {\n"
	"\t\tLOD 200\n"
	"\t\tMaterial { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] Specular (1,1,1,1) }\n"
	"\t\tLighting On\n"
	"\t\tPass {\n"
	"\t\t\tName \"BASE\"\n"
	"\t\t\tTags { \"LightMode\" = \"Vertex\" }\n"
	"\t\t\tSetTexture [_MainTex] { constantColor [_Color] combine texture * primary double, texture * constant }\n"
	"\t\t\tSetTexture [_Detail] { combine previous * texture double, previous }\n"
	"\t\t}\n"
	"\t\tPass {\n"
	"\t\t\tBlend SrcAlpha OneMinusSrcAlpha ZWrite Off AlphaTest Greater 0.1 Cull Front\n"
	"\t\t\tSetTexture [_MainTex] { combine previous lerp (texture) primary }\n"
	"\t\t}\n"
	"\t}\n"
	"}\n"
	"Fallback \"Default\", 1\n"
	"}\n";

struct Texts
{
	std::vector<std::string> texts;
	size_t bytes = 0;

	Texts()
	{
		gGraphicsCaps.InitGLES();
		Service<TextureBindingInterface>::Install(&DuvaveViz::GetPassTextureBindings());
		DuvaveViz::InitDuvaveViz();
		DuvaveViz::LoadBuiltinBaseState();
		yyout = std::fopen("/dev/null", "w");
		for (const DuvaveViz::BuiltinShaderText& builtin : DuvaveViz::kBuiltinShaderTexts)
			texts.push_back(builtin.text);
		texts.push_back(kGameShaderText);
		for (const std::string& text : texts)
		{
			bytes += text.size();
			// Every text must parse, or the figures measure error paths.
			DuvaveViz::IntShader* shader = DuvaveViz::ParseShader(text.c_str());
			if (shader == nullptr)
			{
				std::fprintf(stderr, "shader text does not parse:\n%s\n", text.c_str());
				std::exit(1);
			}
			delete shader;
		}
	}
};

Texts& GetTexts()
{
	static Texts texts;
	return texts;
}

void ParseAndLink(benchmark::State& state)
{
	Texts& texts = GetTexts();
	for (auto _ : state)
	{
		for (const std::string& text : texts.texts)
		{
			DuvaveViz::IntShader* shader = DuvaveViz::ParseShader(text.c_str(), text.size());
			benchmark::DoNotOptimize(shader);
			delete shader;
		}
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.bytes));
}
BENCHMARK(ParseAndLink);

void ScanTokensReference(benchmark::State& state)
{
	Texts& texts = GetTexts();
	for (auto _ : state)
	{
		for (const std::string& text : texts.texts)
		{
			DuvaveViz::SetupLexer(text.data(), text.size(), false);
			for (int token = yylex(); token != 0; token = yylex())
			{
				if (token == TOK_IDENT || token == TOK_STRING || token == TOK_PROPREF)
					std::free(yylval.s);
				benchmark::DoNotOptimize(token);
			}
			DuvaveViz::TearDownLexer();
		}
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.bytes));
}
BENCHMARK(ScanTokensReference);

void MemcpyReference(benchmark::State& state)
{
	Texts& texts = GetTexts();
	std::vector<char> buffer(texts.bytes);
	for (auto _ : state)
	{
		size_t offset = 0;
		for (const std::string& text : texts.texts)
		{
			std::memcpy(buffer.data() + offset, text.data(), text.size());
			offset += text.size();
		}
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.bytes));
}
BENCHMARK(MemcpyReference);
}
