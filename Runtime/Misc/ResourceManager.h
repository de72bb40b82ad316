#pragma once
// Assets handed out by name.
//
// ResourceManager: the global manager of context slot 14, stored in the main
// data file: the project's loadable resources by lower-case path. Several
// objects may share a path.
//
// BuiltinResourceManager: one process-wide table of the built-in resources,
// objects at fixed file IDs of the built-in resource file (kResourcePath), by
// name and class; it also makes the engine's built-in script assets.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

class ResourceManager : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(ResourceManager, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(ResourceManager)

	// Path -> object, paths ordered byte-wise. Only paths stored in lower
	// case can be found.
	typedef std::multimap<std::string, PPtr<Object>> Container;
	typedef std::pair<Container::const_iterator, Container::const_iterator> range;

	explicit ResourceManager(ObjectCreationMode mode) : GlobalGameManager(mode) {}

	// The entries stored under exactly the path turned to lower case.
	range GetPathRange(const std::string& path) const;
	// Every entry, in path order.
	range GetAll() const { return range(m_Container.begin(), m_Container.end()); }

	// Stored.
	Container m_Container;
};

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Container, "m_Container", 0x20000);
}

// The manager of context slot 14. Start-up fills the slot (an empty manager
// when the main data file holds none); asking before that is a programmer
// error, answered with a new empty manager put into the slot.
ResourceManager& GetResourceManager();

class BuiltinResourceManager
{
public:
	struct Resource
	{
		SInt32 classID; // the class the resource is registered as (-1: not a class name)
		SInt32 fileID;  // its file ID in the built-in resource file
	};
	// By name; entries of one name keep their registration order.
	typedef std::multimap<std::string, Resource> Resources;

	// Registers the table of built-in resources. Called once at start-up.
	void InitializeResources();
	// Adds (name, class, file ID); a file ID registered before is logged and
	// added all the same.
	void RegisterResource(int fileID, const char* name, const char* className);
	void RegisterUsedFileID(int fileID, const std::string& name);

	// The first resource of that name, in registration order, whose class
	// derives from classID, loaded from the built-in resource file, with its
	// hide flags set; null when none loads. A registered entry that gives no
	// object of the class is logged and the next one is tried; a name with no
	// entry of the class gives null silently.
	Object* GetResource(int classID, const std::string& name, int hideFlags);

	// Makes the four built-in script assets (through
	// Service<BuiltinScriptInterface>, none before the script classes are
	// registered) and binds them to their file IDs of the built-in resource
	// file. Called once, after InitializeResources and before the global
	// managers are loaded.
	void RegisterBuiltinScripts();
	void DoRegisterBuiltinScript(int fileID, const char* className, const char* assemblyIdentifier, bool isEditorScript);

	const Resources& GetResources() const { return m_Resources; }

private:
	Resources m_Resources;
	std::set<SInt32> m_UsedFileIDs;
};

// The process-wide table: empty until InitializeResources.
BuiltinResourceManager& GetBuiltinResourceManager();
