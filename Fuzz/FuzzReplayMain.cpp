// Replays a fuzz target's corpus: every file under the given folders (or the
// given files) is fed once to LLVMFuzzerTestOneInput. Used as a regression
// test in builds without libFuzzer.
//
// Each input runs in a process of its own, as if it were the only one: an
// input must pass whatever ran before it, so the replay cannot depend on the
// order the files come out of a folder, and a sanitizer build checks every
// input's run for leaks at its exit. The inputs are replayed in path order.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
void RunFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// Runs one input in a child process; false (with the reason printed) when
// the child did not end with status 0.
bool RunFileAlone(const std::filesystem::path& path)
{
	std::fflush(stdout);
	std::fflush(stderr);
	const pid_t child = fork();
	if (child < 0)
	{
		std::perror("fork");
		return false;
	}
	if (child == 0)
	{
		RunFile(path);
		// exit, not _exit: the sanitizers' leak check runs at exit.
		std::exit(0);
	}
	int status = 0;
	while (waitpid(child, &status, 0) < 0)
	{
	}
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
		return true;
	if (WIFSIGNALED(status))
		std::printf("FAILED: %s (signal %d)\n", path.c_str(), WTERMSIG(status));
	else
		std::printf("FAILED: %s (exit status %d)\n", path.c_str(), WEXITSTATUS(status));
	return false;
}
}

int main(int argc, char** argv)
{
	std::vector<std::filesystem::path> inputs;
	for (int i = 1; i < argc; ++i)
	{
		std::filesystem::path p(argv[i]);
		if (std::filesystem::is_directory(p))
		{
			for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
				if (entry.is_regular_file())
					inputs.push_back(entry.path());
		}
		else
			inputs.push_back(p);
	}
	std::sort(inputs.begin(), inputs.end());
	int failed = 0;
	for (const std::filesystem::path& input : inputs)
		failed += RunFileAlone(input) ? 0 : 1;
	std::printf("replayed %d inputs, %d failed\n", static_cast<int>(inputs.size()), failed);
	return !inputs.empty() && failed == 0 ? 0 : 1;
}
