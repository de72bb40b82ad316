#pragma once
// Engine start-up and shutdown, and scene loading and unloading: the free
// functions through which the player brings the engine up, fills the manager
// context from the main data file, loads scenes (completely or additively),
// tears the current scene down, unloads shared assets that nothing uses any
// more and, at exit, destroys every object.
//
// The main data file ("mainData") holds the global managers, the manager of
// context slot i at file ID i + 1, followed by the first scene. Every scene
// file stores its managers (objects derived from GameManager) before its
// other objects; the scene loaders rely on that order.
//
// Main thread only. Start-up failures are returned as texts, which the player
// prints before it quits; scene-loading problems are logged and the work
// goes on.
#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

class Object;

// The file name that the scene loader's log messages carry.
extern const char* const kSaveAndLoadHelperFile;

// Start-up and shutdown, in the order the player calls them.

// Records the start-up hooks of every engine class: each subsystem's own
// registration (RegisterCoreClasses, RegisterMiscClasses, ...), stand-ins of
// the classes not built yet included; and installs the registration of every
// internal call, which the managed runtime makes when it starts. Once, before
// InitializeEngineNoGraphics; later calls do nothing.
void RegisterAllClasses();
// Registers the classes (their register hooks, the class tables), the message
// identifiers, the manager slots' classes and the default tags and layers.
// Runs once; later calls do nothing. Returns true.
bool InitializeEngineNoGraphics();
// Loads from the main data file the five managers needed before the graphics
// device exists (slots 0, 1, 11, 6, 13 in this order); empty, or
// "Could not preload global game manager #<slot>" for the first one missing
// or of the wrong class (the later ones are not loaded).
std::string PlayerLoadSettingsAndInput(const std::string& path);
// Initialises the shader library, every class's initialize hook, the
// generated built-in textures, the message handlers, the built-in resources
// and the default shader. Runs once; the
// flag is not used. Returns true.
bool InitializeEngineGraphics(bool flag);
// Loads (or, where the file holds none, creates) the 17 global managers, then
// refills every slot from the objects in memory; empty or an error text.
std::string PlayerLoadGlobalManagers(const char* path);
// Destroys every object, the message identifiers and the class registrations;
// at exit.
void CleanupEngine();

// The object model without the player, for the tools, tests and benchmarks:
// RegisterAllClasses, InitializeEngineNoGraphics, then every class's
// initialize hook and the message handlers (the player runs these two in
// InitializeEngineGraphics, after the graphics device exists). Once; later
// calls do nothing.
void InitializeObjectModel();

// Scene loading.

// Loads the scene file completely (its managers fill the context first) and
// releases its objects from the file, so the next complete load destroys
// them; the global managers stay tied to the main data file. Fills objectIDs
// with the instance IDs of every object stored in the file. With
// collectGarbage, unused shared assets are unloaded and the renderers and
// caches are brought up to date afterwards.
void GameReleaseLoadLevel(const std::string& path, std::set<long>* objectIDs, bool collectGarbage);
// Loads the objects of a scene file, not its managers, into the running
// scene, and releases them from the file. Nothing else changes.
void GameReleaseLoadLevelAdditive(const std::string& path);
// Destroys the current scene's objects and its scene managers. Survivors:
// persistent objects (assets still tied to their files, the global managers)
// and everything marked don't-save (hide flag 4).
void DestroyWorld();

// Shared assets.

// Reads everything the scene references and unloads the textures, materials
// and meshes stored in files that nothing references; a later reference
// reads them again.
void PreloadAndGarbageCollectSharedAssets();
// PreloadAndGarbageCollectSharedAssets; both flags are ignored.
void GarbageCollectSharedAssets(bool, bool);

// The steps of the functions above, callable on their own.

// Refills all 26 slots from the live objects: a slot gets the one live object
// of its class; with none or several it stays empty, and a global slot adds
// " Missing <class>" or " Too many instances of <class>" to the result.
std::string ResetManagerContextFromLoaded();
// A fresh, reset manager of the class named after its class (not woken);
// null for a class that cannot be produced.
Object* CreateManager(int classID);
// Fills the manager context for the scene file and loads the whole file; the
// persistent manager's result: 0, or non-zero when the file cannot be opened.
int LoadSceneCompletely(const std::string& path);
// The clean-up after a complete scene load: caches, render textures, device
// state, the managed heap, particles, renderers, physics, the after-load
// delayed calls.
void CleanupAfterLoad();
// Appends the instance IDs of the scene's objects: every live object derived
// from EditorExtension that is not persistent, not don't-save and not a
// manager.
void CollectOnDemandSceneObjects(std::vector<int>& objects);
// Appends, slot by slot, the instance IDs of the context's scene managers.
void CollectCoreSceneObjects(std::vector<int>& objects);
// Deletes every object in a fixed order (game objects, other objects, the
// managers from slot 25 down to 1, the rest). With keepDontSave, objects
// marked don't-save survive, except game objects and the slot managers.
void CleanupAllObjects(bool keepDontSave);

// The reference marker of the shared-asset collection: walks every object
// reachable from the roots through their stored references, always taking
// the lowest pending instance ID next and reading objects not yet in memory.
class GarbageCollectorOld : public GenerateIDFunctor
{
public:
	// Queues a referenced ID not visited yet; returns the ID unchanged.
	long GenerateInstanceID(long instanceID, int metaFlags) override;
	// Marks everything reachable from the roots into markedObjects.
	void CollectWithRoots(const std::set<Object*>& roots, std::set<Object*>* markedObjects);

private:
	std::set<int> m_Marked;
	std::set<int> m_Pending;
};
