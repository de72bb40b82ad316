#pragma once
// The errors found while shader text is parsed and shader objects are built.
// Every error is logged the moment it is added and recorded once for the
// whole run; a parse sets a marker when it starts and asks at its end
// whether any error was added since (errors added by the objects it built
// count too). Main thread only.
#include <set>
#include <string>

namespace DuvaveViz
{
struct ParseError
{
	std::string message;
	int line;  // line of the shader text, -1 when the error has none
	int type;  // the caller's kind: 0 syntax errors, 6 no subshader can run

	// By line, then message byte-wise; the type takes no part.
	bool operator<(const ParseError& other) const
	{
		if (line != other.line)
			return line < other.line;
		return message < other.message;
	}
};

// Records the error (unless one of the same line and message is recorded),
// logs "DuvaveViz error: " followed by the message on every call and sets
// the marker's flag.
void AddParseError(const std::string& message, int line, int type);
void SetParseErrorMarker();
// Whether an error was added since the last SetParseErrorMarker.
bool HasParseErrorsSinceMarker();
// Every distinct error of the run, ordered by line and message.
const std::set<ParseError>& GetParseErrors();
}
