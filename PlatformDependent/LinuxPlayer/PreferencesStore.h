#pragma once
// This shell's preferences store: typed values (int, float, string) by key,
// held in memory and kept in one file under the user's data folder. Every
// change rewrites the file atomically (a temporary file beside it, flushed to
// disk, then renamed over it), so the file always holds either the previous
// or the new whole store, even when the process is killed while writing.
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
#include <map>
#include <string>
#include <vector>

class PreferencesStore
{
public:
	enum ValueType
	{
		kIntValue,
		kFloatValue,
		kStringValue,
	};

	struct Value
	{
		ValueType type = kIntValue;
		int intValue = 0;
		float floatValue = 0.0F;
		std::string stringValue;

		bool operator==(const Value& other) const;
	};
	typedef std::map<std::string, Value> Values;

	// Reads the file at path; a missing file gives an empty store.
	explicit PreferencesStore(const std::string& path);
	PreferencesStore(const PreferencesStore&) = delete;
	PreferencesStore& operator=(const PreferencesStore&) = delete;

	const std::string& GetPath() const { return m_Path; }

	// The value under the key, or null.
	const Value* Find(const std::string& key) const;
	const Values& GetValues() const { return m_Values; }

	// Each change replaces the key's value (whatever its type was) and
	// writes the file.
	void SetInt(const std::string& key, int value);
	void SetFloat(const std::string& key, float value);
	void SetString(const std::string& key, const std::string& value);
	void DeleteKey(const std::string& key);
	void DeleteAll();

	// Writes the store when a change has not reached the file yet (a write
	// that failed). True when the file holds every change.
	bool Sync();

	// A value's decimal text: an int in decimal, a float as the shortest text
	// that reads back to the same float ("3.7", "2", "1e+20"), a string as it
	// is.
	static std::string GetValueText(const Value& value);

	// The file's text for the values, and back. Parse fails (leaving out
	// untouched) on anything that Serialize would not have written.
	static std::string Serialize(const Values& values);
	static bool Parse(const std::string& text, Values* out);

	// Writes text to path through a temporary file in the same folder that
	// is flushed to disk and renamed over path; makes the folder (and its
	// parents) first. On failure path is untouched and the temporary file
	// removed.
	static bool WriteFileAtomically(const std::string& path, const std::string& text);

private:
	void Load();
	void Changed();
	bool Write();

	std::string m_Path;
	Values m_Values;
	bool m_Dirty = false;           // a change has not reached the file
	bool m_ReportedFailure = false; // a write failure was reported and none succeeded since
};

// The store's file: $VORLAN_PREFERENCES_FILE when set, otherwise
// "vorlan/preferences" under $XDG_DATA_HOME (when it is an absolute path) or
// else ~/.local/share.
std::string GetDefaultPreferencesPath();

// The process's store, opened on first use at the default path or at the one
// given to SetPreferencesPath.
PreferencesStore& GetPreferencesStore();
// Opens the store at path (empty: the default path) in place of the current
// one, after writing any change the current one has not written yet.
void SetPreferencesPath(const std::string& path);
