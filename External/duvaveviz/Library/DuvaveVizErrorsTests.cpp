/*
 * Checks the parse-error record. Each AddParseError call logs, while an error of the same line and
 * message is recorded once whatever its type. Errors order by line, then message. The marker
 * reports any error added after it was set, even one already recorded.
 */
#include "External/duvaveviz/Library/DuvaveVizErrors.h"

#include <gtest/gtest.h>

#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
using DuvaveViz::ParseError;

// The recorded errors live for the whole run: each test's messages are
// made unique.
class DuvaveVizErrorsTest : public LogCaptureTest
{
protected:
	static std::string Unique(const std::string& text)
	{
		// The counter is shared by every test of the run, so a message made here never equals one
		// recorded earlier; the recorded set keeps errors across tests.
		static int s_Run = 0;
		return text + " #" + std::to_string(++s_Run);
	}
};

TEST_F(DuvaveVizErrorsTest, AnErrorIsLoggedOnEveryCallAndRecordedOnce)
{
	const std::string message = Unique("Syntax error in Errors/Twice: Pass at line 7");
	// Measured before adding, because errors from earlier tests stay recorded.
	const size_t before = DuvaveViz::GetParseErrors().size();
	DuvaveViz::AddParseError(message, 7, 0);
	DuvaveViz::AddParseError(message, 7, 0);

	ASSERT_EQ(2U, m_Log.Count());
	for (const CapturedLog& log : m_Log.Logs())
	{
		EXPECT_EQ("DuvaveViz error: " + message, log.message);
		// The file and line the log reports belong to the library, not to this test.
		EXPECT_EQ("External/duvaveviz/Library/DuvaveVizErrors", log.file);
		EXPECT_EQ(33, log.line);
		EXPECT_EQ(kError, log.mode);
		EXPECT_EQ(0, log.errorNum);
	}
	EXPECT_EQ(before + 1, DuvaveViz::GetParseErrors().size());
	EXPECT_EQ(1U, DuvaveViz::GetParseErrors().count(ParseError{message, 7, 0}));
}

TEST_F(DuvaveVizErrorsTest, ErrorsAreOrderedByLineThenMessageAndTheTypeTakesNoPart)
{
	EXPECT_TRUE((ParseError{"b", 1, 0} < ParseError{"a", 2, 0}));
	EXPECT_TRUE((ParseError{"a", 2, 0} < ParseError{"b", 2, 0}));
	EXPECT_FALSE((ParseError{"a", 2, 6} < ParseError{"a", 2, 0}));
	EXPECT_FALSE((ParseError{"a", 2, 0} < ParseError{"a", 2, 6}));
	// The same line and message of another type is the same error.
	const size_t before = DuvaveViz::GetParseErrors().size();
	const std::string message = Unique("Errors/Type");
	DuvaveViz::AddParseError(message, -1, 0);
	DuvaveViz::AddParseError(message, -1, 6);
	EXPECT_EQ(before + 1, DuvaveViz::GetParseErrors().size());
	EXPECT_EQ(2U, m_Log.Count());
}

TEST_F(DuvaveVizErrorsTest, TheMarkerSeesErrorsAddedSinceItWasSetEvenKnownOnes)
{
	DuvaveViz::AddParseError("Errors/Marker", 3, 0);
	DuvaveViz::SetParseErrorMarker();
	EXPECT_FALSE(DuvaveViz::HasParseErrorsSinceMarker());
	// This error is already recorded, so the set does not grow, yet the flag is raised.
	DuvaveViz::AddParseError("Errors/Marker", 3, 0);
	EXPECT_TRUE(DuvaveViz::HasParseErrorsSinceMarker());
	DuvaveViz::SetParseErrorMarker();
	EXPECT_FALSE(DuvaveViz::HasParseErrorsSinceMarker());
}
}
