/*
 * Tests the level loader against a three-level build that the fixture writes to disk. Requests go
 * through the player's entry points (PlayerLoadLevel by index or by name), and each test then
 * calls LoadLevelIfWanted directly, as the frame start would. The checks read the live game object
 * names, the loaded level and the probe messages gathered in Received(). The expected names are in
 * alphabetical order, not load order.
 */
#include "Runtime/Misc/LevelLoading.h"

#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerTestSupport.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/TimeSinceStartup.h"

using namespace PlayerTesting;

namespace
{
// A build of three levels: "mainData" (level 0, objects Ground and Hero),
// "level0" (level 1, Tree and Rock) and "level1" (level 2, Cave).
class LevelLoadingTest : public PlayerFixture
{
protected:
	void SetUp() override
	{
		PlayerFixture::SetUp();
		Service<StartupClock>::Install(&m_Clock);
		InstallProbeHandlers();
		WriteMainData({"Ground", "Hero"});
		WriteLevel("level0", {"Tree", "Rock"});
		WriteLevel("level1", {"Cave"});
		StartEngine();
		GetTimeManager()->ResetTime();
	}

	void TearDown() override
	{
		PlayerFixture::TearDown();
		// The clock is uninstalled only after the player fixture's teardown, the reverse of the
		// order in SetUp.
		Service<StartupClock>::Install(nullptr);
	}

	static void WriteLevel(const std::string& name, const std::vector<std::string>& objects)
	{
		SceneFile level;
		AddSceneObjects(level, objects, 1);
		level.WriteAndForget(name);
	}

	// A live game object with a transform and a probe, named label.
	Vorlan::GameObject& MakeProbe(const std::string& label)
	{
		Vorlan::GameObject& go = MakeSceneObject(label);
		go.AddComponent(new PlayerProbe(label));
		return go;
	}

	ManualStartupClock m_Clock;
};

TEST_F(LevelLoadingTest, OnlyTheLastRequestOfAFrameIsLoaded)
{
	struct Case
	{
		int first;
		bool firstAdditive;
		int second;
		bool secondAdditive;
		std::vector<std::string> objects;
		int loadedLevel;
	};
	// In case two, only the additive request for level 1 stands, so Tree and Rock join Ground and
	// Hero and the loaded level stays 0. In case three, the later non-additive request for level 2
	// wins, so only Cave is left.
	const Case cases[] = {
		{1, false, 2, false, {"Cave"}, 2},
		{2, false, 1, true, {"Ground", "Hero", "Rock", "Tree"}, 0},
		{1, true, 2, false, {"Cave"}, 2},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.second);
		// Back to the first scene.
		gLoadLevel.LoadLevel(0, kMainData);
		// The complete load of level 0 resets each case to the first scene, so no case inherits
		// objects from the one before.
		ASSERT_EQ((std::vector<std::string>{"Ground", "Hero"}), LiveGameObjectNames());

		PlayerLoadLevel(c.first, c.firstAdditive);
		PlayerLoadLevel(c.second, c.secondAdditive);
		// Both the index and the additive flag come from the second request: the first is
		// overwritten, not queued.
		EXPECT_EQ(c.second, gLoadLevel.GetLevelToLoad());
		EXPECT_EQ(c.secondAdditive, gLoadLevel.GetAdditive());
		EXPECT_TRUE(IsLoadingLevel());

		gLoadLevel.LoadLevelIfWanted();

		EXPECT_FALSE(IsLoadingLevel());
		EXPECT_EQ(c.objects, LiveGameObjectNames());
		EXPECT_EQ(c.loadedLevel, PlayerGetLoadedLevel());
		// Nothing is left to load.
		gLoadLevel.LoadLevelIfWanted();
		// The request was cleared before loading, so a second call at the next frame loads nothing
		// again.
		EXPECT_EQ(c.objects, LiveGameObjectNames());
	}
}

TEST_F(LevelLoadingTest, ACompleteLoadKeepsOnlyTheObjectsMarkedToSurvive)
{
	Vorlan::GameObject& player = MakeProbe("Player");
	// Sword is a child of Player, so it can survive only by being referenced from the kept object.
	Vorlan::GameObject& sword = MakeSceneObject("Sword", &player);
	Vorlan::GameObject& other = MakeProbe("Other");
	(void)other;
	DontDestroyOnLoad(&player);
	// Clears the activation messages from setup so that only messages sent during the load are
	// compared.
	Received().clear();

	// Going by the expectations below, the name resolves to level 1, whose scene holds Tree and
	// Rock.
	PlayerLoadLevel("Forest", false);
	gLoadLevel.LoadLevelIfWanted();

	// The kept object and everything it references (its child) survive; the
	// old scene and the other probe are gone.
	EXPECT_EQ((std::vector<std::string>{"Player", "Rock", "Sword", "Tree"}), LiveGameObjectNames());
	EXPECT_TRUE(player.IsActive());
	EXPECT_TRUE(sword.IsActive());
	// Hide flags of zero show that the don't-save marks set for the load were removed again, on
	// the child as well.
	EXPECT_EQ(0, player.GetHideFlags());
	EXPECT_EQ(0, sword.GetHideFlags());
	EXPECT_EQ(1, PlayerGetLoadedLevel());
	EXPECT_EQ("Forest", PlayerGetLoadedLevelName());
	// The kept probe is deactivated for the load, activated again, then told
	// the level index; the other one went with the world.
	EXPECT_EQ((std::vector<std::string>{"Player.Deactivate(1)", "Other.Deactivate(0)", "Player.Activate", "Player.OnLevelWasLoaded(1)"}), Received());
	// The time manager was told that loading finished, so time since level load starts again.
	EXPECT_EQ(0.0, GetTimeManager()->GetTimeSinceLevelLoad());
}

TEST_F(LevelLoadingTest, AnAdditiveLoadKeepsTheSceneAndSendsNothing)
{
	MakeProbe("Player");
	Received().clear();
	PlayerLoadLevel(2, true);
	gLoadLevel.LoadLevelIfWanted();

	EXPECT_EQ((std::vector<std::string>{"Cave", "Ground", "Hero", "Player"}), LiveGameObjectNames());
	// An additive load does not change the loaded level, which stays at the level-0 scene loaded
	// by SetUp.
	EXPECT_EQ(0, PlayerGetLoadedLevel());
	// No deactivation, activation or OnLevelWasLoaded is sent for an additive load.
	EXPECT_TRUE(Received().empty());
}

TEST_F(LevelLoadingTest, AKeptObjectDestroyedBeforeTheLoadIsSkipped)
{
	Vorlan::GameObject& gone = MakeProbe("Gone");
	DontDestroyOnLoad(&gone);
	// A null object passed to DontDestroyOnLoad leaves the result below unchanged.
	DontDestroyOnLoad(nullptr);
	// Gone is destroyed while it is still in the kept set, so the load has to skip it.
	DestroyObject(&gone);

	PlayerLoadLevel(1, false);
	gLoadLevel.LoadLevelIfWanted();
	EXPECT_EQ((std::vector<std::string>{"Rock", "Tree"}), LiveGameObjectNames());
}

TEST_F(LevelLoadingTest, RequestsForLevelsOutsideTheBuildAreReportedAndIgnored)
{
	PlayerLoadLevel(2, false);
	PlayerLoadLevel(3, true);
	// The index -1 is refused with the same message as an index past the end.
	PlayerLoadLevel(-1, true);
	PlayerLoadLevel("Desert", true);
	EXPECT_TRUE(m_Log.Contains("Level 3 couldn't be loaded because it is not added to the build settings.\nTo add a level to the build settings use the menu File->Build Settings..."));
	EXPECT_TRUE(m_Log.Contains("Level -1 couldn't be loaded because it is not added to the build settings."));
	EXPECT_TRUE(m_Log.Contains("Level Desert couldn't be loaded because it is not added to the build settings.\nTo add a level to the build settings use the menu File->Build Settings..."));
	// The valid request stands.
	EXPECT_EQ(2, gLoadLevel.GetLevelToLoad());
	EXPECT_FALSE(gLoadLevel.GetAdditive());

	// A level of the build whose file is missing is refused too.
	ASSERT_EQ(0, remove(m_Folder.Path("level1").c_str()));
	// Clears the pending request so that IsLoadingLevel below shows only whether the new request
	// was refused.
	gLoadLevel.ResetLoadLevel(0);
	PlayerLoadLevel("Cave", false);
	// A level in the build whose file is gone gets the same report as a name that is not in the
	// build.
	EXPECT_TRUE(m_Log.Contains("Level Cave couldn't be loaded because it is not added to the build settings."));
	EXPECT_FALSE(IsLoadingLevel());
}

TEST_F(LevelLoadingTest, AStreamedLevelIsLoadedByItsFileAndLeavesNoLevelIndex)
{
	WriteLevel("BuildPlayer-Bonus", {"Chest"});
	EXPECT_TRUE(GetHasDelayLoadLateBoundLevel("Bonus"));
	EXPECT_FALSE(GetHasDelayLoadLateBoundLevel("Secret"));
	// Asking whether a streamed level exists leaves no request behind.
	EXPECT_FALSE(IsLoadingLevel());

	PlayerLoadLevel("Bonus", false);
	EXPECT_EQ("BuildPlayer-Bonus", gLoadLevel.GetPathToLoad());
	// A request by path keeps the index at -1, so IsLoadingLevel is false even though a load is
	// pending.
	EXPECT_FALSE(IsLoadingLevel());
	gLoadLevel.LoadLevelIfWanted();

	EXPECT_EQ((std::vector<std::string>{"Chest"}), LiveGameObjectNames());
	EXPECT_EQ(-1, PlayerGetLoadedLevel());
	// The streamed level is not added to the build's level count.
	EXPECT_EQ(3, PlayerGetLevelCount());
}
}
