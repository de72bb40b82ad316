#pragma once
// The persistent manager: the link between live objects and the serialized
// files they are stored in.
//
// Every file path gets a small number, its path ID, in the order paths are
// first inserted (matched without regard to letter case). A relative path
// names a file of the data folder the manager was given. A stored object is
// named by (path ID, file ID) and, once mentioned, by an instance ID that the
// Remapper hands out: 2, 4, 6, ... in order of first mention. Files are opened
// on first need and stay open until their stream is unloaded; an object is
// read when its instance ID is first resolved, and woken right after.
//
// Object references read from a file are converted against the file being
// read, the top of m_ActiveNameSpace: local file index 0 is that file, index
// i its i-th external reference.
//
// One manager exists at a time: while it lives it is gPersistentManager and
// answers as the object model's persistent manager (once the seam is
// installed, InstallPersistentManagerService). Main thread only.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/MemoryPool.h"

class TypeTree;

// The first data file: the global managers, then the first scene.
inline constexpr const char* kMainData = "mainData";
// The built-in resource file inside the application bundle.
inline constexpr const char* kDefaultResourcePath = "Data/vorlan default resources";
// The built-in resource file's name: kDefaultResourcePath inside the data
// folder (the bundle's "Data").
inline constexpr const char* kDefaultResourceFileName = "vorlan default resources";
static_assert(std::string_view(kDefaultResourcePath).substr(std::string_view("Data/").size()) == kDefaultResourceFileName);
// The path under which built-in resources are registered and referenced.
inline constexpr const char* kResourcePath = "Library/vorlan default resources";

// Load option: every loaded object runs CheckConsistency before it is woken
// (objects read by type-tree conversion always do).
const int kCheckConsistencyWhenLoading = 0x800;

// The two-way map between stored objects and instance IDs. Its map nodes come
// from the shared fixed-size block pools.
class Remapper
{
public:
	struct PathIDAndFileID
	{
		SInt32 fileID = 0;
		SInt32 pathID = 0;

		// By path first, so that the objects of one path form one range.
		bool operator<(const PathIDAndFileID& other) const
		{
			if (pathID != other.pathID)
				return pathID < other.pathID;
			return fileID < other.fileID;
		}
	};

	typedef std::map<PathIDAndFileID, SInt32, std::less<PathIDAndFileID>, memory_pool<std::pair<const PathIDAndFileID, SInt32>>> SerializedObjectToInstanceIDMap;
	typedef std::map<SInt32, PathIDAndFileID, std::less<SInt32>, memory_pool<std::pair<const SInt32, PathIDAndFileID>>> InstanceIDToSerializedObjectMap;

	// The instance ID of (pathID, fileID), assigning one when new (the one
	// remembered for it when it was removed with keep, else the next even
	// number). Loads nothing.
	int GetOrGenerateMemoryID(int pathID, int fileID);
	// Forgets the instance ID; with keep, the same ID is given again the next
	// time its stored object is mentioned.
	void Remove(int instanceID, bool keep);
	// Binds the instance ID to (pathID, fileID), dropping any earlier binding
	// of either.
	void SetupRemapping(int instanceID, int pathID, int fileID);
	// -1 when the instance ID is not bound.
	int GetPathID(int instanceID) const;
	// False when the instance ID is not bound.
	bool InstanceIDToSerializedObject(int instanceID, PathIDAndFileID* out) const;
	// Inserts every live object bound to pathID.
	void GetAllLoadedObjectsAtPath(int pathID, std::set<long>* ids) const;

	SerializedObjectToInstanceIDMap m_SerializedObjectToInstanceID;
	InstanceIDToSerializedObjectMap m_InstanceIDToSerializedObject;
	SerializedObjectToInstanceIDMap m_UnloadedInstanceIDs;
	SInt32 m_HighestInstanceID = 0;
};

class PersistentManager : public PersistentManagerInterface
{
public:
	// One path's file.
	struct StreamNameSpace
	{
		SerializedFile* stream = nullptr; // owned; null while no file is open
		SInt32 highestID = 0;             // the highest file ID known or handed out
		std::string readError;            // why the file was refused when last opened; empty otherwise
	};

	// Installs itself; registers the safe reader's standard conversions.
	// Relative paths name files of dataFolder; with no data folder they are
	// opened as given.
	PersistentManager(int loadOptions, int cacheBlockCount, const std::string& dataFolder = std::string());
	// Deletes every open file; uninstalls itself.
	~PersistentManager() override;
	PersistentManager(const PersistentManager&) = delete;
	PersistentManager& operator=(const PersistentManager&) = delete;

	// How path IDs are assigned (PathNamePersistentManager).
	virtual int InsertFileIdentifier(const FileIdentifier& reference, bool create) = 0;
	// The path ID of path (letter case ignored); when unknown, a new ID when
	// create is true, else -1.
	virtual int InsertPathName(const std::string& path, bool create) = 0;
	// The path as spelled when first inserted; empty for an unknown ID.
	virtual std::string PathIDToPathName(int pathID) = 0;
	virtual FileIdentifier PathIDToFileIdentifier(int pathID) = 0;

	// Loads one object and wakes it; the live object when it is already in
	// memory. Null when no file holds it (an object missing from an open file
	// is logged). An object of a file that is not being loaded completely
	// wakes as an asset (kDidLoadAsAsset): a game object of such a file is a
	// prefab, not part of a scene.
	Object* ReadObject(int instanceID) override;
	// Reads and wakes, in order, the listed file IDs of path (all producible
	// objects when count is -1), skipping those already live: the loading of
	// a scene, whose objects are read with it or on demand while it lasts. 1
	// when the path has no file, else 0.
	int LoadFileCompletely(const std::string& path, long* fileIDs, int count);

	// The reference conversions against the file being read or written.
	void FileIDToMemoryID(long localFileIndex, long fileID, long* instanceID) override;
	bool MemoryIDToFileID(long instanceID, long* localFileIndex, long* fileID) override;

	// The entry of pathID, with its file opened when it exists and is valid.
	// The reference is valid until the next path is inserted.
	StreamNameSpace& GetStreamNameSpace(int pathID);
	SerializedFile* GetSerializedFileInternal(const std::string& path);
	// Why the path's file was refused the last time it was opened: the
	// reader's reason (SerializedFile::GetReadError). Empty when it opened,
	// when there is no file, and for an unknown path.
	std::string GetReadError(const std::string& path);

	// Opens a file held in memory under path; data must stay alive while the
	// stream is open. A stream already open under path is closed first.
	void LoadMemoryStream(const std::string& path, void* data, int size);
	// Closes the path's file; the instance IDs handed out stay bound.
	void UnloadStream(const std::string& path);

	int GetInstanceIDFromPathAndFileID(const std::string& path, int fileID);
	// The stored class ID, or -1.
	int GetSerializedClassID(long instanceID) override;
	bool IsObjectAvailable(int instanceID) override;
	void GetAllFileIDs(const std::string& path, std::vector<long>* fileIDs);
	void GetObjectIDsAtPath(const std::string& path, std::set<long>* ids);
	int CountObjectIDsAtPath(const std::string& path);
	void GetLoadedObjectIDsAtPath(const std::string& path, std::set<long>* ids);
	// The path of the object's file, or empty.
	std::string GetPathName(long instanceID);

	// Binds live objects to file IDs of path; a requested file ID of 0 takes
	// the next free one, written back into fileIDs.
	void MakeObjectsPersistent(const int* instanceIDs, int* fileIDs, int count, const std::string& path);
	void MakeObjectPersistentAtFileID(int instanceID, int fileID, const std::string& path);
	void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override;
	void DestroyFromFile(int instanceID);

	// One path opened from another location.
	void SetPathRemap(const std::string& from, const std::string& to);
	// Where the file of path lies: the remapped location, an absolute path
	// as it is, a relative one inside the data folder.
	std::string RemapToAbsolutePath(const std::string& path);
	const std::string& GetDataFolder() const { return m_DataFolder; }

	void Lock() {}
	void Unlock() {}

	Remapper& GetRemapper() { return m_Remapper; }
	// Runs CheckConsistency (with option 0x800, or for an object read by
	// type-tree conversion), AwakeFromLoad(mode) and clears the
	// change-tracking bits 1 and 2.
	static void AwakeObject(Object& object, TypeTree* storedType, AwakeFromLoadMode mode, bool readSafely, int options);

protected:
	// A new path's empty entry and maps.
	void AddStream();

private:
	// The entry an unknown path ID gets: emptied on every call.
	static StreamNameSpace& NoStreamNameSpace();
	// One object of MakeObjectsPersistent (a missing one is skipped); the
	// path's entry is fetched, its file opened, for the first object bound.
	void MakeObjectPersistent(int instanceID, int& fileID, int pathID, bool& entryFetched);
	void PostLoadStreamNameSpace(int pathID);
	// Deletes the path's open file and clears its local maps.
	void CloseStream(int pathID);

	std::vector<StreamNameSpace> m_Streams;
	std::vector<std::map<SInt32, SInt32>> m_GlobalToLocalNameSpace;
	std::vector<std::map<SInt32, SInt32>> m_LocalToGlobalNameSpace;
	Remapper m_Remapper;
	std::string m_RemapFrom;
	std::string m_RemapTo;
	std::string m_DataFolder;
	int m_CacheBlockCount;
	int m_LoadOptions;
	std::deque<int> m_ActiveNameSpace;
	// The path IDs of the files being loaded completely, innermost last.
	std::vector<int> m_CompleteLoads;
};

// Path IDs index a table of path names.
class PathNamePersistentManager : public PersistentManager
{
public:
	PathNamePersistentManager(int loadOptions, int cacheBlockCount, const std::string& dataFolder = std::string())
		: PersistentManager(loadOptions, cacheBlockCount, dataFolder)
	{
	}

	int InsertFileIdentifier(const FileIdentifier& reference, bool create) override;
	int InsertPathName(const std::string& path, bool create) override;
	std::string PathIDToPathName(int pathID) override;
	FileIdentifier PathIDToFileIdentifier(int pathID) override;

private:
	std::map<std::string, int> m_PathToID; // lower-cased path -> path ID
	std::vector<std::string> m_IDToPath;   // as first inserted
};

// The manager, or null while none exists.
PersistentManager* GetPersistentManagerPtr();
// The manager; one must exist.
PersistentManager& GetPersistentManager();

// Installs the object model's persistent-manager seam (the registration of
// the classes does, once): it answers with the manager that lives, and as
// the interface's default (no file holds anything) while none does.
void InstallPersistentManagerService();
