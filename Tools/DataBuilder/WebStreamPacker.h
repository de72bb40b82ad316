#pragma once
// Packs a folder of files into a web stream, the form a download carries an
// asset bundle in: every regular file directly inside the folder, in name
// order and under its file name, one entry per file, the body LZMA-compressed.
// Used to make test streams from built data.
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

// False (logged) when the folder cannot be read, holds no file, or the
// stream cannot be made.
bool PackWebStream(const std::string& folder, std::vector<UInt8>* stream);
// The same, written to outputPath.
bool PackWebStreamFile(const std::string& folder, const std::string& outputPath);
