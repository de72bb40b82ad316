#pragma once
// Managers: the engine's services as serializable objects, each reached
// through its fixed slot in the 26-slot manager context. Slots 0-16 hold the
// global managers (derived from GlobalGameManager), loaded once and kept for
// the whole run; slots 17-25 hold the scene managers (derived from
// LevelGameManager), replaced by every complete scene load.
#include "Runtime/BaseClasses/BaseObject.h"

class GameManager : public EditorExtension
{
	REGISTER_DERIVED_CLASS(GameManager, EditorExtension)
	DECLARE_OBJECT_SERIALIZE(GameManager)

	explicit GameManager(ObjectCreationMode mode) : EditorExtension(mode) {}
	// Clears every context slot that holds this manager, so a destroyed
	// manager is never reachable through the context.
	~GameManager() override;

	// A manager's per-frame work, for the managers that have any.
	virtual void Update() {}
};

template<class TransferFunction>
void GameManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// A manager that lives for the whole run. Stores no fields of its own.
class GlobalGameManager : public GameManager
{
	REGISTER_DERIVED_CLASS(GlobalGameManager, GameManager)
	DECLARE_OBJECT_SERIALIZE(GlobalGameManager)

	explicit GlobalGameManager(ObjectCreationMode mode) : GameManager(mode) {}
	// A manager is named after its class.
	const std::string& GetName() const override { return GetClassName(); }
};

template<class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// A manager that belongs to one scene. Stores no fields of its own.
class LevelGameManager : public GameManager
{
	REGISTER_DERIVED_CLASS(LevelGameManager, GameManager)

	// Stored under its base's type name, "GameManager".
	static const char* GetTypeString() { return "GameManager"; }
	template<class TransferFunction> void Transfer(TransferFunction& transfer);
	DECLARE_VIRTUAL_REDIRECT_TRANSFER()

	explicit LevelGameManager(ObjectCreationMode mode) : GameManager(mode) {}
	const std::string& GetName() const override { return GetClassName(); }
};

template<class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

// The 26 manager slots. Each slot's manager is of the slot's class or derives
// from it; a slot whose class is not registered (-1) stays empty.
class ManagerContext
{
public:
	enum Slot
	{
		// Global managers.
		kPlayerSettings = 0,
		kInputManager,
		kTagManager,
		kAudioManager,
		kScriptMapper,
		kMonoManager,
		kRenderManager,
		kTimeManager,
		kAnimationManager,
		kDelayedCallManager,
		kPhysicsManager,
		kBuildSettings,
		kNotificationManager,
		kQualitySettings,
		kResourceManager,
		kNetworkManager,
		kMasterServerInterface,
		kGlobalManagerCount,
		// Scene managers.
		kScene = kGlobalManagerCount,
		kBehaviourManager,
		kFixedBehaviourManager,
		kLateBehaviourManager,
		kUpdateManager,
		kPipelineManager,
		kRenderSettings,
		kHaloManager,
		kLightmapSettings,
		kManagerCount
	};

	// Sets each slot's class ID from its class name; -1 where no class of that
	// name is registered. Runs after Object::InitializeAllClasses.
	void InitializeClasses();

	Object* m_Managers[kManagerCount] = {};
	int m_ManagerClassIDs[kManagerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The slot's manager, null when the slot is empty (or not a slot).
Object* GetManagerFromContext(int slot);
// The same, for callers that expect the manager may be missing.
Object* GetManagerPtrFromContext(int slot);
ManagerContext& GetManagerContext();
