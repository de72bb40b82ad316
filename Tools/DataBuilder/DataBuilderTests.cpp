#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Content/Content.h"
#include "Tests/Content/ContentNames.h"
#include "Tests/Content/Shaders.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
Transform* FindTransform(Vorlan::GameObject& go)
{
	return static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
}

// Compares two game-object hierarchies: names, tags, layers, activity, the
// class of every component in order, local poses and the children in order.
void ExpectSameHierarchy(Vorlan::GameObject& built, Vorlan::GameObject& loaded)
{
	SCOPED_TRACE(built.GetName());
	EXPECT_EQ(built.GetName(), loaded.GetName());
	EXPECT_EQ(built.GetTag(), loaded.GetTag());
	EXPECT_EQ(built.GetLayer(), loaded.GetLayer());
	EXPECT_EQ(built.IsActive(), loaded.IsActive());
	ASSERT_EQ(built.GetComponentCount(), loaded.GetComponentCount());
	for (int i = 0; i < built.GetComponentCount(); ++i)
	{
		EXPECT_EQ(built.GetComponentClassIDAtIndex(i), loaded.GetComponentClassIDAtIndex(i));
		ASSERT_TRUE(loaded.GetComponentAtIndex(i) != nullptr);
		EXPECT_EQ(&loaded, loaded.GetComponentAtIndex(i)->GetGameObjectPtr());
	}
	Transform* builtTransform = FindTransform(built);
	Transform* loadedTransform = FindTransform(loaded);
	ASSERT_TRUE(builtTransform != nullptr && loadedTransform != nullptr);
	EXPECT_EQ(builtTransform->GetLocalPosition(), loadedTransform->GetLocalPosition());
	EXPECT_EQ(builtTransform->GetLocalScale(), loadedTransform->GetLocalScale());
	const Quaternionf a = builtTransform->GetLocalRotation();
	const Quaternionf b = loadedTransform->GetLocalRotation();
	EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
	ASSERT_EQ(builtTransform->GetChildrenCount(), loadedTransform->GetChildrenCount());
	for (int i = 0; i < builtTransform->GetChildrenCount(); ++i)
	{
		Transform& loadedChild = loadedTransform->GetChild(i);
		EXPECT_EQ(loadedTransform, loadedChild.GetParent());
		ASSERT_TRUE(loadedChild.GetGameObjectPtr() != nullptr);
		ExpectSameHierarchy(*builtTransform->GetChild(i).GetGameObjectPtr(), *loadedChild.GetGameObjectPtr());
	}
}

// The game object of that name in the hierarchy under go, or null.
Vorlan::GameObject* FindByName(Vorlan::GameObject& go, const std::string& name)
{
	if (go.GetName() == name)
		return &go;
	Transform* transform = FindTransform(go);
	for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
	{
		if (Vorlan::GameObject* child = transform->GetChild(i).GetGameObjectPtr())
		{
			if (Vorlan::GameObject* found = FindByName(*child, name))
				return found;
		}
	}
	return nullptr;
}

// The root game objects of a built file, in file ID order.
std::vector<Vorlan::GameObject*> RootGameObjects(const ContentFile& file)
{
	std::vector<Vorlan::GameObject*> roots;
	for (const auto& entry : file.GetObjects())
	{
		Object* object = Object::IDToPointer(entry.second);
		if (object == nullptr || !object->IsDerivedFrom(ClassID::kGameObject))
			continue;
		Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(object);
		if (FindTransform(*go) != nullptr && FindTransform(*go)->GetParent() == nullptr)
			roots.push_back(go);
	}
	return roots;
}

class DataBuilderTest : public LogCaptureTest
{
protected:
	void SetUp() override { InitializeObjectModelForTests(); }
	// Building and loading both replace the process-wide tag and layer tables.
	void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }

	// Every content file's bytes, by file name.
	std::map<std::string, std::vector<UInt8>> BuildContent()
	{
		std::map<std::string, std::vector<UInt8>> files;
		DataBuilder builder;
		BuildAllContent(builder, GetFirstSceneFileRecipes());
		for (const std::unique_ptr<ContentFile>& file : builder.GetFiles())
			EXPECT_TRUE(builder.Write(*file, &files[file->GetFileName()])) << file->GetFileName();
		return files;
	}
};

TEST_F(DataBuilderTest, WritesTheMainDataAndTheBuiltinResourcesWhereThePlayerLooksForThem)
{
	TemporaryFolder folder;
	{
		DataBuilder builder;
		BuildAllContent(builder, GetFirstSceneFileRecipes());
		ASSERT_TRUE(builder.WriteAll(folder.Path()));
		ASSERT_TRUE(builder.FindFile(kMainData) != nullptr);
		ASSERT_TRUE(builder.FindFile("library/VORLAN default resources") != nullptr);
	}
	// The data folder holds "mainData" and, as the bundle's
	// "Data/vorlan default resources", the built-in resource file.
	for (const char* name : { "mainData", "vorlan default resources" })
	{
		SerializedFile file;
		EXPECT_TRUE(file.Initialize(folder.Path(name), 16384, 2, true, 0)) << name;
		EXPECT_FALSE(file.GetObjects().empty()) << name;
	}
	EXPECT_FALSE(IsFileCreated(folder.Path("mainData.tmp")));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(DataBuilderTest, MainDataHoldsTheManagersAtSlotPlusOneBeforeTheScene)
{
	MemoryFile mainData(BuildContent()[kMainData]);
	ASSERT_TRUE(mainData.opened);
	const ManagerContext& context = GetManagerContext();
	for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
	{
		SCOPED_TRACE(slot);
		const int classID = context.m_ManagerClassIDs[slot];
		if (classID == -1)
		{
			EXPECT_FALSE(mainData.file.IsAvailable(slot + 1));
			continue;
		}
		ASSERT_TRUE(mainData.file.IsAvailable(slot + 1));
		EXPECT_EQ(classID, mainData.file.GetClassID(slot + 1));
	}
	// The managers start-up cannot do without.
	for (int slot : { ManagerContext::kPlayerSettings, ManagerContext::kInputManager, ManagerContext::kBuildSettings, ManagerContext::kRenderManager,
			 ManagerContext::kQualitySettings, ManagerContext::kTagManager, ManagerContext::kTimeManager })
		EXPECT_TRUE(mainData.file.IsAvailable(slot + 1)) << slot;
	EXPECT_EQ(-1, context.m_ManagerClassIDs[ManagerContext::kNetworkManager]);
	EXPECT_EQ(ClassID::kHaloManager, mainData.file.GetClassID(ManagerContext::kHaloManager + 1));

	// The head of managers, then the scene: no manager after the first
	// object that is not one.
	bool inScene = false;
	int sceneObjects = 0;
	for (const auto& [fileID, info] : mainData.file.GetObjects())
	{
		const bool isManager = Object::IsDerivedFromClassID(info.classID, ClassID::kGameManager);
		EXPECT_FALSE(inScene && isManager) << fileID;
		inScene = inScene || !isManager;
		sceneObjects += isManager ? 0 : 1;
	}
	EXPECT_GT(sceneObjects, 10);
	// Its outside files hold the assets its managers and its scene use, and
	// the resources its resource manager lists.
	std::set<std::string> outside;
	for (const FileIdentifier& file : mainData.file.GetExternalRefs())
		outside.insert(file.pathName);
	EXPECT_EQ((std::set<std::string>{ kSharedAssetsFileName, kResourcesFileName }), outside);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A level load destroys the objects of the scene files it loaded before, so
// "mainData" holds nothing but managers, game objects and components; the
// assets they use (and those of every later scene) lie in the shared assets'
// file, which holds no manager. Its game objects and components are those of
// the prefabs the scripts copy: read from a file that is not a scene, they
// are assets, which no level load destroys.
TEST_F(DataBuilderTest, TheScenesAssetsLieInAFileOfTheirOwn)
{
	std::map<std::string, std::vector<UInt8>> files = BuildContent();
	MemoryFile mainData(files[kMainData]);
	MemoryFile shared(files[kSharedAssetsFileName]);
	ASSERT_TRUE(mainData.opened && shared.opened);
	for (const auto& [fileID, info] : mainData.file.GetObjects())
	{
		EXPECT_TRUE(Object::IsDerivedFromClassID(info.classID, ClassID::kGameManager) || info.classID == ClassID::kGameObject ||
			Object::IsDerivedFromClassID(info.classID, ClassID::kComponent))
			<< "file ID " << fileID << ": " << Object::ClassIDToString(info.classID);
	}
	std::map<int, int> assets; // class ID -> count
	for (const auto& [fileID, info] : shared.file.GetObjects())
		++assets[info.classID];
	EXPECT_EQ(static_cast<int>(std::size(ContentNames::kFirstSceneScriptFiles)), assets[ClassID::kMonoScript]);
	EXPECT_EQ(static_cast<int>(GetFirstSceneShaderFiles().size()), assets[ClassID::kShader]);
	for (int classID : { ClassID::kMaterial, ClassID::kTexture2D, ClassID::kMesh })
		EXPECT_GT(assets[classID], 0) << Object::ClassIDToString(classID);
	for (const auto& [classID, count] : assets)
		EXPECT_FALSE(Object::IsDerivedFromClassID(classID, ClassID::kGameManager)) << count << " " << Object::ClassIDToString(classID);
	// Every prefab's game object has its transform.
	EXPECT_EQ(assets[ClassID::kGameObject], assets[ClassID::kTransform]);
	EXPECT_TRUE(shared.file.GetExternalRefs().empty());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// The reader loads the tag manager and the scene back into the hierarchy the
// builder made, with the tags and layers the tag manager defines.
TEST_F(DataBuilderTest, TheReaderFindsTheBuiltHierarchyInMainData)
{
	TemporaryFolder folder;
	DataBuilder builder;
	BuildAllContent(builder, GetFirstSceneFileRecipes());
	ASSERT_TRUE(builder.WriteAll(folder.Path()));
	std::vector<Vorlan::GameObject*> builtRoots = RootGameObjects(*builder.FindFile(kMainData));
	ASSERT_EQ(3u, builtRoots.size());
	RegisterDefaultTagsAndLayerMasks();
	ASSERT_EQ(-1, StringToTag(ContentNames::kTagHouse));

	// The scene's assets are read from the shared assets' file beside it.
	PathNamePersistentManager manager(0, 2, folder.Path());
	const std::string path = folder.Path("mainData");
	std::vector<long> all;
	manager.GetAllFileIDs(path, &all);
	std::vector<long> load = { ManagerContext::kTagManager + 1, ManagerContext::kRenderSettings + 1 };
	for (long fileID : all)
	{
		const int instanceID = manager.GetInstanceIDFromPathAndFileID(path, static_cast<int>(fileID));
		if (!Object::IsDerivedFromClassID(manager.GetSerializedClassID(instanceID), ClassID::kGameManager))
			load.push_back(fileID);
	}
	ASSERT_EQ(0, manager.LoadFileCompletely(path, load.data(), static_cast<int>(load.size())));

	// The tag manager defined the project's tags and layers again.
	for (size_t i = 0; i < std::size(ContentNames::kUserTags); ++i)
		EXPECT_EQ(kFirstUserTag + static_cast<int>(i), StringToTag(ContentNames::kUserTags[i]));
	for (size_t i = 0; i < std::size(ContentNames::kUserLayers); ++i)
		EXPECT_EQ(kFirstUserLayer + static_cast<int>(i), StringToLayer(ContentNames::kUserLayers[i]));

	std::vector<Vorlan::GameObject*> loadedRoots;
	std::set<long> loaded;
	manager.GetLoadedObjectIDsAtPath(path, &loaded);
	for (long id : loaded)
	{
		Object* object = Object::IDToPointer(static_cast<int>(id));
		ASSERT_TRUE(object != nullptr);
		EXPECT_TRUE(object->IsPersistent());
		if (object->IsDerivedFrom(ClassID::kGameObject) && FindTransform(*static_cast<Vorlan::GameObject*>(object))->GetParent() == nullptr)
			loadedRoots.push_back(static_cast<Vorlan::GameObject*>(object));
	}
	ASSERT_EQ(builtRoots.size(), loadedRoots.size());
	for (size_t i = 0; i < builtRoots.size(); ++i)
		ExpectSameHierarchy(*builtRoots[i], *loadedRoots[i]);
	// The tag and layer numbers name what the content gave them.
	Vorlan::GameObject* house = FindByName(*loadedRoots[0], ContentNames::kHouseObject);
	ASSERT_TRUE(house != nullptr);
	EXPECT_EQ(ContentNames::kTagHouse, TagToString(static_cast<unsigned long>(house->GetTag())));
	EXPECT_EQ(ContentNames::kLayerProps, LayerToString(static_cast<unsigned long>(house->GetLayer())));
	// The main camera keeps the content's settings.
	const Camera* camera = static_cast<Camera*>(loadedRoots[1]->QueryComponentImplementation(ClassID::kCamera));
	ASSERT_TRUE(camera != nullptr);
	EXPECT_EQ(kMainCameraSettings.clearFlags, camera->GetClearFlags());
	EXPECT_EQ(kMainCameraSettings.background.b, camera->GetBackgroundColor().b);
	EXPECT_EQ(kMainCameraSettings.fieldOfView, camera->GetFov());
	EXPECT_EQ(kMainCameraSettings.nearClip, camera->GetNear());
	EXPECT_EQ(kMainCameraSettings.farClip, camera->GetFar());
	EXPECT_EQ(0xFFFFFFFFU, camera->GetCullingMask());

	// The sun and the street lamps light the scene; the houses' walls, roofs
	// and doors, the lamps and the ground are drawn by mesh renderers with
	// their meshes and materials, the player by a skinned mesh renderer.
	const Light* sun = static_cast<Light*>(loadedRoots[2]->QueryComponentImplementation(ClassID::kLight));
	ASSERT_TRUE(sun != nullptr);
	EXPECT_EQ(kLightDirectional, sun->GetType());
	EXPECT_EQ(kFirstSceneLighting.sunIntensity, sun->GetIntensity());
	EXPECT_EQ(kFirstSceneLighting.sunColor.g, sun->GetColor().g);
	Vorlan::GameObject* lamp = FindByName(*loadedRoots[0], ContentNames::kStreetLampObject);
	ASSERT_TRUE(lamp != nullptr);
	Vorlan::GameObject* lampHead = FindByName(*lamp, ContentNames::kLampHeadObject);
	ASSERT_TRUE(lampHead != nullptr);
	const Light* lampLight = static_cast<Light*>(lampHead->QueryComponentImplementation(ClassID::kLight));
	ASSERT_TRUE(lampLight != nullptr);
	EXPECT_EQ(kLightPoint, lampLight->GetType());
	EXPECT_EQ(kFirstSceneLighting.lampRange, lampLight->GetRange());
	for (const char* name : {ContentNames::kHouseWallsObject, ContentNames::kHouseRoofObject, ContentNames::kHouseDoorObject,
			 ContentNames::kLampPoleObject, ContentNames::kLampHeadObject, ContentNames::kRoadObject, ContentNames::kPavementObject})
	{
		SCOPED_TRACE(name);
		Vorlan::GameObject* drawn = FindByName(*loadedRoots[0], name);
		ASSERT_TRUE(drawn != nullptr);
		const MeshRenderer* renderer = static_cast<MeshRenderer*>(drawn->QueryComponentImplementation(ClassID::kMeshRenderer));
		ASSERT_TRUE(renderer != nullptr);
		EXPECT_TRUE(renderer->GetEnabled());
		EXPECT_NE(nullptr, renderer->GetCachedMesh());
		Vorlan::Material* material = renderer->GetMaterial(0);
		ASSERT_NE(nullptr, material);
		EXPECT_NE(nullptr, material->GetShader());
	}
	Vorlan::GameObject* player = FindByName(*loadedRoots[0], ContentNames::kPlayerObject);
	ASSERT_TRUE(player != nullptr);
	SkinnedMeshRenderer* figure = static_cast<SkinnedMeshRenderer*>(player->QueryComponentImplementation(ClassID::kSkinnedMeshRenderer));
	ASSERT_TRUE(figure != nullptr);
	ASSERT_NE(nullptr, figure->GetMesh());
	EXPECT_EQ(figure->GetMesh()->GetBindposes().size(), figure->GetBones().size());
	for (const PPtr<Transform>& bone : figure->GetBones())
	{
		Transform* transform = bone;
		ASSERT_NE(nullptr, transform);
		while (transform != nullptr && transform != FindTransform(*player))
			transform = transform->GetParent();
		EXPECT_NE(nullptr, transform) << "a bone under the player";
	}
	// The render settings keep the scene's ambient light and fog.
	const RenderSettings* settings = nullptr;
	for (long id : loaded)
	{
		Object* object = Object::IDToPointer(static_cast<int>(id));
		if (object != nullptr && object->GetClassID() == ClassID::kRenderSettings)
			settings = static_cast<RenderSettings*>(object);
	}
	ASSERT_TRUE(settings != nullptr);
	EXPECT_EQ(kFirstSceneLighting.ambient.b, settings->GetAmbientLight().b);
	EXPECT_EQ(kFirstSceneLighting.fog, settings->GetUseFog());
	EXPECT_EQ(3, settings->GetFogMode());
	EXPECT_EQ(kFirstSceneLighting.fogDensity, settings->GetFogDensity());
	EXPECT_EQ(kFirstSceneLighting.fogColor.r, settings->GetFogColor().r);

	DestroyLoadedObjects(manager);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// The built file answers every lookup of the engine's built-in resource
// table with an object of the row's class from the row's file ID (the GUI
// skin, a script object, waits for the script host).
TEST_F(DataBuilderTest, TheEngineFindsEveryBuiltinResourceInTheBuiltFile)
{
	std::vector<UInt8> builtins = BuildContent()[kDefaultResourceFileName];
	PathNamePersistentManager manager(0, 2);
	manager.LoadMemoryStream(kResourcePath, builtins.data(), static_cast<int>(builtins.size()));
	BuiltinResourceManager table;
	table.InitializeResources();

	int found = 0;
	for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
	{
		SCOPED_TRACE(row.name);
		const int classID = Object::StringToClassID(row.className);
		if (classID == ClassID::kMonoBehaviour)
			continue;
		Object* resource = table.GetResource(classID, row.name, 15);
		ASSERT_TRUE(resource != nullptr);
		EXPECT_EQ(classID, resource->GetClassID());
		EXPECT_EQ(manager.GetInstanceIDFromPathAndFileID(kResourcePath, row.fileID), resource->GetInstanceID());
		++found;
	}
	EXPECT_EQ(static_cast<int>(GetBuiltinResourceRows().size()) - 1, found);
	std::set<long> loaded;
	manager.GetLoadedObjectIDsAtPath(kResourcePath, &loaded);
	for (long id : loaded)
		DestroyObject(Object::IDToPointer(static_cast<int>(id)));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A created primitive draws the built-in mesh of its shape with the built-in
// material, both read from the built file.
TEST_F(DataBuilderTest, ACreatedPrimitiveDrawsTheBuiltinMeshWithTheBuiltinMaterial)
{
	std::vector<UInt8> builtins = BuildContent()[kDefaultResourceFileName];
	PathNamePersistentManager manager(0, 2);
	manager.LoadMemoryStream(kResourcePath, builtins.data(), static_cast<int>(builtins.size()));
	if (GetBuiltinResourceManager().GetResources().empty())
		GetBuiltinResourceManager().InitializeResources();

	Vorlan::GameObject* cube = CreatePrimitive(kPrimitiveCube);
	ASSERT_NE(nullptr, cube);
	const MeshFilter* filter = static_cast<MeshFilter*>(cube->QueryComponentImplementation(ClassID::kMeshFilter));
	const MeshRenderer* renderer = static_cast<MeshRenderer*>(cube->QueryComponentImplementation(ClassID::kMeshRenderer));
	ASSERT_TRUE(filter != nullptr && renderer != nullptr);
	Mesh* mesh = filter->GetSharedMesh();
	ASSERT_NE(nullptr, mesh);
	EXPECT_EQ("Cube", mesh->GetName());
	EXPECT_EQ(24, mesh->GetVertexCount());
	EXPECT_EQ(15, mesh->GetHideFlags());
	EXPECT_EQ(mesh, renderer->GetCachedMesh());
	Vorlan::Material* material = renderer->GetMaterial(0);
	ASSERT_NE(nullptr, material);
	EXPECT_EQ("Default-Diffuse", material->GetName());

	DestroyObject(cube);
	std::set<long> loaded;
	manager.GetLoadedObjectIDsAtPath(kResourcePath, &loaded);
	for (long id : loaded)
		DestroyObject(Object::IDToPointer(static_cast<int>(id)));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(DataBuilderTest, BuildingAgainGivesTheSameBytes)
{
	const std::map<std::string, std::vector<UInt8>> first = BuildContent();
	const std::map<std::string, std::vector<UInt8>> second = BuildContent();
	// The built-in resources, the shared assets, the first scene and the
	// loadable resources.
	ASSERT_EQ(4u, first.size());
	EXPECT_TRUE(first == second);
}

TEST_F(DataBuilderTest, AReferenceToAnObjectNoFileHoldsFailsTheWrite)
{
	DataBuilder builder;
	ContentFile& file = builder.AddFile("scene", "scene");
	Vorlan::GameObject& parent = builder.CreateGameObject("parent", nullptr);
	Vorlan::GameObject& child = builder.CreateGameObject("child", FindTransform(parent));
	file.Add(child);
	file.Add(*FindTransform(child));
	std::vector<UInt8> bytes;
	EXPECT_FALSE(builder.Write(file, &bytes));
	EXPECT_TRUE(bytes.empty());
	EXPECT_TRUE(m_Log.Contains("A reference to a Transform object that no content file holds would load as null"));

	// Stored, the parent is referenced by its file ID; from another file,
	// through an external reference to that file's path name.
	m_Log.Clear();
	ContentFile& other = builder.AddFile("Library/other", "other");
	other.Add(parent);
	other.Add(*FindTransform(parent), 7);
	ASSERT_TRUE(builder.Write(file, &bytes));
	MemoryFile written(bytes);
	ASSERT_TRUE(written.opened);
	ASSERT_EQ(1u, written.file.GetExternalRefs().size());
	EXPECT_EQ("Library/other", written.file.GetExternalRefs()[0].pathName);
	EXPECT_EQ(0u, m_Log.Count());
}

// The stored tree of a class with one more field at its end than the class
// transfers: data of that layout is not streamed-compatible, so the reader
// must match its fields by name.
TypeTree WithExtraTrailingField(const TypeTree& tree)
{
	TypeTree padded = tree;
	TypeTree extra;
	extra.m_Type = "SInt32";
	extra.m_Name = "m_FieldOfANewerVersion";
	extra.m_ByteSize = 4;
	padded.m_Children.push_back(extra);
	padded.m_Children.back().m_Father = &padded;
	if (padded.m_ByteSize >= 0)
		padded.m_ByteSize += 4;
	return padded;
}

// Every class the engine can produce is writable by the builder: an object
// made by class ID and written with the file writer reads back, through the
// streamed reader when the stored layout is the class's own and through the
// safe reader when it is not, into an object that writes the same bytes.
TEST_F(DataBuilderTest, EveryClassReadsBackThroughTheStreamedAndTheSafePath)
{
	// Every registered class that can be produced.
	std::vector<int> classIDs;
	Object::FindAllDerivedClasses(ClassID::kObject, &classIDs, true);
	for (int classID : classIDs)
	{
		SCOPED_TRACE(Object::ClassIDToString(classID));
		Object* source = Object::Produce(classID);
		ASSERT_TRUE(source != nullptr);
		std::vector<UInt8> expected;
		WriteObjectToVector(*source, &expected, 0);

		SerializedFileWriter streamed("streamed");
		ASSERT_TRUE(streamed.AddObject(*source, 1));
		SerializedFileWriter safe("safe");
		std::vector<UInt8> padded = expected;
		padded.resize(padded.size() + 4, 0xAB);
		// A class whose objects each have a layout of their own stores the
		// tree with the object.
		const TypeTree padding = WithExtraTrailingField(*streamed.GetObjectType(1));
		const bool ownType = source->GetNeedsPerObjectTypeTree();
		if (ownType)
			safe.AddObjectDataWithOwnType(1, classID, padding, padded);
		else
		{
			safe.SetType(classID, padding);
			safe.AddObjectData(1, classID, classID, padded);
		}
		DestroyObject(source);

		for (SerializedFileWriter* writer : { &streamed, &safe })
		{
			const bool expectSafe = writer == &safe;
			SCOPED_TRACE(expectSafe ? "safe" : "streamed");
			MemoryFile file(WriteFileBytes(*writer));
			ASSERT_TRUE(file.opened);
			TypeTree* stored = nullptr;
			bool readSafely = !expectSafe;
			Object* read = file.file.ReadObject(1, 0, kCreateObjectDefault, &stored, &readSafely);
			ASSERT_TRUE(read != nullptr);
			EXPECT_EQ(classID, read->GetClassID());
			// An object with a tree of its own is always read by name, which
			// the reader does not count as the safe path.
			EXPECT_EQ(expectSafe && !ownType, readSafely);
			std::vector<UInt8> again;
			WriteObjectToVector(*read, &again, 0);
			EXPECT_EQ(expected, again);
			DestroyObject(read);
		}
	}
	EXPECT_GT(classIDs.size(), 80u);
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
