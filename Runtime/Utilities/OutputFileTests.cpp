#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <linux/capability.h>
#include <signal.h>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Runtime/Utilities/OutputFile.h"
#include "Tests/TemporaryFolder.h"

namespace
{
std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in the folder other than those given (temporary files left
// behind show here).
std::vector<std::string> OtherEntries(const std::string& folder, const std::vector<std::string>& known)
{
	std::vector<std::string> others;
	for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
	{
		const std::string name = entry.path().filename().string();
		if (std::find(known.begin(), known.end(), name) == known.end())
			others.push_back(name);
	}
	return others;
}

// What stands at a path, without following a symbolic link.
struct Standing
{
	std::filesystem::file_type type;
	std::string linkTarget;
	std::string contents;
	bool operator==(const Standing& other) const { return type == other.type && linkTarget == other.linkTarget && contents == other.contents; }
};

Standing WhatStandsAt(const std::string& path)
{
	std::error_code ignored;
	const std::filesystem::file_type type = std::filesystem::symlink_status(path, ignored).type();
	Standing standing{type, "", ""};
	if (type == std::filesystem::file_type::symlink)
		standing.linkTarget = std::filesystem::read_symlink(path, ignored).string();
	else if (type == std::filesystem::file_type::regular)
		standing.contents = ReadFile(path);
	return standing;
}

// Drops, in this process, the capabilities with which root reads and writes
// any folder whatever its permission bits; nothing without them.
bool DropOverrideCapabilities()
{
	__user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
	__user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
	if (syscall(SYS_capget, &header, data) != 0)
		return false;
	for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
		data[capability / 32].effective &= ~(1u << (capability % 32));
	return syscall(SYS_capset, &header, data) == 0;
}

// Lowers the largest file size this process may write for the lifetime of the
// object (SIGXFSZ ignored, so a write past it fails with EFBIG).
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &m_Saved);
		m_SavedHandler = signal(SIGXFSZ, SIG_IGN);
		rlimit lowered = m_Saved;
		lowered.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &lowered);
	}
	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &m_Saved);
		signal(SIGXFSZ, m_SavedHandler);
	}

private:
	rlimit m_Saved;
	sighandler_t m_SavedHandler;
};
}

// A target that is nothing yet or a regular file takes the whole new file;
// the one that was there keeps its permission bits, a symbolic link to a
// regular file stays and the file it names is replaced. No temporary file is
// left.
TEST(OutputFile, ReplacesOnlyNothingOrARegularFile)
{
	TemporaryFolder folder;
	folder.WriteFile("old", "old bytes");
	chmod(folder.Path("old").c_str(), 0640);
	folder.WriteFile("named", "named bytes");
	ASSERT_EQ(symlink(folder.Path("named").c_str(), folder.Path("link").c_str()), 0);

	for (const char* name : {"new", "old", "link"})
	{
		std::string error;
		EXPECT_EQ(CheckOutputPath(folder.Path(name)), "") << name;
		EXPECT_TRUE(WriteFileAtomically(folder.Path(name), "fresh", 5, OutputFile::kKeepInCache, 0666, &error)) << name << ": " << error;
		EXPECT_EQ(ReadFile(folder.Path(name)), "fresh") << name;
	}
	struct stat info;
	ASSERT_EQ(stat(folder.Path("old").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	EXPECT_EQ(WhatStandsAt(folder.Path("link")).type, std::filesystem::file_type::symlink);
	EXPECT_EQ(ReadFile(folder.Path("named")), "fresh");
	EXPECT_EQ(OtherEntries(folder.Path(), {"new", "old", "named", "link"}), std::vector<std::string>());
}

// Anything else is refused with the reason, without being opened (a FIFO is
// not waited on, a device not written) and left as it was.
TEST(OutputFile, RefusesEveryOtherTargetWithoutOpeningIt)
{
	TemporaryFolder folder;
	ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
	ASSERT_EQ(symlink("/dev/null", folder.Path("null").c_str()), 0);
	ASSERT_EQ(symlink("/dev/full", folder.Path("full").c_str()), 0);
	ASSERT_EQ(symlink(folder.Path("gone").c_str(), folder.Path("dangling").c_str()), 0);
	std::filesystem::create_directory(folder.Path("folder"));
	folder.WriteFile("folder/inside", "kept");
	folder.WriteFile("file", "a file");
	struct Case
	{
		std::string path;
		std::string reason;
	};
	const Case cases[] = {
		{ folder.Path("fifo"), "it is not a regular file" },
		{ folder.Path("null"), "it is not a regular file" },
		{ folder.Path("full"), "it is not a regular file" },
		{ folder.Path("dangling"), "it is a symbolic link to nothing" },
		{ folder.Path("folder"), "it is a folder, not a regular file" },
		{ folder.Path("missing/out"), "the folder " + folder.Path("missing") + " does not exist" },
		{ folder.Path("file/out"), "Not a directory" },
		{ "/proc/version", "no file can be made in the folder /proc: " },
		{ "", "no file is named" },
	};
	for (const Case& c : cases)
	{
		const Standing before = WhatStandsAt(c.path);
		// Run apart, so that a wait on the FIFO shows as a failure, not a hang.
		std::future<std::pair<std::string, std::string>> attempt = std::async(std::launch::async, [&c] {
			std::string error;
			const bool written = WriteFileAtomically(c.path, "x", 1, OutputFile::kKeepInCache, 0666, &error);
			return std::make_pair(CheckOutputPath(c.path), written ? std::string("written") : error);
		});
		ASSERT_EQ(attempt.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.path << ": waited";
		const std::pair<std::string, std::string> result = attempt.get();
		EXPECT_EQ(result.first.compare(0, c.reason.size(), c.reason), 0) << c.path << ": " << result.first;
		EXPECT_EQ(result.second, result.first) << c.path;
		EXPECT_TRUE(WhatStandsAt(c.path) == before) << c.path;
	}
	EXPECT_EQ(ReadFile(folder.Path("folder/inside")), "kept");
	EXPECT_EQ(OtherEntries(folder.Path(), {"fifo", "null", "full", "dangling", "folder", "file"}), std::vector<std::string>());
	EXPECT_EQ(OtherEntries(folder.Path("folder"), {"inside"}), std::vector<std::string>());
}

// A folder where no file can be made is refused. Root makes files in any
// folder whatever its permission bits, so the check runs in a child without
// the capabilities that let it (as a user's process is).
TEST(OutputFile, RefusesAReadOnlyFolder)
{
	TemporaryFolder folder;
	std::filesystem::create_directory(folder.Path("locked"));
	chmod(folder.Path("locked").c_str(), 0555);
	int answer[2];
	ASSERT_EQ(pipe(answer), 0);
	std::fflush(nullptr);
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		close(answer[0]);
		std::string reason = DropOverrideCapabilities() ? CheckOutputPath(folder.Path("locked/out")) : "the capabilities could not be dropped";
		const bool sent = write(answer[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
		_exit(sent ? 0 : 1);
	}
	close(answer[1]);
	std::string reason;
	char buffer[256];
	for (ssize_t count; (count = read(answer[0], buffer, sizeof(buffer))) > 0;)
		reason.append(buffer, static_cast<size_t>(count));
	close(answer[0]);
	ASSERT_EQ(waitpid(child, nullptr, 0), child);
	chmod(folder.Path("locked").c_str(), 0755);
	EXPECT_EQ(reason, "no file can be made in the folder " + folder.Path("locked") + ": Permission denied");
	EXPECT_EQ(OtherEntries(folder.Path("locked"), {}), std::vector<std::string>());
}

// The target is replaced only by a whole file: a file abandoned, one whose
// writes failed, and one whose target turned into something else meanwhile
// leave the target as it was and no temporary file behind.
TEST(OutputFile, ATargetIsReplacedOnlyByAWholeFile)
{
	TemporaryFolder folder;
	const std::string path = folder.WriteFile("target", "old");
	{
		OutputFile file;
		ASSERT_TRUE(file.Open(path));
		std::fputs("abandoned", file.GetStream());
		file.Abandon();
	}
	{
		OutputFile file;
		ASSERT_TRUE(file.Open(path));
		std::fputs("dropped with its writer", file.GetStream());
	}
	EXPECT_EQ(ReadFile(path), "old");
	{
		OutputFile file;
		ASSERT_TRUE(file.Open(path));
		std::string error;
		{
			const FileSizeLimit limit(1000);
			const std::string big(5000, 'x');
			std::fwrite(big.data(), 1, big.size(), file.GetStream());
			EXPECT_FALSE(file.Commit(OutputFile::kFlushToDisk, &error));
		}
		EXPECT_NE(error, "");
		EXPECT_FALSE(file.IsOpen());
	}
	EXPECT_EQ(ReadFile(path), "old");
	{
		OutputFile file;
		ASSERT_TRUE(file.Open(path));
		std::fputs("late", file.GetStream());
		ASSERT_EQ(unlink(path.c_str()), 0);
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
		std::string error;
		EXPECT_FALSE(file.Commit(OutputFile::kKeepInCache, &error));
		EXPECT_EQ(error, "it is not a regular file");
		EXPECT_EQ(WhatStandsAt(path).type, std::filesystem::file_type::fifo);
	}
	EXPECT_EQ(OtherEntries(folder.Path(), {"target"}), std::vector<std::string>());
}

// One process writes one file to a target at a time: a second output to the
// same target is refused rather than written into the first one's file.
TEST(OutputFile, TwoOutputsToOneTargetAreRefused)
{
	TemporaryFolder folder;
	OutputFile first;
	ASSERT_TRUE(first.Open(folder.Path("out")));
	OutputFile second;
	std::string error;
	EXPECT_FALSE(second.Open(folder.Path("out"), 0666, &error));
	EXPECT_EQ(error, "another output of this process is being written to it");
	std::fputs("first", first.GetStream());
	EXPECT_TRUE(first.Commit(OutputFile::kKeepInCache));
	EXPECT_EQ(ReadFile(folder.Path("out")), "first");
}

// A process that exits with a file still open removes its temporary file and
// leaves the target as it was; a forked child that exits leaves its parent's
// alone.
TEST(OutputFile, ExitRemovesTheTemporaryFilesStillOpen)
{
	TemporaryFolder folder;
	const std::string path = folder.WriteFile("target", "old");
	OutputFile parents;
	ASSERT_TRUE(parents.Open(folder.Path("parents")));
	std::fflush(nullptr);
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		OutputFile file;
		if (!file.Open(path))
			_exit(3);
		std::fputs("unfinished", file.GetStream());
		std::fflush(file.GetStream());
		exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	ASSERT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(ReadFile(path), "old");
	EXPECT_FALSE(std::filesystem::exists(GetOutputTemporaryPath(path, child)));
	EXPECT_TRUE(std::filesystem::exists(GetOutputTemporaryPath(folder.Path("parents"), getpid())));
	EXPECT_TRUE(parents.Commit(OutputFile::kKeepInCache));
}
