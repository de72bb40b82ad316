#include "Runtime/Utilities/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kFolderReason[] = "it is a folder, not a regular file";
const char kNotRegularReason[] = "it is not a regular file";

// The temporary files this process has open, removed at exit when still
// there. Each remembers its process: a forked child that exits leaves its
// parent's files alone.
struct OpenTemporary
{
	std::string path;
	pid_t process;
};

std::mutex& RegistryMutex()
{
	static std::mutex gMutex;
	return gMutex;
}

std::vector<OpenTemporary>& OpenTemporaries()
{
	static std::vector<OpenTemporary> gOpen;
	return gOpen;
}

void RemoveOpenTemporariesAtExit()
{
	std::lock_guard<std::mutex> lock(RegistryMutex());
	for (const OpenTemporary& open : OpenTemporaries())
	{
		if (open.process == getpid())
			unlink(open.path.c_str());
	}
	OpenTemporaries().clear();
}

// Adds path to the files open; false when this process already writes it.
bool Register(const std::string& path)
{
	static std::once_flag sAtExit;
	std::lock_guard<std::mutex> lock(RegistryMutex());
	// The list exists before the handler is registered, so the handler runs
	// before the list is destroyed.
	std::vector<OpenTemporary>& open = OpenTemporaries();
	std::call_once(sAtExit, [] { atexit(&RemoveOpenTemporariesAtExit); });
	const pid_t process = getpid();
	if (std::any_of(open.begin(), open.end(), [&](const OpenTemporary& o) { return o.path == path && o.process == process; }))
		return false;
	open.push_back(OpenTemporary{path, process});
	return true;
}

void Unregister(const std::string& path)
{
	std::lock_guard<std::mutex> lock(RegistryMutex());
	std::vector<OpenTemporary>& open = OpenTemporaries();
	const pid_t process = getpid();
	open.erase(std::remove_if(open.begin(), open.end(), [&](const OpenTemporary& o) { return o.path == path && o.process == process; }), open.end());
}

// The folder that holds path, as a path that can be opened.
std::string FolderOf(const std::string& path)
{
	const std::string::size_type slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

// Why path cannot be replaced, or empty when it can: *target is then the
// file to replace (symbolic links followed), *exists whether there is one
// and *mode its permission bits.
std::string ExamineTarget(const std::string& path, std::string* target, bool* exists, mode_t* mode)
{
	*exists = false;
	*target = path;
	if (path.empty())
		return "no file is named";
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
	{
		const int error = errno;
		struct stat link;
		if (error == ENOENT && lstat(path.c_str(), &link) == 0)
			return "it is a symbolic link to nothing";
		return error == ENOENT ? std::string() : std::string(std::strerror(error));
	}
	if (S_ISDIR(info.st_mode))
		return kFolderReason;
	if (!S_ISREG(info.st_mode))
		return kNotRegularReason;
	*exists = true;
	*mode = info.st_mode & 07777;
	struct stat link;
	if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
	{
		char resolved[PATH_MAX];
		if (realpath(path.c_str(), resolved) == nullptr)
			return std::strerror(errno);
		*target = resolved;
	}
	return std::string();
}

bool Fail(std::string* error, const std::string& reason)
{
	if (error != nullptr)
		*error = reason;
	return false;
}
}

std::string GetOutputTemporaryPath(const std::string& path, long processID)
{
	return path + ".tmp-" + std::to_string(processID);
}

std::string CheckOutputPath(const std::string& path)
{
	OutputFile probe;
	std::string error;
	if (!probe.Open(path, 0600, &error))
		return error;
	probe.Abandon();
	return std::string();
}

bool OutputFile::Open(const std::string& path, int mode, std::string* error)
{
	Abandon();
	std::string target;
	bool exists = false;
	mode_t existingMode = 0;
	const std::string refused = ExamineTarget(path, &target, &exists, &existingMode);
	if (!refused.empty())
		return Fail(error, refused);

	const std::string temporary = GetOutputTemporaryPath(target, getpid());
	if (!Register(temporary))
		return Fail(error, "another output of this process is being written to it");
	// The temporary name is this process's own: a file left there by an
	// earlier process of the same number is emptied. Anything but a regular
	// file there is refused without waiting on it.
	const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
	if (fd < 0)
	{
		const int openError = errno;
		Unregister(temporary);
		const std::string folder = FolderOf(target);
		struct stat info;
		if (openError == ENOENT && stat(folder.c_str(), &info) != 0)
			return Fail(error, "the folder " + folder + " does not exist");
		return Fail(error, "no file can be made in the folder " + folder + ": " + std::strerror(openError));
	}
	struct stat made;
	if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode))
	{
		close(fd);
		Unregister(temporary);
		return Fail(error, "the temporary file " + temporary + " is in the way");
	}
	if ((exists && fchmod(fd, existingMode) != 0) || fcntl(fd, F_SETFL, 0) != 0)
	{
		const int setupError = errno;
		close(fd);
		unlink(temporary.c_str());
		Unregister(temporary);
		return Fail(error, std::strerror(setupError));
	}
	m_Stream = fdopen(fd, "wb");
	if (m_Stream == nullptr)
	{
		const int setupError = errno;
		close(fd);
		unlink(temporary.c_str());
		Unregister(temporary);
		return Fail(error, std::strerror(setupError));
	}
	m_Target = target;
	m_Temporary = temporary;
	return true;
}

bool OutputFile::Commit(Durability durability, std::string* error)
{
	if (m_Stream == nullptr)
		return Fail(error, "no file is open");
	std::string reason;
	if (std::fflush(m_Stream) != 0)
		reason = std::strerror(errno);
	else if (std::ferror(m_Stream))
		reason = "it could not be written in full";
	else if (durability == kFlushToDisk && fsync(fileno(m_Stream)) != 0)
		reason = std::strerror(errno);
	if (std::fclose(m_Stream) != 0 && reason.empty())
		reason = std::strerror(errno);
	m_Stream = nullptr;

	// The target may have changed since Open: it is checked again.
	if (reason.empty())
	{
		std::string target;
		bool exists = false;
		mode_t mode = 0;
		reason = ExamineTarget(m_Target, &target, &exists, &mode);
	}
	if (reason.empty() && rename(m_Temporary.c_str(), m_Target.c_str()) != 0)
		reason = std::strerror(errno);
	if (!reason.empty())
		unlink(m_Temporary.c_str());
	Unregister(m_Temporary);
	m_Temporary.clear();
	return reason.empty() || Fail(error, reason);
}

void OutputFile::Abandon()
{
	if (m_Stream == nullptr)
		return;
	std::fclose(m_Stream);
	m_Stream = nullptr;
	unlink(m_Temporary.c_str());
	Unregister(m_Temporary);
	m_Temporary.clear();
}

bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size, OutputFile::Durability durability, int mode, std::string* error)
{
	OutputFile file;
	if (!file.Open(path, mode, error))
		return false;
	if (size > 0 && std::fwrite(bytes, 1, size, file.GetStream()) != size)
	{
		const std::string reason = std::strerror(errno);
		file.Abandon();
		return Fail(error, reason);
	}
	return file.Commit(durability, error);
}
