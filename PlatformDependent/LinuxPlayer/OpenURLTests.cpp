/*
 * Tests OpenURL in both modes and reads the results through m_Log from LogCaptureTest. The
 * windowed fixture puts a shell script named xdg-open in a temporary folder ahead of the rest of
 * PATH and turns headless mode off. Each test then reads the file the script writes to see exactly
 * which arguments arrived.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PlatformDependent/LinuxPlayer/OpenURL.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
class OpenURLTest : public LogCaptureTest
{
};

TEST_F(OpenURLTest, HeadlessTheURLIsOnlyLogged)
{
	// This relies on headless being the default and on the windowed fixture's TearDown setting it
	// back.
	ASSERT_TRUE(IsOpenURLHeadless());
	OpenURL("http://example.com/a?b=1&c='2'");
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "OpenURL (headless, not opened): http://example.com/a?b=1&c='2'");
	// An empty URL returns before anything is logged, so the count stays at 1.
	OpenURL("");
	EXPECT_EQ(m_Log.Count(), 1u);
}

// A stand-in for the desktop's opener that writes its arguments into a file,
// one per line, found first on the PATH.
class WindowedOpenURLTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		m_Output = m_Folder.Path("opened");
		const std::string script = m_Folder.WriteFile("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + m_Output + "'; done\n");
		std::filesystem::permissions(script, std::filesystem::perms::owner_all);
		const char* path = std::getenv("PATH");
		m_SavedPath = path != nullptr ? path : "";
		// Putting the folder first on PATH lets posix_spawnp find the script before any other
		// xdg-open; TearDown restores the saved value.
		setenv("PATH", (m_Folder.Path() + ":" + m_SavedPath).c_str(), 1);
		SetOpenURLHeadless(false);
	}
	void TearDown() override
	{
		SetOpenURLHeadless(true);
		setenv("PATH", m_SavedPath.c_str(), 1);
	}

	// What the opener received, once it has written it (up to 5 s).
	std::string WaitForOutput(size_t lines)
	{
		std::string text;
		// 500 attempts of 10 ms each give the 5 s limit.
		for (int attempt = 0; attempt < 500; ++attempt)
		{
			std::ifstream file(m_Output);
			text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
			if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return text;
	}

	TemporaryFolder m_Folder;
	std::string m_Output;
	std::string m_SavedPath;
};

TEST_F(WindowedOpenURLTest, WindowedTheURLIsHandedOverAsOneArgument)
{
	// Under a shell, the spaces, the semicolon, $() and the backticks would split the URL or run
	// commands; one identical line shows the URL arrived as a single argument.
	OpenURL("http://example.com/x y;echo hacked $(id) `id`");
	EXPECT_EQ(WaitForOutput(1), "http://example.com/x y;echo hacked $(id) `id`\n");
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(WindowedOpenURLTest, AnOptionIsNotHandedOver)
{
	OpenURL("--help");
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "OpenURL: not a URL: --help");
	// The pause gives an opener, had one been started, time to write before the file is checked
	// for.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(std::filesystem::exists(m_Output));
}
}
