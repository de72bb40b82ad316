#pragma once
// Path-name helpers. "/" is the only separator; no other character is special.
#include <string>

// Joins a and b with exactly one "/" at the seam; an empty side gives the
// other side.
std::string AppendPathName(const std::string& a, const std::string& b);
// Everything before the last "/"; empty when there is none ("/a" gives "").
std::string DeleteLastPathNameComponent(const std::string& path);
// Everything after the last "/"; the whole path when there is none.
std::string GetLastPathNameComponent(const std::string& path);
// The path without its last ".", and what follows, when no "/" follows that
// "."; otherwise the path unchanged.
std::string DeletePathNameExtension(const std::string& path);
// Whether path begins with prefix (ASCII case folded) and the match ends at a
// component boundary: equal lengths, an empty prefix, or a "/" right after it.
bool StartsWithPath(const std::string& path, const std::string& prefix);
