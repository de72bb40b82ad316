#include "Runtime/Misc/SaveAndLoadHelper.h"

#include <algorithm>

#include "Runtime/Misc/PlayerTestSupport.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace PlayerTesting;

namespace
{
class SaveAndLoadHelperTest : public PlayerFixture
{
protected:
	Object* Slot(int slot) { return GetManagerContext().m_Managers[slot]; }

	int CountLive(int classID)
	{
		std::vector<int> ids;
		Object::FindAllDerivedObjects(classID, &ids);
		return static_cast<int>(ids.size());
	}
};

TEST_F(SaveAndLoadHelperTest, InitializationFunctionsRunOnceAndAlwaysSucceed)
{
	EXPECT_TRUE(InitializeEngineNoGraphics());
	EXPECT_TRUE(InitializeEngineNoGraphics());
	EXPECT_TRUE(InitializeEngineGraphics(false));
	EXPECT_TRUE(InitializeEngineGraphics(true));
	EXPECT_EQ(ClassID::kTimeManager, GetManagerContext().m_ManagerClassIDs[ManagerContext::kTimeManager]);
	EXPECT_EQ(-1, GetManagerContext().m_ManagerClassIDs[ManagerContext::kNetworkManager]);
}

// The five early managers are loaded in the order 0, 1, 11, 6, 13; the first
// one missing (or of the wrong class) fails start-up and the ones after it
// are not loaded.
TEST_F(SaveAndLoadHelperTest, PlayerLoadSettingsAndInputReportsTheFirstMissingManager)
{
	struct Case
	{
		int missingSlot;
		std::vector<int> loadedBefore;
		std::vector<int> notLoaded;
	};
	const Case cases[] = {
		{ManagerContext::kPlayerSettings, {}, {1, 11, 6, 13}},
		{ManagerContext::kInputManager, {0}, {11, 6, 13}},
		{ManagerContext::kBuildSettings, {0, 1}, {6, 13}},
		{ManagerContext::kRenderManager, {0, 1, 11}, {13}},
		{ManagerContext::kQualitySettings, {0, 1, 11, 6}, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.missingSlot);
		CleanupAllObjects(false);
		WriteMainData({}, {c.missingSlot});
		delete m_Persistent;
		m_Persistent = new PathNamePersistentManager(0, 2, m_Folder.Path());

		EXPECT_EQ("Could not preload global game manager #" + std::to_string(c.missingSlot), PlayerLoadSettingsAndInput(kMainData));
		for (int slot : c.loadedBefore)
			EXPECT_NE(nullptr, Slot(slot)) << slot;
		EXPECT_EQ(nullptr, Slot(c.missingSlot));
		for (int slot : c.notLoaded)
			EXPECT_EQ(nullptr, Slot(slot)) << slot;
	}
}

TEST_F(SaveAndLoadHelperTest, PlayerLoadSettingsAndInputRefusesAManagerOfAnotherClass)
{
	// A time manager where the input manager belongs.
	SceneFile file;
	AddGlobalManagers(file, {ManagerContext::kInputManager});
	file.Add(*CreateManager(ClassID::kTimeManager), ManagerContext::kInputManager + 1);
	file.WriteAndForget(kMainData);

	EXPECT_EQ("Could not preload global game manager #1", PlayerLoadSettingsAndInput(kMainData));
	// The slot never holds an object of another class.
	EXPECT_EQ(nullptr, Slot(ManagerContext::kInputManager));
}

TEST_F(SaveAndLoadHelperTest, PlayerLoadGlobalManagersLoadsStoredManagersAndCreatesMissingOnes)
{
	WriteMainData({}, {ManagerContext::kTimeManager, ManagerContext::kAudioManager});
	ASSERT_EQ("", PlayerLoadSettingsAndInput(kMainData));
	Object* playerSettings = Slot(ManagerContext::kPlayerSettings);
	ASSERT_EQ("", PlayerLoadGlobalManagers(kMainData));

	for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
	{
		if (slot == ManagerContext::kNetworkManager)
		{
			EXPECT_EQ(nullptr, Slot(slot));
			continue;
		}
		ASSERT_NE(nullptr, Slot(slot)) << slot;
		EXPECT_TRUE(Slot(slot)->IsDerivedFrom(GetManagerContext().m_ManagerClassIDs[slot])) << slot;
		const bool created = slot == ManagerContext::kTimeManager || slot == ManagerContext::kAudioManager;
		// Stored managers are persistent (positive IDs); created ones are not.
		EXPECT_EQ(!created, Slot(slot)->IsPersistent()) << slot;
	}
	EXPECT_EQ(playerSettings, Slot(ManagerContext::kPlayerSettings));
	// A created manager is reset and named after its class, not woken.
	EXPECT_EQ("TimeManager", Slot(ManagerContext::kTimeManager)->GetName());
	EXPECT_LT(Slot(ManagerContext::kTimeManager)->GetInstanceID(), 0);
	// A stored one is woken: the build settings know their level files.
	EXPECT_EQ("level1", GetBuildSettings()->GetLevelPathName(2));
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(SaveAndLoadHelperTest, PlayerLoadGlobalManagersRefusesAStoredGlobalManagerOfAnotherClass)
{
	// An audio manager stored where the time manager (slot 7) belongs.
	SceneFile file;
	AddGlobalManagers(file, {ManagerContext::kTimeManager});
	file.Add(*CreateManager(ClassID::kAudioManager), ManagerContext::kTimeManager + 1);
	file.WriteAndForget(kMainData);

	ASSERT_EQ("", PlayerLoadSettingsAndInput(kMainData));
	EXPECT_EQ("Could not load global game manager #7\n", PlayerLoadGlobalManagers(kMainData));
	// The slots after it are left untouched.
	EXPECT_EQ(nullptr, Slot(ManagerContext::kDelayedCallManager));
}

TEST_F(SaveAndLoadHelperTest, PlayerLoadGlobalManagersReportsTwoInstancesOfAGlobalManager)
{
	WriteMainData({});
	CreateManager(ClassID::kTimeManager);
	ASSERT_EQ("", PlayerLoadSettingsAndInput(kMainData));
	EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of TimeManager\n", PlayerLoadGlobalManagers(kMainData));
	EXPECT_EQ(nullptr, Slot(ManagerContext::kTimeManager));
}

TEST_F(SaveAndLoadHelperTest, ResetManagerContextFromLoadedNamesMissingGlobalManagersOnly)
{
	CreateManager(ClassID::kPlayerSettings);
	CreateManager(ClassID::kBehaviourManager);
	CreateManager(ClassID::kLateBehaviourManager);
	CreateManager(ClassID::kLateBehaviourManager);
	const std::string result = ResetManagerContextFromLoaded();
	EXPECT_EQ(0U, result.find(" Missing InputManager Missing TagManager"));
	EXPECT_EQ(std::string::npos, result.find("PlayerSettings"));
	EXPECT_EQ(std::string::npos, result.find("BehaviourManager"));
	EXPECT_EQ(std::string::npos, result.find("NetworkManager"));
	EXPECT_NE(nullptr, Slot(ManagerContext::kPlayerSettings));
	EXPECT_NE(nullptr, Slot(ManagerContext::kBehaviourManager));
	EXPECT_EQ(nullptr, Slot(ManagerContext::kLateBehaviourManager));
}

TEST_F(SaveAndLoadHelperTest, FirstSceneLoadsItsObjectsAndReleasesThemFromTheFile)
{
	WriteMainData({"Ground", "Hero"});
	StartEngine();

	EXPECT_EQ((std::vector<std::string>{"Ground", "Hero"}), LiveGameObjectNames());
	// Scene objects are run-time objects now; the global managers stay tied to
	// the file.
	std::vector<Object*> gameObjects;
	Object::FindObjectsOfType(ClassID::kGameObject, &gameObjects);
	for (Object* go : gameObjects)
		EXPECT_FALSE(go->IsPersistent());
	EXPECT_TRUE(Slot(ManagerContext::kTimeManager)->IsPersistent());
	// The scene managers were created (the file stores none).
	for (int slot = ManagerContext::kScene; slot < ManagerContext::kManagerCount; ++slot)
	{
		if (GetManagerContext().m_ManagerClassIDs[slot] != -1)
		{
			EXPECT_NE(nullptr, Slot(slot)) << slot;
		}
	}
}

TEST_F(SaveAndLoadHelperTest, SceneManagersComeFromTheHeadOfTheFileLowestIDFirst)
{
	WriteMainData({});
	StartEngine();

	// A level whose head holds two behaviour managers and a delayed-call
	// manager, then a game object, then another update manager that is not
	// part of the head.
	SceneFile level;
	Object* first = CreateManager(ClassID::kBehaviourManager);
	Object* second = CreateManager(ClassID::kBehaviourManager);
	level.Add(*first, 1);
	level.Add(*second, 2);
	AddSceneObjects(level, {"Tree"}, 3);
	level.Add(*CreateManager(ClassID::kUpdateManager), 10);
	level.WriteAndForget("level0");

	DestroyWorld();
	std::set<long> ids;
	GameReleaseLoadLevel("level0", &ids, true);

	EXPECT_EQ(5U, ids.size());
	// The first behaviour manager of the file fills the slot; the second is
	// an ordinary object.
	ASSERT_NE(nullptr, Slot(ManagerContext::kBehaviourManager));
	EXPECT_EQ(2, CountLive(ClassID::kBehaviourManager));
	std::vector<int> behaviourManagers;
	Object::FindAllDerivedObjects(ClassID::kBehaviourManager, &behaviourManagers);
	std::sort(behaviourManagers.begin(), behaviourManagers.end());
	EXPECT_EQ(behaviourManagers[0], Slot(ManagerContext::kBehaviourManager)->GetInstanceID());
	// The update manager after the game object is no manager of the scene:
	// the slot got a run-time one.
	ASSERT_NE(nullptr, Slot(ManagerContext::kUpdateManager));
	EXPECT_LT(Slot(ManagerContext::kUpdateManager)->GetInstanceID(), 0);
	EXPECT_EQ(2, CountLive(ClassID::kUpdateManager));
}

TEST_F(SaveAndLoadHelperTest, AMissingSceneFileIsLoggedAndLeavesFreshSceneManagers)
{
	WriteMainData({"Ground"});
	StartEngine();
	DestroyWorld();
	std::set<long> ids;
	GameReleaseLoadLevel("level9", &ids, true);

	ASSERT_TRUE(m_Log.Contains("couldn't load scene: level9"));
	for (const CapturedLog& log : m_Log.Logs())
	{
		if (log.message == "couldn't load scene: level9")
		{
			EXPECT_EQ("Runtime/Misc/SaveAndLoadHelper", log.file);
			EXPECT_EQ(647, log.line);
			EXPECT_EQ(kError, log.mode);
		}
	}
	EXPECT_TRUE(ids.empty());
	EXPECT_TRUE(LiveGameObjectNames().empty());
	EXPECT_NE(nullptr, Slot(ManagerContext::kBehaviourManager));
	EXPECT_NE(nullptr, Slot(ManagerContext::kTimeManager));
}

TEST_F(SaveAndLoadHelperTest, DestroyWorldKeepsDontSaveObjectsAssetsAndGlobalManagers)
{
	WriteMainData({"Ground", "Hero"});
	StartEngine();
	Vorlan::GameObject& kept = MakeSceneObject("Kept");
	kept.SetHideFlags(4);
	const int runtimeTextureID = Object::Produce(ClassID::kTexture2D)->GetInstanceID();
	Object* sceneManager = Slot(ManagerContext::kBehaviourManager);
	const int sceneManagerID = sceneManager->GetInstanceID();

	DestroyWorld();

	EXPECT_EQ((std::vector<std::string>{"Kept"}), LiveGameObjectNames());
	// A run-time texture is a scene object like any other.
	EXPECT_EQ(nullptr, Object::IDToPointer(runtimeTextureID));
	EXPECT_EQ(nullptr, Object::IDToPointer(sceneManagerID));
	EXPECT_EQ(0, CountLive(ClassID::kLevelGameManager));
	EXPECT_NE(nullptr, Slot(ManagerContext::kTimeManager));
	EXPECT_EQ(0U, m_Log.Count());
}

TEST_F(SaveAndLoadHelperTest, DestroyWorldReportsASceneManagerOutsideTheSlots)
{
	WriteMainData({"Ground"});
	StartEngine();
	CreateManager(ClassID::kBehaviourManager);

	DestroyWorld();

	EXPECT_EQ(1, CountLive(ClassID::kLevelGameManager));
	EXPECT_TRUE(m_Log.Contains("Object::FindAllDerivedObjects (ClassID (LevelGameManager), NULL)"));
	EXPECT_FALSE(m_Log.Contains("!objects.empty ()"));
}

TEST_F(SaveAndLoadHelperTest, AdditiveLoadAddsTheObjectsButNotTheManagers)
{
	WriteMainData({"Ground"});
	StartEngine();
	Object* behaviourManager = Slot(ManagerContext::kBehaviourManager);

	SceneFile level;
	level.Add(*CreateManager(ClassID::kBehaviourManager), 1);
	AddSceneObjects(level, {"Tree", "Rock"}, 2);
	level.WriteAndForget("level0");
	SceneFile managersOnly;
	managersOnly.Add(*CreateManager(ClassID::kUpdateManager), 1);
	managersOnly.WriteAndForget("level1");

	GameReleaseLoadLevelAdditive("level0");
	GameReleaseLoadLevelAdditive("level1");

	EXPECT_EQ((std::vector<std::string>{"Ground", "Rock", "Tree"}), LiveGameObjectNames());
	EXPECT_EQ(behaviourManager, Slot(ManagerContext::kBehaviourManager));
	EXPECT_EQ(1, CountLive(ClassID::kBehaviourManager));
	EXPECT_EQ(1, CountLive(ClassID::kUpdateManager));
	// The added objects are released from their file.
	std::vector<Object*> gameObjects;
	Object::FindObjectsOfType(ClassID::kGameObject, &gameObjects);
	for (Object* go : gameObjects)
		EXPECT_FALSE(go->IsPersistent());
	std::set<long> stillMapped;
	GetPersistentManager().GetLoadedObjectIDsAtPath("level0", &stillMapped);
	EXPECT_TRUE(stillMapped.empty());
}

// Textures stored in a file and referenced by nothing are unloaded, and read
// again when something references them later; run-time textures, textures
// marked don't-save and referenced textures stay.
TEST_F(SaveAndLoadHelperTest, SharedAssetCollectionUnloadsUnreferencedStoredTextures)
{
	for (int flags = 0; flags < 2; ++flags)
	{
		SCOPED_TRACE(flags);
		SceneFile assets;
		Object* unused = Object::Produce(ClassID::kTexture2D);
		Object* referenced = Object::Produce(ClassID::kTexture2D);
		Object* dontSave = Object::Produce(ClassID::kTexture2D);
		assets.Add(*unused, 1);
		assets.Add(*referenced, 2);
		assets.Add(*dontSave, 3);
		assets.WriteAndForget("sharedassets" + std::to_string(flags));
		const std::string path = "sharedassets" + std::to_string(flags);
		PersistentManager& persistent = GetPersistentManager();
		const int unusedID = persistent.GetInstanceIDFromPathAndFileID(path, 1);
		const int referencedID = persistent.GetInstanceIDFromPathAndFileID(path, 2);
		const int dontSaveID = persistent.GetInstanceIDFromPathAndFileID(path, 3);
		ASSERT_NE(nullptr, ReadObjectFromPersistentManager(unusedID));
		ASSERT_NE(nullptr, ReadObjectFromPersistentManager(referencedID));
		ReadObjectFromPersistentManager(dontSaveID)->SetHideFlags(4);
		Object* runtimeTexture = Object::Produce(ClassID::kTexture2D);

		// A run-time object (a root) that references one of them.
		ResourceManager* holder = static_cast<ResourceManager*>(Object::Produce(ClassID::kResourceManager));
		holder->m_Container.insert(std::make_pair(std::string("hero"), PPtr<Object>::FromInstanceID(referencedID)));

		GarbageCollectSharedAssets(flags != 0, flags == 0);

		EXPECT_EQ(nullptr, Object::IDToPointer(unusedID));
		EXPECT_NE(nullptr, Object::IDToPointer(referencedID));
		EXPECT_NE(nullptr, Object::IDToPointer(dontSaveID));
		EXPECT_NE(nullptr, Object::IDToPointer(runtimeTexture->GetInstanceID()));
		// Still known to the persistent manager: read again on demand.
		Object* reread = PPtr<Object>::FromInstanceID(unusedID);
		ASSERT_NE(nullptr, reread);
		EXPECT_EQ(ClassID::kTexture2D, reread->GetClassID());
		CleanupAllObjects(false);
	}
}

// The collector reads (preloads) what the roots reach but is not in memory.
TEST_F(SaveAndLoadHelperTest, CollectorPreloadsWhatTheRootsReach)
{
	SceneFile assets;
	assets.Add(*Object::Produce(ClassID::kTexture2D), 1);
	assets.WriteAndForget("sharedassets0");
	const int textureID = GetPersistentManager().GetInstanceIDFromPathAndFileID("sharedassets0", 1);
	ASSERT_EQ(nullptr, Object::IDToPointer(textureID));

	ResourceManager* holder = static_cast<ResourceManager*>(Object::Produce(ClassID::kResourceManager));
	holder->m_Container.insert(std::make_pair(std::string("t"), PPtr<Object>::FromInstanceID(textureID)));
	std::set<Object*> marked;
	GarbageCollectorOld collector;
	collector.CollectWithRoots({holder}, &marked);

	Object* texture = Object::IDToPointer(textureID);
	ASSERT_NE(nullptr, texture);
	EXPECT_EQ((std::set<Object*>{holder, texture}), marked);
}

TEST_F(SaveAndLoadHelperTest, CleanupAllObjectsKeepingDontSaveSparesOnlyPlainObjects)
{
	WriteMainData({"Ground"});
	StartEngine();
	// The generated built-in textures (while an earlier test has not
	// destroyed them) are plain don't-save objects as well.
	std::vector<int> kept;
	Object::FindAllDerivedObjects(ClassID::kTexture, &kept);
	Vorlan::GameObject& keptGO = MakeSceneObject("Kept");
	keptGO.SetHideFlags(4);
	Object* keptTexture = Object::Produce(ClassID::kTexture2D);
	keptTexture->SetHideFlags(4);
	kept.push_back(keptTexture->GetInstanceID());
	Slot(ManagerContext::kTimeManager)->SetHideFlags(4);
	const int defaultShaderID = Shader::GetDefault()->GetInstanceID();

	CleanupAllObjects(true);

	EXPECT_TRUE(LiveGameObjectNames().empty());
	for (int slot = 1; slot < ManagerContext::kManagerCount; ++slot)
		EXPECT_EQ(nullptr, Slot(slot)) << slot;
	EXPECT_EQ(0, CountLive(ClassID::kTimeManager));
	// The built-in default shader is a don't-save object of the engine's.
	std::vector<int> left;
	Object::FindAllDerivedObjects(ClassID::kObject, &left);
	std::sort(left.begin(), left.end());
	kept.push_back(defaultShaderID);
	std::sort(kept.begin(), kept.end());
	EXPECT_EQ(kept, left);

	CleanupAllObjects(false);
	left.clear();
	Object::FindAllDerivedObjects(ClassID::kObject, &left);
	EXPECT_TRUE(left.empty());
}

// CleanupEngine ends the registrations for the rest of the process, so it
// runs in a child process.
TEST_F(SaveAndLoadHelperTest, CleanupEngineLeavesNothingAlive)
{
	WriteMainData({"Ground", "Hero"});
	StartEngine();
	EXPECT_EXIT(
		{
			CleanupEngine();
			std::vector<int> left;
			Object::FindAllDerivedObjects(ClassID::kObject, &left);
			bool slotsEmpty = true;
			for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
				slotsEmpty = slotsEmpty && GetManagerContext().m_Managers[slot] == nullptr;
			fprintf(stderr, "left %d slots %s\n", static_cast<int>(left.size()), slotsEmpty ? "empty" : "full");
			fflush(stderr);
			_exit(left.empty() && slotsEmpty ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "left 0 slots empty");
}
}
