/*
 * Implements the project resource manager's lookup by lower-cased path and the accessor for its
 * context slot, plus the process-wide table of built-in resources. InitializeResources fills the
 * table from the built-in row list through RegisterResource, which records each file ID and adds
 * an entry keyed by name. GetResource later walks the entries of one name and loads them through
 * the persistent manager from kResourcePath. RegisterBuiltinScripts makes script assets through
 * Service<BuiltinScriptInterface> and binds them to file IDs of that same file, so those IDs
 * resolve to the in-memory scripts.
 */
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/BuiltinScriptInterface.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// ResourceManager

namespace
{
// A manager made on the spot and put into the manager context.
ResourceManager& CreateResourceManager()
{
	// Putting the new manager into the slot means later calls find it instead of making another.
	ResourceManager* manager = new ResourceManager(kCreateObjectDefault);
	GetManagerContext().m_Managers[ManagerContext::kResourceManager] = manager;
	return *manager;
}
}

ResourceManager::range ResourceManager::GetPathRange(const std::string& path) const
{
	// Only the query is lowered, so a key stored with an upper-case letter can never equal it.
	return m_Container.equal_range(ToLower(path));
}

ResourceManager& GetResourceManager()
{
	ResourceManager* manager = static_cast<ResourceManager*>(GetManagerFromContext(ManagerContext::kResourceManager));
	// An empty slot trips the assertion, and the call still returns a usable, empty manager.
	AssertOrReturn(manager != nullptr, CreateResourceManager());
	return *manager;
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

// BuiltinResourceManager

namespace
{
// One instance for the process, empty until InitializeResources runs.
BuiltinResourceManager gBuiltinResourceManager;

// The assembly identifier under which the script host knows the engine's
// managed API assembly.
const char* const kEngineAssemblyIdentifier = "Vorlan Engine Special";
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
	return gBuiltinResourceManager;
}

void BuiltinResourceManager::InitializeResources()
{
	for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
		RegisterResource(row.fileID, row.name, row.className);
}

void BuiltinResourceManager::RegisterUsedFileID(int fileID, const std::string& name)
{
	// A false insert result means the ID was seen before; the error names the later resource, and
	// RegisterResource still adds the entry.
	if (!m_UsedFileIDs.insert(fileID).second)
		ErrorString(Format("File ID %d is registered twice (%s)", fileID, name.c_str()));
}

void BuiltinResourceManager::RegisterResource(int fileID, const char* name, const char* className)
{
	RegisterUsedFileID(fileID, name);
	Resource resource;
	// An unknown class name gives -1, which matches no class in GetResource.
	resource.classID = Object::StringToClassID(className);
	resource.fileID = fileID;
	// A multimap inserts after the entries of an equal key.
	m_Resources.insert(Resources::value_type(name, resource));
}

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name, int hideFlags)
{
	std::pair<Resources::const_iterator, Resources::const_iterator> entries = m_Resources.equal_range(name);
	for (Resources::const_iterator it = entries.first; it != entries.second; ++it)
	{
		const Resource& resource = it->second;
		// Entries of another class are skipped without logging, so a name with no matching entry
		// returns null silently.
		if (!Object::IsDerivedFromClassID(resource.classID, classID))
			continue;

		Object* object = nullptr;
		// With no persistent manager the object stays null and the entry is logged as not loaded.
		if (PersistentManager* manager = GetPersistentManagerPtr())
		{
			const int instanceID = manager->GetInstanceIDFromPathAndFileID(kResourcePath, resource.fileID);
			object = PPtr<Object>::FromInstanceID(instanceID);
		}
		// The loaded object is checked again because the file may hold a different class at that
		// file ID than the one registered.
		if (object != nullptr && object->IsDerivedFrom(classID))
		{
			object->SetHideFlags(hideFlags);
			return object;
		}
		// After logging, the loop goes on to the next entry of the same name, so a later entry can
		// still succeed.
		ErrorString("The resource " + name + " could not be loaded from the resource file!");
	}
	return nullptr;
}

void BuiltinResourceManager::DoRegisterBuiltinScript(int fileID, const char* className, const char* assemblyIdentifier, bool isEditorScript)
{
	// A null script, before the script classes exist, is skipped without a log line.
	TextAsset* script = Service<BuiltinScriptInterface>::Get().CreateBuiltinScript(className, assemblyIdentifier, isEditorScript);
	if (script == nullptr)
		return;
	script->SetName(className);
	script->SetPathName(className);
	// Binding the script to its file ID in kResourcePath makes lookups of that path and ID,
	// including references read from the file, resolve to this in-memory object.
	if (PersistentManager* manager = GetPersistentManagerPtr())
		manager->MakeObjectPersistentAtFileID(script->GetInstanceID(), fileID, kResourcePath);
	else
		AssertString("Built-in scripts are registered before the persistent manager exists.");
	script->SetHideFlags(4);
}

void BuiltinResourceManager::RegisterBuiltinScripts()
{
	for (const BuiltinScriptRow& row : GetBuiltinScriptRows())
		DoRegisterBuiltinScript(row.fileID, row.className, kEngineAssemblyIdentifier, false);
}
