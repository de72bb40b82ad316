/*
 * Maps objects stored in serialized files to in-memory instance IDs and loads those objects on
 * demand. Remapper keeps two maps between (path ID, file ID) pairs and instance IDs. It also keeps
 * a map of IDs held back for unloaded objects, so reloading one gives it the same ID.
 * PersistentManager numbers each path through InsertPathName (case-insensitive in
 * PathNamePersistentManager) and opens its SerializedFile lazily in GetStreamNameSpace. For each
 * path it keeps tables between the file's local external-reference indexes and global path IDs.
 * Reading pushes the file's path ID on m_ActiveNameSpace, so FileIDToMemoryID and MemoryIDToFileID
 * translate references relative to the file on top of that stack.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The source name attached to this file's log messages.
const char* const kPersistentManagerSource = "Runtime/Serialize/PersistentManager";
// Every file is read through blocks of this many bytes.
const int kCacheBlockSize = 16384;

PersistentManager* gPersistentManager = nullptr;

PersistentManagerInterface* LivePersistentManager()
{
	// Returns null while no manager exists.
	return gPersistentManager;
}
}

void InstallPersistentManagerService()
{
	// The service is given a function rather than the pointer, so each call sees whichever manager
	// is current.
	Service<PersistentManagerInterface>::InstallSource(&LivePersistentManager);
}

PersistentManager* GetPersistentManagerPtr()
{
	return gPersistentManager;
}

PersistentManager& GetPersistentManager()
{
	// Asked before one exists, a manager without a data folder is made,
	// which then serves as the manager.
	AssertOrReturn(gPersistentManager != nullptr, *new PathNamePersistentManager(0, 2));
	return *gPersistentManager;
}

// Remapper

int Remapper::GetOrGenerateMemoryID(int pathID, int fileID)
{
	// Lookup order is: the live mapping first, then an ID held back at unload, and only then a
	// fresh ID.
	PathIDAndFileID key;
	key.pathID = pathID;
	key.fileID = fileID;
	SerializedObjectToInstanceIDMap::iterator found = m_SerializedObjectToInstanceID.find(key);
	if (found != m_SerializedObjectToInstanceID.end())
		return found->second;

	int instanceID;
	SerializedObjectToInstanceIDMap::iterator unloaded = m_UnloadedInstanceIDs.find(key);
	if (unloaded != m_UnloadedInstanceIDs.end())
	{
		instanceID = unloaded->second;
		// The held-back ID is consumed, so it is never handed to two pairs.
		m_UnloadedInstanceIDs.erase(unloaded);
	}
	else
	{
		// Fresh IDs advance by two from the highest one given out so far.
		m_HighestInstanceID += 2;
		instanceID = m_HighestInstanceID;
	}
	m_SerializedObjectToInstanceID[key] = instanceID;
	m_InstanceIDToSerializedObject[instanceID] = key;
	return instanceID;
}

void Remapper::Remove(int instanceID, bool keep)
{
	InstanceIDToSerializedObjectMap::iterator found = m_InstanceIDToSerializedObject.find(instanceID);
	if (found == m_InstanceIDToSerializedObject.end())
		return;
	if (keep)
		m_UnloadedInstanceIDs[found->second] = instanceID;
	m_SerializedObjectToInstanceID.erase(found->second);
	m_InstanceIDToSerializedObject.erase(found);
}

void Remapper::SetupRemapping(int instanceID, int pathID, int fileID)
{
	PathIDAndFileID key;
	key.pathID = pathID;
	key.fileID = fileID;

	// Both the instance's old pair and the pair's old instance are dropped, so each map stays
	// one-to-one. Erasing the held-back entry stops a later lookup from reviving a stale ID.
	Remove(instanceID, false);
	SerializedObjectToInstanceIDMap::iterator previous = m_SerializedObjectToInstanceID.find(key);
	if (previous != m_SerializedObjectToInstanceID.end())
		Remove(previous->second, false);

	m_SerializedObjectToInstanceID[key] = instanceID;
	m_InstanceIDToSerializedObject[instanceID] = key;
	m_UnloadedInstanceIDs.erase(key);
}

int Remapper::GetPathID(int instanceID) const
{
	InstanceIDToSerializedObjectMap::const_iterator found = m_InstanceIDToSerializedObject.find(instanceID);
	return found != m_InstanceIDToSerializedObject.end() ? found->second.pathID : -1;
}

bool Remapper::InstanceIDToSerializedObject(int instanceID, PathIDAndFileID* out) const
{
	InstanceIDToSerializedObjectMap::const_iterator found = m_InstanceIDToSerializedObject.find(instanceID);
	if (found == m_InstanceIDToSerializedObject.end())
		return false;
	*out = found->second;
	return true;
}

void Remapper::GetAllLoadedObjectsAtPath(int pathID, std::set<long>* ids) const
{
	PathIDAndFileID lowest;
	lowest.pathID = pathID;
	// This walk needs the key order to sort by pathID first. Starting at the smallest fileID
	// reaches every entry of the path.
	lowest.fileID = INT32_MIN;
	for (SerializedObjectToInstanceIDMap::const_iterator i = m_SerializedObjectToInstanceID.lower_bound(lowest);
		 i != m_SerializedObjectToInstanceID.end() && i->first.pathID == pathID; ++i)
	{
		// Only objects still alive are reported.
		if (Object::IDToPointer(i->second) != nullptr)
			ids->insert(i->second);
	}
}

// PersistentManager

PersistentManager::PersistentManager(int loadOptions, int cacheBlockCount, const std::string& dataFolder)
	: m_DataFolder(dataFolder)
	, m_CacheBlockCount(cacheBlockCount)
	, m_LoadOptions(loadOptions)
{
	// One manager at a time: a second one stays out of the way.
	AssertOrReturn(gPersistentManager == nullptr);
	gPersistentManager = this;
	// The converters are set up once the manager is registered.
	InitializeStdConverters();
}

PersistentManager::~PersistentManager()
{
	for (StreamNameSpace& entry : m_Streams)
	{
		// The manager owns every opened SerializedFile.
		delete entry.stream;
		entry.stream = nullptr;
	}
	// Only the registered manager clears the global, so a second manager that was refused leaves
	// it alone.
	if (gPersistentManager == this)
		gPersistentManager = nullptr;
}

void PersistentManager::AddStream()
{
	m_Streams.push_back(StreamNameSpace());
	m_GlobalToLocalNameSpace.push_back(std::map<SInt32, SInt32>());
	m_LocalToGlobalNameSpace.push_back(std::map<SInt32, SInt32>());
}

PersistentManager::StreamNameSpace& PersistentManager::NoStreamNameSpace()
{
	// The shared fallback is reset on every call, so whatever a caller wrote into it before is
	// gone.
	static StreamNameSpace sNone;
	sNone = StreamNameSpace();
	return sNone;
}

PersistentManager::StreamNameSpace& PersistentManager::GetStreamNameSpace(int pathID)
{
	// An out-of-range pathID gets the empty fallback, never a real entry.
	AssertOrReturn(pathID >= 0 && pathID < static_cast<int>(m_Streams.size()), NoStreamNameSpace());
	if (m_Streams[pathID].stream != nullptr)
		return m_Streams[pathID];

	const std::string path = PathIDToPathName(pathID);
	// An empty path, or an ID with no name, gets no stream.
	if (path.empty())
		return m_Streams[pathID];
	const std::string absolute = RemapToAbsolutePath(path);
	// A file that is not there counts as empty, not as a failure, so any earlier read error is
	// cleared.
	if (!IsFileCreated(absolute))
	{
		m_Streams[pathID].readError.clear();
		return m_Streams[pathID];
	}

	SerializedFile* stream = new SerializedFile();
	if (!stream->Initialize(absolute, kCacheBlockSize, m_CacheBlockCount, true, 0))
	{
		// The path counts as having no file; the next call tries again.
		m_Streams[pathID].readError = stream->GetReadError();
		delete stream;
		return m_Streams[pathID];
	}
	m_Streams[pathID].stream = stream;
	m_Streams[pathID].readError.clear();
	// The reference tables are built only once a stream exists.
	PostLoadStreamNameSpace(pathID);
	return m_Streams[pathID];
}

void PersistentManager::PostLoadStreamNameSpace(int pathID)
{
	SerializedFile& stream = *m_Streams[pathID].stream;
	if (stream.GetHighestID() > m_Streams[pathID].highestID)
		m_Streams[pathID].highestID = stream.GetHighestID();

	// Inserting a path grows the tables: index them afresh each time.
	const std::vector<FileIdentifier>& externals = stream.GetExternalRefs();
	for (size_t i = 0; i < externals.size(); i++)
	{
		const int globalID = InsertFileIdentifier(externals[i], true);
		const SInt32 localIndex = static_cast<SInt32>(i + 1);
		m_GlobalToLocalNameSpace[pathID][globalID] = localIndex;
		m_LocalToGlobalNameSpace[pathID][localIndex] = globalID;
	}
	m_GlobalToLocalNameSpace[pathID][pathID] = 0;
	m_LocalToGlobalNameSpace[pathID][0] = pathID;
}

SerializedFile* PersistentManager::GetSerializedFileInternal(const std::string& path)
{
	const int pathID = InsertPathName(path, true);
	return GetStreamNameSpace(pathID).stream;
}

std::string PersistentManager::GetReadError(const std::string& path)
{
	// With create false, an unknown path gets an empty error and is not registered.
	const int pathID = InsertPathName(path, false);
	if (pathID == -1)
		return std::string();
	return m_Streams[pathID].readError;
}

void PersistentManager::CloseStream(int pathID)
{
	delete m_Streams[pathID].stream;
	m_Streams[pathID].stream = nullptr;
	// The tables go with the stream, so stale local indexes cannot resolve against a later load.
	m_GlobalToLocalNameSpace[pathID].clear();
	m_LocalToGlobalNameSpace[pathID].clear();
}

void PersistentManager::LoadMemoryStream(const std::string& path, void* data, int size)
{
	const int pathID = InsertPathName(path, true);
	// The stream being replaced is closed, not leaked.
	if (m_Streams[pathID].stream != nullptr)
		CloseStream(pathID);

	SerializedFile* stream = new SerializedFile();
	if (!stream->InitializeMemory(RemapToAbsolutePath(path), static_cast<unsigned char*>(data), size, 0))
	{
		m_Streams[pathID].readError = stream->GetReadError();
		delete stream;
		return;
	}
	m_Streams[pathID].stream = stream;
	m_Streams[pathID].readError.clear();
	PostLoadStreamNameSpace(pathID);
}

void PersistentManager::UnloadStream(const std::string& path)
{
	// Unknown paths are not registered just to be unloaded.
	const int pathID = InsertPathName(path, false);
	if (pathID == -1 || m_Streams[pathID].stream == nullptr)
		return;
	CloseStream(pathID);
}

Object* PersistentManager::ReadObject(int instanceID)
{
	// A live object is never read a second time: two objects would share
	// one instance ID.
	if (Object* live = Object::IDToPointer(instanceID))
		return live;

	Remapper::PathIDAndFileID stored;
	if (!m_Remapper.InstanceIDToSerializedObject(instanceID, &stored))
		return nullptr;
	SerializedFile* stream = GetStreamNameSpace(stored.pathID).stream;
	if (stream == nullptr)
		return nullptr;

	if (!stream->IsAvailable(stored.fileID))
	{
		DebugStringToFile(Format("The referenced object with file ID %d is missing from '%s'.", stored.fileID, PathIDToPathName(stored.pathID).c_str()), 0,
			kPersistentManagerSource, __LINE__, kError);
		return nullptr;
	}

	TypeTree* storedType = nullptr;
	bool readSafely = false;
	// The push and pop wrap the read, so references met inside it resolve against this file.
	m_ActiveNameSpace.push_back(stored.pathID);
	Object* object = stream->ReadObject(stored.fileID, instanceID, kCreateObjectDefault, &storedType, &readSafely);
	m_ActiveNameSpace.pop_back();
	if (object == nullptr)
		return nullptr;
	object->SetIsPersistent(true);
	// Objects of a file loaded completely get only kDidLoadFromDisk; a single object read on its
	// own also gets kDidLoadAsAsset.
	const bool ofScene = std::find(m_CompleteLoads.begin(), m_CompleteLoads.end(), stored.pathID) != m_CompleteLoads.end();
	AwakeObject(*object, storedType, static_cast<AwakeFromLoadMode>(ofScene ? kDidLoadFromDisk : kDidLoadFromDisk | kDidLoadAsAsset), readSafely, m_LoadOptions);
	return object;
}

int PersistentManager::LoadFileCompletely(const std::string& path, long* fileIDs, int count)
{
	const double start = GetTimeSinceStartup();
	const int pathID = InsertPathName(path, true);
	// Returns 1 when the path has no file and 0 otherwise.
	if (GetStreamNameSpace(pathID).stream == nullptr)
		return 1;

	std::vector<long> all;
	// A count of -1 asks for every object in the file.
	if (count == -1)
	{
		m_Streams[pathID].stream->GetAllFileIDs(&all);
		// The local vector keeps the IDs alive for the whole loop.
		fileIDs = all.data();
		count = static_cast<int>(all.size());
	}

	m_ActiveNameSpace.push_back(pathID);
	// Marks the path, so a nested ReadObject of the same file wakes its objects as scene objects.
	m_CompleteLoads.push_back(pathID);
	for (int i = 0; i < count; i++)
	{
		const int fileID = static_cast<int>(fileIDs[i]);
		const int instanceID = m_Remapper.GetOrGenerateMemoryID(pathID, fileID);
		// Objects already live are skipped, so no instance ID gets a second object.
		if (Object::IDToPointer(instanceID) != nullptr)
			continue;
		// A wake-up may load other files (growing the tables) or even
		// unload this one: the entry is looked up afresh for every object.
		SerializedFile* stream = GetStreamNameSpace(pathID).stream;
		if (stream == nullptr)
			break;
		TypeTree* storedType = nullptr;
		bool readSafely = false;
		Object* object = stream->ReadObject(fileID, instanceID, kCreateObjectDefault, &storedType, &readSafely);
		if (object == nullptr)
			continue;
		object->SetIsPersistent(true);
		AwakeObject(*object, storedType, kDidLoadFromDisk, readSafely, m_LoadOptions);
	}
	m_CompleteLoads.pop_back();
	m_ActiveNameSpace.pop_back();

	// Logs the elapsed time in milliseconds.
	printf_console("\n\nEnd Load File completely %f\n\n", (GetTimeSinceStartup() - start) * 1000.0);
	return 0;
}

void PersistentManager::AwakeObject(Object& object, TypeTree*, AwakeFromLoadMode mode, bool readSafely, int options)
{
	// The consistency checks (which may load what the object links to) run
	// when the loader asks for them, and for data read by type-tree
	// conversion, whose layout was not the class's own.
	if ((options & kCheckConsistencyWhenLoading) != 0 || readSafely)
		object.CheckConsistency();
	object.AwakeFromLoad(mode);
	// Clears the two change-tracking bits (value 6) that MakeObjectPersistent sets.
	object.SetChangeTrackingBits(object.GetChangeTrackingBits() & ~6);
}

void PersistentManager::FileIDToMemoryID(long localFileIndex, long fileID, long* instanceID)
{
	*instanceID = 0;
	// File ID 0 is a null reference and stays instance ID 0.
	if (fileID == 0)
		return;
	// Called only while a file is read.
	AssertOrReturn(!m_ActiveNameSpace.empty());

	const int activePathID = m_ActiveNameSpace.back();
	int targetPathID = activePathID;
	// Local index 0 means the active file itself; any other index goes through that file's table.
	if (localFileIndex != 0)
	{
		const std::map<SInt32, SInt32>& localToGlobal = m_LocalToGlobalNameSpace[activePathID];
		// An index outside SInt32 cannot be a table key and resolves to 0.
		if (localFileIndex < INT32_MIN || localFileIndex > INT32_MAX)
			return;
		std::map<SInt32, SInt32>::const_iterator found = localToGlobal.find(static_cast<SInt32>(localFileIndex));
		if (found == localToGlobal.end())
			return;
		targetPathID = found->second;
	}
	if (fileID < INT32_MIN || fileID > INT32_MAX)
		return;
	*instanceID = m_Remapper.GetOrGenerateMemoryID(targetPathID, static_cast<int>(fileID));
}

bool PersistentManager::MemoryIDToFileID(long instanceID, long* localFileIndex, long* fileID)
{
	*localFileIndex = 0;
	*fileID = 0;
	// Instance ID 0 is written as the null pair (0, 0).
	if (instanceID == 0)
		return true;
	Remapper::PathIDAndFileID stored;
	if (!m_Remapper.InstanceIDToSerializedObject(static_cast<int>(instanceID), &stored))
		return false;
	// Called only while a file is written.
	AssertOrReturn(!m_ActiveNameSpace.empty(), false);

	const int activePathID = m_ActiveNameSpace.back();
	std::map<SInt32, SInt32>& globalToLocal = m_GlobalToLocalNameSpace[activePathID];
	std::map<SInt32, SInt32>::const_iterator found = globalToLocal.find(stored.pathID);
	if (found != globalToLocal.end())
	{
		*localFileIndex = found->second;
		*fileID = stored.fileID;
		return true;
	}
	// This covers the active file when its tables are empty because no stream was loaded.
	if (stored.pathID == activePathID)
	{
		*fileID = stored.fileID;
		return true;
	}

	// A file not referenced yet becomes a new external reference of the
	// active file; without an open file there is nothing to add it to.
	SerializedFile* stream = m_Streams[activePathID].stream;
	if (stream == nullptr)
		return false;
	stream->AddExternalRef(PathIDToFileIdentifier(stored.pathID));
	// The new index equals the count after the append, matching PostLoadStreamNameSpace's i + 1
	// numbering. With two externals, the new file gets index 3.
	const SInt32 localIndex = static_cast<SInt32>(stream->GetExternalRefs().size());
	globalToLocal[stored.pathID] = localIndex;
	m_LocalToGlobalNameSpace[activePathID][localIndex] = stored.pathID;
	*localFileIndex = localIndex;
	*fileID = stored.fileID;
	return true;
}

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int fileID)
{
	const int pathID = InsertPathName(path, true);
	return m_Remapper.GetOrGenerateMemoryID(pathID, fileID);
}

int PersistentManager::GetSerializedClassID(long instanceID)
{
	Remapper::PathIDAndFileID stored;
	if (!m_Remapper.InstanceIDToSerializedObject(static_cast<int>(instanceID), &stored))
		return -1;
	SerializedFile* stream = GetStreamNameSpace(stored.pathID).stream;
	if (stream == nullptr || !stream->IsAvailable(stored.fileID))
		return -1;
	// The class ID comes from the file's stored header, so the object itself is not loaded.
	return stream->GetClassID(stored.fileID);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
	const int classID = GetSerializedClassID(instanceID);
	if (classID == -1)
		return false;
	const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
	// A class that is abstract, or that has no RTTI, cannot be created and counts as unavailable.
	return rtti != nullptr && !rtti->isAbstract;
}

void PersistentManager::GetAllFileIDs(const std::string& path, std::vector<long>* fileIDs)
{
	fileIDs->clear();
	SerializedFile* stream = GetSerializedFileInternal(path);
	if (stream != nullptr)
		stream->GetAllFileIDs(fileIDs);
}

void PersistentManager::GetObjectIDsAtPath(const std::string& path, std::set<long>* ids)
{
	const int pathID = InsertPathName(path, true);
	SerializedFile* stream = GetStreamNameSpace(pathID).stream;
	if (stream != nullptr)
	{
		std::vector<long> fileIDs;
		stream->GetAllFileIDs(&fileIDs);
		for (long fileID : fileIDs)
		{
			const int instanceID = m_Remapper.GetOrGenerateMemoryID(pathID, static_cast<int>(fileID));
			// Instance ID 0 never enters the set.
			if (instanceID != 0)
				ids->insert(instanceID);
		}
	}
	// This also adds live objects mapped to the path that the file itself does not list yet.
	m_Remapper.GetAllLoadedObjectsAtPath(pathID, ids);
}

int PersistentManager::CountObjectIDsAtPath(const std::string& path)
{
	std::set<long> ids;
	GetObjectIDsAtPath(path, &ids);
	return static_cast<int>(ids.size());
}

void PersistentManager::GetLoadedObjectIDsAtPath(const std::string& path, std::set<long>* ids)
{
	const int pathID = InsertPathName(path, true);
	m_Remapper.GetAllLoadedObjectsAtPath(pathID, ids);
}

std::string PersistentManager::GetPathName(long instanceID)
{
	const int pathID = m_Remapper.GetPathID(static_cast<int>(instanceID));
	if (pathID == -1)
		return std::string();
	return PathIDToPathName(pathID);
}

void PersistentManager::MakeObjectsPersistent(const int* instanceIDs, int* fileIDs, int count, const std::string& path)
{
	const int pathID = InsertPathName(path, true);
	// Shared across the batch, so the stream is opened at most once per call.
	bool entryFetched = false;
	for (int i = 0; i < count; i++)
		MakeObjectPersistent(instanceIDs[i], fileIDs[i], pathID, entryFetched);
}

void PersistentManager::MakeObjectPersistent(int instanceID, int& fileID, int pathID, bool& entryFetched)
{
	Object* object = Object::IDToPointer(instanceID);
	AssertOrReturn(object != nullptr);

	Remapper::PathIDAndFileID stored;
	if (m_Remapper.InstanceIDToSerializedObject(instanceID, &stored))
	{
		// Nothing changes when the object already sits at this path. A fileID of 0 there means any
		// file ID.
		if (stored.pathID == pathID && (stored.fileID == fileID || fileID == 0))
			return;
		// A move first removes the object from its old file and mapping.
		MakeObjectUnpersistent(instanceID, kDestroyFromFile);
	}

	if (!entryFetched)
	{
		// Opening the stream makes the file's own highest ID count when a new ID is picked.
		GetStreamNameSpace(pathID);
		entryFetched = true;
	}
	StreamNameSpace& entry = m_Streams[pathID];
	if (fileID == 0)
	{
		int highest = entry.highestID;
		if (entry.stream != nullptr && entry.stream->GetHighestID() > highest)
			highest = entry.stream->GetHighestID();
		// With entry.highestID 10 and a file holding IDs up to 12, the new ID is 13. It is written
		// back through the reference.
		fileID = highest + 1;
	}
	if (fileID > entry.highestID)
		entry.highestID = fileID;
	m_Remapper.SetupRemapping(instanceID, pathID, fileID);
	object->SetChangeTrackingBits(object->GetChangeTrackingBits() | 6);
	object->SetIsPersistent(true);
}

void PersistentManager::MakeObjectPersistentAtFileID(int instanceID, int fileID, const std::string& path)
{
	MakeObjectsPersistent(&instanceID, &fileID, 1, path);
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, UnpersistMode mode)
{
	Object* object = Object::IDToPointer(instanceID);
	// A live object that is not persistent is left alone. An ID with no live object is still
	// removed from the remapper.
	if (object != nullptr && !object->IsPersistent())
		return;
	if (mode == kDestroyFromFile || mode == kDestroyFromFileKeepInstanceID)
		DestroyFromFile(instanceID);
	// The ID is held back only in the keep mode, so only that mode restores it on reload.
	m_Remapper.Remove(instanceID, mode == kDestroyFromFileKeepInstanceID);
	if (object != nullptr)
		object->SetIsPersistent(false);
}

void PersistentManager::DestroyFromFile(int instanceID)
{
	Remapper::PathIDAndFileID stored;
	if (!m_Remapper.InstanceIDToSerializedObject(instanceID, &stored))
		return;
	SerializedFile* stream = GetStreamNameSpace(stored.pathID).stream;
	if (stream != nullptr)
		stream->DestroyObject(stored.fileID);
}

void PersistentManager::SetPathRemap(const std::string& from, const std::string& to)
{
	m_RemapFrom = from;
	m_RemapTo = to;
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path)
{
	// Only a whole-path match, ignoring case, is remapped, and it is replaced entirely.
	if (!m_RemapFrom.empty() && stricmp(m_RemapFrom.c_str(), path.c_str()) == 0)
		return m_RemapTo;
	// A leading '/' marks the path as already absolute.
	if (!path.empty() && path[0] == '/')
		return path;
	return AppendPathName(m_DataFolder, path);
}

// PathNamePersistentManager

int PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& reference, bool create)
{
	return InsertPathName(reference.pathName, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
	// The key is lower-cased, but the spelling first inserted is the one PathIDToPathName returns.
	const std::string key = ToLower(path);
	std::map<std::string, int>::const_iterator found = m_PathToID.find(key);
	if (found != m_PathToID.end())
		return found->second;
	if (!create)
		return -1;
	// IDs are dense indexes into m_IDToPath. AddStream keeps m_Streams and both tables at the same
	// length.
	const int pathID = static_cast<int>(m_IDToPath.size());
	m_IDToPath.push_back(path);
	m_PathToID[key] = pathID;
	AddStream();
	return pathID;
}

std::string PathNamePersistentManager::PathIDToPathName(int pathID)
{
	if (pathID < 0 || pathID >= static_cast<int>(m_IDToPath.size()))
		return std::string();
	return m_IDToPath[pathID];
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifier(int pathID)
{
	FileIdentifier identifier;
	identifier.pathName = PathIDToPathName(pathID);
	identifier.type = 0;
	return identifier;
}
