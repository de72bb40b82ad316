/*
 * Implements File over C stdio streams and keeps its own position, so Read seeks only when it is
 * asked for another offset. Any failure makes that position unknown, which forces a seek on the
 * next read. The free helpers resolve relative paths against gCurrentDirectory. GetFileLength by
 * path uses fstat on an opened stream. ReadRegularFile uses POSIX open, fstat and read so that it
 * can refuse anything that is not a regular file before reading.
 */
#include "Runtime/Utilities/File.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

std::string gCurrentDirectory;

namespace
{
// Every permission other than read and read-write maps to "wb", which creates the file or
// truncates it.
const char* ModeForPermission(File::Permission permission)
{
	switch (permission)
	{
	case File::kReadPermission: return "rb";
	case File::kReadWritePermission: return "r+b";
	default: return "wb";
	}
}

// The length of an open regular file, or -1 when it cannot be told. Other
// kinds of file (a directory opens for reading too) report no usable length.
long RegularFileLength(FILE* file)
{
	struct stat info;
	if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
		return -1;
	// st_size may not fit a long; a length that is too large counts as unknown.
	return info.st_size <= LONG_MAX ? static_cast<long>(info.st_size) : -1;
}
}

bool File::Open(const std::string& path, Permission permission)
{
	// Closing first keeps an already open stream from leaking; Close also clears m_Path, which is
	// set again on the next line.
	Close();
	m_Path = PathToAbsolutePath(path);
	m_File = fopen(m_Path.c_str(), ModeForPermission(permission));
	m_Position = 0;
	return m_File != nullptr;
}

int File::Read(int position, void* buffer, int count)
{
	if (m_File == nullptr)
	{
		ErrorString("Reading failed because the file was not opened");
		return 0;
	}
	if (count <= 0)
		return 0;

	// Skipping the seek here is what lets an unseekable stream, such as a pipe, be read at its
	// current position.
	if (position != m_Position)
	{
		// A negative offset is refused before fseek. For example, Read(-5, ...) sets the position
		// to -1 and returns 0, and the next read differs from -1 and so seeks.
		if (position < 0 || fseek(m_File, position, SEEK_SET) != 0)
		{
			m_Position = -1;
			return 0;
		}
		m_Position = position;
	}

	const size_t read = fread(buffer, 1, static_cast<size_t>(count), m_File);
	// A short read at the end of the file is not an error; only ferror counts. clearerr lets later
	// reads try again.
	if (ferror(m_File))
	{
		clearerr(m_File);
		m_Position = -1;
		return 0;
	}
	// The position advances by the bytes actually read: on a 10-byte file, Read(6, buf, 16)
	// returns 4 and leaves the position at 10.
	m_Position += static_cast<int>(read);
	return static_cast<int>(read);
}

bool File::Close()
{
	if (m_File != nullptr)
	{
		if (fclose(m_File) != 0)
			ErrorString("Closing file " + m_Path);
	}
	m_File = nullptr;
	m_Path.clear();
	return true;
}

int File::GetFileLength()
{
	if (m_File == nullptr)
		return -1;
	// ftell returns -1 on a stream that cannot report its position; the check below handles that
	// case.
	const long current = ftell(m_File);
	if (fseek(m_File, 0, SEEK_END) != 0)
		return -1;
	const long length = ftell(m_File);
	// Back to where the stream was; when its position was unknown the next
	// read seeks anyway.
	if (current < 0 || fseek(m_File, current, SEEK_SET) != 0)
		m_Position = -1;
	// A length beyond the int range is reported as unknown, just like a failed ftell.
	if (length < 0 || length > INT_MAX)
		return -1;
	return static_cast<int>(length);
}

const std::string& File::GetCurrentDirectory()
{
	return gCurrentDirectory;
}

void File::SetCurrentDirectory(const std::string& path)
{
	gCurrentDirectory = path;
}

std::string PathToAbsolutePath(const std::string& path)
{
	// Only a leading slash marks a path as absolute; an empty path resolves to the current
	// directory itself.
	if (!path.empty() && path[0] == '/')
		return path;
	return AppendPathName(gCurrentDirectory, path);
}

FILE* OpenFileWithPath(const std::string& path, File::Permission permission)
{
	return fopen(PathToAbsolutePath(path).c_str(), ModeForPermission(permission));
}

bool IsFileCreated(const std::string& path)
{
	struct stat info;
	return stat(PathToAbsolutePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int GetFileLength(const std::string& path, std::string* error)
{
	// Every failure returns 0, the same as an empty file; only *error, which is cleared on
	// success, tells the two apart.
	auto fail = [error](const std::string& reason) {
		if (error != nullptr)
			*error = reason;
		return 0;
	};
	if (error != nullptr)
		error->clear();
	FILE* file = OpenFileWithPath(path, File::kReadPermission);
	// errno is read at once, before fclose or anything else can change it.
	if (file == nullptr)
		return fail(std::strerror(errno));
	const long length = RegularFileLength(file);
	fclose(file);
	if (length < 0)
		return fail("it is not a regular file");
	if (length > INT_MAX)
		return fail("it is larger than " + std::to_string(INT_MAX) + " bytes");
	return static_cast<int>(length);
}

bool ReadStringFromFile(std::string* out, const std::string& path)
{
	return ReadRegularFile(path, out, nullptr);
}

bool ReadRegularFile(const std::string& path, std::string* out, std::string* error, SInt64 maxBytes)
{
	auto fail = [error](const std::string& reason) {
		if (error != nullptr)
			*error = reason;
		return false;
	};
	// Opened without waiting: opening a FIFO for reading would otherwise
	// block until a writer comes, and it is refused anyway.
	const int fd = open(PathToAbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return fail(std::strerror(errno));
	struct stat info;
	if (fstat(fd, &info) != 0)
	{
		// Saved because close may overwrite errno before the message is built.
		const int savedError = errno;
		close(fd);
		return fail(std::strerror(savedError));
	}
	if (!S_ISREG(info.st_mode))
	{
		close(fd);
		return fail(S_ISDIR(info.st_mode) ? "it is a folder, not a regular file" : "it is not a regular file");
	}
	// The second bound also limits the string allocated below to at most SIZE_MAX / 2 bytes.
	if (info.st_size > maxBytes || static_cast<UInt64>(info.st_size) > SIZE_MAX / 2)
	{
		close(fd);
		return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
	}

	// Exactly the length the file had when opened: a file that shrinks meanwhile
	// is a failed read, one that grows is read as it was.
	std::string contents(static_cast<size_t>(info.st_size), '\0');
	size_t done = 0;
	int readError = 0;
	// read may return fewer bytes than asked, so the loop continues until the length is reached. A
	// return of 0 means the file ended early; EINTR is retried.
	while (done < contents.size())
	{
		const ssize_t count = read(fd, contents.data() + done, contents.size() - done);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			readError = errno;
		if (count <= 0)
			break;
		done += static_cast<size_t>(count);
	}
	close(fd);
	// When the file shrank while being read, out is emptied rather than left holding part of it.
	if (done != contents.size())
	{
		out->clear();
		return fail(readError != 0 ? std::strerror(readError) : "it ended before its length");
	}
	// swap hands over the buffer without copying the contents.
	out->swap(contents);
	return true;
}
