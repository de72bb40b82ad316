#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
std::string ReadFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

PreferencesStore::Value IntValue(int v)
{
	PreferencesStore::Value value;
	value.type = PreferencesStore::kIntValue;
	value.intValue = v;
	return value;
}

PreferencesStore::Value FloatValue(float v)
{
	PreferencesStore::Value value;
	value.type = PreferencesStore::kFloatValue;
	value.floatValue = v;
	return value;
}

PreferencesStore::Value StringValue(const std::string& v)
{
	PreferencesStore::Value value;
	value.type = PreferencesStore::kStringValue;
	value.stringValue = v;
	return value;
}

class PreferencesFileTest : public LogCaptureTest
{
};

TEST(PreferencesFile, TheFileFormRoundTripsAnyKeyAndValue)
{
	PreferencesStore::Values values;
	values[""] = StringValue("");
	values["plain"] = IntValue(42);
	values["line\nbreak and spaces "] = StringValue("a\nb\n\nend\n");
	values[std::string("zero\0byte", 9)] = StringValue(std::string("\0\1\2", 3));
	values["Gr\xC3\xBC\xC3\x9F"] = StringValue("\xE2\x82\xAC 12");
	values["min"] = IntValue(std::numeric_limits<int>::min());
	values["max"] = IntValue(std::numeric_limits<int>::max());
	values["f0"] = FloatValue(3.7F);
	values["f1"] = FloatValue(-0.0F);
	values["f2"] = FloatValue(std::numeric_limits<float>::denorm_min());
	values["f3"] = FloatValue(std::numeric_limits<float>::max());
	values["f4"] = FloatValue(std::numeric_limits<float>::infinity());
	values["f5"] = FloatValue(std::numeric_limits<float>::quiet_NaN());
	values["f6"] = FloatValue(0.1F);

	const std::string text = PreferencesFile::Serialize(values);
	PreferencesStore::Values read;
	ASSERT_TRUE(PreferencesFile::Parse(text, &read));
	EXPECT_EQ(read, values);
}

TEST(PreferencesFile, AnyTextThatIsNotAWholeStoreIsRefused)
{
	PreferencesStore::Values values;
	values["a"] = IntValue(1);
	values["key"] = StringValue("value");
	values["f"] = FloatValue(2.5F);
	const std::string whole = PreferencesFile::Serialize(values);

	// Every cut of a whole file is refused: a truncated write never reads
	// as a smaller store.
	for (size_t length = 0; length < whole.size(); ++length)
	{
		PreferencesStore::Values read;
		read["untouched"] = IntValue(7);
		EXPECT_FALSE(PreferencesFile::Parse(whole.substr(0, length), &read)) << length;
		EXPECT_EQ(read.size(), 1u);
	}

	const char* const damaged[] = {
		"VorlanPreferences 2\nend\n",
		"VorlanPreferences 1\nend\nextra",
		"VorlanPreferences 1\nx 1 a 1\nend\n",
		"VorlanPreferences 1\ni 1 a 1x\nend\n",
		"VorlanPreferences 1\ni 1 a 99999999999\nend\n",
		"VorlanPreferences 1\ni 01 a 1\nend\n",
		"VorlanPreferences 1\ni 5 a 1\nend\n",
		"VorlanPreferences 1\ni 99999999999999999999999 a 1\nend\n",
		"VorlanPreferences 1\nf 1 a 1.5.5\nend\n",
		"VorlanPreferences 1\nf 1 a \nend\n",
		"VorlanPreferences 1\ns 1 a 3 ab\nend\n",
		"VorlanPreferences 1\ns 1 a 2 ab\nend",
		"VorlanPreferences 1\ni 1 a 1\ni 1 a 2\nend\n",
		"",
	};
	for (const char* text : damaged)
	{
		PreferencesStore::Values read;
		EXPECT_FALSE(PreferencesFile::Parse(text, &read)) << text;
	}
}

TEST(PreferencesFile, EveryChangeReachesTheFileAtOnce)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("deep/er/preferences");
	PreferencesFile store(path);
	EXPECT_FALSE(std::filesystem::exists(path));

	store.SetInt("i", 5);
	store.SetFloat("f", 0.25F);
	store.SetString("s", "text");
	store.SetInt("s", 9); // a key takes the type of its last value
	store.DeleteKey("f");
	store.DeleteKey("never there");

	PreferencesStore::Values onDisk;
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_EQ(onDisk, store.GetValues());
	EXPECT_EQ(onDisk.size(), 2u);
	EXPECT_EQ(onDisk["s"], IntValue(9));
	// Only owner access, and no temporary file left behind.
	EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("deep/er")), std::filesystem::directory_iterator()), 1);

	store.DeleteAll();
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_TRUE(onDisk.empty());
}

TEST_F(PreferencesFileTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
	TemporaryFolder folder;
	const std::string path = folder.WriteFile("preferences", "VorlanPreferences 1\ni 1 a 4");
	PreferencesFile store(path);
	EXPECT_TRUE(store.GetValues().empty());
	EXPECT_TRUE(m_Log.Contains("The preferences file " + path + " is damaged. It was moved to " + path + ".damaged and the preferences start empty."));
	EXPECT_EQ(ReadFile(path + ".damaged"), "VorlanPreferences 1\ni 1 a 4");
	EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PreferencesFileTest, AFailedWriteKeepsTheValuesAndIsReportedOnce)
{
	TemporaryFolder folder;
	// A regular file where the store's folder should be.
	const std::string blocker = folder.WriteFile("blocker", "");
	PreferencesFile store(blocker + "/preferences");
	store.SetInt("a", 1);
	store.SetInt("b", 2);
	EXPECT_EQ(m_Log.Count(), 1u);
	EXPECT_TRUE(m_Log.Contains("The preferences could not be written to " + blocker + "/preferences"));
	ASSERT_NE(store.Find("b"), nullptr);
	EXPECT_EQ(store.Find("b")->intValue, 2);
	EXPECT_FALSE(store.Sync());

	// Once the folder can be made, the next Sync writes everything.
	std::filesystem::remove(blocker);
	EXPECT_TRUE(store.Sync());
	PreferencesFile reopened(blocker + "/preferences");
	EXPECT_EQ(reopened.GetValues(), store.GetValues());
}

TEST(PreferencesFile, TheDefaultPathFollowsTheUsersDataFolder)
{
	struct Variable
	{
		const char* name;
		std::string saved;
		bool wasSet;
	};
	Variable variables[] = {{"VORLAN_PREFERENCES_FILE", "", false}, {"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
	for (Variable& v : variables)
	{
		const char* value = std::getenv(v.name);
		v.wasSet = value != nullptr;
		v.saved = value != nullptr ? value : "";
	}

	struct Case
	{
		const char* overridePath;
		const char* xdg;
		const char* home;
		const char* expected;
	};
	const Case cases[] = {
		{nullptr, "/xdg/data", "/home/u", "/xdg/data/vorlan/preferences"},
		{nullptr, "/xdg/data/", "/home/u", "/xdg/data/vorlan/preferences"},
		{nullptr, nullptr, "/home/u", "/home/u/.local/share/vorlan/preferences"},
		{nullptr, "relative/data", "/home/u", "/home/u/.local/share/vorlan/preferences"},
		{nullptr, "", "/home/u", "/home/u/.local/share/vorlan/preferences"},
		{"/elsewhere/prefs", "/xdg/data", "/home/u", "/elsewhere/prefs"},
	};
	for (const Case& c : cases)
	{
		const char* values[] = {c.overridePath, c.xdg, c.home};
		for (int i = 0; i < 3; ++i)
		{
			if (values[i] != nullptr)
				setenv(variables[i].name, values[i], 1);
			else
				unsetenv(variables[i].name);
		}
		EXPECT_EQ(GetDefaultPreferencesPath(), c.expected);
	}

	for (const Variable& v : variables)
	{
		if (v.wasSet)
			setenv(v.name, v.saved.c_str(), 1);
		else
			unsetenv(v.name);
	}
}

// The payload written in a round: its length and bytes depend on the round,
// so a payload from one round never passes for another's.
std::string Payload(int round)
{
	const size_t length = 50000 + static_cast<size_t>(round % 7) * 20011;
	std::string alphabet;
	for (int i = 0; i < 26; ++i)
		alphabet += static_cast<char>('a' + (i + round) % 26);
	std::string payload;
	payload.reserve(length + alphabet.size());
	while (payload.size() < length)
		payload += alphabet;
	payload.resize(length);
	return payload;
}

TEST(PreferencesFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewWholeStore)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("prefs/preferences");
	{
		PreferencesFile store(path);
		store.SetString("payload", Payload(0));
		store.SetInt("round", 0);
	}

	std::mt19937 random(20240611);
	int killedMidWrite = 0;
	int lastRound = 0;
	// At least 30 kills; on a loaded machine more, until one lands inside a
	// write (bounded, so a broken writer still ends the test).
	const int kKills = 30;
	const int kMaxKills = 300;
	int kill = 0;
	for (; kill < kMaxKills && (kill < kKills || killedMidWrite == 0); ++kill)
	{
		int ready[2];
		ASSERT_EQ(pipe(ready), 0);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			// The writer: each round changes the payload, then the round.
			// Between the two changes the file holds the new payload with the
			// old round. It stops on its own after 20 s should nobody kill it.
			PreferencesFile store(path);
			const PreferencesStore::Value* stored = store.Find("round");
			int round = stored != nullptr ? stored->intValue : 0;
			// Tells the parent that the writing starts now.
			const char go = 1;
			if (write(ready[1], &go, 1) != 1)
				_exit(1);
			const auto start = std::chrono::steady_clock::now();
			while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
			{
				++round;
				store.SetString("payload", Payload(round));
				store.SetInt("round", round);
				store.SetFloat("half", static_cast<float>(round) * 0.5F);
			}
			_exit(0);
		}

		close(ready[1]);
		char go = 0;
		EXPECT_EQ(read(ready[0], &go, 1), 1);
		close(ready[0]);
		std::uniform_int_distribution<int> delay(0, 20000);
		usleep(static_cast<useconds_t>(delay(random)));
		ASSERT_EQ(::kill(child, SIGKILL), 0);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status));

		const std::string temporary = path + ".tmp-" + std::to_string(child);
		if (std::filesystem::exists(temporary))
		{
			++killedMidWrite;
			std::filesystem::remove(temporary);
		}

		PreferencesStore::Values values;
		ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &values)) << "kill " << kill;
		ASSERT_EQ(values.count("round"), 1u);
		const int round = values["round"].intValue;
		const std::string& payload = values["payload"].stringValue;
		EXPECT_TRUE(payload == Payload(round) || payload == Payload(round + 1)) << "kill " << kill << ", round " << round;
		EXPECT_GE(round, lastRound);
		lastRound = round;
	}
	// The writer got on between kills, and kills did land inside writes.
	EXPECT_GT(lastRound, 0);
	EXPECT_GT(killedMidWrite, 0);
	std::printf("%d kills, %d of them during a write, %d rounds written\n", kill, killedMidWrite, lastRound);
}
}
