#pragma once
// The built-in resources: the objects of the built-in resource file at their
// fixed file IDs, each found by its lookup name and the class it is
// registered as, and the engine's built-in script assets bound to file IDs of
// the same file. The engine registers these rows (BuiltinResourceManager) and
// the data builder writes the built-in resource file from them, so the two
// cannot disagree on a name, a file ID or a class.
#include <span>

struct BuiltinResourceRow
{
	int fileID;            // in the built-in resource file
	const char* name;      // the lookup name; several rows may share one
	const char* className; // the class the resource is registered as
};

struct BuiltinScriptRow
{
	int fileID;            // in the built-in resource file
	const char* className; // the script's managed class
};

// In registration order: a lookup takes the first row of the name whose
// class fits.
std::span<const BuiltinResourceRow> GetBuiltinResourceRows();
// In registration order.
std::span<const BuiltinScriptRow> GetBuiltinScriptRows();
