/*
 * Helpers the content builder uses to make scene and asset objects: placing and tagging game
 * objects, adding components and script behaviours, naming assets after their source paths, and
 * cloning prefabs into the builder. AddResource, AddScripts and FindScript work through managers
 * that a ContentFile already stores at the file ID one above their context slot. The file must
 * therefore hold those managers before these helpers run. Failures are logged with ErrorString
 * rather than thrown, and the functions return null, return early or skip the failed item.
 */
#include "Tools/DataBuilder/ContentHelpers.h"

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace Content
{
namespace
{
// The manager the file holds at its context slot, or null.
template<class T>
T* FileManager(ContentFile& file, int slot, int classID)
{
	// GetObjects maps file IDs to instance IDs.
	const std::map<int, int>& objects = file.GetObjects();
	// Managers sit one above their slot, so slot 0 is found at file ID 1.
	const std::map<int, int>::const_iterator stored = objects.find(slot + 1);
	Object* manager = stored != objects.end() ? Object::IDToPointer(stored->second) : nullptr;
	// Returns null when the stored object is not derived from classID, as well as when nothing is
	// stored.
	return manager != nullptr && manager->IsDerivedFrom(classID) ? static_cast<T*>(manager) : nullptr;
}
}

Transform& GetTransform(Vorlan::GameObject& go)
{
	// The result is dereferenced unchecked, so go must have a Transform.
	return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
}

Quaternionf Turn(const Vector3f& axis, float degrees)
{
	// A value of 90 degrees gives about 1.5708 radians.
	const float kRadiansPerDegree = 3.14159265F / 180.0F;
	return AxisAngleToQuaternion(axis, degrees * kRadiansPerDegree);
}

void Place(Vorlan::GameObject& go, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
	Transform& transform = GetTransform(go);
	transform.SetLocalPosition(position);
	transform.SetLocalRotationSafe(rotation);
	transform.SetLocalScale(scale);
}

void Tag(Vorlan::GameObject& go, const char* tag, const char* layer)
{
	// A result of -1 means the name is undefined. Tag and layer are checked separately, so one can
	// be set while the other is logged and left unchanged.
	const int tagNumber = StringToTag(tag);
	const int layerNumber = StringToLayer(layer);
	if (tagNumber == -1)
		ErrorString(Format("%s: the tag '%s' is not defined", go.GetName().c_str(), tag));
	else
		go.SetTag(static_cast<unsigned long>(tagNumber));
	if (layerNumber == -1)
		ErrorString(Format("%s: the layer '%s' is not defined", go.GetName().c_str(), layer));
	else
		go.SetLayer(layerNumber);
}

Vorlan::Component* AddComponent(Vorlan::GameObject& go, int classID)
{
	std::string error;
	// The global AddComponent fills error on failure, and this helper logs it after the object's
	// name.
	Vorlan::Component* component = ::AddComponent(go, classID, nullptr, &error);
	if (component == nullptr)
		ErrorString(go.GetName() + ": " + error);
	return component;
}

std::string AssetName(const std::string& sourcePath)
{
	// "GameSkin/GameSkin.guiskin" gives "GameSkin".
	return DeletePathNameExtension(GetLastPathNameComponent(sourcePath));
}

Object* CreateAsset(DataBuilder& builder, int classID, const std::string& sourcePath)
{
	Object* asset = builder.Create(classID);
	if (asset != nullptr)
		asset->SetName(AssetName(sourcePath));
	return asset;
}

void AddResource(ContentFile& file, Object& asset, const std::string& resourcePath, ContentFile* listing)
{
	// The asset is added to file even when no manager is found to list it.
	file.Add(asset);
	ContentFile& managerFile = listing != nullptr ? *listing : file;
	ResourceManager* manager = FileManager<ResourceManager>(managerFile, ManagerContext::kResourceManager, ClassID::kResourceManager);
	if (manager == nullptr)
	{
		ErrorString("'" + managerFile.GetPathName() + "' holds no resource manager to list " + resourcePath + " in");
		return;
	}
	// The key is lowercased, so the listing does not depend on the case of resourcePath.
	manager->m_Container.insert(ResourceManager::Container::value_type(ToLower(resourcePath), PPtr<Object>(&asset)));
}


void AddScripts(ContentFile& file, int assemblyIndex, const char* assembly, std::span<const char* const> scriptFiles, ContentFile* storing)
{
	MonoManager* manager = FileManager<MonoManager>(file, ManagerContext::kMonoManager, ClassID::kMonoManager);
	if (manager == nullptr)
	{
		ErrorString("'" + file.GetPathName() + "' holds no script host manager to list the scripts of " + assembly + " in");
		return;
	}
	// The assembly is named and loaded before any script is made, so the scripts can resolve their
	// classes.
	manager->SetAssemblyName(assemblyIndex, assembly, assembly);
	// The build runs the scripts' constructors for their fields.
	file.GetBuilder().LoadScriptAssemblies({ assembly });
	for (const char* path : scriptFiles)
	{
		MonoScript* script = static_cast<MonoScript*>(CreateAsset(file.GetBuilder(), ClassID::kMonoScript, path));
		if (script == nullptr)
			continue;
		script->Init("", 0, AssetName(path), assembly, false);
		script->SetPathName(path);
		(storing != nullptr ? *storing : file).Add(*script);
		manager->m_Scripts.insert(PPtr<MonoScript>(script));
	}
}

MonoScript* FindScript(ContentFile& file, const char* className)
{
	if (MonoManager* manager = FileManager<MonoManager>(file, ManagerContext::kMonoManager, ClassID::kMonoManager))
	{
		// Both a missing manager and an unknown class end in the same logged message and null.
		if (MonoScript* script = manager->FindRuntimeScript(className))
			return script;
	}
	ErrorString(Format("'%s' lists no script %s", file.GetPathName().c_str(), className));
	return nullptr;
}

Vorlan::Component* AddScript(DataBuilder& builder, Vorlan::GameObject& go, MonoScript& script)
{
	MonoBehaviour* behaviour = builder.Create<MonoBehaviour>();
	behaviour->SetScript(PPtr<MonoScript>(&script));
	go.AddComponent(behaviour);
	return behaviour;
}

Vorlan::GameObject& MakePrefab(DataBuilder& builder, const std::string& name)
{
	return builder.CreateGameObject(name, nullptr);
}

Vorlan::GameObject& Instantiate(DataBuilder& builder, Vorlan::GameObject& prefab, const std::string& name, Transform* parent,
	const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
	// Filled by CloneObjectImpl with original-to-clone instance IDs. CloneObjectImpl also replaces
	// objects[0] with the copy, or with null on failure.
	std::map<long, long> cloneMap;
	std::vector<Object*> objects(1, &prefab);
	CloneObjectImpl(objects, cloneMap);
	if (objects[0] == nullptr)
	{
		ErrorString("The prefab " + prefab.GetName() + " could not be copied");
		// On failure the prefab itself is returned, unnamed and unplaced.
		return prefab;
	}
	const int copyID = objects[0]->GetInstanceID();
	AwakeAndActivateClonedObjects(cloneMap);
	for (const std::pair<const long, long>& entry : cloneMap)
	{
		// Every clone, not just the root, is handed to the builder.
		if (Object* clone = Object::IDToPointer(static_cast<int>(entry.second)))
			builder.Adopt(*clone);
	}

	Vorlan::GameObject& copy = *static_cast<Vorlan::GameObject*>(Object::IDToPointer(copyID));
	copy.SetName(name);
	// Parenting happens before Place, so the position, rotation and scale are local to the parent.
	if (parent != nullptr)
		GetTransform(copy).SetParent(parent, 0);
	Place(copy, position, rotation, scale);
	return copy;
}
}
