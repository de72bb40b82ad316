// vorlan-dump FILE: prints a serialized file readably (see
// SerializedFileDump.h). Exit status 0 for a sound file; 1, with the reason on
// standard error, for a file that cannot be read (not a regular file, or
// refused by the engine's reader) or whose objects are damaged (what could be
// read is still printed); 2 on a wrong command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/File.h"
#include "Tools/Dump/SerializedFileDump.h"

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vorlan-dump FILE\n");
		return 2;
	}
	const std::string path = argv[1];
	// Regular files only, and no larger than a serialized file can be: a
	// folder, a FIFO or a device is refused without being read.
	std::string contents;
	std::string reason;
	if (!ReadRegularFile(path, &contents, &reason, INT32_MAX))
	{
		std::fprintf(stderr, "vorlan-dump: cannot open '%s': %s\n", path.c_str(), reason.c_str());
		return 1;
	}
	const std::vector<UInt8> bytes(contents.begin(), contents.end());
	contents = std::string();

	// The class registry names the stored class IDs.
	InitializeObjectModel();

	std::string text = "Serialized file '" + path + "'\n";
	std::string error;
	const bool sound = DumpSerializedFile(bytes, &text, &error);
	std::fwrite(text.data(), 1, text.size(), stdout);
	std::fflush(stdout);
	if (!sound)
	{
		std::fprintf(stderr, "vorlan-dump: '%s' is not a sound serialized file: %s\n", path.c_str(), error.c_str());
		return 1;
	}
	return 0;
}
