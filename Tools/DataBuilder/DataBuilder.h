#pragma once
// The data builder's framework. Content functions (the engine's own beside
// it in Tools/DataBuilder and in Tests/Content, a game's beside the game)
// create live engine objects through the engine's own API, give each one a
// file ID in one of the files being built, and the builder writes every
// file with the serialized-file writer, so each object is stored by its
// class's own Transfer and nothing else describes a field layout.
//
// A reference between two built objects is stored as (local file index, file
// ID) of its target, across files too: the target's file becomes an external
// reference under the path name by which the engine knows that file. Every
// file is written only after all files are built, so references may point at
// objects added later or to other files. A reference to an object that no
// file holds is a content fault: it would load as null, so writing fails.
//
// The builder owns every object it creates and destroys them all when it is
// destroyed. Output depends only on the content functions: the same sources
// give byte-identical files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Types.h"

class DataBuilder;
class Transform;
namespace Vorlan
{
class GameObject;
}

// One file being built: the objects given to it under their file IDs.
// Counts the errors and failed assertions logged while it is installed
// (Service<LogPreprocessor>, for its lifetime); the messages print as usual.
// A data build with any of them is not what its content describes.
class BuildErrorCounter : public LogPreprocessor
{
public:
	BuildErrorCounter() { Service<LogPreprocessor>::Install(this); }
	~BuildErrorCounter() override { Service<LogPreprocessor>::Install(nullptr); }
	BuildErrorCounter(const BuildErrorCounter&) = delete;
	BuildErrorCounter& operator=(const BuildErrorCounter&) = delete;

	void Preprocess(std::string&, int, std::string&, int*, int mode, Object const*) override
	{
		if ((mode & (kError | kAssert)) != 0)
			++m_Count;
	}
	int GetCount() const { return m_Count; }

private:
	int m_Count = 0;
};

class ContentFile
{
public:
	ContentFile(DataBuilder& builder, const std::string& pathName, const std::string& fileName);
	ContentFile(const ContentFile&) = delete;
	ContentFile& operator=(const ContentFile&) = delete;

	DataBuilder& GetBuilder() const { return m_Builder; }
	// The path by which the engine knows the file: references from other
	// files name it so.
	const std::string& GetPathName() const { return m_PathName; }
	// Where the file is written, relative to the data folder.
	const std::string& GetFileName() const { return m_FileName; }

	// Stores the object (one created by the builder) under fileID; 0 takes the
	// ID after the highest one used so far. Returns the file ID, or 0 when the
	// ID is taken or the object is stored already (both are content faults,
	// asserted).
	int Add(Object& object, int fileID = 0);
	// References to the object name fileID of this file, but the object is
	// not stored: one the engine registers at that ID itself (a built-in
	// script). False (asserted) when the object is placed already.
	bool Refer(Object& object, int fileID);
	// Adds the game object, then its components in their order, then the
	// game objects of its transform's children, depth first, each at the next
	// free file ID. The scene loader reads and wakes objects in file ID order,
	// so every game object comes right before its components.
	void AddHierarchy(Vorlan::GameObject& go);

	// file ID -> instance ID, ascending.
	const std::map<int, int>& GetObjects() const { return m_Objects; }
	int GetHighestFileID() const { return m_Objects.empty() ? 0 : m_Objects.rbegin()->first; }
	// The first object the file holds whose class is exactly T (a manager of
	// "mainData", say); null when it holds none.
	template<class T>
	T* FindObjectOfClass() const
	{
		for (const std::pair<const int, int>& entry : m_Objects)
		{
			Object* object = Object::IDToPointer(entry.second);
			if (object != nullptr && object->GetClassID() == T::kClassID)
				return static_cast<T*>(object);
		}
		return nullptr;
	}

private:
	DataBuilder& m_Builder;
	std::string m_PathName;
	std::string m_FileName;
	std::map<int, int> m_Objects;
};

class DataBuilder
{
public:
	// The world does not play while a builder lives: the builder edits
	// scenes, so no script message runs (MonoBehaviour.h).
	DataBuilder();
	// Destroys every object the builder created; the world plays again.
	~DataBuilder();
	DataBuilder(const DataBuilder&) = delete;
	DataBuilder& operator=(const DataBuilder&) = delete;

	// Brings the engine's object model up the way the player does before it
	// loads data: class registry, message numbering, manager slot classes,
	// default tags and layers, class initialise hooks, message handlers. Runs
	// once per process; a test program brings the engine up with its own
	// helper instead and must not call this too.
	static void InitializeEngine();

	// A new file. Path names are matched without regard to letter case, as
	// the persistent manager does; each must be new.
	ContentFile& AddFile(const std::string& pathName, const std::string& fileName);
	const std::vector<std::unique_ptr<ContentFile>>& GetFiles() const { return m_Files; }
	// The file of that path name, or null.
	ContentFile* FindFile(const std::string& pathName) const;

	// A new object of the class, reset to the defaults it would have when the
	// engine creates it; null (logged) when the class cannot be produced. A
	// script host manager made after LoadScriptAssemblies leaves the
	// builder's managed classes in force.
	Object* Create(int classID);
	template<class T>
	T* Create() { return static_cast<T*>(Create(T::kClassID)); }
	// A new active game object with a transform (its first component) under
	// parent (null: a root), at the identity pose.
	Vorlan::GameObject& CreateGameObject(const std::string& name, Transform* parent);
	// Destroys the object with the ones the builder created: for objects the
	// engine made from built ones (copies of a prefab). Adopting twice is
	// harmless.
	void Adopt(Object& object);

	// The scripts of the build: starts the managed runtime (once per process)
	// on the folder of the built assemblies, and loads the engine's managed
	// API with the script assemblies named (the first at assembly index 2)
	// into a script host manager of the builder's own, stored in no file and
	// installed in the manager context while the builder lives. From then on
	// script components get instances of their scripts, made with their
	// constructors, and are written with their scripts' fields. Loads once
	// per builder; false (logged) when the runtime or an assembly cannot be
	// loaded.
	bool LoadScriptAssemblies(const std::vector<std::string>& scriptAssemblies);

	// Where a built object is stored: its file's path name and its file ID.
	// False for an object that no file holds.
	bool Locate(int instanceID, std::string* pathName, int* fileID) const;

	// One file's bytes. False (logged) when an object's data cannot be written
	// or holds a reference to an object that no file holds.
	bool Write(const ContentFile& file, std::vector<UInt8>* bytes) const;
	// Writes every file into the data folder, each through a temporary file
	// that replaces the old one only when complete. False (logged) on the
	// first failure.
	bool WriteAll(const std::string& dataFolder) const;

private:
	friend class ContentFile;
	// Records that instanceID is stored in file under fileID; false when it
	// is stored already.
	bool Place(int instanceID, const ContentFile& file, int fileID);

	struct Location
	{
		const ContentFile* file;
		int fileID;
	};

	std::vector<std::unique_ptr<ContentFile>> m_Files;
	std::map<int, Location> m_Locations; // instance ID -> where it is stored
	std::vector<int> m_Created;          // instance IDs, in creation order
	int m_ScriptManager = 0;             // instance ID of the script host manager, 0 before scripts are loaded
	bool m_ScriptsLoaded = false;
	bool m_WorldWasPlaying;
};
