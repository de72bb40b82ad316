#pragma once
// This shell's preferences store: the typed values of PreferencesStore, kept
// in one file under the user's data folder. Every change rewrites the file
// atomically (a temporary file beside it, flushed to disk, then renamed over
// it), so the file always holds either the previous or the new whole store,
// even when the process is killed while writing.
//
// The file is text: a header line, one line per value, and an end line.
//   VorlanPreferences 1
//   i <key length> <key> <decimal int>
//   f <key length> <key> <shortest decimal text that reads back exactly>
//   s <key length> <key> <value length> <value>
//   end
// Lengths are in bytes, so keys and values may hold any bytes. A file that
// does not have exactly this form is damaged: it is moved aside (".damaged"
// appended to its name) and the store starts empty.
#include <string>

#include "Runtime/Misc/PreferencesStore.h"

class PreferencesFile : public PreferencesStore
{
public:
	// Reads the file at path; a missing file gives an empty store.
	explicit PreferencesFile(const std::string& path);

	const std::string& GetPath() const { return m_Path; }

	// Writes the store when a change has not reached the file yet (a write
	// that failed). True when the file holds every change.
	bool Sync() override;

	// The file's text for the values, and back. Parse fails (leaving out
	// untouched) on anything that Serialize would not have written.
	static std::string Serialize(const Values& values);
	static bool Parse(const std::string& text, Values* out);

	// Writes text to path through a temporary file in the same folder that
	// is flushed to disk and renamed over path; makes the folder (and its
	// parents) first. On failure path is untouched and the temporary file
	// removed.
	static bool WriteFileAtomically(const std::string& path, const std::string& text);

protected:
	// Every change writes the file.
	void Changed() override;

private:
	void Load();
	bool Write();

	std::string m_Path;
	bool m_Dirty = false;           // a change has not reached the file
	bool m_ReportedFailure = false; // a write failure was reported and none succeeded since
};

// The store's file: $VORLAN_PREFERENCES_FILE when set, otherwise
// "vorlan/preferences" under $XDG_DATA_HOME (when it is an absolute path) or
// else ~/.local/share.
std::string GetDefaultPreferencesPath();

// Opens the store at path (empty: the default path) and installs it as the
// process's preferences store, in place of the one opened before (after
// writing any change that one has not written yet).
void SetPreferencesPath(const std::string& path);
