#include "Runtime/Misc/SaveAndLoadHelper.h"

#include <map>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/CoreClasses.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Runtime/Filters/Particles/ParticleClasses.h"
#include "Runtime/GUI/GUIClasses.h"
#include "Runtime/Filters/Particles/ParticleInterface.h"
#include "Runtime/GUI/GUIClasses.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTextureInterface.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Input/InputClasses.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Misc/EngineInternalCalls.h"
#include "Runtime/Misc/MiscClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoClasses.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

const char* const kSaveAndLoadHelperFile = "Runtime/Misc/SaveAndLoadHelper";

namespace
{
// The once-only flags of the two initialisation functions.
bool gEngineInitializedNoGraphics = false;
bool gEngineInitializedGraphics = false;

// Hide flag 4: the object outlives scene changes and is never unloaded by the
// shared-asset collection.
const int kDontSave = 4;

bool IsDontSave(const Object& object)
{
	return (object.GetHideFlags() & kDontSave) != 0;
}

Object* ResolveObject(int instanceID)
{
	return PPtr<Object>::FromInstanceID(instanceID);
}

bool IsRegisteredClass(int classID)
{
	return Object::ClassIDToRTTI(classID) != nullptr;
}

void ReportSceneError(const std::string& message, int line)
{
	DebugStringToFile(message, 0, kSaveAndLoadHelperFile, line, kError);
}

// The physics manager is woken again (mode 0) after a scene load, so it
// drops the physic materials that can no longer be loaded.
void AwakePhysicsManager()
{
	Object* physics = GetManagerFromContext(ManagerContext::kPhysicsManager);
	if (physics != nullptr)
		physics->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void RunDelayedCallsAfterLoad()
{
	DelayedCallManager* delayed = GetDelayedCallManager();
	if (delayed != nullptr)
		delayed->Update(DelayedCallManager::kPassAfterLoad);
}

// The live objects of the instance table; each sweep of the clean-up lists
// them anew, because deleting one object may delete others.
std::vector<int> AllLiveObjectIDs()
{
	std::vector<int> ids;
	Object::FindAllDerivedObjects(ClassID::kObject, &ids);
	return ids;
}

// Deletes (virtual deleting destructor, no persistent manager involved) every
// live object that `condition` accepts; IDs already gone are skipped.
template<class Condition>
void DeleteObjectsWhere(Condition condition)
{
	const std::vector<int> ids = AllLiveObjectIDs();
	for (size_t i = 0; i < ids.size(); ++i)
	{
		Object* object = Object::IDToPointer(ids[i]);
		if (object != nullptr && condition(*object))
			delete object;
	}
}

// The head of managers of a scene file: walking its file IDs in file order,
// an entry of a registered manager class is one of the head's managers, an
// entry of an unregistered class is passed over, and the first entry of a
// registered class that is not a manager ends the head.
struct ManagerHead
{
	struct Entry
	{
		int instanceID;
		int classID;
	};
	std::vector<Entry> managers; // in file order
	size_t end = 0;              // the position in fileIDs just past the last manager
};

ManagerHead ScanManagerHead(PersistentManager& persistent, const std::string& path, const std::vector<long>& fileIDs)
{
	ManagerHead head;
	for (size_t i = 0; i < fileIDs.size(); ++i)
	{
		const int instanceID = persistent.GetInstanceIDFromPathAndFileID(path, static_cast<int>(fileIDs[i]));
		const int classID = persistent.GetSerializedClassID(instanceID);
		if (!IsRegisteredClass(classID))
			continue;
		if (!Object::IsDerivedFromClassID(classID, ClassID::kGameManager))
			break;
		head.managers.push_back({ instanceID, classID });
		head.end = i + 1;
	}
	return head;
}

// Gives the manager slots [first, end), in slot order, what choose(slot,
// classID, &manager) picks; a slot without a registered class (-1) gets null
// unasked. A slot is assigned after its choice, so whatever the choice wakes
// sees the slot as it was. choose returns false to stop at once: that slot
// and the later ones keep what they hold. Returns whether the walk finished.
template<class Choose>
bool AssignManagerSlots(int first, int end, Choose choose)
{
	ManagerContext& context = GetManagerContext();
	for (int slot = first; slot < end; ++slot)
	{
		const int classID = context.m_ManagerClassIDs[slot];
		Object* manager = nullptr;
		if (classID != -1 && !choose(slot, classID, &manager))
			return false;
		context.m_Managers[slot] = manager;
	}
	return true;
}
}

void RegisterAllClasses()
{
	static bool registered = false;
	if (registered)
		return;
	registered = true;
	RegisterCoreClasses();
	InstallPersistentManagerService();
	RegisterMiscClasses();
	RegisterInputClasses();
	RegisterMonoClasses();
	RegisterMeshClasses();
	RegisterGraphicsClasses();
	RegisterCameraClasses();
	RegisterShaderClasses();
	RegisterTextGUIClasses();
	RegisterAnimationSubsystemClasses();
	RegisterPhysicsSubsystemClasses();
	RegisterAudioSubsystemClasses();
	RegisterParticlesSubsystemClasses();
	InstallEngineInternalCalls();
}

void InitializeObjectModel()
{
	static bool initialized = false;
	if (initialized)
		return;
	initialized = true;
	RegisterAllClasses();
	InitializeEngineNoGraphics();
	Object::CallInitializeClass();
	Vorlan::GameObject::InitializeMessageHandlers();
}

bool InitializeEngineNoGraphics()
{
	if (gEngineInitializedNoGraphics)
		return true;
	Object::InitializeAllClasses();
	Vorlan::GameObject::InitializeMessageIdentifiers();
	GetManagerContext().InitializeClasses();
	RegisterDefaultTagsAndLayerMasks();
	gEngineInitializedNoGraphics = true;
	return true;
}

std::string PlayerLoadSettingsAndInput(const std::string& path)
{
	static const int kEarlySlots[] = {
		ManagerContext::kPlayerSettings,
		ManagerContext::kInputManager,
		ManagerContext::kBuildSettings,
		ManagerContext::kRenderManager,
		ManagerContext::kQualitySettings,
	};

	ManagerContext& context = GetManagerContext();
	PersistentManager& persistent = GetPersistentManager();
	for (int slot : kEarlySlots)
	{
		const int instanceID = persistent.GetInstanceIDFromPathAndFileID(path, slot + 1);
		Object* manager = ResolveObject(instanceID);
		// A slot only ever holds an object of its class: one of another class
		// is not stored (and start-up fails).
		const bool fits = manager != nullptr && manager->IsDerivedFrom(context.m_ManagerClassIDs[slot]);
		context.m_Managers[slot] = fits ? manager : nullptr;
		if (!fits)
			return Format("Could not preload global game manager #%i", slot);
	}
	return std::string();
}

bool InitializeEngineGraphics(bool flag)
{
	(void)flag;
	if (gEngineInitializedGraphics)
		return true;
	DuvaveViz::InitDuvaveViz();
	DuvaveViz::LoadBuiltinBaseState();
	Object::CallInitializeClass();
	builtintex::GenerateBuiltinTextures();
	Vorlan::GameObject::InitializeMessageHandlers();
	GetBuiltinResourceManager().InitializeResources();
	Service<ShaderInterface>::Get().GetDefaultShader();
	gEngineInitializedGraphics = true;
	return true;
}

std::string PlayerLoadGlobalManagers(const char* path)
{
	PersistentManager& persistent = GetPersistentManager();
	int failedSlot = -1;
	const bool loaded = AssignManagerSlots(0, ManagerContext::kGlobalManagerCount, [&](int slot, int slotClassID, Object** manager) {
		const int instanceID = persistent.GetInstanceIDFromPathAndFileID(path, slot + 1);
		const int storedClassID = persistent.GetSerializedClassID(instanceID);
		if (!IsRegisteredClass(storedClassID) || !Object::IsDerivedFromClassID(storedClassID, ClassID::kGlobalGameManager))
		{
			*manager = CreateManager(slotClassID);
			return true;
		}
		Object* stored = ResolveObject(instanceID);
		if (stored == nullptr || !stored->IsDerivedFrom(slotClassID))
		{
			failedSlot = slot;
			return false;
		}
		*manager = stored->IsDerivedFrom(ClassID::kGameManager) ? stored : nullptr;
		return true;
	});
	if (!loaded)
		return Format("Could not load global game manager #%i\n", failedSlot);

	const std::string problems = ResetManagerContextFromLoaded();
	if (!problems.empty())
		return Format("PlayerLoadGlobalManagers: %s\n", problems.c_str());
	return std::string();
}

std::string ResetManagerContextFromLoaded()
{
	std::string result;
	AssignManagerSlots(0, ManagerContext::kManagerCount, [&result](int slot, int classID, Object** manager) {
		std::vector<int> instances;
		Object::FindAllDerivedObjects(classID, &instances);
		const bool global = slot < ManagerContext::kGlobalManagerCount;
		if (instances.size() == 1)
			*manager = Object::IDToPointer(instances[0]);
		else if (instances.empty())
		{
			if (global)
				result += " Missing " + Object::ClassIDToString(classID);
		}
		else if (global)
			result += " Too many instances of " + Object::ClassIDToString(classID);
		return true;
	});
	return result;
}

Object* CreateManager(int classID)
{
	Object* manager = Object::Produce(classID, 0, kCreateObjectDefault);
	if (manager == nullptr)
		return nullptr;
	manager->Reset();
	manager->SetName(Object::ClassIDToString(classID));
	return manager;
}

int LoadSceneCompletely(const std::string& path)
{
	TestHook<RenderLoopInterface>::Get().SetRender2TextureRequired(false);

	// The global managers stay alive; only the pointers go.
	ManagerContext& context = GetManagerContext();
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
		context.m_Managers[slot] = nullptr;

	// Candidates per class: the file's head of managers, then every manager in
	// memory (the global managers and any made at run time).
	std::map<int, std::set<int>> managersByClass;
	PersistentManager& persistent = GetPersistentManager();
	std::vector<long> fileIDs;
	persistent.GetAllFileIDs(path, &fileIDs);
	for (const ManagerHead::Entry& stored : ScanManagerHead(persistent, path, fileIDs).managers)
		managersByClass[stored.classID].insert(stored.instanceID);

	std::vector<int> liveManagers;
	Object::FindAllDerivedObjects(ClassID::kGameManager, &liveManagers);
	for (int instanceID : liveManagers)
	{
		Object* manager = Object::IDToPointer(instanceID);
		if (manager != nullptr)
			managersByClass[manager->GetClassID()].insert(instanceID);
	}

	// The lowest instance ID wins: run-time managers (negative IDs) come
	// before stored ones. A stored manager is read and woken here, before
	// the rest of the file.
	AssignManagerSlots(0, ManagerContext::kManagerCount, [&managersByClass](int, int classID, Object** manager) {
		std::map<int, std::set<int>>::const_iterator found = managersByClass.find(classID);
		if (found == managersByClass.end() || found->second.empty())
			*manager = CreateManager(classID);
		else
			*manager = ResolveObject(*found->second.begin());
		return true;
	});

	if (fileIDs.empty())
		return persistent.LoadFileCompletely(path, nullptr, 0);
	return persistent.LoadFileCompletely(path, fileIDs.data(), static_cast<int>(fileIDs.size()));
}

void GameReleaseLoadLevel(const std::string& path, std::set<long>* objectIDs, bool collectGarbage)
{
	if (LoadSceneCompletely(path) != 0)
		ReportSceneError("couldn't load scene: " + path, 647);

	PersistentManager& persistent = GetPersistentManager();
	persistent.GetObjectIDsAtPath(path, objectIDs);

	// The scene's objects become run-time objects, which the next complete
	// load destroys; the global managers stay tied to the main data file.
	for (std::set<long>::const_iterator it = objectIDs->begin(); it != objectIDs->end(); ++it)
	{
		const int instanceID = static_cast<int>(*it);
		Object* object = ResolveObject(instanceID);
		if (object == nullptr || !object->IsDerivedFrom(ClassID::kGlobalGameManager))
			persistent.MakeObjectUnpersistent(instanceID, kDontDestroyFromFile);
	}

	TestHook<InputInterface>::Get().ResetInput();

	if (collectGarbage)
	{
		PreloadAndGarbageCollectSharedAssets();
		CleanupAfterLoad();
	}
	else
	{
		AwakePhysicsManager();
		RunDelayedCallsAfterLoad();
	}

	QualitySettings* quality = GetQualitySettings();
	if (quality != nullptr)
		quality->Apply(-1);
}

void CleanupAfterLoad()
{
	Service<GUIInterface>::Get().TextMeshGeneratorFlush();
	TestHook<RenderTextureInterface>::Get().ReleaseAll();
	GetGfxDevice().InvalidateState();
	CollectMonoGarbage();
	Service<ParticleInterface>::Get().UpdateAllParticleSystems();
	TestHook<RenderLoopInterface>::Get().UpdateAllRenderers();
	AwakePhysicsManager();
	RunDelayedCallsAfterLoad();
}

void GameReleaseLoadLevelAdditive(const std::string& path)
{
	PersistentManager& persistent = GetPersistentManager();
	std::vector<long> fileIDs;
	persistent.GetAllFileIDs(path, &fileIDs);
	const size_t first = ScanManagerHead(persistent, path, fileIDs).end;

	// The file's managers are not loaded.
	const int count = static_cast<int>(fileIDs.size() - first);
	persistent.LoadFileCompletely(path, count > 0 ? fileIDs.data() + first : nullptr, count);

	std::set<long> objectIDs;
	persistent.GetObjectIDsAtPath(path, &objectIDs);
	for (std::set<long>::const_iterator it = objectIDs.begin(); it != objectIDs.end(); ++it)
		persistent.MakeObjectUnpersistent(static_cast<int>(*it), kDontDestroyFromFile);
}

void CollectOnDemandSceneObjects(std::vector<int>& objects)
{
	std::vector<int> candidates;
	Object::FindAllDerivedObjects(ClassID::kEditorExtension, &candidates);
	for (int instanceID : candidates)
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object == nullptr || object->IsPersistent() || IsDontSave(*object) || object->IsDerivedFrom(ClassID::kGameManager))
			continue;
		objects.push_back(instanceID);
	}
}

void CollectCoreSceneObjects(std::vector<int>& objects)
{
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
	{
		Object* manager = GetManagerFromContext(slot);
		if (manager != nullptr && manager->IsDerivedFrom(ClassID::kLevelGameManager))
			objects.push_back(manager->GetInstanceID());
	}
}

void DestroyWorld()
{
	TestHook<RenderLoopInterface>::Get().CullerFlushAll();

	std::vector<int> objects;
	CollectOnDemandSceneObjects(objects);
	// Game objects first: each takes its components with it.
	for (int instanceID : objects)
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject))
			DestroyObject(object);
	}
	for (int instanceID : objects)
		DestroyObject(Object::IDToPointer(instanceID));

	// The scene managers; the complete load that follows refills their slots.
	std::vector<int> sceneManagers;
	CollectCoreSceneObjects(sceneManagers);
	for (int instanceID : sceneManagers)
		DestroyObject(Object::IDToPointer(instanceID));

	Service<PhysicsInterface>::Get().RecreateScene();

	// Both checks only report.
	std::vector<int> left;
	CollectOnDemandSceneObjects(left);
	if (!left.empty())
		ReportSceneError("!objects.empty ()", 153);
	std::vector<int> leftManagers;
	Object::FindAllDerivedObjects(ClassID::kLevelGameManager, &leftManagers);
	if (!leftManagers.empty())
		ReportSceneError("Object::FindAllDerivedObjects (ClassID (LevelGameManager), NULL)", 154);
}

void CleanupAllObjects(bool keepDontSave)
{
	DeleteObjectsWhere([](Object& o) { return o.IsDerivedFrom(ClassID::kGameObject) && !IsDontSave(o); });
	DeleteObjectsWhere([](Object& o) { return o.IsDerivedFrom(ClassID::kGameObject); });
	DeleteObjectsWhere([](Object& o) { return !o.IsDerivedFrom(ClassID::kGameManager) && !IsDontSave(o); });
	DeleteObjectsWhere([keepDontSave](Object& o) { return !o.IsDerivedFrom(ClassID::kGameManager) && !(keepDontSave && IsDontSave(o)); });

	TestHook<RenderTextureInterface>::Get().RenderBufferManagerCleanup();
	Service<ShaderInterface>::Get().DidClearAllTempRenderTextures();
	TestHook<RenderLoopInterface>::Get().CleanupGeneratedCubeCookies();

	// The managers, from the last slot down to slot 1; slot 0 (the player
	// settings) goes with the rest.
	ManagerContext& context = GetManagerContext();
	PersistentManagerInterface& persistent = Service<PersistentManagerInterface>::Get();
	for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
	{
		Object* manager = context.m_Managers[slot];
		if (manager == nullptr)
			continue;
		persistent.MakeObjectUnpersistent(manager->GetInstanceID(), kDontDestroyFromFile);
		delete manager;
		context.m_Managers[slot] = nullptr;
	}

	DeleteObjectsWhere([keepDontSave](Object& o) { return !(keepDontSave && IsDontSave(o)); });

	std::vector<Object*> materials;
	Object::FindObjectsOfType(ClassID::kMaterial, &materials);
	for (Object* material : materials)
		Service<ShaderInterface>::Get().ClearProperties(*material);
}

void CleanupEngine()
{
	CleanupAllObjects(false);
	builtintex::CleanupBuiltinTextures();
	MessageIdentifier::Cleanup();
	Object::CleanupAllClasses();
	Service<ShaderInterface>::Get().CleanupShaders();
	DuvaveViz::CleanupDuvaveViz();
}

void PreloadAndGarbageCollectSharedAssets()
{
	// Roots: every object not tied to a file or marked don't-save, and every
	// script component (stored ones included), except the script mapper.
	const Object* scriptMapper = GetManagerFromContext(ManagerContext::kScriptMapper);
	std::vector<Object*> live;
	Object::FindObjectsOfType(ClassID::kObject, &live);
	std::set<Object*> roots;
	for (Object* object : live)
	{
		if (object == scriptMapper)
			continue;
		if (!object->IsPersistent() || IsDontSave(*object) || object->IsDerivedFrom(ClassID::kMonoBehaviour))
			roots.insert(object);
	}

	std::set<Object*> marked;
	GarbageCollectorOld collector;
	collector.CollectWithRoots(roots, &marked);

	std::vector<int> assets;
	static const char* const kCollectedClasses[] = {"Texture", "Material", "Mesh"};
	for (const char* className : kCollectedClasses)
	{
		const int classID = Object::StringToClassID(className);
		if (classID != -1)
			Object::FindAllDerivedObjects(classID, &assets);
	}

	// The persistent manager still knows where each unloaded asset is stored,
	// so a later reference reads it again.
	for (int instanceID : assets)
	{
		Object* asset = Object::IDToPointer(instanceID);
		if (asset != nullptr && marked.count(asset) == 0 && asset->IsPersistent() && !IsDontSave(*asset))
			delete asset;
	}
}

void GarbageCollectSharedAssets(bool, bool)
{
	PreloadAndGarbageCollectSharedAssets();
}

long GarbageCollectorOld::GenerateInstanceID(long instanceID, int metaFlags)
{
	(void)metaFlags;
	if (instanceID != 0 && m_Marked.count(static_cast<int>(instanceID)) == 0)
		m_Pending.insert(static_cast<int>(instanceID));
	return instanceID;
}

void GarbageCollectorOld::CollectWithRoots(const std::set<Object*>& roots, std::set<Object*>* markedObjects)
{
	for (Object* root : roots)
		m_Pending.insert(root->GetInstanceID());

	while (!m_Pending.empty())
	{
		const int instanceID = *m_Pending.begin();
		// Reading an object not yet in memory is the preloading.
		Object* object = ResolveObject(instanceID);
		m_Pending.erase(m_Pending.begin());
		if (object == nullptr)
			continue;
		if (!m_Marked.insert(instanceID).second)
			continue;

		RemapPPtrTransfer transfer(0);
		transfer.SetGenerateIDFunctor(this);
		object->VirtualRedirectTransfer(transfer);
		markedObjects->insert(object);
	}
}
