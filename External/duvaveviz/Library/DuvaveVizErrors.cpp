#include "External/duvaveviz/Library/DuvaveVizErrors.h"

#include "Runtime/Utilities/LogAssert.h"

namespace DuvaveViz
{
namespace
{
std::set<ParseError>& ParseErrors()
{
	static std::set<ParseError> errors;
	return errors;
}

bool s_HasErrorsSinceMarker = false;
}

void AddParseError(const std::string& message, int line, int type)
{
	ParseErrors().insert(ParseError{message, line, type});
	// Shader errors name this fixed place rather than the code that found
	// them: the shader text is what holds the error.
	DebugStringToFile("DuvaveViz error: " + message, 0, "External/duvaveviz/Library/DuvaveVizErrors", 33, kError);
	s_HasErrorsSinceMarker = true;
}

void SetParseErrorMarker()
{
	s_HasErrorsSinceMarker = false;
}

bool HasParseErrorsSinceMarker()
{
	return s_HasErrorsSinceMarker;
}

const std::set<ParseError>& GetParseErrors()
{
	return ParseErrors();
}
}
