#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>

namespace
{
FILE* gConsoleFile = nullptr;

// One guard per thread: a message reported while the same thread is already
// reporting one (from inside the preprocessor) is dropped, but a message of
// another thread is never lost because this thread is busy.
thread_local int tDepth = 0;

void PrintToChannel(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintToChannel(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	printf_consolev(format, args);
	va_end(args);
}
}

void printf_consolev(const char* format, va_list args)
{
	if (gConsoleFile == nullptr)
		gConsoleFile = stdout;
	if (gConsoleFile == nullptr)
		return;
	vfprintf(stdout, format, args);
	fflush(stdout);
}

void printf_console(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	printf_consolev(format, args);
	va_end(args);
}

void RemoveErrorWithIdentifierFromConsole(int)
{
}

void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode, Object const* context, int)
{
	if (tDepth != 0)
		return;
	tDepth = 1;

	if (message == nullptr)
		message = "";
	if (file == nullptr)
		file = "";

	std::string messageCopy, fileCopy;
	if (Service<LogPreprocessor>::IsInstalled() && (mode & kDontPreprocess) == 0)
	{
		messageCopy = message;
		fileCopy = file;
		Service<LogPreprocessor>::Get().Preprocess(messageCopy, errorNum, fileCopy, &line, mode, context);
		message = messageCopy.c_str();
		file = fileCopy.c_str();
	}

	// Errors and logs share the console; the channel choice only matters to
	// a console that tells them apart.
	const bool hasLineFeed = std::strchr(message, '\n') != nullptr;
	const long errorNumber = errorNum;
	const long lineNumber = line;
	if (errorNum != 0)
	{
		if (hasLineFeed)
			PrintToChannel("%s \n(Error: %li Filename: %s Line: %li)\n\n", message, errorNumber, file, lineNumber);
		else
			PrintToChannel("%s (Error: %li Filename: %s Line: %li)\n", message, errorNumber, file, lineNumber);
	}
	else
	{
		if (hasLineFeed)
			PrintToChannel("%s \n(Filename: %s Line: %li)\n\n", message, file, lineNumber);
		else
			PrintToChannel("%s (Filename: %s Line: %li)\n", message, file, lineNumber);
	}

	tDepth = 0;

	if ((mode & kAssert) != 0)
		Service<AssertionHandler>::Get().OnAssertion(message, file, line);
}

void DebugStringToFile(const std::string& message, int errorNum, const char* file, int line, int mode, Object const* context, int identifier)
{
	DebugStringToFile(message.c_str(), errorNum, file, line, mode, context, identifier);
}
