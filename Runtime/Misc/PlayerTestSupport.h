#pragma once
// Test helpers for start-up and scene loading: a fixture that brings the
// engine up (without a device) around a fresh data folder and a persistent
// manager, a writer of small scene files made from live objects, and a probe
// component that records the player's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/File.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace PlayerTesting
{
// The messages the probes received, as "<probe>.<message>(<argument>)".
inline std::vector<std::string>& Received()
{
	static std::vector<std::string> gReceived;
	return gReceived;
}

// A component of a class no scene file stores (the character joint's), with
// handlers for the player's three messages.
const int kProbeClassID = ClassID::kCharacterJoint;

class PlayerProbe : public Vorlan::Component
{
public:
	explicit PlayerProbe(const std::string& label) : Vorlan::Component(kCreateObjectDefault), m_Label(label) {}
	int GetClassID() const override { return kProbeClassID; }
	void Activate() override { Received().push_back(m_Label + ".Activate"); }
	void Deactivate(Vorlan::DeactivateOperation operation) override { Received().push_back(m_Label + ".Deactivate(" + std::to_string(operation) + ")"); }

	std::string m_Label;
	// Set: the probe clears the quit flag when told the player quits.
	bool m_CancelQuit = false;
};

// What Application.CancelQuit does: clears the input manager's quit flag.
inline void CancelQuitFromScript()
{
	TestHook<InputInterface>::Get().SetShouldQuit(false);
}

inline void OnLevelWasLoaded(void* receiver, int, MessageData& data)
{
	PlayerProbe& probe = *static_cast<PlayerProbe*>(static_cast<Object*>(receiver));
	Received().push_back(probe.m_Label + ".OnLevelWasLoaded(" + std::to_string(data.GetData<int>()) + ")");
}

inline void OnApplicationPause(void* receiver, int, MessageData& data)
{
	PlayerProbe& probe = *static_cast<PlayerProbe*>(static_cast<Object*>(receiver));
	Received().push_back(probe.m_Label + ".OnApplicationPause(" + (data.GetData<bool>() ? "true" : "false") + ")");
}

inline void OnApplicationQuit(void* receiver, int, MessageData&)
{
	PlayerProbe& probe = *static_cast<PlayerProbe*>(static_cast<Object*>(receiver));
	Received().push_back(probe.m_Label + ".OnApplicationQuit()");
	if (probe.m_CancelQuit)
		CancelQuitFromScript();
}

// Registers the probe's handlers in the engine's dispatch table; the engine's
// own handlers are registered again with them.
inline void InstallProbeHandlers()
{
	Object::CallInitializeClass();
	Vorlan::RegisterMessageHandler(kProbeClassID, kLevelWasLoaded, OnLevelWasLoaded, typeid(int).name());
	Vorlan::RegisterMessageHandler(kProbeClassID, kPlayerPause, OnApplicationPause, typeid(bool).name());
	Vorlan::RegisterMessageHandler(kProbeClassID, kPlayerQuit, OnApplicationQuit, nullptr);
	Vorlan::InitializeMessageHandlers();
}

// A scene file made from live objects: each object is given a file ID, and
// references between the file's objects are stored as references into the
// file, references to objects placed in other files (AddElsewhere) as
// references into those; references to anything else are stored as null.
class SceneFile
{
public:
	void Add(Object& object, int fileID) { m_FileIDs[object.GetInstanceID()] = fileID; }
	// The object lies at fileID of the data file path (written by the test
	// itself): references to it go there. It is not written or deleted here.
	void AddElsewhere(Object& object, const std::string& path, int fileID) { m_Elsewhere[object.GetInstanceID()] = {path, fileID}; }

	// Writes the file under the name where the persistent manager will open
	// it (the name inside its data folder), then deletes the live objects (so
	// that loading reads them from the file).
	void WriteAndForget(const std::string& name)
	{
		SerializedFileWriter writer(name);
		writer.SetReferenceResolver([this, name](int instanceID, std::string* path, int* fileID) {
			std::map<int, int>::const_iterator found = m_FileIDs.find(instanceID);
			if (found != m_FileIDs.end())
			{
				*path = name;
				*fileID = found->second;
				return true;
			}
			std::map<int, std::pair<std::string, int>>::const_iterator elsewhere = m_Elsewhere.find(instanceID);
			if (elsewhere == m_Elsewhere.end())
				return false;
			*path = elsewhere->second.first;
			*fileID = elsewhere->second.second;
			return true;
		});
		for (std::map<int, int>::const_iterator it = m_FileIDs.begin(); it != m_FileIDs.end(); ++it)
			EXPECT_TRUE(writer.AddObject(*Object::IDToPointer(it->first), it->second));
		EXPECT_TRUE(writer.WriteToFile(GetPersistentManager().RemapToAbsolutePath(name)));

		// Game objects take their components with them.
		for (std::map<int, int>::const_iterator it = m_FileIDs.begin(); it != m_FileIDs.end(); ++it)
		{
			Object* object = Object::IDToPointer(it->first);
			if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject))
				delete object;
		}
		for (std::map<int, int>::const_iterator it = m_FileIDs.begin(); it != m_FileIDs.end(); ++it)
			delete Object::IDToPointer(it->first);
		m_FileIDs.clear();
		m_Elsewhere.clear();
	}

private:
	std::map<int, int> m_FileIDs; // instance ID -> file ID
	std::map<int, std::pair<std::string, int>> m_Elsewhere; // instance ID -> (path, file ID)
};

// The global managers of a main data file, at file ID slot + 1; the slots
// listed in `leaveOut` get nothing there.
inline void AddGlobalManagers(SceneFile& file, const std::vector<int>& leaveOut = std::vector<int>())
{
	const ManagerContext& context = GetManagerContext();
	for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
	{
		const int classID = context.m_ManagerClassIDs[slot];
		if (classID == -1 || std::find(leaveOut.begin(), leaveOut.end(), slot) != leaveOut.end())
			continue;
		Object* manager = CreateManager(classID);
		if (slot == ManagerContext::kBuildSettings)
			static_cast<BuildSettings*>(manager)->m_Levels = {"Assets/Main.scene", "Assets/Forest.scene", "Assets/Cave.scene"};
		file.Add(*manager, slot + 1);
	}
}

// A named game object with a transform, optionally a child of parent.
inline Vorlan::GameObject& MakeSceneObject(const std::string& name, Vorlan::GameObject* parent = nullptr)
{
	Vorlan::GameObject* go = CreateGameObject(name, "Transform", nullptr);
	if (parent != nullptr)
		TransformOf(*go).SetParent(&TransformOf(*parent), false);
	return *go;
}

// The live game objects' names, sorted.
inline std::vector<std::string> LiveGameObjectNames()
{
	std::vector<Object*> objects;
	Object::FindObjectsOfType(ClassID::kGameObject, &objects);
	std::vector<std::string> names;
	for (Object* object : objects)
		names.push_back(object->GetName());
	std::sort(names.begin(), names.end());
	return names;
}

// Brings the object model and the engine up once, and gives every test a
// fresh data folder, a persistent manager over it and an empty world;
// afterwards every object is deleted again.
class PlayerFixture : public LogCaptureTest
{
protected:
	static void SetUpTestSuite()
	{
		InitializeObjectModelForTests();
		// Spent here, so that it cannot rebuild the message table (without the
		// probes' handlers) in the middle of a test.
		InitializeEngineGraphics(false);
	}

	void SetUp() override
	{
		m_Persistent = new PathNamePersistentManager(0, 2, m_Folder.Path());
		gLoadLevel.ResetLoadLevel(-1);
		Received().clear();
	}

	void TearDown() override
	{
		CleanupAllObjects(false);
		delete m_Persistent;
		gLoadLevel.ResetLoadLevel(-1);
		Received().clear();
	}

	// A main data file with every global manager and, after them, a scene of
	// the named root objects.
	void WriteMainData(const std::vector<std::string>& sceneObjects, const std::vector<int>& leaveOut = std::vector<int>())
	{
		SceneFile file;
		AddGlobalManagers(file, leaveOut);
		AddSceneObjects(file, sceneObjects, 100);
		file.WriteAndForget(kMainData);
	}

	// Root game objects with a transform each, from file ID firstFileID on.
	static void AddSceneObjects(SceneFile& file, const std::vector<std::string>& names, int firstFileID)
	{
		int fileID = firstFileID;
		for (const std::string& name : names)
		{
			Vorlan::GameObject& go = MakeSceneObject(name);
			file.Add(go, fileID++);
			file.Add(TransformOf(go), fileID++);
		}
	}

	// Start-up as the player does it, up to the first scene.
	void StartEngine()
	{
		ASSERT_EQ("", PlayerLoadSettingsAndInput(kMainData));
		ASSERT_EQ("", PlayerLoadGlobalManagers(kMainData));
		std::set<long> ids;
		gLoadLevel.ResetLoadLevel(0);
		GameReleaseLoadLevel(kMainData, &ids, false);
	}

	TemporaryFolder m_Folder;
	PathNamePersistentManager* m_Persistent = nullptr;
};
}
