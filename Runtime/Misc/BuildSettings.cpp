/*
 * Packs version texts into binary-coded decimal integers and runs the build settings manager.
 * AwakeFromLoad rebuilds the level data file names and the numeric version from the stored level
 * list and version text. The level getters read from those rebuilt members, so GetLevelPathName
 * and GetLevelCount only see levels after a load. Level names are the stored paths cut to their
 * last component without extension.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// The kind code of a letter; -1 for a character that is not a kind.
int KindCode(char c)
{
	switch (c)
	{
		case 'd': case 'D': return 0x2000;
		case 'a': case 'A': return 0x4000;
		case 'b': case 'B': return 0x6000;
		case 'f': case 'F': case 'r': case 'R': return 0x8000;
		default: return -1;
	}
}

std::string LevelNameFromPath(const std::string& path)
{
	return DeletePathNameExtension(GetLastPathNameComponent(path));
}
}

int GetNumericVersion(const std::string& version)
{
	const size_t length = version.size();
	if (length == 0)
		return 0;

	size_t i = 0;
	int majorTens = 0;
	int majorUnits = 0;
	if (!IsDigit(version[i]))
		return 0;
	// The first digit starts as the units; a second digit moves it to the tens, so "10" gives tens
	// 1 and units 0. A third digit, as in "100", is neither "." nor a kind letter, so KindCode
	// rejects it.
	majorUnits = version[i++] - '0';
	if (i < length && IsDigit(version[i]))
	{
		majorTens = majorUnits;
		majorUnits = version[i++] - '0';
	}

	// Minor and fix: each a "." and one digit.
	int parts[2] = {0, 0};
	// Stops at the first character that is not ".". In "1.10.0" the minor is 1 and the following
	// '0' is then read as a kind letter, which fails.
	for (int part = 0; part < 2 && i < length && version[i] == '.'; ++part)
	{
		if (i + 1 >= length || !IsDigit(version[i + 1]))
			return 0;
		parts[part] = version[i + 1] - '0';
		i += 2;
	}

	// The kind (a release when the text ends here) and up to three digits.
	int kind = 0x8000;
	int build = 0;
	if (i < length)
	{
		kind = KindCode(version[i++]);
		if (kind < 0)
			return 0;
		// Allows at most three build digits; in "b1234" the fourth digit is left over and the
		// check after the loop returns 0.
		const size_t digitsEnd = i + 3;
		for (; i < length && i < digitsEnd; ++i)
		{
			if (!IsDigit(version[i]))
				return 0;
			build = build * 10 + (version[i] - '0');
		}
		if (i < length)
			return 0;
	}

	// "2.1.0b3" gives 2<<24 | 1<<20 | 0x6000 | 3 = 0x02106003.
	return majorTens << 28 | majorUnits << 24 | parts[0] << 20 | parts[1] << 16 | kind
		| (build / 100) << 8 | (build / 10 % 10) << 4 | build % 10;
}

const int kBuildVersion2_1 = GetNumericVersion("2.1a1");

BuildSettings::BuildSettings(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_Version("1.6.0")
	, m_NumericVersion(::GetNumericVersion("1.6.0"))
{
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Cleared first so that a repeated load does not append a second set of names.
	m_LevelPathNames.clear();
	if (m_Levels.empty())
		m_Levels.push_back(std::string());
	m_LevelPathNames.push_back("mainData");
	// Stored level i reads from "level" i-1: the second level is "level0".
	for (size_t i = 1; i < m_Levels.size(); ++i)
		m_LevelPathNames.push_back(Format("level%d", static_cast<int>(i - 1)));
	m_NumericVersion = ::GetNumericVersion(m_Version);
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
	for (size_t i = 0; i < m_Levels.size(); ++i)
	{
		// Only the file name without its extension is compared, ignoring case, so "Street.scene"
		// and "Assets/Street" match nothing.
		if (stricmp(LevelNameFromPath(m_Levels[i]).c_str(), name.c_str()) == 0)
			return static_cast<int>(i);
	}
	return -1;
}

std::string BuildSettings::GetLevelName(int index) const
{
	if (index < 0 || static_cast<size_t>(index) >= m_Levels.size())
		return std::string();
	return LevelNameFromPath(m_Levels[static_cast<size_t>(index)]);
}

std::string BuildSettings::GetLevelPathName(int index) const
{
	if (index < 0 || static_cast<size_t>(index) >= m_LevelPathNames.size())
		return std::string();
	return m_LevelPathNames[static_cast<size_t>(index)];
}

BuildSettings* GetBuildSettings()
{
	return static_cast<BuildSettings*>(GetManagerFromContext(ManagerContext::kBuildSettings));
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)
