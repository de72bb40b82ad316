#pragma once
// This shell's preferences store: the typed values of PreferencesStore, kept
// in one file under the user's data folder, written behind the game.
//
// Setters change only memory. Once per frame the shell calls
// FlushPreferences: when something changed, the whole store is serialized
// and handed to a writer thread, which writes it atomically (a temporary
// file beside it, flushed to disk, then renamed over it). A write under way
// is never waited for: changes made meanwhile go in one write after it. Pause
// and quit call Sync, which writes everything before it returns.
//
// Durability: the file always holds a whole store as it was at the end of
// some frame, and a completed write is never lost. A kill loses the changes
// not written yet: those of the frame under way, as long as a write takes
// less than a frame; while writes take longer (a slow disk), those of the
// frames since the last write completed.
//
// The file is text: a header line, one line per value, and an end line.
//   VorlanPreferences 1
//   i <key length> <key> <decimal int>
//   f <key length> <key> <shortest decimal text that reads back exactly>
//   s <key length> <key> <value length> <value>
//   end
// Lengths are in bytes, so keys and values may hold any bytes. A file that
// does not have exactly this form is damaged: it is moved aside (".damaged"
// appended to its name, or ".damaged-2", "-3", ... when that is taken, so no
// kept copy is ever replaced) and the store starts empty. Opening the store
// also removes the temporary files of writers that were killed.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Runtime/Misc/PreferencesStore.h"

class PreferencesFile : public PreferencesStore
{
public:
	// Reads the file at path (a missing file gives an empty store, and so
	// does one that cannot be read, which is reported: a FIFO or a device is
	// not read) and removes the temporary files that killed writers left
	// beside it.
	explicit PreferencesFile(const std::string& path);
	// Writes what is not written yet (Sync), then stops the writer.
	~PreferencesFile() override;

	const std::string& GetPath() const { return m_Path; }

	// Once per frame, on the main thread: hands the store to the writer
	// thread when it changed since the last hand-over (and reports a write
	// that failed meanwhile). Costs nothing when nothing changed.
	void FlushBehind();
	// Writes every change before it returns (waiting for the writer). True
	// when the file holds every change.
	bool Sync() override;
	// Waits until the writer has nothing left to do; for tests.
	void WaitForWriter();

	// The file's text for the values, and back. Parse fails (leaving out
	// untouched) on anything that Serialize would not have written.
	static std::string Serialize(const Values& values);
	static bool Parse(const std::string& text, Values* out);

	// Writes text to path through a temporary file in the same folder that
	// is flushed to disk and renamed over path (OutputFile.h: only a regular
	// file or nothing is replaced); makes the folder (and its parents) first.
	// On failure path is untouched, the temporary file removed and the
	// reason in *error (when given). Writes of one process never overlap.
	static bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);
	// The temporary file a process writes beside path.
	static std::string TemporaryPath(const std::string& path, long processID);

protected:
	// Marks the store changed; the file is written at the next flush.
	void Changed() override;

private:
	void Load();
	void RemoveStaleTemporaryFiles();
	void WriterLoop();
	// Reports a write the writer failed (once until one succeeds); the
	// changes are handed over again at the next flush.
	void TakeWriteResult();

	std::string m_Path;
	bool m_Dirty = false;           // main thread: a change not yet handed to the writer
	bool m_ReportedFailure = false; // main thread: a failure was reported and no write succeeded since

	// Shared with the writer thread, under m_Mutex.
	std::mutex m_Mutex;
	std::condition_variable m_Wake;     // the writer: something to write, or stop
	std::condition_variable m_Idle;     // the main thread: the writer has nothing left
	std::string m_Pending;              // the text to write next
	bool m_HasPending = false;
	bool m_Writing = false;
	bool m_Stop = false;
	bool m_WriteDone = false;           // a write ended since the main thread last looked
	std::string m_WriteError;           // why it failed, empty when it succeeded
	std::thread m_Writer;               // started by the first hand-over
};

// Hands the installed store's changes to its writer (PreferencesFile::
// FlushBehind); the shell calls it once per frame. Nothing without a store
// opened by SetPreferencesPath.
void FlushPreferences();

// The store's file: $VORLAN_PREFERENCES_FILE when set, otherwise
// "vorlan/preferences" under $XDG_DATA_HOME (when it is an absolute path) or
// else ~/.local/share.
std::string GetDefaultPreferencesPath();

// Opens the store at path (empty: the default path) and installs it as the
// process's preferences store, in place of the one opened before (after
// writing any change that one has not written yet).
void SetPreferencesPath(const std::string& path);
