/*
 * Table-driven checks of the path-name helpers, covering empty sides, leading and trailing
 * slashes, and dots in folder names; each failing case prints its inputs.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
struct TwoArgCase { const char* a; const char* b; const char* expected; };
struct OneArgCase { const char* path; const char* expected; };
}

TEST(PathName, AppendPathNamePutsOneSlashAtTheSeam)
{
	// "/" + "/" gives "/" because the doubled seam drops b's slash and keeps a's.
	const TwoArgCase cases[] = {
		{"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
		{"", "b", "b"}, {"a", "", "a"}, {"", "", ""}, {"/", "/", "/"}, {"a//", "b", "a//b"},
	};
	for (const TwoArgCase& c : cases)
		EXPECT_EQ(AppendPathName(c.a, c.b), c.expected) << "'" << c.a << "' + '" << c.b << "'";
}

TEST(PathName, DeleteLastPathNameComponent)
{
	// A trailing slash is the last separator, so "a/b/" loses only that slash and has an empty
	// last component.
	const OneArgCase cases[] = {
		{"a/b/c", "a/b"}, {"a/b/", "a/b"}, {"/a", ""}, {"a", ""}, {"", ""},
	};
	for (const OneArgCase& c : cases)
		EXPECT_EQ(DeleteLastPathNameComponent(c.path), c.expected) << c.path;
}

TEST(PathName, GetLastPathNameComponent)
{
	const OneArgCase cases[] = {
		{"a/b/c", "c"}, {"a/b/", ""}, {"/a", "a"}, {"a", "a"}, {"", ""},
	};
	for (const OneArgCase& c : cases)
		EXPECT_EQ(GetLastPathNameComponent(c.path), c.expected) << c.path;
}

TEST(PathName, DeletePathNameExtension)
{
	// ".hidden" comes out empty: its only dot is at index 0 and no slash follows it.
	const OneArgCase cases[] = {
		{"dir/file.txt", "dir/file"}, {"dir.x/file", "dir.x/file"}, {"file", "file"},
		{"a.b.c", "a.b"}, {"a.b/c", "a.b/c"}, {".hidden", ""},
	};
	for (const OneArgCase& c : cases)
		EXPECT_EQ(DeletePathNameExtension(c.path), c.expected) << c.path;
}

TEST(PathName, StartsWithPathMatchesWholeComponentsIgnoringCase)
{
	struct Case { const char* path; const char* prefix; bool expected; };
	// "Data/" fails as a prefix of "Data/Foo" because 'F', not '/', follows the match; "data/"
	// still matches "Data/" since the lengths are equal.
	const Case cases[] = {
		{"Data/Foo", "data", true}, {"Data/Foo", "Data/F", false}, {"Data/Foo", "Data/", false},
		{"Data", "Data", true}, {"Data", "DATA", true}, {"Data", "", true}, {"Dat", "Data", false},
		{"Database", "Data", false}, {"Data/", "data/", true}, {"Data/Foo/Bar", "data/foo", true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(StartsWithPath(c.path, c.prefix), c.expected) << "'" << c.path << "' with '" << c.prefix << "'";
}
