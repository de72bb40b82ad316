#pragma once
// Files that the program writes whole: pictures, sound and touch recordings
// for the user, and the preferences store. A target is either left as it was
// or replaced by the whole new file: the bytes go to a temporary file beside
// it ("<target>.tmp-<process id>", GetOutputTemporaryPath), which is renamed
// over the target only once everything was written.
//
// Only a regular file or nothing is replaced. A folder, a FIFO, a device or a
// socket at the target is refused without being opened (a FIFO is never
// waited on, a device never written), and so is a symbolic link that leads
// nowhere; a symbolic link to a regular file is followed (the file it names is
// replaced, the link stays). Nothing is ever removed but the temporary files
// made here.
//
// A temporary file that is not renamed is removed when its writer abandons it
// and when the process exits (exit() or a return from main) while it is still
// open; a process that is killed leaves it behind, with what was written so
// far.
#include <cstddef>
#include <cstdio>
#include <string>

// The temporary file that the process processID writes beside path.
std::string GetOutputTemporaryPath(const std::string& path, long processID);

// Why no output can be written to path, or empty when one can: path is
// refused as above, or its folder does not exist, or no file can be made in
// it (the folder is probed by making and removing the temporary file, so the
// answer holds for root too). Nothing at path is opened.
std::string CheckOutputPath(const std::string& path);

class OutputFile
{
public:
	enum Durability
	{
		kKeepInCache,  // renamed once written to the system's cache
		kFlushToDisk,  // flushed to the disk before the rename (survives a crash)
	};

	OutputFile() = default;
	// Abandons a file not committed.
	~OutputFile() { Abandon(); }
	OutputFile(const OutputFile&) = delete;
	OutputFile& operator=(const OutputFile&) = delete;

	// Checks path as CheckOutputPath does and creates the temporary file,
	// with the permission bits of the regular file it will replace, or else
	// mode less the process's umask. False with the reason in *error (when
	// given) when path is refused or the file cannot be made; nothing is then
	// open. An open file is abandoned first.
	bool Open(const std::string& path, int mode = 0666, std::string* error = nullptr);
	bool IsOpen() const { return m_Stream != nullptr; }
	// The temporary file's stream while open, else null. Writes go through
	// it; a write that fails marks the stream, and Commit then fails.
	std::FILE* GetStream() const { return m_Stream; }
	// The file that Commit replaces (symbolic links followed).
	const std::string& GetTarget() const { return m_Target; }

	// Closes the temporary file and renames it over the target, which must
	// still be a regular file or nothing. False with the reason in *error
	// when any write since Open failed or this step fails; the temporary file
	// is then removed and the target left as it was. Nothing is open after.
	bool Commit(Durability durability, std::string* error = nullptr);
	// Closes and removes the temporary file; the target stays as it was.
	// Nothing when no file is open.
	void Abandon();

private:
	std::string m_Target;
	std::string m_Temporary;
	std::FILE* m_Stream = nullptr;
};

// Writes size bytes to path through an OutputFile: all of them or nothing.
// False with the reason in *error (when given).
bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size, OutputFile::Durability durability, int mode = 0666,
	std::string* error = nullptr);
