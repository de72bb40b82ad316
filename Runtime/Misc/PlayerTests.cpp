#include "Runtime/Misc/Player.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerTestSupport.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/WithoutFileAccessOverride.h"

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

	// Replaces the one occurrence of the words `from` in the file by the
	// words `to` (as stored: little-endian); false when they do not occur
	// exactly once.
	static bool PatchWords(const std::string& path, const std::vector<UInt32>& from, const std::vector<UInt32>& to)
	{
		std::string bytes;
		if (!ReadStringFromFile(&bytes, path) || from.size() != to.size())
			return false;
		const std::string pattern(reinterpret_cast<const char*>(from.data()), from.size() * 4);
		const size_t at = bytes.find(pattern);
		if (at == std::string::npos || bytes.find(pattern, at + 1) != std::string::npos)
			return false;
		bytes.replace(at, pattern.size(), reinterpret_cast<const char*>(to.data()), to.size() * 4);
		std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
		return true;
	}

	static Vorlan::GameObject* LiveGameObject(const std::string& name)
	{
		std::vector<Object*> objects;
		Object::FindObjectsOfType(ClassID::kGameObject, &objects);
		for (Object* object : objects)
		{
			if (object->GetName() == name)
				return static_cast<Vorlan::GameObject*>(object);
		}
		return nullptr;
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

// A damaged component entry in the first scene: the lamp's game object
// drops its entry for its transform, and the transform, which still names
// the lamp as its game object, lets go of it. Destroying the two game objects
// in either order (the parent's transform walks its children) then reaches no
// freed game object, and the scene runs on.
TEST_F(PlayerStartupTest, AComponentWhoseEntryIsDamagedLetsGoOfItsGameObject)
{
	for (bool lampFirst : {true, false})
	{
		SCOPED_TRACE(lampFirst ? "the lamp destroyed first" : "the street destroyed first");
		PathNamePersistentManager* writing = new PathNamePersistentManager(0, 2, m_Data.Path());
		SceneFile file;
		AddGlobalManagers(file);
		Vorlan::GameObject& street = MakeSceneObject("Street");
		Vorlan::GameObject& lamp = MakeSceneObject("Lamp", &street);
		file.Add(street, 100);
		file.Add(TransformOf(street), 101);
		file.Add(lamp, 102);
		file.Add(TransformOf(lamp), 103);
		file.WriteAndForget(kMainData);
		delete writing;
		// The lamp's entry: class Transform, this file, file ID 103.
		ASSERT_TRUE(PatchWords(m_Data.Path(kMainData), {ClassID::kTransform, 0, 103}, {ClassID::kTransform, 0, 0x7FFFFFFF}));

		ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
		ASSERT_TRUE(PlayerInitEngineGraphics(false));
		m_Log.Clear();
		PlayerLoadFirstLevel();
		EXPECT_EQ((std::vector<std::string>{"Component could not be loaded. Cleaning up!"}), m_Log.Messages());
		Vorlan::GameObject* streetObject = LiveGameObject("Street");
		Vorlan::GameObject* lampObject = LiveGameObject("Lamp");
		ASSERT_TRUE(streetObject != nullptr && lampObject != nullptr);
		EXPECT_EQ(0, lampObject->GetComponentCount());
		Transform& streetTransform = TransformOf(*streetObject);
		ASSERT_EQ(1, streetTransform.GetChildrenCount());
		Transform& lampTransform = streetTransform.GetChild(0);
		EXPECT_EQ(nullptr, lampTransform.GetGameObjectPtr());
		EXPECT_EQ(0, lampTransform.GetGameObjectInstanceID());
		const int lampTransformID = lampTransform.GetInstanceID();

		DestroyObject(lampFirst ? lampObject : streetObject);
		DestroyObject(lampFirst ? streetObject : lampObject);
		// The transform outlives both, let go by its parent.
		Transform* left = dynamic_cast<Transform*>(Object::IDToPointer(lampTransformID));
		ASSERT_NE(nullptr, left);
		EXPECT_EQ(nullptr, left->GetParent());
		CleanupAllObjects(false);
		delete GetPersistentManagerPtr();
	}
}

// A damaged first scene in which one mesh renderer is listed by two game
// objects, the house and its roof: the other one's entry for its own
// renderer names the first one's. The renderer belongs to the game object it
// names; the other entry goes as the scene loads, with a message naming
// both, whichever of the two the file holds first, and the other's own
// renderer, which nothing lists now, lets go of it. One frame runs, then the
// world goes, either game object first: the renderer is destroyed once, by
// its own game object, and nothing reaches it afterwards.
TEST_F(PlayerStartupTest, AComponentListedByTwoGameObjectsStaysWithTheOneItNames)
{
	struct Case
	{
		const char* name;
		bool roofFirstInFile;
		bool roofOwnsIt; // else the house does, and the roof's entry is the damaged one
	};
	const Case cases[] = {
		{"the house's renderer listed by the roof, the house first in the file", false, false},
		{"the house's renderer listed by the roof, the roof first in the file", true, false},
		{"the roof's renderer listed by the house, the house first in the file", false, true},
		{"the roof's renderer listed by the house, the roof first in the file", true, true},
	};
	for (const Case& c : cases)
	{
		for (bool houseDestroyedFirst : {true, false})
		{
			SCOPED_TRACE(std::string(c.name) + (houseDestroyedFirst ? ", the house destroyed first" : ", the roof destroyed first"));
			PathNamePersistentManager* writing = new PathNamePersistentManager(0, 2, m_Data.Path());
			SceneFile file;
			AddGlobalManagers(file);
			Vorlan::GameObject& house = MakeSceneObject("House");
			Vorlan::GameObject& roof = MakeSceneObject("Roof", &house);
			// Each: the game object, its transform, its renderer.
			const int houseFileID = c.roofFirstInFile ? 110 : 100;
			const int roofFileID = c.roofFirstInFile ? 100 : 110;
			for (auto [go, fileID] : {std::pair{&house, houseFileID}, std::pair{&roof, roofFileID}})
			{
				ASSERT_NE(nullptr, AddComponent(*go, "MeshRenderer", nullptr));
				file.Add(*go, fileID);
				file.Add(TransformOf(*go), fileID + 1);
				file.Add(*go->QueryComponentImplementation(ClassID::kMeshRenderer), fileID + 2);
			}
			file.WriteAndForget(kMainData);
			delete writing;
			const int ownerRenderer = (c.roofOwnsIt ? roofFileID : houseFileID) + 2;
			const int otherRenderer = (c.roofOwnsIt ? houseFileID : roofFileID) + 2;
			ASSERT_TRUE(PatchWords(m_Data.Path(kMainData), {ClassID::kMeshRenderer, 0, static_cast<UInt32>(otherRenderer)},
				{ClassID::kMeshRenderer, 0, static_cast<UInt32>(ownerRenderer)}));

			ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()));
			ASSERT_TRUE(PlayerInitEngineGraphics(false));
			m_Log.Clear();
			PlayerLoadFirstLevel();
			const std::string owner = c.roofOwnsIt ? "Roof" : "House";
			const std::string other = c.roofOwnsIt ? "House" : "Roof";
			EXPECT_EQ((std::vector<std::string>{"The component (MeshRenderer) listed by the game object '" + other + "' belongs to the game object '" + owner
						  + "'! Removing it from '" + other + "'!"}),
				m_Log.Messages());
			Vorlan::GameObject* ownerObject = LiveGameObject(owner);
			Vorlan::GameObject* otherObject = LiveGameObject(other);
			ASSERT_TRUE(ownerObject != nullptr && otherObject != nullptr);
			Vorlan::Component* renderer = ownerObject->QueryComponentImplementation(ClassID::kMeshRenderer);
			ASSERT_NE(nullptr, renderer);
			EXPECT_EQ(ownerObject, renderer->GetGameObjectPtr());
			EXPECT_EQ(nullptr, otherObject->QueryComponentImplementation(ClassID::kMeshRenderer));
			EXPECT_EQ(1, otherObject->GetComponentCount());
			const int rendererID = renderer->GetInstanceID();

			PlayerLoop(false);
			Vorlan::GameObject* houseObject = LiveGameObject("House");
			Vorlan::GameObject* roofObject = LiveGameObject("Roof");
			DestroyObject(houseDestroyedFirst ? houseObject : roofObject);
			if (!houseDestroyedFirst)
				DestroyObject(houseObject); // the roof, a child, went with the house otherwise
			EXPECT_EQ(nullptr, Object::IDToPointer(rendererID));
			CleanupAllObjects(false);
			delete GetPersistentManagerPtr();
		}
	}
}

// The files mainData refers to must be readable: a missing, empty, truncated,
// header-damaged or unreadable one is reported with the file's name and the
// reader's reason, and the engine does not start. The built-in resources are
// reported the same way, but the engine starts without them. mainData itself
// says why it cannot be read too.
TEST_F(PlayerStartupTest, DataFilesThatCannotBeReadAreReportedByName)
{
	enum Damage
	{
		kIntact,
		kMissing,
		kEmpty,
		kTruncated,
		kVersionZero,
		kUnreadable,
	};
	struct Case
	{
		const char* file;
		Damage damage;
		bool starts;
		const char* reason; // "%d": the file's size
	};
	const char* const kShared = "shared.assets";
	const Case cases[] = {
		{kShared, kIntact, true, nullptr},
		{kShared, kMissing, false, "No such file or directory"},
		{kShared, kEmpty, false, "the file has 0 bytes, fewer than the 12-byte header"},
		{kShared, kTruncated, false, "the header gives a file size of %d bytes, but the file has 16"},
		{kShared, kVersionZero, false, "format version 0 is not one that can be read"},
		{kShared, kUnreadable, false, "Permission denied"},
		{kDefaultResourceFileName, kMissing, true, "No such file or directory"},
		{kDefaultResourceFileName, kVersionZero, true, "format version 0 is not one that can be read"},
		{kMainData, kUnreadable, false, "Permission denied"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(c.damage));
		// mainData's scene holds a mesh filter whose mesh lies in the shared
		// assets' file; the built-in resources hold a mesh too.
		PathNamePersistentManager* writing = new PathNamePersistentManager(0, 2, m_Data.Path());
		Object* mesh = Object::Produce(ClassID::kMesh);
		mesh->Reset();
		SerializedFileWriter shared(kShared);
		ASSERT_TRUE(shared.AddObject(*mesh, 1));
		ASSERT_TRUE(shared.WriteToFile(m_Data.Path(kShared)));
		SerializedFileWriter builtins(kResourcePath);
		ASSERT_TRUE(builtins.AddObject(*mesh, 10202));
		ASSERT_TRUE(builtins.WriteToFile(m_Data.Path(kDefaultResourceFileName)));
		SceneFile file;
		AddGlobalManagers(file);
		Vorlan::GameObject* road = CreateGameObject("Road", "Transform", "MeshFilter", nullptr);
		MeshFilter* filter = static_cast<MeshFilter*>(road->QueryComponentImplementation(ClassID::kMeshFilter));
		filter->SetSharedMesh(PPtr<Mesh>(static_cast<Mesh*>(mesh)));
		file.Add(*road, 100);
		file.Add(TransformOf(*road), 101);
		file.Add(*filter, 102);
		file.AddElsewhere(*mesh, kShared, 1);
		file.WriteAndForget(kMainData);
		DestroyObject(mesh);
		delete writing;

		const std::string path = m_Data.Path(c.file);
		const int size = GetFileLength(path);
		switch (c.damage)
		{
		case kIntact: break;
		case kMissing: ASSERT_EQ(0, std::remove(path.c_str())); break;
		case kEmpty: std::ofstream(path, std::ios::trunc); break;
		case kTruncated: std::filesystem::resize_file(path, 16); break;
		// The header's version, big-endian at offset 8.
		case kVersionZero: std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(8).write("\0\0\0\0", 4); break;
		case kUnreadable: std::filesystem::permissions(path, std::filesystem::perms::none); break;
		}

		bool started = false;
		std::string printed;
		{
			WithoutFileAccessOverride refused;
			printed = Printed([&] { started = PlayerInitEngineNoGraphics(m_Data.Path(), m_Bundle.Path()); });
		}
		EXPECT_EQ(c.starts, started);
		if (c.reason != nullptr)
			EXPECT_NE(std::string::npos, printed.find(std::string(c.file) + " cannot be read: " + Format(c.reason, size) + "\n")) << printed;
		else
			EXPECT_EQ(std::string::npos, printed.find("cannot be read")) << printed;
		if (std::filesystem::exists(path))
			std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
		CleanupAllObjects(false);
		delete GetPersistentManagerPtr();
	}
}
}
