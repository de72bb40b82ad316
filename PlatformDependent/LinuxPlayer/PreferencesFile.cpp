#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/OutputFile.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char kHeader[] = "VorlanPreferences 1\n";
// Damaged files kept beside the store, at most.
const int kMaxDamagedCopies = 1000;
const char kEnd[] = "end\n";

void AppendLengthPrefixed(std::string& out, const std::string& bytes)
{
	out += std::to_string(bytes.size());
	out += ' ';
	out += bytes;
}

// A cursor over the file's text; every read fails rather than run past the
// end.
class Reader
{
public:
	explicit Reader(const std::string& text) : m_Text(text) {}

	bool AtEnd() const { return m_Position == m_Text.size(); }

	bool Expect(const char* literal)
	{
		const size_t length = std::strlen(literal);
		if (m_Text.compare(m_Position, length, literal) != 0)
			return false;
		m_Position += length;
		return true;
	}

	bool ReadChar(char* c)
	{
		if (AtEnd())
			return false;
		*c = m_Text[m_Position++];
		return true;
	}

	// Decimal digits up to the next space, no more than the bytes left.
	bool ReadLength(size_t* length)
	{
		const size_t start = m_Position;
		size_t value = 0;
		while (m_Position < m_Text.size() && m_Text[m_Position] >= '0' && m_Text[m_Position] <= '9')
		{
			value = value * 10 + static_cast<size_t>(m_Text[m_Position] - '0');
			if (value > m_Text.size())
				return false;
			++m_Position;
		}
		// Lengths are written without leading zeros.
		if (m_Position == start || (m_Text[start] == '0' && m_Position - start > 1))
			return false;
		*length = value;
		return Expect(" ");
	}

	bool ReadLengthPrefixed(std::string* bytes)
	{
		size_t length = 0;
		if (!ReadLength(&length) || length > m_Text.size() - m_Position)
			return false;
		bytes->assign(m_Text, m_Position, length);
		m_Position += length;
		return true;
	}

	// The text up to the next newline (which is consumed).
	bool ReadLine(std::string* line)
	{
		const size_t newline = m_Text.find('\n', m_Position);
		if (newline == std::string::npos)
			return false;
		line->assign(m_Text, m_Position, newline - m_Position);
		m_Position = newline + 1;
		return true;
	}

private:
	const std::string& m_Text;
	size_t m_Position = 0;
};

bool ParseInt(const std::string& text, int* value)
{
	const char* end = text.data() + text.size();
	const std::from_chars_result result = std::from_chars(text.data(), end, *value);
	return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(const std::string& text, float* value)
{
	const char* end = text.data() + text.size();
	const std::from_chars_result result = std::from_chars(text.data(), end, *value);
	return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Makes every missing folder of path, owner-only.
bool MakeFolders(const std::string& folder)
{
	if (folder.empty())
		return true;
	struct stat info;
	if (stat(folder.c_str(), &info) == 0)
	{
		if (S_ISDIR(info.st_mode))
			return true;
		errno = ENOTDIR;
		return false;
	}
	if (!MakeFolders(DeleteLastPathNameComponent(folder)))
		return false;
	return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// What ReadWholeFile returns for a path that names no regular file and no
// folder (a FIFO, a device).
const int kNotRegularFile = -1;

// Reads the whole file; 0 on success, else the error number (ENOENT when
// there is no file, EISDIR for a folder, kNotRegularFile for anything else
// that is not a regular file: a FIFO is not waited on, a device not read).
int ReadWholeFile(const std::string& path, std::string* text)
{
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return errno;
	struct stat info;
	if (fstat(fd, &info) != 0)
	{
		const int error = errno;
		close(fd);
		return error;
	}
	if (!S_ISREG(info.st_mode))
	{
		close(fd);
		return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
	}
	text->clear();
	char buffer[4096];
	for (;;)
	{
		const ssize_t count = read(fd, buffer, sizeof(buffer));
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
		{
			const int error = errno;
			close(fd);
			return error;
		}
		if (count == 0)
			break;
		text->append(buffer, static_cast<size_t>(count));
	}
	close(fd);
	return 0;
}

// A rename that fails with EEXIST instead of replacing an existing file.
int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
	if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		return 0;
	if (errno != EINVAL && errno != ENOSYS)
		return -1;
	// A file system without the flag: a link cannot replace either.
	if (link(from.c_str(), to.c_str()) != 0)
		return -1;
	unlink(from.c_str());
	return 0;
}

std::unique_ptr<PreferencesFile>& StoreSlot()
{
	static std::unique_ptr<PreferencesFile> gStore;
	return gStore;
}
}

PreferencesFile::PreferencesFile(const std::string& path)
	: m_Path(path)
{
	RemoveStaleTemporaryFiles();
	Load();
}

PreferencesFile::~PreferencesFile()
{
	Sync();
	if (!m_Writer.joinable())
		return;
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		m_Stop = true;
	}
	m_Wake.notify_one();
	m_Writer.join();
}

void PreferencesFile::Load()
{
	std::string text;
	const int error = ReadWholeFile(m_Path, &text);
	// No file yet (also when a folder on its path is missing or a file).
	if (error == ENOENT || error == ENOTDIR)
		return;
	if (error != 0)
	{
		ErrorString("The preferences file " + m_Path + " could not be read: " + (error == kNotRegularFile ? "it is not a regular file" : std::strerror(error)));
		return;
	}
	if (Parse(text, &m_Values))
		return;

	// Keep the damaged file for whoever wants to look at it; the next write
	// would otherwise replace it. A copy kept before is never replaced.
	std::string aside;
	for (int copy = 1; copy <= kMaxDamagedCopies && aside.empty(); ++copy)
	{
		const std::string candidate = m_Path + ".damaged" + (copy == 1 ? std::string() : "-" + std::to_string(copy));
		if (RenameWithoutReplacing(m_Path, candidate) == 0)
			aside = candidate;
		else if (errno != EEXIST)
			break;
	}
	if (!aside.empty())
		ErrorString("The preferences file " + m_Path + " is damaged. It was moved to " + aside + " and the preferences start empty.");
	else
		ErrorString("The preferences file " + m_Path + " is damaged. The preferences start empty.");
}

void PreferencesFile::RemoveStaleTemporaryFiles()
{
	// A writer's temporary file is named after its process; one whose
	// process is gone was left by a kill and is never finished.
	const std::string folder = DeleteLastPathNameComponent(m_Path);
	const std::string prefix = GetLastPathNameComponent(TemporaryPath(m_Path, 0));
	const std::string stem = prefix.substr(0, prefix.size() - 1); // without the "0"
	DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
	if (directory == nullptr)
		return;
	while (const dirent* entry = readdir(directory))
	{
		const std::string name = entry->d_name;
		if (name.compare(0, stem.size(), stem) != 0 || name.size() == stem.size())
			continue;
		long processID = 0;
		const char* digits = name.c_str() + stem.size();
		const std::from_chars_result parsed = std::from_chars(digits, name.c_str() + name.size(), processID);
		if (parsed.ec != std::errc() || parsed.ptr != name.c_str() + name.size() || processID <= 0 || processID == getpid())
			continue;
		if (kill(static_cast<pid_t>(processID), 0) != 0 && errno == ESRCH)
			unlink(AppendPathName(folder, name).c_str());
	}
	closedir(directory);
}

void PreferencesFile::Changed()
{
	m_Dirty = true;
}

void PreferencesFile::FlushBehind()
{
	TakeWriteResult();
	if (!m_Dirty)
		return;
	std::string text = Serialize(m_Values);
	// The writer starts with the first write: a store that never changes
	// costs no thread.
	if (!m_Writer.joinable())
		m_Writer = std::thread([this] { WriterLoop(); });
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		// A text waiting from an earlier frame is replaced: the newest store
		// holds all of its changes.
		m_Pending.swap(text);
		m_HasPending = true;
	}
	m_Wake.notify_one();
	m_Dirty = false;
}

bool PreferencesFile::Sync()
{
	FlushBehind();
	WaitForWriter();
	TakeWriteResult();
	return !m_Dirty;
}

void PreferencesFile::WaitForWriter()
{
	std::unique_lock<std::mutex> lock(m_Mutex);
	m_Idle.wait(lock, [this] { return !m_HasPending && !m_Writing; });
}

void PreferencesFile::TakeWriteResult()
{
	std::string error;
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		if (!m_WriteDone)
			return;
		m_WriteDone = false;
		error.swap(m_WriteError);
	}
	if (error.empty())
	{
		m_ReportedFailure = false;
		return;
	}
	// The values stay in memory and the next flush tries again; one report
	// until a write succeeds.
	m_Dirty = true;
	if (!m_ReportedFailure)
		ErrorString("The preferences could not be written to " + m_Path + ": " + error);
	m_ReportedFailure = true;
}

void PreferencesFile::WriterLoop()
{
	std::unique_lock<std::mutex> lock(m_Mutex);
	for (;;)
	{
		m_Wake.wait(lock, [this] { return m_HasPending || m_Stop; });
		if (!m_HasPending)
			return;
		std::string text;
		text.swap(m_Pending);
		m_HasPending = false;
		m_Writing = true;
		lock.unlock();
		std::string error;
		// A failure always carries a reason.
		if (!WriteFileAtomically(m_Path, text, &error) && error.empty())
			error = std::strerror(EIO);
		lock.lock();
		m_Writing = false;
		m_WriteDone = true;
		m_WriteError.swap(error);
		if (!m_HasPending)
			m_Idle.notify_all();
	}
}

std::string PreferencesFile::Serialize(const Values& values)
{
	std::string text = kHeader;
	for (Values::const_iterator it = values.begin(); it != values.end(); ++it)
	{
		const Value& value = it->second;
		text += value.type == kIntValue ? "i " : value.type == kFloatValue ? "f " : "s ";
		AppendLengthPrefixed(text, it->first);
		text += ' ';
		if (value.type == kStringValue)
			AppendLengthPrefixed(text, value.stringValue);
		else
			text += GetValueText(value);
		text += '\n';
	}
	text += kEnd;
	return text;
}

bool PreferencesFile::Parse(const std::string& text, Values* out)
{
	Reader reader(text);
	if (!reader.Expect(kHeader))
		return false;

	Values values;
	for (;;)
	{
		if (reader.Expect(kEnd))
			break;
		char kind = 0;
		std::string key;
		if (!reader.ReadChar(&kind) || !reader.Expect(" ") || !reader.ReadLengthPrefixed(&key) || !reader.Expect(" "))
			return false;

		Value value;
		std::string line;
		switch (kind)
		{
			case 'i':
				value.type = kIntValue;
				if (!reader.ReadLine(&line) || !ParseInt(line, &value.intValue))
					return false;
				break;
			case 'f':
				value.type = kFloatValue;
				if (!reader.ReadLine(&line) || !ParseFloat(line, &value.floatValue))
					return false;
				break;
			case 's':
				value.type = kStringValue;
				if (!reader.ReadLengthPrefixed(&value.stringValue) || !reader.Expect("\n"))
					return false;
				break;
			default:
				return false;
		}
		if (!values.insert(std::make_pair(key, value)).second)
			return false;
	}
	if (!reader.AtEnd())
		return false;
	out->swap(values);
	return true;
}

std::string PreferencesFile::TemporaryPath(const std::string& path, long processID)
{
	return GetOutputTemporaryPath(path, processID);
}

bool PreferencesFile::WriteFileAtomically(const std::string& path, const std::string& text, std::string* error)
{
	// One temporary name per process (so that two processes writing the
	// same store never write into each other's temporary file), and one
	// write at a time within the process.
	static std::mutex sWriting;
	std::lock_guard<std::mutex> lock(sWriting);
	if (!MakeFolders(DeleteLastPathNameComponent(path)))
	{
		if (error != nullptr)
			*error = std::strerror(errno);
		return false;
	}
	// Private to the user, like the folder.
	return ::WriteFileAtomically(path, text.data(), text.size(), OutputFile::kFlushToDisk, 0600, error);
}

std::string GetDefaultPreferencesPath()
{
	const char* overridden = std::getenv("VORLAN_PREFERENCES_FILE");
	if (overridden != nullptr && overridden[0] != '\0')
		return overridden;

	// Relative values of XDG_DATA_HOME are ignored, as the XDG rules ask.
	std::string dataHome;
	const char* xdg = std::getenv("XDG_DATA_HOME");
	if (xdg != nullptr && xdg[0] == '/')
		dataHome = xdg;
	else
	{
		std::string home;
		const char* homeVariable = std::getenv("HOME");
		if (homeVariable != nullptr && homeVariable[0] != '\0')
			home = homeVariable;
		else if (const passwd* user = getpwuid(getuid()))
			home = user->pw_dir;
		dataHome = AppendPathName(home, ".local/share");
	}
	return AppendPathName(dataHome, "vorlan/preferences");
}

void SetPreferencesPath(const std::string& path)
{
	std::unique_ptr<PreferencesFile>& store = StoreSlot();
	if (store)
		store->Sync();
	store.reset(new PreferencesFile(path.empty() ? GetDefaultPreferencesPath() : path));
	Service<PreferencesStore>::Install(store.get());
}

void FlushPreferences()
{
	std::unique_ptr<PreferencesFile>& store = StoreSlot();
	if (store)
		store->FlushBehind();
}
