/*
 * Tests the built-in resource table and the project resource manager. Each BuiltinResourceTest
 * gets a fresh persistent manager and a local table. WriteResourceFile writes a temporary file of
 * named objects at chosen file IDs and remaps kResourcePath onto it, so GetResource loads real
 * objects; ResourceID gives the instance ID that each file ID resolves to. The ResourceManager
 * tests check lookup by lower-cased path, the stored type tree and a save-and-load round trip, and
 * the context slot accessor. Log capture lets tests count GetResource's error lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleTestSupport.h"
#include "Runtime/GUI/GUIClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
// A fragment of GetResource's error text, so the count works whatever resource name the message
// carries.
const char* const kCouldNotLoad = "could not be loaded from the resource file!";

// Each message counts once, however often it contains the text.
int CountContaining(const LogCapture& log, const std::string& text)
{
	int count = 0;
	for (const std::string& message : log.Messages())
		count += message.find(text) != std::string::npos ? 1 : 0;
	return count;
}

class BuiltinResourceTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	// A new persistent manager per test keeps path remaps and loaded objects from leaking into the
	// next test.
	void SetUp() override { m_Manager.reset(new PathNamePersistentManager(0, 2)); }

	void TearDown() override { DestroyPersistentManager(m_Manager); }

	// Writes a built-in resource file holding, at each file ID, a named
	// object of the class given, and maps the resource path onto it.
	void WriteResourceFile(const std::map<int, int>& classIDs, const std::function<void(SerializedFileWriter&)>& more = nullptr)
	{
		// Each object is produced, reset and named "resource <fileID>", so a lookup can be matched
		// to its file ID by name. It is then written and destroyed, which forces later lookups to
		// load it from the file. The optional callback can add further stored objects before the
		// file is written.
		SerializedFileWriter writer(kResourcePath);
		for (const auto& entry : classIDs)
		{
			Object* object = Object::Produce(entry.second);
			object->Reset();
			object->SetName("resource " + std::to_string(entry.first));
			EXPECT_TRUE(writer.AddObject(*object, entry.first));
			DestroyObject(object);
		}
		if (more)
			more(writer);
		const std::string path = m_Folder.Path("vorlan default resources");
		ASSERT_TRUE(writer.WriteToFile(path));
		m_Manager->SetPathRemap(kResourcePath, path);
	}

	// GetResource resolves entries through the same persistent-manager call, so equal instance IDs
	// show that the lookup picked that file ID.
	int ResourceID(int fileID) { return m_Manager->GetInstanceIDFromPathAndFileID(kResourcePath, fileID); }

	TemporaryFolder m_Folder;
	std::unique_ptr<PathNamePersistentManager> m_Manager;
	// A local table, not the process-wide one, so registrations don't carry over between tests.
	BuiltinResourceManager m_Builtins;
};
}

// The table registers every row once: no file ID twice, every class name
// known. One name may stand for several resources, kept in table order.
TEST_F(BuiltinResourceTest, TableRegistersEveryRowOnce)
{
	m_Builtins.InitializeResources();
	// No log line means no file ID was registered twice.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	const BuiltinResourceManager::Resources& resources = m_Builtins.GetResources();
	EXPECT_EQ(119u, resources.size());
	// A class ID of -1 would mean a row names an unknown class.
	for (const auto& entry : resources)
		EXPECT_NE(-1, entry.second.classID) << entry.first;

	std::vector<std::pair<int, int>> arial;
	auto range = resources.equal_range("Arial Rounded Bold.ttf");
	for (auto it = range.first; it != range.second; ++it)
		arial.push_back({ it->second.fileID, it->second.classID });
	// The three entries of one name come back in table order: material, font, then texture.
	EXPECT_EQ((std::vector<std::pair<int, int>>{ { 10100, ClassID::kMaterial }, { 10102, ClassID::kFont }, { 10103, ClassID::kTexture2D } }), arial);
	ASSERT_EQ(1u, resources.count("GameSkin/GameSkin.guiskin"));
	EXPECT_EQ(11000, resources.find("GameSkin/GameSkin.guiskin")->second.fileID);
	EXPECT_EQ(ClassID::kMonoBehaviour, resources.find("GameSkin/GameSkin.guiskin")->second.classID);
}

TEST_F(BuiltinResourceTest, FileIDRegisteredTwiceIsLoggedAndKept)
{
	m_Builtins.RegisterResource(5, "first.png", "Texture2D");
	m_Builtins.RegisterResource(5, "second.mb", "Mesh");
	ASSERT_EQ(1u, m_Log.Count());
	// The error names the second registration, and both entries stay.
	EXPECT_EQ("File ID 5 is registered twice (second.mb)", m_Log.Logs()[0].message);
	EXPECT_EQ(2u, m_Builtins.GetResources().size());
	EXPECT_EQ(5, m_Builtins.GetResources().find("second.mb")->second.fileID);
}

// A lookup gives the first entry of the name, in registration order, whose
// class derives from the class asked for, with the hide flags set; a name
// without such an entry gives null silently.
TEST_F(BuiltinResourceTest, LookupByNameAndClass)
{
	m_Builtins.InitializeResources();
	WriteResourceFile({ { 10100, ClassID::kMaterial }, { 10101, ClassID::kShader }, { 10102, ClassID::kFont }, { 10103, ClassID::kTexture2D },
		{ 10202, ClassID::kMesh }, { 10302, ClassID::kMaterial } });
	struct Case
	{
		int classID;
		const char* name;
		int fileID; // 0: null expected
		int hideFlags;
	};
	// Traced: the kTexture query skips the material and font entries and reaches the texture at
	// 10103, since only Texture2D derives from Texture. The kObject query takes the first entry,
	// 10100, and sets hide flags 9 on it. Font.mat, the mesh query on Default-Diffuse.mat and the
	// lower-case name give null with no log line, so the table holds no entry of those exact names
	// whose class derives from the one asked for.
	const Case cases[] = {
		{ ClassID::kFont, "Arial Rounded Bold.ttf", 10102, 15 },
		{ ClassID::kTexture2D, "Arial Rounded Bold.ttf", 10103, 15 },
		{ ClassID::kTexture, "Arial Rounded Bold.ttf", 10103, 15 },
		{ ClassID::kMaterial, "Arial Rounded Bold.ttf", 10100, 15 },
		{ ClassID::kObject, "Arial Rounded Bold.ttf", 10100, 9 },
		{ ClassID::kMesh, "Cube.mb", 10202, 15 },
		{ ClassID::kMaterial, "Default-Diffuse.mat", 10302, 15 },
		{ ClassID::kMaterial, "Font.mat", 0, 15 },
		{ ClassID::kMesh, "Default-Diffuse.mat", 0, 15 },
		{ ClassID::kFont, "arial rounded bold.ttf", 0, 15 },
	};
	for (const Case& c : cases)
	{
		Object* resource = m_Builtins.GetResource(c.classID, c.name, c.hideFlags);
		if (c.fileID == 0)
		{
			EXPECT_EQ(nullptr, resource) << c.name;
			continue;
		}
		ASSERT_TRUE(resource != nullptr) << c.name;
		EXPECT_EQ(ResourceID(c.fileID), resource->GetInstanceID()) << c.name;
		EXPECT_TRUE(resource->IsPersistent());
		EXPECT_EQ("resource " + std::to_string(c.fileID), resource->GetName());
		EXPECT_EQ(c.hideFlags, resource->GetHideFlags()) << c.name;
	}
	// No log line at all shows that every entry tried here loaded.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// Without a resource file every matching entry is logged once and the lookup
// gives null; an entry whose file holds another class, or nothing, is logged
// and the next matching entry is tried.
TEST_F(BuiltinResourceTest, EntriesThatDoNotLoadAreLoggedAndSkipped)
{
	m_Builtins.InitializeResources();
	// No file is mapped, so each of the three Arial entries, all deriving from Object, fails and
	// is logged once.
	EXPECT_EQ(nullptr, m_Builtins.GetResource(ClassID::kObject, "Arial Rounded Bold.ttf", 15));
	EXPECT_EQ(3, CountContaining(m_Log, kCouldNotLoad));
	EXPECT_TRUE(m_Log.Contains("The resource Arial Rounded Bold.ttf could not be loaded from the resource file!"));
	m_Log.Clear();
	// For kFont only the font entry at 10102 matches, so there is one log line.
	EXPECT_EQ(nullptr, m_Builtins.GetResource(ClassID::kFont, "Arial Rounded Bold.ttf", 15));
	EXPECT_EQ(1, CountContaining(m_Log, kCouldNotLoad));
	m_Log.Clear();

	// 10100 is missing, 10102 holds a texture instead of a font.
	WriteResourceFile({ { 10102, ClassID::kTexture2D }, { 10103, ClassID::kTexture2D } });
	// 10102 now loads a texture, which fails the font check and is logged; no other font entry
	// exists, so the result is null.
	EXPECT_EQ(nullptr, m_Builtins.GetResource(ClassID::kFont, "Arial Rounded Bold.ttf", 15));
	EXPECT_EQ(1, CountContaining(m_Log, kCouldNotLoad));
	m_Log.Clear();
	// 10100 is missing and logged once, then 10102's texture derives from Object and is returned.
	Object* any = m_Builtins.GetResource(ClassID::kObject, "Arial Rounded Bold.ttf", 15);
	ASSERT_TRUE(any != nullptr);
	EXPECT_EQ(ResourceID(10102), any->GetInstanceID());
	EXPECT_EQ(1, CountContaining(m_Log, kCouldNotLoad));
}

// The built-in scripts take their file IDs of the resource file: the IDs
// resolve to them, and so does a reference stored in that file.
TEST_F(BuiltinResourceTest, BuiltinScriptsAnswerForTheirFileIDs)
{
	// The file holds only an asset bundle at 11000 whose main asset refers to file ID 12001, where
	// RegisterBuiltinScripts will bind a script.
	WriteResourceFile({}, [](SerializedFileWriter& writer) {
		StoredBundle bundle;
		bundle.m_Name = "skin";
		bundle.m_MainAsset.asset = StoredPPtr(0, 12001);
		AddStoredLayout(writer, 11000, ClassID::kAssetBundle, bundle);
	});
	// Called without InitializeResources: the scripts need only their rows and the persistent
	// manager.
	m_Builtins.RegisterBuiltinScripts();

	const std::pair<int, const char*> rows[] = { { 12000, "Terrain" }, { 12001, "GUISkin" }, { 13001, "ViewArea" }, { 13002, "BoundingVolumeArea" } };
	std::vector<MonoScript*> scripts;
	for (const auto& row : rows)
	{
		MonoScript* script = PPtr<MonoScript>::FromInstanceID(ResourceID(row.first));
		ASSERT_TRUE(script != nullptr) << row.second;
		scripts.push_back(script);
		EXPECT_LT(script->GetInstanceID(), 0) << "made at run time";
		EXPECT_TRUE(script->IsPersistent());
		EXPECT_EQ(4, script->GetHideFlags());
		EXPECT_EQ(row.second, script->GetName());
		EXPECT_EQ(row.second, script->GetPathName());
		EXPECT_EQ(row.second, script->GetScriptClassName());
		EXPECT_EQ("Vorlan Engine Special", script->GetAssemblyIdentifier());
		EXPECT_FALSE(script->IsEditorScript());
		EXPECT_EQ("", script->GetScript());
	}

	AssetBundle* skin = PPtr<AssetBundle>::FromInstanceID(ResourceID(11000));
	ASSERT_TRUE(skin != nullptr);
	// Loading the bundle resolves its stored reference to the in-memory GUISkin script, so the
	// binding also serves references read from the file.
	EXPECT_EQ(scripts[1]->GetInstanceID(), skin->m_MainAsset.asset.GetInstanceID());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	// The scripts exist only in memory, so the test destroys them itself.
	for (MonoScript* script : scripts)
		DestroyObject(script);
}

namespace
{
class ResourceManagerTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }
};
}

// Lookups turn the query to lower case and compare exactly: stored
// lower-case paths are found in any case, a stored upper-case letter never.
TEST_F(ResourceManagerTest, PathLookupIsByLowerCasePath)
{
	// Keys are inserted directly, with no lowering; "Textures/Upper" can therefore never be found,
	// since the query becomes "textures/upper".
	ResourceManager* manager = static_cast<ResourceManager*>(Object::Produce(ClassID::kResourceManager));
	manager->m_Container.insert({ "textures/stone", PPtr<Object>::FromInstanceID(2) });
	manager->m_Container.insert({ "textures/stone", PPtr<Object>::FromInstanceID(4) });
	manager->m_Container.insert({ "textures/stones", PPtr<Object>::FromInstanceID(6) });
	manager->m_Container.insert({ "Textures/Upper", PPtr<Object>::FromInstanceID(8) });
	// Lookup is an exact match on the lowered path, so "textures" finds nothing even though it
	// prefixes stored keys.
	const std::pair<const char*, std::vector<int>> cases[] = {
		{ "textures/stone", { 2, 4 } },
		{ "Textures/STONE", { 2, 4 } },
		{ "textures/stones", { 6 } },
		{ "Textures/Upper", {} },
		{ "textures/upper", {} },
		{ "textures", {} },
	};
	for (const auto& c : cases)
	{
		std::vector<int> found;
		for (ResourceManager::range r = manager->GetPathRange(c.first); r.first != r.second; ++r.first)
			found.push_back(r.first->second.GetInstanceID());
		EXPECT_EQ(c.second, found) << c.first;
	}
	// GetAll still counts the unreachable upper-case entry, giving 4.
	int all = 0;
	for (ResourceManager::range r = manager->GetAll(); r.first != r.second; ++r.first)
		all++;
	EXPECT_EQ(4, all);
	DestroyObject(manager);
}

// Stored as the global manager base, then "m_Container", a map of (string,
// reference) pairs carrying meta flag 0x20000; entries sharing a path survive
// a round trip in order.
TEST_F(ResourceManagerTest, StoredFormAndRoundTrip)
{
	TemporaryFolder folder;
	PathNamePersistentManager persistent(0, 2);
	ResourceManager* manager = static_cast<ResourceManager*>(Object::Produce(ClassID::kResourceManager));
	TextAsset* a = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
	TextAsset* b = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
	manager->m_Container.insert({ "levels/intro", a });
	manager->m_Container.insert({ "levels/intro", b });
	manager->m_Container.insert({ "a", a });

	TypeTree tree;
	GenerateTypeTree(*manager, &tree, 0);
	// The container must appear as a map with meta flag 0x20000 set and string/PPtr<Object>
	// element fields.
	const TypeTree* container = FindAttributeInTypeTree(tree, "m_Container");
	ASSERT_TRUE(container != nullptr);
	EXPECT_EQ("map", container->m_Type);
	EXPECT_NE(0, container->m_MetaFlag & 0x20000);
	const std::string printed = TypeTreeToString(tree);
	EXPECT_NE(std::string::npos, printed.find("string first")) << printed;
	EXPECT_NE(std::string::npos, printed.find("PPtr<Object> second")) << printed;

	const std::string path = folder.Path("mainData");
	int fileIDs[] = { 2, 3 };
	int ids[] = { a->GetInstanceID(), b->GetInstanceID() };
	// The two text assets are made persistent at file IDs 2 and 3 of the same file first, so the
	// manager's references can be stored as file IDs.
	persistent.MakeObjectsPersistent(ids, fileIDs, 2, path);
	SerializedFileWriter writer(path);
	ASSERT_TRUE(writer.AddObject(*manager, 1));
	ASSERT_TRUE(writer.AddObject(*a, 2));
	ASSERT_TRUE(writer.AddObject(*b, 3));
	ASSERT_TRUE(writer.WriteToFile(path));
	const int aID = a->GetInstanceID();
	const int bID = b->GetInstanceID();
	DestroyObject(manager);

	// Destroying the manager beforehand forces this lookup to load it back from the file.
	ResourceManager* loaded = PPtr<ResourceManager>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID(path, 1));
	ASSERT_TRUE(loaded != nullptr);
	std::vector<std::pair<std::string, int>> entries;
	for (ResourceManager::range r = loaded->GetAll(); r.first != r.second; ++r.first)
		entries.push_back({ r.first->first, r.first->second.GetInstanceID() });
	// "a" sorts before "levels/intro" byte-wise, and the two entries under one path keep their
	// insertion order, a then b.
	EXPECT_EQ((std::vector<std::pair<std::string, int>>{ { "a", aID }, { "levels/intro", aID }, { "levels/intro", bID } }), entries);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	DestroyObject(loaded);
	DestroyObject(a);
	DestroyObject(b);
}

TEST_F(ResourceManagerTest, ContextSlotHoldsTheManager)
{
	ResourceManager* manager = static_cast<ResourceManager*>(Object::Produce(ClassID::kResourceManager));
	GetManagerContext().m_Managers[ManagerContext::kResourceManager] = manager;
	EXPECT_EQ(manager, &GetResourceManager());
	DestroyObject(manager);
	// The test expects destroying the manager to empty its slot.
	EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kResourceManager));
}
