/*
 * Reads every regular file directly inside a folder in full and passes each to a
 * VorlanWebStreamWriter, ordered by file name, then returns what the writer produces.
 * PackWebStreamFile runs PackWebStream and writes the resulting bytes to a file.
 */
#include "Tools/DataBuilder/WebStreamPacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runtime/Serialize/VorlanWebStreamWriter.h"
#include "Runtime/Utilities/LogAssert.h"

bool PackWebStream(const std::string& folder, std::vector<UInt8>* stream)
{
	std::error_code error;
	std::vector<std::filesystem::path> paths;
	// Iteration stops at the first error, whether it comes from opening the folder or from
	// advancing, so a missing folder ends in the same message as an empty one.
	for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		if (it->is_regular_file(error))
			paths.push_back(it->path());
	}
	if (error || paths.empty())
	{
		ErrorString("No files to pack into a web stream in " + folder);
		return false;
	}
	// Comparing file-name strings gives an entry order that does not depend on the order the
	// directory returns, so the same folder always packs the same way.
	std::sort(paths.begin(), paths.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
		return a.filename().string() < b.filename().string();
	});

	VorlanWebStreamWriter writer;
	for (const std::filesystem::path& path : paths)
	{
		std::ifstream in(path, std::ios::binary);
		std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// A file that failed to open is neither good nor at end of file, so it is reported here
		// instead of being packed as an empty entry.
		if (!in.good() && !in.eof())
		{
			ErrorString("Could not read " + path.string());
			return false;
		}
		writer.AddFile(path.filename().string(), bytes);
	}
	return writer.WriteToMemory(stream);
}

bool PackWebStreamFile(const std::string& folder, const std::string& outputPath)
{
	std::vector<UInt8> stream;
	if (!PackWebStream(folder, &stream))
		return false;
	std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
	// Closing first means a failure in the final flush is part of the state that is checked next.
	out.close();
	if (!out.good())
	{
		ErrorString("Could not write the web stream " + outputPath);
		return false;
	}
	return true;
}
