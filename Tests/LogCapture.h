#pragma once
// Test helper: records every message reported through DebugStringToFile while
// it is alive (messages are still printed), so tests can expect exact texts.
//
// Every test program that links this helper fails the running test on each
// logged assertion (a programmer error), unless the test expects it: a test
// that provokes assertions on purpose calls ExpectAssertions on its capture.
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct CapturedLog
{
	std::string message;
	std::string file;
	int line;
	int mode;
	int errorNum;
};

class LogCapture
{
public:
	LogCapture();
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	const std::vector<CapturedLog>& Logs() const { return m_Logs; }
	std::vector<std::string> Messages() const;
	// True when some captured message contains the text.
	bool Contains(const std::string& text) const;
	size_t Count() const { return m_Logs.size(); }
	void Clear() { m_Logs.clear(); }

	// Assertions logged while this capture lives are recorded, not failures.
	void ExpectAssertions() { m_ExpectAssertions = true; }
	bool ExpectsAssertions() const { return m_ExpectAssertions; }

private:
	std::vector<CapturedLog> m_Logs;
	bool m_ExpectAssertions = false;
};

// A fixture that captures logs for the duration of each test.
class LogCaptureTest : public ::testing::Test
{
protected:
	LogCapture m_Log;
};
