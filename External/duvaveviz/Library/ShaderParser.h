#pragma once
// Parsing shader text into a shader (the grammar is ShaderParser.y, the
// scanner ShaderLexer.l). Main thread only; one parse at a time.
#include <cstddef>
#include <string>

namespace DuvaveViz
{
class IntShader;

// Parses one shader text and links the result (fallback subshaders,
// use-passes, property sheets, removal of what this device cannot run).
// Returns the new shader, owned by the caller, or null when the text does
// not yield a usable shader: a syntax error ("Syntax error in <shader>:
// <token> at line <n>"), any error the built objects report, a failed link,
// or no subshader left ("Shader '<name>': no subshaders can run on this
// graphics card", unless the text says "Fallback Off"). Every failure is
// added to the parse errors (DuvaveVizErrors.h). A call made while a parse
// runs fails with "Already parsing (parser is not re-entrant)".
IntShader* ParseShader(const char* text, size_t length);
// A NUL-terminated text.
IntShader* ParseShader(const char* text);
// The parse alone, without linking: every subshader and pass the text
// declares, whether this device can run it or not. Null on the same parse
// failures.
IntShader* ParseShaderWithoutLinking(const char* text, size_t length);

// The name given after "Shader" in the text parsed last (empty until read).
extern std::string g_LastParsedShaderName;

// How many block states are open (0 outside a parse).
size_t GetParserStateDepth();
}
