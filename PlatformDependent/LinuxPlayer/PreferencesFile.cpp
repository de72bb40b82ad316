#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char kHeader[] = "VorlanPreferences 1\n";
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
		return S_ISDIR(info.st_mode);
	if (!MakeFolders(DeleteLastPathNameComponent(folder)))
		return false;
	return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text)
{
	const char* data = text.data();
	size_t left = text.size();
	while (left > 0)
	{
		const ssize_t written = write(fd, data, left);
		if (written < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		data += written;
		left -= static_cast<size_t>(written);
	}
	return true;
}

// Reads the whole file; 0 on success, else the error number (ENOENT when
// there is no file).
int ReadWholeFile(const std::string& path, std::string* text)
{
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return errno;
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

std::unique_ptr<PreferencesFile>& StoreSlot()
{
	static std::unique_ptr<PreferencesFile> gStore;
	return gStore;
}
}

PreferencesFile::PreferencesFile(const std::string& path)
	: m_Path(path)
{
	Load();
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
		ErrorString("The preferences file " + m_Path + " could not be read: " + std::strerror(error));
		return;
	}
	if (Parse(text, &m_Values))
		return;

	// Keep the damaged file for whoever wants to look at it; the next write
	// would otherwise replace it.
	const std::string aside = m_Path + ".damaged";
	if (rename(m_Path.c_str(), aside.c_str()) == 0)
		ErrorString("The preferences file " + m_Path + " is damaged. It was moved to " + aside + " and the preferences start empty.");
	else
		ErrorString("The preferences file " + m_Path + " is damaged. The preferences start empty.");
}

void PreferencesFile::Changed()
{
	m_Dirty = true;
	Write();
}

bool PreferencesFile::Sync()
{
	return !m_Dirty || Write();
}

bool PreferencesFile::Write()
{
	if (!WriteFileAtomically(m_Path, Serialize(m_Values)))
	{
		// The values stay in memory and the next change or Sync tries again;
		// one report until a write succeeds.
		if (!m_ReportedFailure)
			ErrorString("The preferences could not be written to " + m_Path + ": " + std::strerror(errno));
		m_ReportedFailure = true;
		return false;
	}
	m_Dirty = false;
	m_ReportedFailure = false;
	return true;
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

bool PreferencesFile::WriteFileAtomically(const std::string& path, const std::string& text)
{
	if (!MakeFolders(DeleteLastPathNameComponent(path)))
		return false;

	// One temporary name per process, so that two processes writing the
	// same store never write into each other's temporary file.
	const std::string temporary = path + ".tmp-" + std::to_string(getpid());
	const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	bool ok = WriteAll(fd, text);
	ok = ok && fsync(fd) == 0;
	ok = close(fd) == 0 && ok;
	ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
	if (!ok)
	{
		const int savedError = errno;
		unlink(temporary.c_str());
		errno = savedError;
	}
	return ok;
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
