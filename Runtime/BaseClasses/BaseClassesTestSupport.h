#pragma once
// Test helper: brings the object model up once per test program, in the
// engine's start-up order (InitializeObjectModel).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

inline void InitializeObjectModelForTests()
{
	InitializeObjectModel();
}

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PersistentManagerInterface.h"

// A persistent manager over a table of "stored" objects: instance ID -> class
// ID. Reading one produces it under that ID; everything else is unknown. It is
// installed for its lifetime.
class FakePersistentManager : public PersistentManagerInterface
{
public:
	FakePersistentManager() { Service<PersistentManagerInterface>::Install(this); }
	~FakePersistentManager() override { Service<PersistentManagerInterface>::Install(nullptr); }

	Object* ReadObject(int instanceID) override
	{
		++m_ReadCount;
		std::map<int, int>::const_iterator it = m_Stored.find(instanceID);
		if (it == m_Stored.end())
			return nullptr;
		Object* object = Object::Produce(it->second, instanceID);
		if (object != nullptr)
			object->SetIsPersistent(true);
		return object;
	}
	bool IsObjectAvailable(int instanceID) override { return m_Stored.count(instanceID) != 0; }
	int GetSerializedClassID(long instanceID) override
	{
		std::map<int, int>::const_iterator it = m_Stored.find(static_cast<int>(instanceID));
		return it != m_Stored.end() ? it->second : -1;
	}
	void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override { m_Unpersisted.push_back(std::make_pair(instanceID, mode)); }
	// Stored objects sit in file 0 at file ID = instance ID / 2.
	bool MemoryIDToFileID(long instanceID, long* localFileIndex, long* fileID) override
	{
		*localFileIndex = 0;
		*fileID = instanceID / 2;
		return true;
	}
	void FileIDToMemoryID(long, long fileID, long* instanceID) override { *instanceID = fileID * 2; }

	std::map<int, int> m_Stored;
	std::vector<std::pair<int, UnpersistMode>> m_Unpersisted;
	int m_ReadCount = 0;
};

// A reset, named, active game object (with a reset transform when asked); its
// instance ID is appended to owned, for the test to destroy it afterwards
// unless the test destroyed it itself.
inline Vorlan::GameObject& ProduceTestGameObject(const std::string& name, bool withTransform, std::vector<int>& owned)
{
	Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
	go->Reset();
	go->SetName(name);
	if (withTransform)
	{
		Transform* transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		transform->Reset();
		go->AddComponent(transform);
	}
	owned.push_back(go->GetInstanceID());
	return *go;
}

inline Transform& TransformOf(Vorlan::GameObject& go)
{
	return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
}
