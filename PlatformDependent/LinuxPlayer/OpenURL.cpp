#include "PlatformDependent/LinuxPlayer/OpenURL.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "Runtime/Utilities/LogAssert.h"

extern char** environ;

namespace
{
bool gHeadless = true;

class ShellURLOpener : public OpenURLInterface
{
public:
	void OpenURL(const std::string& url) override { ::OpenURL(url); }
};
}

OpenURLInterface& GetShellURLOpener()
{
	static ShellURLOpener gOpener;
	return gOpener;
}

void SetOpenURLHeadless(bool headless)
{
	gHeadless = headless;
}

bool IsOpenURLHeadless()
{
	return gHeadless;
}

void OpenURL(const std::string& url)
{
	if (url.empty())
		return;
	if (gHeadless)
	{
		LogString("OpenURL (headless, not opened): " + url);
		return;
	}
	// The opener would take a leading "-" as one of its options.
	if (url[0] == '-')
	{
		ErrorString("OpenURL: not a URL: " + url);
		return;
	}

	// No shell: the URL is one argument, whatever characters it holds.
	std::string program = "xdg-open";
	std::string argument = url;
	char* argv[] = {program.data(), argument.data(), nullptr};
	pid_t child = 0;
	const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
	if (error != 0)
	{
		ErrorString(std::string("OpenURL: could not start xdg-open: ") + std::strerror(error));
		return;
	}
	// The opener may run for a while; it is waited for (and reaped) aside.
	std::thread([child] {
		int status = 0;
		while (waitpid(child, &status, 0) < 0 && errno == EINTR)
		{
		}
	}).detach();
}
