#pragma once
// A readable description of a serialized file, for people: the header, the
// type trees, the object table, the external references, and every object's
// stored fields by name and value, found by walking the object's stored type
// tree over its bytes (so a file is readable whether or not its layouts match
// the running classes); a script component's own fields under "script
// fields:".
//
// Nothing in the file is trusted: the header and metadata are parsed by the
// engine's own reader, and every object's byte range, array count and field
// size is checked against the bytes there are before it is read.
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

// Appends the description of the file in bytes to *out. Returns false with a
// one-line reason in *error when the file cannot be read at all (nothing is
// appended then), and also when some object's data is damaged: the whole
// file is described, each damaged object says what is wrong with it where it
// stands, and *error names the first one.
bool DumpSerializedFile(const std::vector<UInt8>& bytes, std::string* out, std::string* error);
