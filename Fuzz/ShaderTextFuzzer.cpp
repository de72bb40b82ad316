// Parses and links shader text the way a shader asset does when it loads.
// Whatever the text, the parse must neither crash nor leak, and it must leave
// the parser's state as it found it: no block state left open, no scanner
// input left open, the current shader restored.
//
// Fallbacks and use-passes of every name find the parsed "Default" shader,
// so linking (fallback subshaders, pass references) runs too; the shader
// that holds them is parsed with every input, after the base state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ShaderLexer.h"
#include "External/duvaveviz/Library/ShaderParser.h"
#include "Fuzz/FuzzerOptions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/Shaders/ShaderInterface.h"

namespace
{
class DefaultShaderNames : public ShaderInterface
{
public:
	DuvaveViz::IntShader* FindDuvaveVizShader(const std::string&) override { return m_Default; }
	DuvaveViz::IntShader* m_Default = nullptr;
};

DefaultShaderNames& InitializeOnce()
{
	static DefaultShaderNames names;
	static const bool initialized = [] {
		gGraphicsCaps.InitGLES();
		Service<ShaderInterface>::Install(&names);
		Service<TextureBindingInterface>::Install(&DuvaveViz::GetPassTextureBindings());
		return true;
	}();
	(void)initialized;
	return names;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	// Error messages quote tokens of the text; long inputs only repeat what
	// short ones reach.
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=16384" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	DefaultShaderNames& names = InitializeOnce();
	// The library is set up afresh for every input: property names and
	// keywords are registered for the life of the library, and a fuzzing run
	// would only accumulate the ones its inputs invent.
	DuvaveViz::InitDuvaveViz();
	DuvaveViz::LoadBuiltinBaseState();
	names.m_Default = DuvaveViz::ParseShader(DuvaveViz::kDefaultShaderText);
	Require(names.m_Default != nullptr);

	Require(DuvaveViz::currentShader == nullptr);
	DuvaveViz::IntShader* shader = DuvaveViz::ParseShader(reinterpret_cast<const char*>(data), size);
	if (shader != nullptr)
	{
		Require(shader->GetSubShaderCount() > 0);
		shader->PostLoad();
		delete shader;
	}
	Require(DuvaveViz::currentShader == nullptr);
	Require(DuvaveViz::GetParserStateDepth() == 0);
	Require(DuvaveViz::GetLexerDepth() == 0);

	delete names.m_Default;
	names.m_Default = nullptr;
	DuvaveViz::CleanupDuvaveViz();
	// Every distinct error is kept for the whole run, likewise.
	const_cast<std::set<DuvaveViz::ParseError>&>(DuvaveViz::GetParseErrors()).clear();
	return 0;
}
