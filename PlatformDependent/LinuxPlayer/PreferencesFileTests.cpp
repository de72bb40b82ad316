#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Utilities/PathNameUtility.h"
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

// Setters change memory only; the frame's flush hands the whole store to
// the writer, which writes it behind the game. Once that write is done, the
// frame's changes are on disk, and later ones wait for the next flush.
TEST(PreferencesFile, ChangesReachTheFileAtTheNextFlush)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("deep/er/preferences");
	PreferencesFile store(path);
	store.FlushBehind(); // nothing changed: nothing written
	store.WaitForWriter();
	EXPECT_FALSE(std::filesystem::exists(path));

	store.SetInt("i", 5);
	store.SetFloat("f", 0.25F);
	store.SetString("s", "text");
	store.SetInt("s", 9); // a key takes the type of its last value
	store.DeleteKey("f");
	store.DeleteKey("never there");
	store.WaitForWriter();
	EXPECT_FALSE(std::filesystem::exists(path)) << "a setter wrote the file";

	store.FlushBehind();
	store.WaitForWriter();
	PreferencesStore::Values onDisk;
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_EQ(onDisk, store.GetValues());
	EXPECT_EQ(onDisk.size(), 2u);
	EXPECT_EQ(onDisk["s"], IntValue(9));
	// Only owner access, and no temporary file left behind.
	EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("deep/er")), std::filesystem::directory_iterator()), 1);

	// The next frame's change is on disk only after its flush (a kill now
	// would lose it, and nothing else).
	store.SetInt("i", 6);
	store.WaitForWriter();
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_EQ(onDisk["i"], IntValue(5));
	store.FlushBehind();
	store.WaitForWriter();
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_EQ(onDisk["i"], IntValue(6));

	// Sync (pause, quit) writes before it returns.
	store.DeleteAll();
	EXPECT_TRUE(store.Sync());
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_TRUE(onDisk.empty());
	// So does closing the store.
	{
		PreferencesFile other(path);
		other.SetString("last", "words");
	}
	ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &onDisk));
	EXPECT_EQ(onDisk["last"], StringValue("words"));
}

TEST_F(PreferencesFileTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
	TemporaryFolder folder;
	const std::string path = folder.WriteFile("preferences", "VorlanPreferences 1\ni 1 a 4");
	{
		PreferencesFile store(path);
		EXPECT_TRUE(store.GetValues().empty());
	}
	EXPECT_TRUE(m_Log.Contains("The preferences file " + path + " is damaged. It was moved to " + path + ".damaged and the preferences start empty."));
	EXPECT_EQ(ReadFile(path + ".damaged"), "VorlanPreferences 1\ni 1 a 4");
	EXPECT_FALSE(std::filesystem::exists(path));

	// Later damaged files never replace a kept copy.
	for (int copy = 2; copy <= 3; ++copy)
	{
		const std::string text = "damaged " + std::to_string(copy);
		folder.WriteFile("preferences", text);
		PreferencesFile store(path);
		const std::string aside = path + ".damaged-" + std::to_string(copy);
		EXPECT_TRUE(m_Log.Contains("The preferences file " + path + " is damaged. It was moved to " + aside + " and the preferences start empty."));
		EXPECT_EQ(ReadFile(aside), text);
	}
	EXPECT_EQ(ReadFile(path + ".damaged"), "VorlanPreferences 1\ni 1 a 4");
	EXPECT_EQ(ReadFile(path + ".damaged-2"), "damaged 2");
}

// A path that names no regular file (a FIFO, a folder) is reported as
// unreadable at once: opening the store neither waits for a FIFO's writer
// nor reads a device without end, and the store starts empty.
TEST_F(PreferencesFileTest, APathThatIsNoRegularFileIsReportedWithoutWaiting)
{
	TemporaryFolder folder;
	struct Case
	{
		const char* name;
		bool fifo;
		const char* reason;
	};
	const Case cases[] = {
		{ "fifo", true, "it is not a regular file" },
		{ "folder", false, "Is a directory" },
	};
	for (const Case& c : cases)
	{
		const std::string path = folder.Path(c.name);
		if (c.fifo)
			ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
		else
			std::filesystem::create_directory(path);
		std::future<bool> opened = std::async(std::launch::async, [&path] {
			PreferencesFile store(path);
			return store.GetValues().empty();
		});
		const bool waited = opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
		EXPECT_FALSE(waited) << c.name << ": opening the store waited";
		if (waited)
		{
			// A writer that closes at once lets the waiting open go on.
			const int writer = open(path.c_str(), O_WRONLY);
			if (writer >= 0)
				close(writer);
		}
		EXPECT_TRUE(opened.get()) << c.name;
		EXPECT_TRUE(m_Log.Contains("The preferences file " + path + " could not be read: " + c.reason)) << c.name;
		EXPECT_FALSE(std::filesystem::exists(path + ".damaged")) << c.name;
	}
}

// A write never replaces what is not a regular file: the FIFO, or the link
// to a device, at the store's path stays, and the failure is reported.
TEST_F(PreferencesFileTest, AWriteLeavesAPathThatIsNoRegularFileAsItWas)
{
	TemporaryFolder folder;
	ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
	ASSERT_EQ(symlink("/dev/null", folder.Path("null").c_str()), 0);
	for (const char* name : {"fifo", "null"})
	{
		const std::string path = folder.Path(name);
		{
			PreferencesFile store(path);
			store.SetInt("a", 1);
			EXPECT_FALSE(store.Sync()) << name;
		}
		EXPECT_TRUE(m_Log.Contains("The preferences could not be written to " + path + ": it is not a regular file")) << name;
	}
	EXPECT_EQ(std::filesystem::symlink_status(folder.Path("fifo")).type(), std::filesystem::file_type::fifo);
	EXPECT_EQ(std::filesystem::read_symlink(folder.Path("null")), "/dev/null");
}

// Opening the store removes the temporary files of writers that were
// killed, and only theirs: a live process (this one, or another) may still be
// writing its own.
TEST(PreferencesFile, OpeningRemovesTheTemporaryFilesOfKilledWriters)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("preferences");
	const pid_t dead = fork();
	ASSERT_GE(dead, 0);
	if (dead == 0)
		_exit(0);
	ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

	struct Case
	{
		std::string name;
		bool removed;
	};
	const Case cases[] = {
		{ GetLastPathNameComponent(PreferencesFile::TemporaryPath(path, dead)), true },
		{ GetLastPathNameComponent(PreferencesFile::TemporaryPath(path, getpid())), false },
		{ GetLastPathNameComponent(PreferencesFile::TemporaryPath(path, 1)), false },
		{ "preferences.tmp-", false },
		{ "preferences.tmp-12x", false },
		{ "other.tmp-" + std::to_string(dead), false },
	};
	for (const Case& c : cases)
		folder.WriteFile(c.name, "partial");
	PreferencesFile store(path);
	for (const Case& c : cases)
		EXPECT_EQ(c.removed, !std::filesystem::exists(folder.Path(c.name))) << c.name;
}

TEST_F(PreferencesFileTest, AFailedWriteKeepsTheValuesAndIsReportedOnce)
{
	TemporaryFolder folder;
	// A regular file where the store's folder should be.
	const std::string blocker = folder.WriteFile("blocker", "");
	PreferencesFile store(blocker + "/preferences");
	store.SetInt("a", 1);
	store.FlushBehind();
	store.SetInt("b", 2);
	EXPECT_FALSE(store.Sync());
	EXPECT_EQ(m_Log.Count(), 1u);
	EXPECT_TRUE(m_Log.Contains("The preferences could not be written to " + blocker + "/preferences"));
	ASSERT_NE(store.Find("b"), nullptr);
	EXPECT_EQ(store.Find("b")->intValue, 2);
	EXPECT_FALSE(store.Sync());
	store.FlushBehind();
	EXPECT_FALSE(store.Sync());
	EXPECT_EQ(m_Log.Count(), 1u);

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

// A game killed at any moment: the file holds the whole store of some
// frame's end, never less than what was already written, and the next open
// removes the killed writer's temporary file.
TEST(PreferencesFile, AWriterKilledAtAnyMomentLeavesAWholeFrame)
{
	TemporaryFolder folder;
	const std::string path = folder.Path("prefs/preferences");
	{
		PreferencesFile store(path);
		store.SetString("payload", Payload(0));
		store.SetInt("round", 0);
		store.SetFloat("half", 0.0F);
	}
	// The writer tells the last round it saw written in memory shared with
	// this process.
	int* written = static_cast<int*>(mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
	ASSERT_NE(written, MAP_FAILED);

	std::mt19937 random(20240611);
	int killedMidWrite = 0;
	int lastRound = 0;
	// At least 30 kills; on a loaded machine more, until one lands inside a
	// write and some write has completed (bounded, so a broken writer still
	// ends the test).
	const int kKills = 30;
	const int kMaxKills = 300;
	int kill = 0;
	for (; kill < kMaxKills && (kill < kKills || killedMidWrite == 0 || lastRound == 0); ++kill)
	{
		*written = -1;
		int ready[2];
		ASSERT_EQ(pipe(ready), 0);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			// The game: each frame changes the payload, the round and the
			// half round, then flushes. Every eighth frame it waits for the
			// writer and tells the round written. It stops on its own after
			// 20 s should nobody kill it.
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
				store.FlushBehind();
				if (round % 8 == 0)
				{
					store.WaitForWriter();
					*written = round;
				}
			}
			_exit(0);
		}

		close(ready[1]);
		char go = 0;
		EXPECT_EQ(read(ready[0], &go, 1), 1);
		close(ready[0]);
		std::uniform_int_distribution<int> delay(0, 50000);
		usleep(static_cast<useconds_t>(delay(random)));
		ASSERT_EQ(::kill(child, SIGKILL), 0);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status));

		const std::string temporary = PreferencesFile::TemporaryPath(path, child);
		if (std::filesystem::exists(temporary))
			++killedMidWrite;

		PreferencesStore::Values values;
		ASSERT_TRUE(PreferencesFile::Parse(ReadFile(path), &values)) << "kill " << kill;
		ASSERT_EQ(values.count("round"), 1u);
		const int round = values["round"].intValue;
		// One frame's changes, all of them.
		EXPECT_EQ(values["payload"].stringValue, Payload(round)) << "kill " << kill << ", round " << round;
		EXPECT_EQ(values["half"], FloatValue(static_cast<float>(round) * 0.5F)) << "kill " << kill;
		// Nothing that was written is lost, and the file never goes back.
		EXPECT_GE(round, *written) << "kill " << kill;
		EXPECT_GE(round, lastRound);
		lastRound = round;

		// The next open removes the killed writer's temporary file.
		{
			PreferencesFile reopened(path);
		}
		EXPECT_FALSE(std::filesystem::exists(temporary)) << "kill " << kill;
	}
	munmap(written, sizeof(int));
	// The writer got on between kills, and kills did land inside writes.
	EXPECT_GT(lastRound, 0);
	EXPECT_GT(killedMidWrite, 0);
	std::printf("%d kills, %d of them during a write, %d rounds written\n", kill, killedMidWrite, lastRound);
}
}
