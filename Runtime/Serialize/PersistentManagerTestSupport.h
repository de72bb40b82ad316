#pragma once
// The end of a test's persistent manager: the objects loaded from its files
// go first, then the manager.
#include <memory>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

// Deletes every live object bound to a file of the manager, as a scene is
// unloaded: the game objects first, then the rest. The objects of a file are
// deleted together, so none of them reaches for the others (no link is
// resolved, nothing is loaded again).
inline void DestroyLoadedObjects(PersistentManager& manager)
{
	std::vector<int> live;
	for (const auto& entry : manager.GetRemapper().m_SerializedObjectToInstanceID)
	{
		if (Object::IDToPointer(entry.second) != nullptr)
			live.push_back(entry.second);
	}
	for (bool gameObjects : { true, false })
	{
		for (int id : live)
		{
			Object* object = Object::IDToPointer(id);
			if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject) == gameObjects)
				delete object;
		}
	}
}

// DestroyLoadedObjects, then the manager; nothing when there is none.
template<class Manager>
void DestroyPersistentManager(std::unique_ptr<Manager>& manager)
{
	if (manager == nullptr)
		return;
	DestroyLoadedObjects(*manager);
	manager.reset();
}
