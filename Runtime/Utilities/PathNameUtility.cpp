/*
 * Works on path strings alone, never the file system: each helper finds the last '/' or '.' with
 * rfind and slices around it, and StartsWithPath compares characters through ToLower.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Utilities/Word.h"

std::string AppendPathName(const std::string& a, const std::string& b)
{
	if (a.empty())
		return b;
	if (b.empty())
		return a;

	std::string result;
	result.reserve(a.size() + b.size() + 1);
	const bool aHasSlash = a.back() == '/';
	const bool bHasSlash = b.front() == '/';
	result += a;
	// Both sides bring a slash, so b's first character is skipped: "a/" + "/b" gives "a/b"; only
	// one slash is dropped, so "a//" + "b" keeps "a//b".
	if (aHasSlash && bHasSlash)
		result.append(b, 1, std::string::npos);
	else
	{
		if (!aHasSlash && !bHasSlash)
			result += '/';
		result += b;
	}
	return result;
}

std::string DeleteLastPathNameComponent(const std::string& path)
{
	const std::string::size_type slash = path.rfind('/');
	if (slash == std::string::npos)
		return std::string();
	return path.substr(0, slash);
}

std::string GetLastPathNameComponent(const std::string& path)
{
	const std::string::size_type slash = path.rfind('/');
	if (slash == std::string::npos)
		return path;
	return path.substr(slash + 1);
}

std::string DeletePathNameExtension(const std::string& path)
{
	const std::string::size_type dot = path.rfind('.');
	if (dot == std::string::npos)
		return path;
	const std::string::size_type slash = path.rfind('/');
	// A dot before the last slash belongs to a folder name, so "a.b/c" is returned unchanged.
	if (slash != std::string::npos && slash > dot)
		return path;
	return path.substr(0, dot);
}

bool StartsWithPath(const std::string& path, const std::string& prefix)
{
	if (path.size() < prefix.size())
		return false;
	for (std::string::size_type i = 0; i < prefix.size(); ++i)
	{
		if (ToLower(path[i]) != ToLower(prefix[i]))
			return false;
	}
	// The match must end at a component boundary: "Database" against "Data" fails on the 'b' that
	// follows.
	return path.size() == prefix.size() || prefix.empty() || path[prefix.size()] == '/';
}
