#pragma once
// Files with positioned reads, and the process-wide current directory against
// which relative paths resolve. Every path given here goes through
// PathToAbsolutePath first.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Utilities/Types.h"

class File
{
public:
	enum Permission
	{
		kReadPermission = 0,      // "rb"
		kWritePermission = 1,     // "wb"; any value other than 0 and 2 opens so
		kReadWritePermission = 2, // "r+b"
	};

	File() = default;
	// Does not close the stream: the owner calls Close first.
	~File() = default;
	File(const File&) = delete;
	File& operator=(const File&) = delete;

	// Closes the file if open, then opens path; the position becomes 0.
	// Returns whether the stream opened.
	bool Open(const std::string& path, Permission permission);
	// Reads up to count bytes at the absolute position, seeking only when it
	// differs from the current position. Returns the number of bytes read
	// (fewer than count at the end of the file) and advances the current
	// position by it. A failed seek or read makes the position unknown (-1)
	// and returns 0.
	int Read(int position, void* buffer, int count);
	// Closes the stream if open (a failure is logged), forgets it and the
	// path; returns true.
	bool Close();
	// The length of the open file, or -1 when none is open.
	int GetFileLength();

	int GetPosition() const { return m_Position; }

	static const std::string& GetCurrentDirectory();
	static void SetCurrentDirectory(const std::string& path);

private:
	int m_Position = 0; // -1 after a failed seek or read: unknown
	std::string m_Path;
	FILE* m_File = nullptr;
};

// The process-wide current directory; empty until set. The engine's data
// files are not found through it but through the data folder the player is
// given.
extern std::string gCurrentDirectory;

// path itself when it begins with "/", otherwise path appended to the current
// directory.
std::string PathToAbsolutePath(const std::string& path);
// Opens a stream in the mode of the permission; null on failure.
FILE* OpenFileWithPath(const std::string& path, File::Permission permission);
// True only when path exists and is a regular file.
bool IsFileCreated(const std::string& path);
// The length of the file in bytes; 0 when it cannot be opened, is not a
// regular file or is longer than INT_MAX bytes, with the reason in *error
// when given (the system's text, e.g. "Permission denied"; left empty when
// the length could be told).
int GetFileLength(const std::string& path, std::string* error = nullptr);
// Reads the whole file into out and returns true. Returns false with out
// untouched when the file cannot be opened or its length cannot be told, and
// false with out emptied when fewer bytes than its length could be read.
bool ReadStringFromFile(std::string* out, const std::string& path);
// The same for files from outside (given by a user): reads the whole of a
// regular file of at most maxBytes bytes. Anything else (a folder, a FIFO, a
// device such as /dev/zero) is refused without waiting on it or reading from
// it. On failure returns false with the reason in *error when given (the
// system's text, e.g. "No such file or directory", or "it is not a regular
// file"); out is untouched, or emptied when the file ended early.
bool ReadRegularFile(const std::string& path, std::string* out, std::string* error, SInt64 maxBytes = INT64_MAX);
