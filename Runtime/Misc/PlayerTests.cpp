#include "Runtime/Misc/Player.h"

#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerTestSupport.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/PathNameUtility.h"

using namespace PlayerTesting;

namespace
{
struct RecordingAudio : AudioInterface
{
	void SetPause(bool pause) override { calls.push_back(pause ? "SetPause(true)" : "SetPause(false)"); }
	std::vector<std::string> calls;
};

struct RecordingInput : InputInterface
{
	void InputShutdown() override { calls.push_back("InputShutdown"); }
	void ResetInputAfterPause() override { calls.push_back("ResetInputAfterPause"); }
	std::vector<std::string> calls;
};

// Start-up and shutdown through the player's own functions, over a data
// folder written by the test: the player makes (and deletes) the persistent
// manager itself. The data folder is not named "Data" and lies outside the
// bundle, and the current directory is a third, empty folder: the player
// must find everything through the data folder it is given.
class PlayerStartupTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		InitializeObjectModelForTests();
		// Spent here, so that the start-up under test keeps the probes'
		// message handlers.
		InitializeEngineGraphics(false);
	}

	void SetUp() override
	{
		m_PreviousDirectory = File::GetCurrentDirectory();
		File::SetCurrentDirectory(m_Elsewhere.Path());
		Service<AudioInterface>::Install(&m_Audio);
		TestHook<InputInterface>::Install(&m_Input);
		InstallProbeHandlers();
		Received().clear();
	}

	void TearDown() override
	{
		CleanupAllObjects(false);
		delete GetPersistentManagerPtr();
		File::SetCurrentDirectory(m_PreviousDirectory);
		TestHook<InputInterface>::Install(nullptr);
		Service<AudioInterface>::Install(nullptr);
		if (GetPlayerPause())
			SetPlayerPause(false);
		gLoadLevel.ResetLoadLevel(-1);
		Received().clear();
	}

	// Writes a main data file (a scene with one game object) into the data
	// folder, leaving out the managers of the listed slots.
	void WriteData(const std::vector<int>& leaveOut = std::vector<int>())
	{
		PathNamePersistentManager* writing = new PathNamePersistentManager(0, 2, m_Data.Path());
		SceneFile file;
		AddGlobalManagers(file, leaveOut);
		Vorlan::GameObject& go = MakeSceneObject("Ground");
		file.Add(go, 100);
		file.Add(TransformOf(go), 101);
		file.WriteAndForget(kMainData);
		delete writing;
	}

	// Runs the call with the standard output captured; returns what it printed.
	template<class Call>
	std::string Printed(Call call)
	{
		testing::internal::CaptureStdout();
		call();
		return testing::internal::GetCapturedStdout();
	}

	TemporaryFolder m_Bundle;
	TemporaryFolder m_Data;
	TemporaryFolder m_Elsewhere;
	std::string m_PreviousDirectory;
	RecordingAudio m_Audio;
	RecordingInput m_Input;
};

TEST_F(PlayerStartupTest, WithoutMainDataTheEngineDoesNotStart)
{
	bool started = true;
	const std::string printed = Printed([&] { started = PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()); });
	EXPECT_FALSE(started);
	EXPECT_EQ("No mainData file was found, quitting player!\n", printed);
	EXPECT_EQ(nullptr, GetPersistentManagerPtr());
}

TEST_F(PlayerStartupTest, WithoutAMandatoryGlobalManagerTheEngineDoesNotStart)
{
	WriteData({ManagerContext::kBuildSettings});
	bool started = true;
	const std::string printed = Printed([&] { started = PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()); });
	EXPECT_FALSE(started);
	// The persistent manager reports the missing object first.
	const std::string expected = "PlayerInitEngineNoGraphics settings: Could not preload global game manager #11\n";
	ASSERT_GE(printed.size(), expected.size());
	EXPECT_EQ(expected, printed.substr(printed.size() - expected.size()));
}

TEST_F(PlayerStartupTest, AStoredGlobalManagerOfTheWrongClassFailsTheGraphicsStartUp)
{
	PathNamePersistentManager* writing = new PathNamePersistentManager(0, 2, m_Data.Path());
	SceneFile file;
	AddGlobalManagers(file, {ManagerContext::kDelayedCallManager});
	file.Add(*CreateManager(ClassID::kTimeManager), ManagerContext::kDelayedCallManager + 1);
	file.WriteAndForget(kMainData);
	delete writing;

	ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
	bool started = true;
	const std::string printed = Printed([&] { started = PlayerInitEngineGraphics(false); });
	EXPECT_FALSE(started);
	EXPECT_EQ("PlayerInitEngineGraphics: Could not load global game manager #9\n\n", printed);
}

TEST_F(PlayerStartupTest, StartsLoadsTheFirstSceneAndQuits)
{
	WriteData();
	ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
	EXPECT_EQ(m_Elsewhere.Path(), File::GetCurrentDirectory());
	EXPECT_EQ(m_Bundle.Path(), gApplicationContentsFolderPath);
	EXPECT_EQ(m_Data.Path(), GetPersistentManager().GetDataFolder());
	ASSERT_TRUE(PlayerInitEngineGraphics(false));
	PlayerLoadFirstLevel();

	EXPECT_EQ(0, PlayerGetLoadedLevel());
	EXPECT_EQ("Main", PlayerGetLoadedLevelName());
	EXPECT_EQ((std::vector<std::string>{"Ground"}), LiveGameObjectNames());
	EXPECT_EQ(0.0, GetTimeManager()->GetCurTime());

	EXPECT_TRUE(PlayerCleanup(false, true));
	EXPECT_TRUE(GetPlayerPause());
	EXPECT_EQ(nullptr, GetPersistentManagerPtr());
	EXPECT_EQ(std::vector<std::string>{"InputShutdown"}, m_Input.calls);
	// The engine itself is not cleaned up at termination.
	EXPECT_EQ((std::vector<std::string>{"Ground"}), LiveGameObjectNames());
}

// The built-in resource file lies beside "mainData" in the data folder, also
// when that folder is not the bundle's "Data"; the product is named after the
// data folder.
TEST_F(PlayerStartupTest, TheBuiltinResourcesAndTheProductNameComeFromTheDataFolder)
{
	WriteData();
	SerializedFileWriter builtins(kResourcePath);
	Object* cube = Object::Produce(ClassID::kMesh);
	cube->Reset();
	cube->SetName("Cube");
	ASSERT_TRUE(builtins.AddObject(*cube, 10202));
	DestroyObject(cube);
	ASSERT_TRUE(builtins.WriteToFile(m_Data.Path(kDefaultResourceFileName)));

	ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
	EXPECT_EQ(m_Data.Path(kDefaultResourceFileName), GetPersistentManager().RemapToAbsolutePath("Library/vorlan default resources"));
	ASSERT_TRUE(PlayerInitEngineGraphics(false));
	Object* loaded = GetBuiltinResourceManager().GetResource(ClassID::kMesh, "Cube.mb", 15);
	ASSERT_NE(nullptr, loaded);
	EXPECT_EQ("Cube", loaded->GetName());
	EXPECT_EQ(GetLastPathNameComponent(m_Data.Path()), GetPlayerSettings()->GetProductName());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(PlayerStartupTest, PausingTwiceSendsOnePauseMessage)
{
	WriteData();
	ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
	ASSERT_TRUE(PlayerInitEngineGraphics(false));
	PlayerLoadFirstLevel();
	Vorlan::GameObject& listener = MakeSceneObject("Listener");
	listener.AddComponent(new PlayerProbe("Listener"));
	GetScreenManager().SetCursorInWindow(true);
	Received().clear();

	SetPlayerPause(true);
	SetPlayerPause(true);
	EXPECT_TRUE(GetPlayerPause());
	EXPECT_FALSE(GetScreenManager().GetCursorInWindow());
	SetPlayerPause(false);
	SetPlayerPause(false);

	EXPECT_EQ((std::vector<std::string>{"Listener.OnApplicationPause(true)", "Listener.OnApplicationPause(false)"}), Received());
	EXPECT_EQ((std::vector<std::string>{"SetPause(true)", "SetPause(false)"}), m_Audio.calls);
	EXPECT_EQ(std::vector<std::string>{"ResetInputAfterPause"}, m_Input.calls);
}

TEST_F(PlayerStartupTest, AScriptMayCancelAQuitUnlessItIsForced)
{
	// Before the engine started there is nobody to ask.
	EXPECT_TRUE(NotifyPlayerQuit());

	WriteData();
	ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
	ASSERT_TRUE(PlayerInitEngineGraphics(false));
	PlayerLoadFirstLevel();
	Vorlan::GameObject& go = MakeSceneObject("Script");
	PlayerProbe* probe = new PlayerProbe("Script");
	probe->m_CancelQuit = true;
	go.AddComponent(probe);
	Received().clear();

	EXPECT_FALSE(PlayerCleanup(false, false));
	EXPECT_FALSE(GetPlayerPause());
	EXPECT_NE(nullptr, GetPersistentManagerPtr());
	EXPECT_TRUE(m_Input.calls.empty());

	EXPECT_TRUE(PlayerCleanup(false, true));
	EXPECT_EQ(nullptr, GetPersistentManagerPtr());
	EXPECT_EQ((std::vector<std::string>{"Script.OnApplicationQuit()", "Script.OnApplicationQuit()"}), Received());
}
}
