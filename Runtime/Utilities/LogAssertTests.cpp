/*
 * Tests DebugStringToFile by capturing stdout: the exact text of each format, the string overload,
 * kFatal, printf_console, and a LogPreprocessor installed for one test's scope that rewrites,
 * reports from inside on the same thread, or reports from a worker thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::string Capture(void (*fn)())
{
	testing::internal::CaptureStdout();
	fn();
	return testing::internal::GetCapturedStdout();
}

struct FormatCase
{
	const char* message;
	int errorNum;
	const char* expected;
};

class LogFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(LogFormat, PrintsExactly)
{
	const FormatCase& c = GetParam();
	testing::internal::CaptureStdout();
	DebugStringToFile(c.message, c.errorNum, "a", 5, kError);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
}

// An error number of zero leaves out the Error part; any line feed in the message, even a trailing
// one, puts file and line on a line of their own followed by a blank line.
INSTANTIATE_TEST_SUITE_P(FourFormats, LogFormat, testing::Values(
	FormatCase{"abc", 0, "abc (Filename: a Line: 5)\n"},
	FormatCase{"abc", 3, "abc (Error: 3 Filename: a Line: 5)\n"},
	FormatCase{"ab\nc", 0, "ab\nc \n(Filename: a Line: 5)\n\n"},
	FormatCase{"abc\n", 0, "abc\n \n(Filename: a Line: 5)\n\n"},
	FormatCase{"abc\n", 7, "abc\n \n(Error: 7 Filename: a Line: 5)\n\n"}));

TEST(Log, StringOverloadPrintsLikeCharacters)
{
	testing::internal::CaptureStdout();
	DebugStringToFile(std::string("xyz"), 0, "f.cpp", 12, kLog);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "xyz (Filename: f.cpp Line: 12)\n");
}

TEST(Log, FatalModeIsPrintedAndReturns)
{
	// kFatal lacks the kAssert bit, so no assertion handler is called and the call returns after
	// printing.
	std::string out = Capture([] { DebugStringToFile("boom", 0, "a", 1, kFatal); });
	EXPECT_EQ(out, "boom (Filename: a Line: 1)\n");
}

TEST(Log, PrintfConsoleAddsNoLineFeed)
{
	std::string out = Capture([] { printf_console("value %d", 42); });
	EXPECT_EQ(out, "value 42");
}

TEST(Log, RemoveErrorWithIdentifierChangesNothing)
{
	std::string out = Capture([] {
		// The identifier is passed along but nothing is keyed on it, so the message still prints.
		RemoveErrorWithIdentifierFromConsole(5);
		DebugStringToFile("still here", 0, "a", 1, kError, nullptr, 5);
	});
	EXPECT_EQ(out, "still here (Filename: a Line: 1)\n");
}

void Rewrite(std::string& message, int, std::string& file, int* line, int, Object const*)
{
	message = "rewritten " + message;
	file = "other";
	*line = 99;
}

void ReportFromInside(std::string& message, int, std::string&, int*, int, Object const*)
{
	// A nested report on the same thread is dropped.
	DebugStringToFile("nested", 0, "n", 1, kError);
	// The nested report printed nothing because this thread's depth guard was set; the mark shows
	// the outer report carried on.
	message += "!";
}

void ReportFromWorker(std::string& message, int, std::string&, int*, int, Object const*)
{
	// A report on another thread while this one is reporting must still print.
	if (message != "outer")
		return;
	// The worker's report passes through this same preprocessor with its own message, which the
	// check above turns away, so no further worker starts.
	std::thread worker([] { DebugStringToFile("worker", 0, "w", 2, kError); });
	worker.join();
}

typedef void PreprocessFunction(std::string& message, int errorNum, std::string& file, int* line, int mode, Object const* context);

// Installs a preprocessor calling the function for the scope.
struct PreprocessorGuard : LogPreprocessor
{
	explicit PreprocessorGuard(PreprocessFunction* function) : m_Function(function) { Service<LogPreprocessor>::Install(this); }
	~PreprocessorGuard() override { Service<LogPreprocessor>::Install(nullptr); }
	void Preprocess(std::string& message, int errorNum, std::string& file, int* line, int mode, Object const* context) override
	{
		m_Function(message, errorNum, file, line, mode, context);
	}
	PreprocessFunction* m_Function;
};

TEST(Log, PreprocessorRewritesUnlessBypassed)
{
	PreprocessorGuard guard(Rewrite);
	std::string out = Capture([] {
		DebugStringToFile("m", 0, "a", 5, kError);
		// kDontPreprocess skips the installed preprocessor, so this line keeps its text, file and
		// line.
		DebugStringToFile("m", 0, "a", 5, kError | kDontPreprocess);
	});
	EXPECT_EQ(out, "rewritten m (Filename: other Line: 99)\nm (Filename: a Line: 5)\n");
}

TEST(Log, NestedReportOnSameThreadIsDropped)
{
	PreprocessorGuard guard(ReportFromInside);
	std::string out = Capture([] { DebugStringToFile("outer", 0, "a", 5, kError); });
	EXPECT_EQ(out, "outer! (Filename: a Line: 5)\n");
}

TEST(Log, ReportOfAnotherThreadIsNotDropped)
{
	PreprocessorGuard guard(ReportFromWorker);
	std::string out = Capture([] { DebugStringToFile("outer", 0, "a", 5, kError); });
	// The worker prints first because the outer report prints only after its preprocessor, and the
	// join, have returned.
	EXPECT_EQ(out, "worker (Filename: w Line: 2)\nouter (Filename: a Line: 5)\n");
}
}
