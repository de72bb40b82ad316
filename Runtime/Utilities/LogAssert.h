#pragma once
// The engine's one reporting channel. Every error, warning and log message
// goes through DebugStringToFile; plain console output through printf_console.
#include <cstdarg>
#include <string>

#include "Runtime/Utilities/Service.h"

class Object;

// Mode bits of a message. Only kLog/kScriptingLog (log channel) and
// kDontPreprocess are interpreted here; the rest travel to the preprocessor.
enum LogMode
{
	kError = 0x1,
	kAssert = 0x2,
	kLog = 0x4,
	kDontPreprocess = 0x20,
	kScriptCompileError = 0x800,
	kScriptingException = 0x124,
	kAssemblyLoadError = 0x44,
	kScriptingLog = 0x4400,
	kScriptingWarning = 0x4200,
	kScriptingError = 0x4100,
	kFatal = 0x8011,
};

void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode, Object const* context = nullptr, int identifier = 0);
void DebugStringToFile(const std::string& message, int errorNum, const char* file, int line, int mode, Object const* context = nullptr, int identifier = 0);

void printf_console(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printf_consolev(const char* format, va_list args);

// Sees every message before it is printed and may rewrite its text, file and
// line (messages with kDontPreprocess excepted). Installed as
// Service<LogPreprocessor> by whoever watches the log (the data builder
// counts errors, tests record messages); the default changes nothing.
class LogPreprocessor
{
public:
	virtual ~LogPreprocessor() {}
	virtual void Preprocess(std::string& message, int errorNum, std::string& file, int* line, int mode, Object const* context)
	{
		(void)message, (void)errorNum, (void)file, (void)line, (void)mode, (void)context;
	}
};

// The console keeps no messages, so there is nothing to remove.
void RemoveErrorWithIdentifierFromConsole(int identifier);

#define ErrorString(msg) DebugStringToFile(msg, 0, __FILE__, __LINE__, kError)
#define ErrorStringObject(msg, obj) DebugStringToFile(msg, 0, __FILE__, __LINE__, kError, obj)
#define WarningString(msg) DebugStringToFile(msg, 0, __FILE__, __LINE__, kLog)
#define WarningStringObject(msg, obj) DebugStringToFile(msg, 0, __FILE__, __LINE__, kLog, obj)
#define LogString(msg) DebugStringToFile(msg, 0, __FILE__, __LINE__, kLog)
#define FatalErrorString(msg) DebugStringToFile(msg, 0, __FILE__, __LINE__, kFatal)

// Programmer errors (the engine's first error tier). AssertOrReturn checks
// the condition, and when it fails logs it and returns from the calling
// function, with the value given after the condition if any (evaluated only
// then):
//
//     AssertOrReturn(index < size, nullptr);
//
// A check whose failure must not end the function goes into a function of
// its own, so that returning from it skips only the work it guards.
// AssertString logs a programmer error found without a condition. Every
// logged assertion also reaches the installed AssertionHandler.
#define AssertOrReturn(x, ...) do { if (!(x)) { DebugStringToFile("Assertion failed on expression: '" #x "'", 0, __FILE__, __LINE__, kAssert); return __VA_ARGS__; } } while (0)
#define AssertString(msg) DebugStringToFile(msg, 0, __FILE__, __LINE__, kAssert)

// What happens after an assertion (a message with the kAssert bit) has been
// logged: nothing, unless a handler is installed (Service<AssertionHandler>).
// The test programs install one that fails the running test.
class AssertionHandler
{
public:
	virtual ~AssertionHandler() {}
	virtual void OnAssertion(const char* message, const char* file, int line) { (void)message, (void)file, (void)line; }
};
