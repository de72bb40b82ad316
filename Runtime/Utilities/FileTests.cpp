/*
 * Exercises File and the path helpers in a temporary folder that is made the current directory.
 * The fixture restores the previous directory afterwards and captures log output, so tests can
 * check what was logged. The cases cover positioned reads and seek failures, an unseekable pipe,
 * reads without an open stream, the three open modes, the whole-file helpers, and the refusal of
 * non-regular files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/File.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// A temporary directory made the current directory, holding "data.bin" with
// the bytes "0123456789" and an empty subdirectory "sub".
class FileTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		m_Dir = m_Folder.Path();
		m_SavedDirectory = File::GetCurrentDirectory();
		File::SetCurrentDirectory(m_Dir);
		WriteFile("data.bin", "0123456789");
		// An ASSERT inside SetUp stops the test when the subdirectory cannot be made.
		ASSERT_EQ(mkdir((m_Dir + "/sub").c_str(), 0700), 0);
	}

	void TearDown() override
	{
		// The current directory is process-wide; leaving it set would make later tests resolve
		// paths against a removed folder.
		File::SetCurrentDirectory(m_SavedDirectory);
	}

	void WriteFile(const std::string& name, const std::string& contents) { m_Folder.WriteFile(name, contents); }

	TemporaryFolder m_Folder;
	std::string m_Dir;
	std::string m_SavedDirectory;
};
}

TEST_F(FileTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
	EXPECT_EQ(PathToAbsolutePath("data.bin"), m_Dir + "/data.bin");
	EXPECT_EQ(PathToAbsolutePath("/etc/x"), "/etc/x");
	EXPECT_EQ(PathToAbsolutePath(""), m_Dir);
	File::SetCurrentDirectory("");
	// With an empty current directory, a relative path stays relative.
	EXPECT_EQ(PathToAbsolutePath("rel"), "rel");
}

TEST_F(FileTest, PositionedReads)
{
	File file;
	ASSERT_TRUE(file.Open("data.bin", File::kReadPermission));
	EXPECT_EQ(file.GetFileLength(), 10);

	char buffer[16] = {};
	EXPECT_EQ(file.Read(0, buffer, 4), 4);
	EXPECT_EQ(std::string(buffer, 4), "0123");
	EXPECT_EQ(file.GetPosition(), 4);
	// Past the end: the bytes up to the end.
	EXPECT_EQ(file.Read(6, buffer, 16), 4);
	EXPECT_EQ(std::string(buffer, 4), "6789");
	EXPECT_EQ(file.GetPosition(), 10);
	// At the end of the file the read returns 0; fread stopping short sets no error.
	EXPECT_EQ(file.Read(10, buffer, 4), 0);
	// Back before the end after reaching it.
	EXPECT_EQ(file.Read(2, buffer, 3), 3);
	EXPECT_EQ(std::string(buffer, 3), "234");
	// A failed seek makes the position unknown; the next read seeks again.
	EXPECT_EQ(file.Read(-5, buffer, 3), 0);
	EXPECT_EQ(file.GetPosition(), -1);
	EXPECT_EQ(file.Read(5, buffer, 2), 2);
	EXPECT_EQ(std::string(buffer, 2), "56");
	// GetFileLength seeks to the end of the file and back again.
	EXPECT_EQ(file.GetFileLength(), 10);
	// 7 matches the kept position, so Read does not seek; it finds '7' only because GetFileLength
	// sought back.
	EXPECT_EQ(file.Read(7, buffer, 1), 1);
	EXPECT_EQ(buffer[0], '7');

	EXPECT_TRUE(file.Close());
	EXPECT_EQ(file.GetFileLength(), -1);
	// None of these failures log; only a read without an open stream does.
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileTest, ReadAtTheCurrentPositionDoesNotSeek)
{
	// A pipe cannot seek: reads at the current position work, any other fails.
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	ASSERT_EQ(write(fds[1], "abcdef", 6), 6);
	File file;
	// The pipe's read end is opened through /proc/self/fd, so this case needs Linux.
	ASSERT_TRUE(file.Open("/proc/self/fd/" + std::to_string(fds[0]), File::kReadPermission));
	char buffer[4] = {};
	EXPECT_EQ(file.Read(0, buffer, 2), 2);
	EXPECT_EQ(file.Read(2, buffer, 2), 2);
	EXPECT_EQ(std::string(buffer, 2), "cd");
	// 0 differs from the kept position 4, and fseek on a pipe fails, so the position becomes -1.
	EXPECT_EQ(file.Read(0, buffer, 2), 0);
	EXPECT_EQ(file.GetPosition(), -1);
	file.Close();
	close(fds[0]);
	close(fds[1]);
}

TEST_F(FileTest, ReadWithoutAnOpenFileLogs)
{
	File file;
	char buffer[4];
	EXPECT_EQ(file.Read(0, buffer, 4), 0);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Reading failed because the file was not opened");
	EXPECT_EQ(m_Log.Logs()[0].mode, 1);

	EXPECT_FALSE(file.Open("missing.bin", File::kReadPermission));
	// A failed Open leaves no stream, so Read again returns 0.
	EXPECT_EQ(file.Read(0, buffer, 4), 0);
	EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, WriteAndReadWritePermissions)
{
	File file;
	ASSERT_TRUE(file.Open("data.bin", File::kReadWritePermission));
	char buffer[4] = {};
	// "r+b" reads like "rb": from offset 8 only 2 of the 10 bytes remain.
	EXPECT_EQ(file.Read(8, buffer, 4), 2);
	file.Close();

	// Write truncates.
	ASSERT_TRUE(file.Open("data.bin", File::kWritePermission));
	// "wb" truncates the existing 10-byte file to length 0.
	EXPECT_EQ(file.GetFileLength(), 0);
	file.Close();
	// "r+b" never creates a file, so a missing one fails to open.
	EXPECT_FALSE(file.Open("missing.bin", File::kReadWritePermission));
}

TEST_F(FileTest, WholeFileHelpers)
{
	EXPECT_TRUE(IsFileCreated("data.bin"));
	EXPECT_FALSE(IsFileCreated("sub"));
	EXPECT_FALSE(IsFileCreated("missing.bin"));

	EXPECT_EQ(GetFileLength("data.bin"), 10);
	EXPECT_EQ(GetFileLength("missing.bin"), 0);
	// The directory opens, but RegularFileLength gives -1 for it, so the result is 0.
	EXPECT_EQ(GetFileLength("sub"), 0);

	std::string text = "untouched";
	EXPECT_TRUE(ReadStringFromFile(&text, "data.bin"));
	EXPECT_EQ(text, "0123456789");

	text = "untouched";
	EXPECT_FALSE(ReadStringFromFile(&text, "missing.bin"));
	EXPECT_EQ(text, "untouched");
	// A directory opens for reading but has no length to tell.
	EXPECT_FALSE(ReadStringFromFile(&text, "sub"));
	EXPECT_EQ(text, "untouched");

	WriteFile("empty.txt", "");
	// An empty file yields an empty string: the read loop never runs, and the call succeeds.
	EXPECT_TRUE(ReadStringFromFile(&text, "empty.txt"));
	EXPECT_EQ(text, "");

	FILE* stream = OpenFileWithPath("data.bin", File::kReadPermission);
	ASSERT_NE(stream, nullptr);
	fclose(stream);
	EXPECT_EQ(OpenFileWithPath("missing.bin", File::kReadPermission), nullptr);
}

// Files given from outside: only regular files are read; a FIFO is refused
// at once (opening it plainly would wait for a writer forever) and a device
// is never read from.
TEST_F(FileTest, OnlyRegularFilesAreRead)
{
	// No writer ever opens this FIFO, so any plain open of it for reading would block.
	ASSERT_EQ(mkfifo((m_Dir + "/fifo").c_str(), 0600), 0);
	struct Case
	{
		const char* path;
		bool read;
		const char* reason;
	};
	// reason starts empty for each case, and a successful read leaves it so.
	const Case cases[] = {
		{ "data.bin", true, "" },
		{ "missing.bin", false, "No such file or directory" },
		{ "sub", false, "it is a folder, not a regular file" },
		{ "fifo", false, "it is not a regular file" },
		{ "/dev/zero", false, "it is not a regular file" },
		{ "/dev/null", false, "it is not a regular file" },
	};
	for (const Case& c : cases)
	{
		std::string text = "untouched";
		std::string reason;
		EXPECT_EQ(c.read, ReadRegularFile(c.path, &text, &reason)) << c.path;
		EXPECT_EQ(c.reason, reason) << c.path;
		EXPECT_EQ(c.read ? "0123456789" : "untouched", text) << c.path;
	}
	std::string text = "untouched";
	// ReadStringFromFile goes through ReadRegularFile, so the FIFO is refused here too.
	EXPECT_FALSE(ReadStringFromFile(&text, "fifo"));

	std::string reason;
	// A limit of 9 refuses the 10-byte file.
	EXPECT_FALSE(ReadRegularFile("data.bin", &text, &reason, 9));
	EXPECT_EQ("it is larger than 9 bytes", reason);
	// The limit is inclusive: exactly 10 bytes is accepted.
	EXPECT_TRUE(ReadRegularFile("data.bin", &text, &reason, 10));
}
