#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// A reference as stored: (local file index, file ID).
template<class T>
struct StoredPPtr
{
	long m_FileID = 0;
	long m_PathID = 0;

	StoredPPtr() {}
	StoredPPtr(long fileIndex, long fileID) : m_FileID(fileIndex), m_PathID(fileID) {}

	static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_FileID, "m_FileID");
		transfer.Transfer(m_PathID, "m_PathID");
	}
};

// A transform's stored fields with references given as stored pairs.
struct StoredTransform
{
	StoredPPtr<Vorlan::GameObject> m_GameObject;
	Quaternionf m_LocalRotation = Quaternionf::identity();
	Vector3f m_LocalPosition = Vector3f::zero;
	Vector3f m_LocalScale = Vector3f::one;
	std::vector<StoredPPtr<Transform>> m_Children;
	StoredPPtr<Transform> m_Father;

	static const char* GetTypeString() { return "Transform"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_GameObject, "m_GameObject");
		transfer.Transfer(m_LocalRotation, "m_LocalRotation");
		transfer.Transfer(m_LocalPosition, "m_LocalPosition");
		transfer.Transfer(m_LocalScale, "m_LocalScale");
		transfer.Transfer(m_Children, "m_Children");
		transfer.Transfer(m_Father, "m_Father");
	}
};

FileIdentifier Reference(const std::string& path)
{
	FileIdentifier reference;
	reference.pathName = path;
	return reference;
}

class PersistentManagerTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override { m_Manager.reset(new PathNamePersistentManager(0, 2)); }

	void TearDown() override { DestroyPersistentManager(m_Manager); }

	// A file of text assets named "text<fileID>" at the given file IDs.
	std::string WriteTextAssets(const std::string& name, const std::vector<int>& fileIDs)
	{
		SerializedFileWriter writer(name);
		for (int fileID : fileIDs)
		{
			Object* text = Object::Produce(TextAsset::kClassID);
			text->SetName("text" + std::to_string(fileID));
			EXPECT_TRUE(writer.AddObject(*text, fileID));
			DestroyObject(text);
		}
		const std::string path = m_Folder.Path(name);
		EXPECT_TRUE(writer.WriteToFile(path));
		return path;
	}

	int InstanceID(const std::string& path, int fileID) { return m_Manager->GetInstanceIDFromPathAndFileID(path, fileID); }

	typedef std::vector<std::pair<Object*, int>> ObjectsAt;
	typedef std::function<void(std::vector<UInt8>&, const SerializedFileWriter::Layout&)> Damage;

	// Writes live objects into one file at the given file IDs (references
	// between them stored as references within the file), then destroys
	// them. A type tree given replaces the stored tree of Transform; a
	// damage is done to the written bytes.
	std::string WriteObjects(const std::string& name, const ObjectsAt& objects, const TypeTree* transformTree = nullptr, const Damage& damage = nullptr)
	{
		return WriteInStages(name, objects, nullptr, ObjectsAt(), transformTree, damage);
	}

	// The same in two stages: the first objects are stored, then `between`
	// changes the objects, then the others are stored.
	std::string WriteInStages(const std::string& name, const ObjectsAt& first, const std::function<void()>& between, const ObjectsAt& second,
		const TypeTree* transformTree = nullptr, const Damage& damage = nullptr)
	{
		const std::string path = m_Folder.Path(name);
		std::map<int, int> fileIDs;
		for (const ObjectsAt* objects : { &first, &second })
		{
			for (const auto& [object, fileID] : *objects)
				fileIDs[object->GetInstanceID()] = fileID;
		}
		SerializedFileWriter writer(path);
		writer.SetReferenceResolver([&](int instanceID, std::string* pathName, int* fileID) {
			const auto found = fileIDs.find(instanceID);
			if (found == fileIDs.end())
				return false;
			*pathName = path;
			*fileID = found->second;
			return true;
		});
		for (const auto& [object, fileID] : first)
			EXPECT_TRUE(writer.AddObject(*object, fileID));
		if (between)
			between();
		for (const auto& [object, fileID] : second)
			EXPECT_TRUE(writer.AddObject(*object, fileID));
		if (transformTree != nullptr)
			writer.SetType(ClassID::kTransform, *transformTree);
		SerializedFileWriter::Layout layout;
		std::vector<UInt8> bytes;
		EXPECT_TRUE(writer.WriteToMemory(&bytes, &layout));
		if (damage)
			damage(bytes, layout);
		m_Folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
		// Game objects first: they take their components with them.
		for (bool gameObjects : { true, false })
		{
			for (const auto& entry : fileIDs)
			{
				Object* object = Object::IDToPointer(entry.first);
				if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject) == gameObjects)
					DestroyObject(object);
			}
		}
		return path;
	}

	// A reset, named, active game object; WriteObjects destroys it.
	static Vorlan::GameObject* NewGameObject(const std::string& name)
	{
		std::vector<int> owned;
		return &ProduceTestGameObject(name, false, owned);
	}

	// The file IDs of path's live objects.
	std::set<int> LoadedFileIDs(const std::string& path)
	{
		std::set<long> ids;
		m_Manager->GetLoadedObjectIDsAtPath(path, &ids);
		std::set<int> fileIDs;
		for (int fileID = 1; fileID < 100; ++fileID)
		{
			if (ids.count(InstanceID(path, fileID)) != 0)
				fileIDs.insert(fileID);
		}
		return fileIDs;
	}

	TemporaryFolder m_Folder;
	std::unique_ptr<PathNamePersistentManager> m_Manager;
};

// The seam stays installed from the registration on; it answers with the
// manager that lives, and with the default (nothing stored) while none does.
TEST_F(PersistentManagerTest, AnswersForTheObjectModelWhileItLives)
{
	EXPECT_TRUE(Service<PersistentManagerInterface>::IsInstalled());
	EXPECT_EQ(m_Manager.get(), GetPersistentManagerPtr());
	EXPECT_EQ(m_Manager.get(), &Service<PersistentManagerInterface>::Get());
	{
		m_Manager.reset();
		EXPECT_EQ(nullptr, GetPersistentManagerPtr());
		EXPECT_TRUE(Service<PersistentManagerInterface>::IsInstalled());
		PersistentManagerInterface& none = Service<PersistentManagerInterface>::Get();
		EXPECT_EQ(nullptr, dynamic_cast<PersistentManager*>(&none));
		EXPECT_EQ(-1, none.GetSerializedClassID(2));
	}
	m_Manager.reset(new PathNamePersistentManager(0, 2));
	EXPECT_EQ(m_Manager.get(), &Service<PersistentManagerInterface>::Get());
}

// Paths are told apart without regard to letter case and keep the first
// spelling; instance IDs are handed out 2, 4, ... in order of first mention.
TEST_F(PersistentManagerTest, PathsAndInstanceIDs)
{
	EXPECT_EQ(-1, m_Manager->InsertPathName("Unknown", false));
	const int scene = m_Manager->InsertPathName("Assets/Scene", true);
	EXPECT_EQ(0, scene);
	EXPECT_EQ(scene, m_Manager->InsertPathName("assets/SCENE", true));
	EXPECT_EQ(scene, m_Manager->InsertPathName("ASSETS/scene", false));
	EXPECT_EQ("Assets/Scene", m_Manager->PathIDToPathName(scene));
	EXPECT_EQ(1, m_Manager->InsertFileIdentifier(Reference("other"), true));
	EXPECT_EQ("other", m_Manager->PathIDToFileIdentifier(1).pathName);
	EXPECT_EQ(0, m_Manager->PathIDToFileIdentifier(1).type);
	EXPECT_EQ("", m_Manager->PathIDToPathName(7));

	EXPECT_EQ(2, InstanceID("assets/scene", 5));
	EXPECT_EQ(4, InstanceID("other", 5));
	EXPECT_EQ(6, InstanceID("new", 1));
	EXPECT_EQ(2, InstanceID("Assets/Scene", 5));
	EXPECT_EQ("Assets/Scene", m_Manager->GetPathName(2));
	EXPECT_EQ("", m_Manager->GetPathName(8));
	// Nothing was loaded, and none of these paths has a file.
	EXPECT_EQ(nullptr, Object::IDToPointer(2));
	EXPECT_EQ(nullptr, ReadObjectFromPersistentManager(2));
	EXPECT_FALSE(IsObjectAvailable(2));
	EXPECT_EQ(-1, m_Manager->GetSerializedClassID(2));
	EXPECT_EQ(0u, m_Log.Count());
}

// A reference into another file loads that file when the reference is first
// resolved; what the writer stored as references between two files comes
// back as the same links between the loaded objects.
TEST_F(PersistentManagerTest, ReferencesAcrossFilesLoadOnDemand)
{
	const std::string scenePath = m_Folder.Path("scene");
	const std::string assetsPath = m_Folder.Path("assets");
	{
		Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject));
		go->Reset();
		go->SetName("Lamp");
		Transform* transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		transform->Reset();
		transform->SetLocalPosition(Vector3f(4.f, 5.f, 6.f));
		go->AddComponent(transform);

		const int goID = go->GetInstanceID();
		const int transformID = transform->GetInstanceID();
		auto resolver = [&](int instanceID, std::string* path, int* fileID) {
			if (instanceID == goID)
				*path = assetsPath, *fileID = 7;
			else if (instanceID == transformID)
				*path = scenePath, *fileID = 1;
			else
				return false;
			return true;
		};
		SerializedFileWriter scene(scenePath);
		scene.SetReferenceResolver(resolver);
		ASSERT_TRUE(scene.AddObject(*transform, 1));
		ASSERT_EQ(1u, scene.GetExternalRefs().size());
		EXPECT_EQ(assetsPath, scene.GetExternalRefs()[0].pathName);
		ASSERT_TRUE(scene.WriteToFile(scenePath));
		SerializedFileWriter assets(assetsPath, 6, true);
		assets.SetReferenceResolver(resolver);
		ASSERT_TRUE(assets.AddObject(*go, 7));
		ASSERT_TRUE(assets.WriteToFile(assetsPath));
		DestroyObject(go);
	}

	const int transformID = InstanceID(scenePath, 1);
	Transform* transform = PPtr<Transform>::FromInstanceID(transformID);
	ASSERT_TRUE(transform != nullptr);
	EXPECT_TRUE(transform->IsPersistent());
	EXPECT_EQ(Vector3f(4.f, 5.f, 6.f), transform->GetLocalPosition());
	EXPECT_EQ(0, transform->GetChangeTrackingBits() & 6);

	// The assets file is known by now, but nothing of it is loaded yet.
	const int assetsPathID = m_Manager->InsertPathName(assetsPath, false);
	ASSERT_NE(-1, assetsPathID);
	const int goID = InstanceID(assetsPath, 7);
	EXPECT_EQ(nullptr, Object::IDToPointer(goID));
	std::set<long> loaded;
	m_Manager->GetLoadedObjectIDsAtPath(assetsPath, &loaded);
	EXPECT_TRUE(loaded.empty());

	Vorlan::GameObject* go = transform->GetGameObject();
	ASSERT_TRUE(go != nullptr);
	EXPECT_EQ(goID, go->GetInstanceID());
	EXPECT_TRUE(go->IsPersistent());
	EXPECT_EQ("Lamp", go->GetName());
	ASSERT_EQ(1, go->GetComponentCount());
	EXPECT_EQ(transform, go->GetComponentAtIndex(0));
	m_Manager->GetLoadedObjectIDsAtPath(assetsPath, &loaded);
	EXPECT_EQ(std::set<long>({ goID }), loaded);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A reference to an object that its file does not hold resolves to null with
// a log line; references to a local file index beyond the table, with file ID
// 0, or into a file that does not exist resolve to null silently.
TEST_F(PersistentManagerTest, UnresolvableReferencesGiveNull)
{
	const std::string assetsPath = WriteTextAssets("assets", { 1 });
	const std::string scenePath = m_Folder.Path("scene");
	SerializedFileWriter scene(scenePath);
	scene.AddExternalRef(Reference(assetsPath));
	scene.AddExternalRef(Reference(m_Folder.Path("no such file")));
	StoredTransform stored;
	stored.m_GameObject = StoredPPtr<Vorlan::GameObject>(1, 99);
	stored.m_Father = StoredPPtr<Transform>(2, 3);
	stored.m_Children = { StoredPPtr<Transform>(5, 3), StoredPPtr<Transform>(1, 0), StoredPPtr<Transform>(0, 2) };
	AddStoredLayout(scene, 1, ClassID::kTransform, stored);
	StoredTransform child;
	child.m_Father = StoredPPtr<Transform>(0, 1);
	AddStoredLayout(scene, 2, ClassID::kTransform, child);
	ASSERT_TRUE(scene.WriteToFile(scenePath));

	Transform* transform = PPtr<Transform>::FromInstanceID(InstanceID(scenePath, 1));
	ASSERT_TRUE(transform != nullptr);
	EXPECT_EQ(nullptr, transform->GetParent());
	ASSERT_EQ(1, transform->GetChildrenCount());
	EXPECT_EQ(InstanceID(scenePath, 2), transform->GetChild(0).GetInstanceID());
	EXPECT_EQ(transform, transform->GetChild(0).GetParent());
	// The transform drops the two children that resolve to null itself.
	EXPECT_EQ(std::vector<std::string>(2, "CheckConsistency: Transform child cant be loaded"), m_Log.Messages());
	m_Log.Clear();

	EXPECT_EQ(nullptr, transform->GetGameObject());
	EXPECT_EQ(std::vector<std::string>{ "The referenced object with file ID 99 is missing from '" + assetsPath + "'." }, m_Log.Messages());
}

// Loading a whole file reads every producible object not yet in memory, in
// file ID order, waking each before the next; objects loaded by a wake-up
// are not read again.
TEST_F(PersistentManagerTest, LoadFileCompletely)
{
	const std::string path = m_Folder.Path("level0");
	SerializedFileWriter writer(path);
	StoredTransform first;
	first.m_Father = StoredPPtr<Transform>(0, 3);
	AddStoredLayout(writer, 1, ClassID::kTransform, first);
	StoredTransform second;
	second.m_LocalPosition = Vector3f(0.f, 2.f, 0.f);
	AddStoredLayout(writer, 2, ClassID::kTransform, second);
	StoredTransform third;
	third.m_Children = { StoredPPtr<Transform>(0, 1) };
	AddStoredLayout(writer, 3, ClassID::kTransform, third);
	ASSERT_TRUE(writer.WriteToFile(path));

	long onlySecond[] = { 2 };
	EXPECT_EQ(0, m_Manager->LoadFileCompletely(path, onlySecond, 1));
	std::set<long> loaded;
	m_Manager->GetLoadedObjectIDsAtPath(path, &loaded);
	EXPECT_EQ(std::set<long>({ InstanceID(path, 2) }), loaded);

	EXPECT_EQ(0, m_Manager->LoadFileCompletely(path, nullptr, -1));
	loaded.clear();
	m_Manager->GetLoadedObjectIDsAtPath(path, &loaded);
	EXPECT_EQ(3u, loaded.size());
	Transform* one = static_cast<Transform*>(Object::IDToPointer(InstanceID(path, 1)));
	Transform* three = static_cast<Transform*>(Object::IDToPointer(InstanceID(path, 3)));
	ASSERT_TRUE(one != nullptr && three != nullptr);
	EXPECT_TRUE(one->IsPersistent() && three->IsPersistent());
	EXPECT_EQ(three, one->GetParent());
	ASSERT_EQ(1, three->GetChildrenCount());
	EXPECT_EQ(one, &three->GetChild(0));
	EXPECT_EQ(Vector3f(0.f, 2.f, 0.f), static_cast<Transform*>(Object::IDToPointer(InstanceID(path, 2)))->GetLocalPosition());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");

	EXPECT_EQ(1, m_Manager->LoadFileCompletely(m_Folder.Path("missing"), nullptr, -1));
	EXPECT_EQ(0u, m_Log.Count());
}

// A game object read while its file is loaded as a scene belongs to the
// world; one read on demand from any other file is a prefab asset: out of
// the world whatever its stored flag, which it keeps.
TEST_F(PersistentManagerTest, GameObjectsReadOutsideASceneLoadArePrefabAssets)
{
	std::vector<std::string> paths;
	for (const char* name : { "level", "assets" })
	{
		std::vector<int> owned;
		Vorlan::GameObject& go = ProduceTestGameObject(name, true, owned);
		paths.push_back(WriteObjects(name, { { &go, 1 }, { go.GetComponentAtIndex(0), 2 } }));
	}
	EXPECT_EQ(0, m_Manager->LoadFileCompletely(paths[0], nullptr, -1));
	Vorlan::GameObject* inScene = PPtr<Vorlan::GameObject>::FromInstanceID(InstanceID(paths[0], 1));
	Vorlan::GameObject* prefab = PPtr<Vorlan::GameObject>::FromInstanceID(InstanceID(paths[1], 1));
	ASSERT_TRUE(inScene != nullptr && prefab != nullptr);
	EXPECT_FALSE(inScene->IsPrefabAsset());
	EXPECT_TRUE(inScene->IsActive());
	EXPECT_TRUE(prefab->IsPrefabAsset());
	EXPECT_FALSE(prefab->IsActive());
	EXPECT_TRUE(prefab->IsActiveFlagSet());
	// Switching a prefab only sets its flag; it stays out of the world.
	prefab->Deactivate(Vorlan::kNormalDeactivate);
	EXPECT_FALSE(prefab->IsActiveFlagSet());
	prefab->Activate();
	EXPECT_TRUE(prefab->IsActiveFlagSet());
	EXPECT_FALSE(prefab->IsActive());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Damaged links: the root A lists B, and B lists C, whose parent is A. With
// the consistency checks, waking A loads B, which loads C, which adds itself
// to A's list while A is still resolving its entry for B: A's list moves
// under it, and the entry must not be written into the freed list (a
// sanitizer build reports the write).
TEST_F(PersistentManagerTest, AChildListThatGrowsWhileAnEntryLoadsIsNotWrittenToAfterItMoved)
{
	DestroyPersistentManager(m_Manager);
	m_Manager.reset(new PathNamePersistentManager(kCheckConsistencyWhenLoading, 2));
	const std::string path = m_Folder.Path("scene");
	SerializedFileWriter writer(path);
	StoredTransform a;
	a.m_Children = { StoredPPtr<Transform>(0, 2) };
	AddStoredLayout(writer, 1, ClassID::kTransform, a);
	StoredTransform b;
	b.m_Father = StoredPPtr<Transform>(0, 1);
	b.m_Children = { StoredPPtr<Transform>(0, 3) };
	AddStoredLayout(writer, 2, ClassID::kTransform, b);
	StoredTransform c;
	c.m_Father = StoredPPtr<Transform>(0, 1);
	AddStoredLayout(writer, 3, ClassID::kTransform, c);
	ASSERT_TRUE(writer.WriteToFile(path));

	Transform* root = PPtr<Transform>::FromInstanceID(InstanceID(path, 1));
	ASSERT_TRUE(root != nullptr);
	ASSERT_EQ(2, root->GetChildrenCount());
	EXPECT_EQ(InstanceID(path, 2), root->GetChild(0).GetInstanceID());
	EXPECT_EQ(InstanceID(path, 3), root->GetChild(1).GetInstanceID());
	EXPECT_EQ(0, root->GetChild(0).GetChildrenCount());
	EXPECT_EQ(std::vector<std::string>{ "CheckConsistency: Transform child has another father" }, m_Log.Messages());
}

// What the queries tell about the objects of a file.
TEST_F(PersistentManagerTest, ObjectQueries)
{
	const std::string path = m_Folder.Path("queries");
	SerializedFileWriter writer(path);
	Object* text = Object::Produce(TextAsset::kClassID);
	ASSERT_TRUE(writer.AddObject(*text, 1));
	std::vector<UInt8> data;
	WriteObjectToVector(*text, &data, 0);
	DestroyObject(text);
	writer.AddObjectData(2, TextAsset::kClassID, TextAsset::kClassID, data, true);
	writer.AddObjectData(3, ClassID::kNamedObject, TextAsset::kClassID, data);
	writer.AddObjectData(4, 4000, TextAsset::kClassID, data);
	writer.AddObjectData(5, TextAsset::kClassID, TextAsset::kClassID, data);
	ASSERT_TRUE(writer.WriteToFile(path));

	std::vector<long> fileIDs = { 9 };
	m_Manager->GetAllFileIDs(path, &fileIDs);
	EXPECT_EQ((std::vector<long>{ 1, 5 }), fileIDs);
	m_Manager->GetAllFileIDs(m_Folder.Path("missing"), &fileIDs);
	EXPECT_TRUE(fileIDs.empty());

	const int one = InstanceID(path, 1);
	EXPECT_TRUE(m_Manager->IsObjectAvailable(one));
	EXPECT_EQ(TextAsset::kClassID, m_Manager->GetSerializedClassID(one));
	EXPECT_FALSE(m_Manager->IsObjectAvailable(InstanceID(path, 2)));
	EXPECT_EQ(-1, m_Manager->GetSerializedClassID(InstanceID(path, 2)));
	EXPECT_FALSE(m_Manager->IsObjectAvailable(InstanceID(path, 3)));
	EXPECT_EQ(ClassID::kNamedObject, m_Manager->GetSerializedClassID(InstanceID(path, 3)));
	EXPECT_FALSE(m_Manager->IsObjectAvailable(InstanceID(path, 4)));
	EXPECT_EQ(4000, m_Manager->GetSerializedClassID(InstanceID(path, 4)));
	EXPECT_EQ(nullptr, ReadObjectFromPersistentManager(InstanceID(path, 2)));
	EXPECT_TRUE(m_Log.Contains("The referenced object with file ID 2 is missing"));

	std::set<long> ids;
	m_Manager->GetLoadedObjectIDsAtPath(path, &ids);
	EXPECT_TRUE(ids.empty());
	ASSERT_TRUE(ReadObjectFromPersistentManager(one) != nullptr);
	EXPECT_EQ(Object::IDToPointer(one), ReadObjectFromPersistentManager(one));
	m_Manager->GetLoadedObjectIDsAtPath(path, &ids);
	EXPECT_EQ(std::set<long>({ one }), ids);
	ids.clear();
	m_Manager->GetObjectIDsAtPath(path, &ids);
	EXPECT_EQ(std::set<long>({ one, InstanceID(path, 5) }), ids);
	EXPECT_EQ(2, m_Manager->CountObjectIDsAtPath(path));

	long localFileIndex = 5, fileID = 5;
	EXPECT_TRUE(m_Manager->MemoryIDToFileID(0, &localFileIndex, &fileID));
	EXPECT_EQ(0, localFileIndex);
	EXPECT_EQ(0, fileID);
	EXPECT_FALSE(m_Manager->MemoryIDToFileID(1000, &localFileIndex, &fileID));
}

// Unpersisting forgets the mapping; modes 1 and 2 also mark the stored
// object destroyed, and mode 2 keeps its instance ID for the next mention.
TEST_F(PersistentManagerTest, MakeObjectUnpersistentModes)
{
	const std::string path = WriteTextAssets("assets", { 3 });
	const struct
	{
		UnpersistMode mode;
		bool sameInstanceID;
		bool availableAfter;
	} cases[] = {
		{ kDontDestroyFromFile, false, true },
		{ kDestroyFromFile, false, false },
		{ kDestroyFromFileKeepInstanceID, true, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mode);
		m_Manager->UnloadStream(path); // a fresh table of destroyed flags
		const int id = InstanceID(path, 3);
		EXPECT_TRUE(m_Manager->IsObjectAvailable(id));
		m_Manager->MakeObjectUnpersistent(id, c.mode);
		EXPECT_EQ("", m_Manager->GetPathName(id));
		const int again = InstanceID(path, 3);
		EXPECT_EQ(c.sameInstanceID, again == id);
		EXPECT_EQ(c.availableAfter, m_Manager->IsObjectAvailable(again));
	}

	// A live object that is not persistent is left alone.
	Object* runtime = Object::Produce(TextAsset::kClassID);
	m_Manager->MakeObjectUnpersistent(runtime->GetInstanceID(), kDestroyFromFile);
	EXPECT_FALSE(runtime->IsPersistent());
	DestroyObject(runtime);
}

// Live objects become stored objects of a path; file ID 0 takes the next one
// above the file's highest.
TEST_F(PersistentManagerTest, MakeObjectsPersistent)
{
	const std::string path = WriteTextAssets("assets", { 1, 10 });
	Object* a = Object::Produce(TextAsset::kClassID);
	Object* b = Object::Produce(TextAsset::kClassID);
	Object* c = Object::Produce(TextAsset::kClassID);
	a->SetChangeTrackingBits(0);
	const int ids[] = { a->GetInstanceID(), b->GetInstanceID() };
	int fileIDs[] = { 0, 0 };
	m_Manager->MakeObjectsPersistent(ids, fileIDs, 2, path);
	EXPECT_EQ(11, fileIDs[0]);
	EXPECT_EQ(12, fileIDs[1]);
	EXPECT_TRUE(a->IsPersistent());
	EXPECT_EQ(6, a->GetChangeTrackingBits());
	EXPECT_EQ(path, m_Manager->GetPathName(a->GetInstanceID()));
	EXPECT_EQ(a->GetInstanceID(), InstanceID(path, 11));

	m_Manager->MakeObjectPersistentAtFileID(c->GetInstanceID(), 0, path);
	EXPECT_EQ(c->GetInstanceID(), InstanceID(path, 13));
	// Moving an object to another path detaches it from the first.
	m_Manager->MakeObjectPersistentAtFileID(b->GetInstanceID(), 4, m_Folder.Path("other"));
	EXPECT_EQ(m_Folder.Path("other"), m_Manager->GetPathName(b->GetInstanceID()));
	EXPECT_NE(b->GetInstanceID(), InstanceID(path, 12));
	// Binding a file ID of the file takes it over.
	m_Manager->MakeObjectPersistentAtFileID(c->GetInstanceID(), 1, path);
	EXPECT_EQ(c->GetInstanceID(), InstanceID(path, 1));

	for (Object* object : { a, b, c })
	{
		m_Manager->MakeObjectUnpersistent(object->GetInstanceID(), kDontDestroyFromFile);
		EXPECT_FALSE(object->IsPersistent());
		DestroyObject(object);
	}
}

// A dead instance ID among the objects is a programmer error: it is skipped,
// and the objects after it are bound all the same.
TEST_F(PersistentManagerTest, MakeObjectsPersistentSkipsADeadObject)
{
	Object* a = Object::Produce(TextAsset::kClassID);
	Object* b = Object::Produce(TextAsset::kClassID);
	Object* gone = Object::Produce(TextAsset::kClassID);
	const int ids[] = { a->GetInstanceID(), gone->GetInstanceID(), b->GetInstanceID() };
	DestroyObject(gone);
	int fileIDs[] = { 0, 0, 0 };
	m_Log.ExpectAssertions();
	m_Manager->MakeObjectsPersistent(ids, fileIDs, 3, m_Folder.Path("assets"));
	EXPECT_EQ(1u, m_Log.Count());
	EXPECT_EQ(1, fileIDs[0]);
	EXPECT_EQ(0, fileIDs[1]);
	EXPECT_EQ(2, fileIDs[2]);
	EXPECT_EQ(b->GetInstanceID(), InstanceID(m_Folder.Path("assets"), 2));
	for (Object* object : { a, b })
	{
		m_Manager->MakeObjectUnpersistent(object->GetInstanceID(), kDontDestroyFromFile);
		DestroyObject(object);
	}
}

// Unloading closes the file; the next question opens it again, and the
// instance IDs still name the same stored objects.
TEST_F(PersistentManagerTest, UnloadStreamReopensOnTheNextQuestion)
{
	const std::string path = WriteTextAssets("assets", { 1, 2 });
	const int one = InstanceID(path, 1);
	Object* loaded = ReadObjectFromPersistentManager(one);
	ASSERT_TRUE(loaded != nullptr);
	delete loaded;

	m_Manager->UnloadStream(path);
	m_Manager->UnloadStream(m_Folder.Path("never inserted"));
	EXPECT_EQ(-1, m_Manager->InsertPathName(m_Folder.Path("never inserted"), false));
	EXPECT_EQ(one, InstanceID(path, 1));
	loaded = ReadObjectFromPersistentManager(one);
	ASSERT_TRUE(loaded != nullptr);
	EXPECT_EQ("text1", loaded->GetName());
	EXPECT_EQ(4, InstanceID(path, 2));
}

// The built-in resource path, in any letter case, opens the file at the
// location it is remapped to.
TEST_F(PersistentManagerTest, BuiltInResourcePathIsRemapped)
{
	ASSERT_EQ(0, mkdir(m_Folder.Path("Data").c_str(), 0755));
	const std::string location = WriteTextAssets(kDefaultResourcePath, { 5 });
	m_Manager->SetPathRemap("library/vorlan default resources", location);
	EXPECT_EQ(location, m_Manager->RemapToAbsolutePath("LIBRARY/Vorlan Default Resources"));
	EXPECT_EQ("Library/other", m_Manager->RemapToAbsolutePath("Library/other"));

	std::vector<long> fileIDs;
	m_Manager->GetAllFileIDs("Library/Vorlan Default Resources", &fileIDs);
	EXPECT_EQ(std::vector<long>{ 5 }, fileIDs);
	Object* text = ReadObjectFromPersistentManager(InstanceID(kResourcePath, 5));
	ASSERT_TRUE(text != nullptr);
	EXPECT_EQ("text5", text->GetName());
}

// A manager given a data folder opens relative paths there, whatever the
// current directory; absolute and remapped paths are opened where they say.
TEST_F(PersistentManagerTest, RelativePathsNameFilesOfTheDataFolder)
{
	WriteTextAssets("level0", { 1, 2 });
	TemporaryFolder elsewhere;
	const std::string previous = File::GetCurrentDirectory();
	File::SetCurrentDirectory(elsewhere.Path());
	m_Manager.reset();
	m_Manager.reset(new PathNamePersistentManager(0, 2, m_Folder.Path()));
	m_Manager->SetPathRemap(kResourcePath, "/opt/game/builtin");

	const std::pair<const char*, std::string> cases[] = {
		{ "level0", m_Folder.Path("level0") },
		{ "Levels/level1", m_Folder.Path("Levels/level1") },
		{ "/var/data/level0", "/var/data/level0" },
		{ "library/VORLAN default resources", "/opt/game/builtin" },
	};
	for (const auto& [path, expected] : cases)
		EXPECT_EQ(expected, m_Manager->RemapToAbsolutePath(path)) << path;

	std::vector<long> fileIDs;
	m_Manager->GetAllFileIDs("level0", &fileIDs);
	EXPECT_EQ((std::vector<long>{ 1, 2 }), fileIDs);
	Object* text = ReadObjectFromPersistentManager(InstanceID("level0", 2));
	ASSERT_TRUE(text != nullptr);
	EXPECT_EQ("text2", text->GetName());
	File::SetCurrentDirectory(previous);
}

// A memory stream replaces the stream open under its path (the old one is
// closed, not leaked); an invalid buffer leaves the path without a file.
TEST_F(PersistentManagerTest, LoadMemoryStream)
{
	std::vector<UInt8> first;
	std::vector<UInt8> second;
	{
		SerializedFileWriter writer("bundle");
		Object* text = Object::Produce(TextAsset::kClassID);
		text->SetName("first");
		writer.AddObject(*text, 1);
		first = WriteFileBytes(writer);
		text->SetName("second");
		writer.AddObject(*text, 2);
		second = WriteFileBytes(writer);
		DestroyObject(text);
	}

	m_Manager->LoadMemoryStream("bundle", first.data(), static_cast<int>(first.size()));
	std::vector<long> fileIDs;
	m_Manager->GetAllFileIDs("bundle", &fileIDs);
	EXPECT_EQ(std::vector<long>{ 1 }, fileIDs);

	m_Manager->LoadMemoryStream("BUNDLE", second.data(), static_cast<int>(second.size()));
	m_Manager->GetAllFileIDs("bundle", &fileIDs);
	EXPECT_EQ((std::vector<long>{ 1, 2 }), fileIDs);
	Object* text = ReadObjectFromPersistentManager(InstanceID("bundle", 2));
	ASSERT_TRUE(text != nullptr);
	EXPECT_EQ("second", text->GetName());

	std::vector<UInt8> broken(second.begin(), second.begin() + 20);
	m_Manager->LoadMemoryStream("bundle", broken.data(), static_cast<int>(broken.size()));
	m_Manager->GetAllFileIDs("bundle", &fileIDs);
	EXPECT_TRUE(fileIDs.empty());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A transform read from a file loads nothing else when its layout is its
// class's own: its children load when they are first used. When the loader
// asks for the consistency checks, or the data is read by type-tree
// conversion, those checks load the children (and theirs) at once.
TEST_F(PersistentManagerTest, ReadingATransformLoadsOnlyWhatTheLoaderAsksFor)
{
	TypeTree changed;
	{
		Transform* probe = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		GenerateTypeTree(*probe, &changed, SerializedFile::kTypeTreeFlags);
		DestroyObject(probe);
		changed.m_Version = 2;
	}
	struct Case
	{
		const char* name;
		int loadOptions;
		const TypeTree* storedTree;
		std::set<int> loaded;
	};
	const Case cases[] = {
		{ "the class's own layout", 0, nullptr, { 1 } },
		{ "consistency checks asked for", kCheckConsistencyWhenLoading, nullptr, { 1, 2, 3, 4 } },
		{ "read by type-tree conversion", 0, &changed, { 1, 2, 3, 4 } },
	};
	int round = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		DestroyPersistentManager(m_Manager);
		m_Manager.reset(new PathNamePersistentManager(c.loadOptions, 2));
		// A (1) with the children B (2) and C (3); B with the child D (4).
		Transform* a = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		Transform* b = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		Transform* cc = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		Transform* d = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
		for (Transform* t : { a, b, cc, d })
			t->Reset();
		b->SetParent(a, 0);
		cc->SetParent(a, 0);
		d->SetParent(b, 0);
		d->SetLocalPosition(Vector3f(0.f, 0.f, 7.f));
		const std::string path = WriteObjects("hierarchy" + std::to_string(round++), { { a, 1 }, { b, 2 }, { cc, 3 }, { d, 4 } }, c.storedTree);

		Transform* loadedA = PPtr<Transform>::FromInstanceID(InstanceID(path, 1));
		ASSERT_TRUE(loadedA != nullptr);
		EXPECT_EQ(c.loaded, LoadedFileIDs(path));
		ASSERT_EQ(2, loadedA->GetChildrenCount());
		// The rest loads as it is used, the same hierarchy either way.
		Transform& loadedD = loadedA->GetChild(0).GetChild(0);
		EXPECT_EQ(Vector3f(0.f, 0.f, 7.f), loadedD.GetLocalPosition());
		EXPECT_EQ(loadedA, &loadedD.GetRoot());
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}

// A child listed by a transform that is not its parent is found when the
// child loads, without loading anything to find it. It is reported; the
// wrong list keeps the entry (it may be resolving it at that moment) until
// the child is destroyed, and then loses it, so that no list keeps a pointer
// to a destroyed object.
TEST_F(PersistentManagerTest, AChildListedWronglyLeavesTheWrongListWhenDestroyed)
{
	Transform* lister = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	Transform* parent = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	Transform* child = static_cast<Transform*>(Object::Produce(ClassID::kTransform));
	for (Transform* t : { lister, parent, child })
		t->Reset();
	// The lister (1) is stored while it lists the child (3), the child once
	// it has moved on to its parent (2).
	child->SetParent(lister, 0);
	const std::string path = WriteInStages("transforms", { { lister, 1 } }, [=] { child->SetParent(parent, 0); }, { { parent, 2 }, { child, 3 } });

	Transform* loadedLister = PPtr<Transform>::FromInstanceID(InstanceID(path, 1));
	ASSERT_TRUE(loadedLister != nullptr);
	ASSERT_EQ(1, loadedLister->GetChildrenCount());
	// Resolving the entry loads the child, which finds the wrong list.
	(void)&loadedLister->GetChild(0);
	Object* listed = Object::IDToPointer(InstanceID(path, 3));
	ASSERT_TRUE(listed != nullptr);
	EXPECT_EQ(std::vector<std::string>{ "CheckConsistency: Transform child has another father" }, m_Log.Messages());
	EXPECT_EQ(nullptr, Object::IDToPointer(InstanceID(path, 2))) << "the parent was loaded";
	EXPECT_EQ(1, loadedLister->GetChildrenCount());

	DestroyObject(listed);
	EXPECT_EQ(0, loadedLister->GetChildrenCount());
}

// A component listed by two game objects stays listed by one, whatever the
// order in which the file's objects are loaded: by the game object it names
// when that one lists it (which is loaded to see), else by the first that
// finds it in its list. The other entry goes as its game object loads, with
// a message naming both game objects; so does a second entry of one
// component in one list.
TEST_F(PersistentManagerTest, AComponentListedTwiceStaysListedOnce)
{
	// The game objects A (file ID 1) and B (2), the component C (3) and, in
	// one file, a second component D (4).
	enum Scene
	{
		kListedByAnother,   // A lists C, which is B's
		kNamingNone,        // A and B list C, which names no game object
		kNamedOwnerLost,    // A lists C, which names B, whose entry is damaged
		kListedTwiceByOne,  // A's entries name C and C
	};
	const auto write = [&](Scene scene, const std::string& name) {
		Vorlan::GameObject* a = NewGameObject("A");
		Vorlan::GameObject* b = NewGameObject("B");
		Vorlan::Component* c = static_cast<Vorlan::Component*>(Object::Produce(ClassID::kRigidbody));
		a->AddComponent(c);
		if (scene == kListedTwiceByOne)
		{
			Vorlan::Component* d = static_cast<Vorlan::Component*>(Object::Produce(ClassID::kRigidbody));
			a->AddComponent(d);
			return WriteObjects(name, { { a, 1 }, { b, 2 }, { c, 3 }, { d, 4 } }, nullptr, [](std::vector<UInt8>& bytes, const SerializedFileWriter::Layout& l) {
				// A's second entry: its file ID follows the count, the
				// first entry and the second's class and file index.
				PatchWord(bytes, l.objectStart.at(1) + 4 + 12 + 8, 3, false);
			});
		}
		// A is stored while it lists C, B and C once C has moved on to B.
		return WriteInStages(name, { { a, 1 } },
			[=] {
				a->RemoveComponent(c);
				b->AddComponent(c);
			},
			{ { b, 2 }, { c, 3 } }, nullptr,
			[scene](std::vector<UInt8>& bytes, const SerializedFileWriter::Layout& l) {
				if (scene == kNamingNone)
					PatchWord(bytes, l.objectStart.at(3) + 4, 0, false); // C's "m_PathID" of "m_GameObject"
				if (scene == kNamedOwnerLost)
					PatchWord(bytes, l.objectStart.at(2) + 4 + 8, 99, false); // B's entry: a file ID the file lacks
			});
	};
	const std::string belongs = "The component (Rigidbody) listed by the game object 'A' belongs to the game object 'B'! Removing it from 'A'!";
	const std::string belongsToA = "The component (Rigidbody) listed by the game object 'B' belongs to the game object 'A'! Removing it from 'B'!";
	struct Case
	{
		const char* name;
		Scene scene;
		std::vector<int> loadOrder; // file IDs
		int keeper;                 // file ID of the game object that keeps C
		std::vector<std::string> messages;
	};
	const Case cases[] = {
		{ "listed by another, the lister loaded first", kListedByAnother, { 1, 2, 3 }, 2, { belongs } },
		{ "listed by another, its own game object loaded first", kListedByAnother, { 2, 1, 3 }, 2, { belongs } },
		{ "listed by another, the component loaded first", kListedByAnother, { 3, 1, 2 }, 2, { belongs } },
		{ "naming none, A loaded first", kNamingNone, { 1, 2, 3 }, 1, { belongsToA } },
		{ "naming none, B loaded first", kNamingNone, { 2, 1, 3 }, 2, { belongs } },
		{ "naming one that lost its entry, the lister loaded first", kNamedOwnerLost, { 1, 2, 3 }, 1, { "Component could not be loaded. Cleaning up!" } },
		{ "naming one that lost its entry, that one loaded first", kNamedOwnerLost, { 2, 1, 3 }, 1, { "Component could not be loaded. Cleaning up!" } },
		{ "naming one that lost its entry, the component loaded first", kNamedOwnerLost, { 3, 1, 2 }, 1, { "Component could not be loaded. Cleaning up!" } },
		{ "listed twice by one", kListedTwiceByOne, { 1, 2, 3, 4 }, 1, { "The game object 'A' lists the component (Rigidbody) twice! Removing the second entry!" } },
	};
	int round = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string path = write(c.scene, "listed" + std::to_string(round++));
		m_Log.Clear();
		for (int fileID : c.loadOrder)
			ASSERT_NE(nullptr, ReadObjectFromPersistentManager(InstanceID(path, fileID)));
		EXPECT_EQ(c.messages, m_Log.Messages());

		const int componentID = InstanceID(path, 3);
		Vorlan::Component* component = static_cast<Vorlan::Component*>(Object::IDToPointer(componentID));
		ASSERT_NE(nullptr, component);
		Vorlan::GameObject* keeper = static_cast<Vorlan::GameObject*>(Object::IDToPointer(InstanceID(path, c.keeper)));
		EXPECT_EQ(keeper, component->GetGameObjectPtr());
		for (int fileID : { 1, 2 })
		{
			const Vorlan::GameObject& go = *static_cast<Vorlan::GameObject*>(Object::IDToPointer(InstanceID(path, fileID)));
			std::vector<int> listed;
			for (const auto& entry : go.GetComponentContainer())
				listed.push_back(entry.second.GetInstanceID());
			EXPECT_EQ(fileID == c.keeper ? std::vector<int>{ componentID } : std::vector<int>{}, listed) << go.GetName();
		}

		// The game objects first: loaded ones are persistent and leave their
		// components to the file.
		for (int fileID : { 1, 2, 3, 4 })
			DestroyObject(Object::IDToPointer(InstanceID(path, fileID)));
	}
}

// A component entry recorded as another class than the one its file stores
// the component with is dropped when the game object loads, without loading
// the component: queries and dispatch by the recorded class never meet an
// object of another class.
TEST_F(PersistentManagerTest, AComponentEntryOfAnotherClassIsDroppedWithoutLoading)
{
	Vorlan::GameObject* go = NewGameObject("go");
	Vorlan::Component* component = static_cast<Vorlan::Component*>(Object::Produce(ClassID::kRigidbody));
	go->AddComponent(component);
	SerializedFileWriter::Layout layout;
	const std::string path = WriteObjects("entries", { { go, 1 }, { component, 2 } }, nullptr, [&](std::vector<UInt8>& bytes, const SerializedFileWriter::Layout& l) {
		// The first entry's class ID follows the component count.
		PatchWord(bytes, l.objectStart.at(1) + 4, ClassID::kTransform, false);
	});
	Vorlan::GameObject* loaded = PPtr<Vorlan::GameObject>::FromInstanceID(InstanceID(path, 1));
	ASSERT_TRUE(loaded != nullptr);
	EXPECT_EQ(0, loaded->GetComponentCount());
	EXPECT_EQ(nullptr, loaded->QueryComponentImplementation(ClassID::kTransform));
	EXPECT_EQ(nullptr, Object::IDToPointer(InstanceID(path, 2)));
	EXPECT_EQ(std::vector<std::string>{ "Failed to load component (Rigidbody)! Removing it!" }, m_Log.Messages());
}
}
