#pragma once
// Test helper: points the process's preferences at a fresh file in a
// temporary folder for the helper's lifetime, so that tests never touch the
// user's own preferences. Afterwards the preferences point at a file in a
// folder that lives until the test program ends.
#include <string>

#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Tests/TemporaryFolder.h"

class TemporaryPreferences
{
public:
	TemporaryPreferences() { SetPreferencesPath(Path()); }
	~TemporaryPreferences() { SetPreferencesPath(FallbackFolder().Path("preferences")); }
	TemporaryPreferences(const TemporaryPreferences&) = delete;
	TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

	// The preferences file (in a folder that does not exist until the first
	// write).
	std::string Path() const { return m_Folder.Path("data/vorlan/preferences"); }
	const TemporaryFolder& Folder() const { return m_Folder; }

private:
	static TemporaryFolder& FallbackFolder()
	{
		static TemporaryFolder gFolder;
		return gFolder;
	}

	TemporaryFolder m_Folder;
};
