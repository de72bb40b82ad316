/*
 * Implements the files being built and the builder that owns every object it creates.
 * ContentFile::Add picks a file ID and registers the object's location with the builder through
 * Place, which refuses a second location for the same instance. Write later serializes a file's
 * objects in file ID order and resolves each reference through Locate, failing when a target is in
 * no file. The builder records creation order for its destructor and clears gIsWorldPlaying while
 * it lives. It may also install a script host manager of its own in the manager context, which the
 * destructor removes.
 */
#include "Tools/DataBuilder/DataBuilder.h"

#include <cstdio>
#include <filesystem>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kBuilderSource = "Tools/DataBuilder/DataBuilder";

// Logs the message as an error attributed to the builder.
void LogBuildError(const std::string& message)
{
	DebugStringToFile(message, 0, kBuilderSource, 0, kError);
}
}

// ContentFile

ContentFile::ContentFile(DataBuilder& builder, const std::string& pathName, const std::string& fileName)
	: m_Builder(builder)
	, m_PathName(pathName)
	, m_FileName(fileName)
{
}

int ContentFile::Add(Object& object, int fileID)
{
	// The next ID after the highest one used: holding 1 and 5 gives 6, and gaps are never filled.
	if (fileID == 0)
		fileID = GetHighestFileID() + 1;
	// Checked after the choice; a negative or taken ID asserts, returns 0 and records nothing.
	if (fileID < 0 || m_Objects.count(fileID) != 0)
	{
		AssertString(Format("File ID %d of '%s' is taken or invalid", fileID, m_PathName.c_str()));
		return 0;
	}
	// Placing comes before recording, so an object already placed in any file, stored or only
	// referred to, leaves this file's map unchanged.
	if (!m_Builder.Place(object.GetInstanceID(), *this, fileID))
	{
		AssertString(Format("The %s object is stored twice", object.GetClassName().c_str()));
		return 0;
	}
	m_Objects[fileID] = object.GetInstanceID();
	return fileID;
}

bool ContentFile::Refer(Object& object, int fileID)
{
	// Only the location is recorded, not an entry in m_Objects, so Write never serializes the
	// object but references to it resolve to this file ID.
	if (!m_Builder.Place(object.GetInstanceID(), *this, fileID))
	{
		AssertString(Format("The %s object is placed twice", object.GetClassName().c_str()));
		return false;
	}
	return true;
}

void ContentFile::AddHierarchy(Vorlan::GameObject& go)
{
	// Each Add takes the next free ID, so the game object lies right before its components.
	Add(go);
	for (int i = 0; i < go.GetComponentCount(); ++i)
	{
		if (Vorlan::Component* component = go.GetComponentAtIndex(i))
			Add(*component);
	}
	// Without a transform there are no children to walk.
	Transform* transform = static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	if (transform == nullptr)
		return;
	for (int i = 0; i < transform->GetChildrenCount(); ++i)
	{
		// Depth first: root R with children A (holding A1) and B is added as R, R's components, A,
		// A's components, A1 and its components, then B.
		if (Vorlan::GameObject* child = transform->GetChild(i).GetGameObjectPtr())
			AddHierarchy(*child);
	}
}

// DataBuilder

DataBuilder::DataBuilder()
	: m_WorldWasPlaying(gIsWorldPlaying)
{
	// The previous value was saved in m_WorldWasPlaying and is restored by the destructor.
	gIsWorldPlaying = false;
}

DataBuilder::~DataBuilder()
{
	// Game objects first: each takes its components along, and a transform
	// its children's game objects. Then whatever is left (managers, assets,
	// components without a game object).
	for (int pass = 0; pass < 2; ++pass)
	{
		// Reverse creation order; the null check skips objects already destroyed with their game
		// object in the first pass, and IDs adopted twice.
		for (std::vector<int>::const_reverse_iterator it = m_Created.rbegin(); it != m_Created.rend(); ++it)
		{
			Object* object = Object::IDToPointer(*it);
			if (object == nullptr)
				continue;
			if (pass == 0 && !object->IsDerivedFrom(ClassID::kGameObject))
				continue;
			DestroyObject(object);
		}
	}
	// The script host manager last: the scripts' objects are gone.
	if (Object* manager = Object::IDToPointer(m_ScriptManager))
	{
		ManagerContext& context = GetManagerContext();
		// The slot is cleared only while it still holds this manager, so it does not point at a
		// destroyed object, and a manager installed by someone else is left alone.
		if (context.m_Managers[ManagerContext::kMonoManager] == manager)
			context.m_Managers[ManagerContext::kMonoManager] = nullptr;
		DestroyObject(manager);
	}
	gIsWorldPlaying = m_WorldWasPlaying;
}

bool DataBuilder::LoadScriptAssemblies(const std::vector<std::string>& scriptAssemblies)
{
	// Once a manager has been made, later calls return the first load's outcome without retrying;
	// a failure to start the runtime makes none, so it can be retried.
	if (m_ScriptManager != 0)
		return m_ScriptsLoaded;
	// The assemblies the build made (Managed/Managed.cmake).
	const std::string folder = VORLAN_ASSEMBLY_FOLDER;
	if (!IsMonoRunning() && !InitializeMonoFromMain(folder, folder, 0, nullptr))
	{
		LogBuildError("The managed runtime could not be started: script components are written without their scripts' fields");
		return false;
	}
	// Produced directly, not through Create, so it is not in m_Created; the destructor destroys it
	// separately, last.
	MonoManager* manager = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
	m_ScriptManager = manager->GetInstanceID();
	manager->SetName("Script host of the build");
	GetManagerContext().m_Managers[ManagerContext::kMonoManager] = manager;
	manager->SetAssemblyName(0, AppendPathName(folder, "VorlanEngine.dll"), "Vorlan Engine Special");
	// One slot for index 0, one for index 1 and one per script assembly; index 1 is masked off.
	// With two assemblies the mask is {true, false, true, true}.
	MonoManager::AssemblyMask mask(2 + scriptAssemblies.size(), true);
	mask[1] = false;
	for (size_t i = 0; i < scriptAssemblies.size(); ++i)
		manager->SetAssemblyName(static_cast<int>(2 + i), AppendPathName(folder, scriptAssemblies[i]), scriptAssemblies[i]);
	const int result = manager->ReloadAssembly(mask);
	if (result != MonoManager::kAssembliesLoaded)
	{
		LogBuildError("The script assemblies could not be loaded from '" + folder + "': script components would be written without their scripts' fields");
		return false;
	}
	m_ScriptsLoaded = true;
	return true;
}

void DataBuilder::InitializeEngine()
{
	InitializeObjectModel();
}

ContentFile& DataBuilder::AddFile(const std::string& pathName, const std::string& fileName)
{
	// A path is added once; asked again, the file added first is returned.
	ContentFile* added = FindFile(pathName);
	// Asserts, then returns the file found first; FindFile compares case-insensitively, so "Scene"
	// finds "scene".
	AssertOrReturn(added == nullptr, *added);
	// Held through unique_ptr so references handed out stay valid as the vector grows.
	m_Files.push_back(std::make_unique<ContentFile>(*this, pathName, fileName));
	return *m_Files.back();
}

ContentFile* DataBuilder::FindFile(const std::string& pathName) const
{
	for (const std::unique_ptr<ContentFile>& file : m_Files)
	{
		if (stricmp(file->GetPathName().c_str(), pathName.c_str()) == 0)
			return file.get();
	}
	return nullptr;
}

Object* DataBuilder::Create(int classID)
{
	Object* object = Object::Produce(classID);
	if (object == nullptr)
	{
		LogBuildError(Format("Could not produce class with ID %d", classID));
		return nullptr;
	}
	// Recorded before Reset so that the builder destroys the object even if content drops it.
	m_Created.push_back(object->GetInstanceID());
	object->Reset();
	// A new script host manager (one stored in a file) puts its own empty
	// class maps in force as it is made; the build's manager, once loaded,
	// takes them back, so engine objects keep their managed classes.
	if (classID == ClassID::kMonoManager && m_ScriptsLoaded)
	{
		// Restores the build's class maps from the manager's first two script images, if it still
		// exists.
		if (MonoManager* scripts = static_cast<MonoManager*>(Object::IDToPointer(m_ScriptManager)))
			scripts->RebuildClassIDToMonoClass(scripts->GetScriptImage(0), scripts->GetScriptImage(1));
	}
	return object;
}

Vorlan::GameObject& DataBuilder::CreateGameObject(const std::string& name, Transform* parent)
{
	Vorlan::GameObject* go = Create<Vorlan::GameObject>();
	Transform* transform = Create<Transform>();
	go->SetName(name);
	go->AddComponent(transform);
	if (parent != nullptr)
		transform->SetParent(parent, 0);
	return *go;
}

void DataBuilder::Adopt(Object& object)
{
	// Adopting twice is harmless because the destructor skips IDs that no longer resolve.
	m_Created.push_back(object.GetInstanceID());
}

bool DataBuilder::Place(int instanceID, const ContentFile& file, int fileID)
{
	Location location = { &file, fileID };
	// insert keeps the existing location and reports false for an instance already placed.
	return m_Locations.insert(std::make_pair(instanceID, location)).second;
}

bool DataBuilder::Locate(int instanceID, std::string* pathName, int* fileID) const
{
	std::map<int, Location>::const_iterator found = m_Locations.find(instanceID);
	if (found == m_Locations.end())
		return false;
	*pathName = found->second.file->GetPathName();
	*fileID = found->second.fileID;
	return true;
}

bool DataBuilder::Write(const ContentFile& file, std::vector<UInt8>* bytes) const
{
	// Cleared first, so on a failure before the final write the bytes stay empty.
	bytes->clear();
	SerializedFileWriter writer(file.GetPathName());
	bool referencesStored = true;
	// A miss logs and marks the write as failed but lets writing go on, so every dangling
	// reference in the file is reported before the file is refused.
	writer.SetReferenceResolver([this, &referencesStored](int instanceID, std::string* pathName, int* fileID) {
		if (Locate(instanceID, pathName, fileID))
			return true;
		Object* target = Object::IDToPointer(instanceID);
		LogBuildError(Format("A reference to a %s object that no content file holds would load as null",
			target != nullptr ? target->GetClassName().c_str() : "destroyed"));
		referencesStored = false;
		return false;
	});

	// std::map iterates in ascending file ID order, which is the order the loader reads objects.
	for (const auto& [fileID, instanceID] : file.GetObjects())
	{
		Object* object = Object::IDToPointer(instanceID);
		if (object == nullptr)
		{
			// A destroyed object ends the write at once.
			LogBuildError(Format("The object of file ID %d in '%s' was destroyed before it was written", fileID, file.GetPathName().c_str()));
			return false;
		}
		if (!writer.AddObject(*object, fileID))
			return false;
	}
	// Checked only after every object has been added, since references are resolved during
	// AddObject.
	if (!referencesStored)
	{
		LogBuildError("'" + file.GetPathName() + "' was not written: it holds references that would load as null");
		return false;
	}
	return writer.WriteToMemory(bytes);
}

bool DataBuilder::WriteAll(const std::string& dataFolder) const
{
	std::error_code failure;
	// With an error code this does not throw, and an existing folder is not a failure.
	std::filesystem::create_directories(dataFolder, failure);
	if (failure)
	{
		LogBuildError("Could not make the data folder '" + dataFolder + "': " + failure.message());
		return false;
	}
	for (const std::unique_ptr<ContentFile>& file : m_Files)
	{
		std::vector<UInt8> bytes;
		if (!Write(*file, &bytes))
			return false;
		const std::filesystem::path path = std::filesystem::path(dataFolder) / file->GetFileName();
		// "mainData" is written as "mainData.tmp" first, so a failed write never leaves a partial
		// file under the real name.
		const std::filesystem::path temporary = path.string() + ".tmp";
		FILE* out = std::fopen(temporary.c_str(), "wb");
		if (out == nullptr)
		{
			LogBuildError("Could not open '" + temporary.string() + "' for writing");
			return false;
		}
		// fclose is checked too, since flushing the buffered bytes can fail there.
		const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
		const bool closed = std::fclose(out) == 0;
		if (!written || !closed)
		{
			LogBuildError("Could not write '" + temporary.string() + "'");
			std::filesystem::remove(temporary, failure);
			return false;
		}
		// Replaces the old file; files written before a later failure stay replaced.
		std::filesystem::rename(temporary, path, failure);
		if (failure)
		{
			LogBuildError("Could not replace '" + path.string() + "': " + failure.message());
			return false;
		}
	}
	return true;
}
