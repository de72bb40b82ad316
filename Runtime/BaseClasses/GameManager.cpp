/*
 * Owns the one ManagerContext that the accessors return, fills its class IDs from the slot names,
 * and empties every slot that still points at a manager being destroyed. Slot lookups check the
 * range; anything outside 0 to kManagerCount-1 asserts and gives null.
 */
#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ManagerContext gContext;

// Indexed by ManagerContext::Slot: reordering either this table or the enum gives slots the wrong
// class.
const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
	"PlayerSettings",
	"InputManager",
	"TagManager",
	"AudioManager",
	"ScriptMapper",
	"MonoManager",
	"RenderManager",
	"TimeManager",
	"AnimationManager",
	"DelayedCallManager",
	"PhysicsManager",
	"BuildSettings",
	"NotificationManager",
	"QualitySettings",
	"ResourceManager",
	"NetworkManager",
	"MasterServerInterface",
	"Scene",
	"BehaviourManager",
	"FixedBehaviourManager",
	"LateBehaviourManager",
	"UpdateManager",
	"PipelineManager",
	"RenderSettings",
	"HaloManager",
	"LightmapSettings",
};

bool IsSlot(int slot)
{
	return slot >= 0 && slot < ManagerContext::kManagerCount;
}
}

GameManager::~GameManager()
{
	for (int i = 0; i < ManagerContext::kManagerCount; ++i)
	{
		// Scans all slots rather than stopping at the first, since one manager may be stored in
		// several.
		if (gContext.m_Managers[i] == this)
			gContext.m_Managers[i] = nullptr;
	}
}

void ManagerContext::InitializeClasses()
{
	for (int i = 0; i < kManagerCount; ++i)
		m_ManagerClassIDs[i] = -1;
	for (int i = 0; i < kManagerCount; ++i)
		m_ManagerClassIDs[i] = Object::StringToClassID(kSlotClassNames[i]);
}

Object* GetManagerFromContext(int slot)
{
	if (!IsSlot(slot))
	{
		AssertString("Manager context slot out of range");
		return nullptr;
	}
	return gContext.m_Managers[slot];
}

Object* GetManagerPtrFromContext(int slot)
{
	return GetManagerFromContext(slot);
}

ManagerContext& GetManagerContext()
{
	return gContext;
}

IMPLEMENT_OBJECT_SERIALIZE(GameManager)
IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)
IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)
