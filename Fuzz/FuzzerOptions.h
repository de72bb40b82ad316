#pragma once
// Default libFuzzer options a target sets for itself, from its
// LLVMFuzzerInitialize: each is added to the command line unless the command
// line names the same flag already (a flag given by hand wins).
#include <cstring>
#include <string>
#include <vector>

inline void AddDefaultFuzzerFlags(int* argc, char*** argv, const std::vector<const char*>& defaults)
{
	static std::vector<char*> arguments;
	static std::vector<std::string> added;
	arguments.assign(*argv, *argv + *argc);
	for (const char* flag : defaults)
	{
		const char* equals = std::strchr(flag, '=');
		const size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - flag) + 1 : std::strlen(flag);
		bool given = false;
		for (int i = 1; i < *argc; ++i)
			given = given || std::strncmp((*argv)[i], flag, nameLength) == 0;
		if (!given)
			added.push_back(flag);
	}
	for (std::string& flag : added)
		arguments.push_back(flag.data());
	arguments.push_back(nullptr);
	*argc = static_cast<int>(arguments.size()) - 1;
	*argv = arguments.data();
}
