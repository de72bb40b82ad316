// The preferences store against a frame's budget (1/60 s): one setter, and
// a save of 20 keys (20 setters, then the frame's flush) as the main thread
// pays for it with the write-behind store. The reference is what the same
// save cost when every setter wrote and flushed the whole file to disk on
// the main thread; the pause and quit cost (a Sync that waits for the write)
// is measured too. "share_of_frame" is the share of one 1/60 s frame per
// iteration of wall time (SI prefixes: 95u is 0.0095 %).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"

namespace
{
const double kFrameSeconds = 1.0 / 60.0;

// A folder of its own for each benchmark, removed afterwards.
class Folder
{
public:
	Folder()
	{
		char name[] = "/tmp/vorlan-prefs-bench-XXXXXX";
		m_Path = mkdtemp(name) != nullptr ? name : "/tmp";
	}
	~Folder() { std::filesystem::remove_all(m_Path); }
	std::string File() const { return m_Path + "/preferences"; }

private:
	std::string m_Path;
};

void ReportFrames(benchmark::State& state)
{
	state.counters["share_of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The keys a save of the game holds: money, kills, day, weapons, levels.
void SetTwentyKeys(PreferencesStore& store, int round)
{
	static const std::string kKeys[20] = { "Money", "Kills", "Day", "Health", "Ammo0", "Ammo1", "Ammo2", "Ammo3", "Weapon", "Level0",
		"Level1", "Level2", "Level3", "BestDay", "Volume", "Sensitivity", "Name", "Started", "Shop", "Version" };
	for (int i = 0; i < 20; ++i)
	{
		if (i == 14 || i == 15)
			store.SetFloat(kKeys[i], static_cast<float>(round) * 0.25F);
		else if (i == 16 || i == 18)
			store.SetString(kKeys[i], "value " + std::to_string(round));
		else
			store.SetInt(kKeys[i], round + i);
	}
}

void BM_PreferencesSetter(benchmark::State& state)
{
	Folder folder;
	PreferencesFile store(folder.File());
	int value = 0;
	for (auto _ : state)
		store.SetInt("Money", ++value);
	ReportFrames(state);
}
BENCHMARK(BM_PreferencesSetter)->UseRealTime();

// The main thread's part of a save: the setters and the frame's flush.
void BM_PreferencesSaveOf20KeysWriteBehind(benchmark::State& state)
{
	Folder folder;
	PreferencesFile store(folder.File());
	int round = 0;
	for (auto _ : state)
	{
		SetTwentyKeys(store, ++round);
		store.FlushBehind();
	}
	store.WaitForWriter();
	ReportFrames(state);
}
BENCHMARK(BM_PreferencesSaveOf20KeysWriteBehind)->UseRealTime();

// A save that waits for its write, as pause and quit do.
void BM_PreferencesSaveOf20KeysAndSync(benchmark::State& state)
{
	Folder folder;
	PreferencesFile store(folder.File());
	int round = 0;
	for (auto _ : state)
	{
		SetTwentyKeys(store, ++round);
		store.Sync();
	}
	ReportFrames(state);
}
BENCHMARK(BM_PreferencesSaveOf20KeysAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: every setter writing and flushing the whole file on the main
// thread.
void BM_PreferencesSaveOf20KeysWrittenPerSetter(benchmark::State& state)
{
	Folder folder;
	PreferencesStore values;
	int round = 0;
	for (auto _ : state)
	{
		++round;
		for (int i = 0; i < 20; ++i)
		{
			values.SetInt("Key" + std::to_string(i), round + i);
			PreferencesFile::WriteFileAtomically(folder.File(), PreferencesFile::Serialize(values.GetValues()));
		}
	}
	ReportFrames(state);
}
BENCHMARK(BM_PreferencesSaveOf20KeysWrittenPerSetter)->Unit(benchmark::kMillisecond)->UseRealTime();
}
