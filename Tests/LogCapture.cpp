/*
 * Routes engine log messages and assertions into the test helper. The constructor makes its
 * capture the active one and installs a shared recorder as the log preprocessor, which appends
 * each message to the active capture's list. A handler installed at program start turns each
 * assertion into a test failure unless the active capture expects assertions.
 */
#include "Tests/LogCapture.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Only one capture is active at a time; a newer capture replaces both pointers.
LogCapture* gActive = nullptr;
std::vector<CapturedLog>* gSink = nullptr;

// Records every message into the active capture.
class Recorder : public LogPreprocessor
{
public:
	void Preprocess(std::string& message, int errorNum, std::string& file, int* line, int mode, Object const*) override
	{
		// Messages that arrive while no capture is active are not recorded.
		if (gSink != nullptr)
			gSink->push_back(CapturedLog{message, file, *line, mode, errorNum});
	}
} gRecorder;

// Fails the running test on an assertion nobody expected.
class FailingAssertionHandler : public AssertionHandler
{
public:
	void OnAssertion(const char* message, const char* file, int line) override
	{
		if (gActive != nullptr && gActive->ExpectsAssertions())
			return;
		ADD_FAILURE_AT(file, line) << "Unexpected assertion: " << message;
	}
};

// Installed for the whole test program.
struct InstallFailingAssertionHandler
{
	InstallFailingAssertionHandler() { Service<AssertionHandler>::Install(&m_Handler); }
	FailingAssertionHandler m_Handler;
} gInstallFailingAssertionHandler;
}

LogCapture::LogCapture()
{
	gActive = this;
	gSink = &m_Logs;
	Service<LogPreprocessor>::Install(&gRecorder);
}

LogCapture::~LogCapture()
{
	// Only the active capture uninstalls, so destroying an older, replaced capture leaves the
	// newer one recording.
	if (gActive == this)
	{
		Service<LogPreprocessor>::Install(nullptr);
		gActive = nullptr;
		gSink = nullptr;
	}
}

std::vector<std::string> LogCapture::Messages() const
{
	std::vector<std::string> out;
	for (const CapturedLog& l : m_Logs)
		out.push_back(l.message);
	return out;
}

bool LogCapture::Contains(const std::string& text) const
{
	return std::any_of(m_Logs.begin(), m_Logs.end(), [&](const CapturedLog& l) { return l.message.find(text) != std::string::npos; });
}
