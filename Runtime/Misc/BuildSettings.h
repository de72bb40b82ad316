#pragma once
// The levels of the build, in build order, and the engine version the data
// was built with. Stored in "mainData". Context slot 11.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

// Packs a version text (major, ".", minor, ".", fix, then optionally a kind
// letter and a build number of up to three digits, such as "1.6.0" or
// "2.1.0b3") into binary-coded decimal digits:
//   major tens << 28 | major units << 24 | minor << 20 | fix << 16 | kind
//   | build hundreds << 8 | build tens << 4 | build units
// The major version has one or two digits, the others one each; a text that
// ends early leaves the missing parts 0, and one without a kind counts as a
// release. A kind letter may also follow the major or minor version directly
// ("2.1a1"). Kind codes: d/D 0x2000, a/A 0x4000, b/B 0x6000, f/F/r/R 0x8000.
// So "1.6.0" and "1.6" give 0x01608000. An empty text, and any text that does
// not have this form, gives 0.
int GetNumericVersion(const std::string& version);
// GetNumericVersion("2.1a1"): data built before it keeps older rules.
extern const int kBuildVersion2_1;

class BuildSettings : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(BuildSettings, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(BuildSettings)

	// No levels, version "1.6.0".
	explicit BuildSettings(ObjectCreationMode mode);

	// Makes the level data file names from the level list (there is always a
	// level 0: an empty list gets one empty entry) and the numeric version.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// The first level whose stored path, reduced to its last component
	// without extension, equals the name ignoring case; -1 if none.
	int GetLevelIndex(const std::string& name) const;
	// The stored path reduced to its last component without extension;
	// empty when the index is out of range.
	std::string GetLevelName(int index) const;
	// The level's data file: "mainData" for level 0, "level%d" of index - 1
	// for the others; empty when the index is out of range.
	std::string GetLevelPathName(int index) const;
	int GetLevelCount() const { return static_cast<int>(m_LevelPathNames.size()); }

	// GetNumericVersion of the stored version.
	int GetNumericVersion() const { return m_NumericVersion; }
	const std::string& GetVersion() const { return m_Version; }

	// Stored.
	std::vector<std::string> m_Levels;
	bool m_Reserved[5] = {}; // stored and not used by the player
	std::string m_Version;

private:
	std::vector<std::string> m_LevelPathNames;
	int m_NumericVersion = 0;
};

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(2);
	transfer.Transfer(m_Levels, "levels");
	transfer.Transfer(m_Reserved[0], "m_Reserved0");
	transfer.Transfer(m_Reserved[1], "m_Reserved1");
	transfer.Transfer(m_Reserved[2], "m_Reserved2");
	transfer.Transfer(m_Reserved[3], "m_Reserved3");
	transfer.Transfer(m_Reserved[4], "m_Reserved4");
	transfer.Align();
	transfer.Transfer(m_Version, "m_Version");
}

// The build settings of the manager context; null before they are loaded.
BuildSettings* GetBuildSettings();
