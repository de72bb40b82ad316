#pragma once
// What every content function does to the objects it builds, done one way:
// naming assets after their sources, listing loadable resources, placing
// and tagging game objects, adding components, and making a prefab once to
// copy it wherever it is needed.
//
// A content fault (an unknown tag or layer, a component that cannot be added,
// a prefab that cannot be copied) is logged as an error, which fails the
// build; the helper still returns something usable, so the build goes on and
// reports every fault at once.
#include <span>
#include <string>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class ContentFile;
class DataBuilder;
class MonoScript;
class Object;
class Transform;
namespace Vorlan
{
class Component;
class GameObject;
}

namespace Content
{
// The game object's transform; every game object the builder makes has one.
Transform& GetTransform(Vorlan::GameObject& go);

// The rotation by that many degrees about the axis (a unit vector).
Quaternionf Turn(const Vector3f& axis, float degrees);

// Sets the local pose: the position and rotation relative to the parent, the
// scale.
void Place(Vorlan::GameObject& go, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity(),
	const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f));

// Gives the game object the tag and the layer of these names, which the tag
// manager must define.
void Tag(Vorlan::GameObject& go, const char* tag, const char* layer);

// Adds a new component of the class the way the engine does, after the
// components it requires; null when it cannot be added.
Vorlan::Component* AddComponent(Vorlan::GameObject& go, int classID);
template<class T>
T* AddComponent(Vorlan::GameObject& go)
{
	return static_cast<T*>(AddComponent(go, T::kClassID));
}

// Stores a script asset for each of the script files in the storing file
// (by default the file itself) and lists them in the file's script host
// manager (the manager of its context slot, which the file must hold), with
// their assembly at its index; the builder loads the assembly, so that
// script components run their constructors. A script's class is named like
// its file.
void AddScripts(ContentFile& file, int assemblyIndex, const char* assembly, std::span<const char* const> scriptFiles,
	ContentFile* storing = nullptr);
// The script asset of that class listed by the file's script host manager;
// null (logged) when there is none.
MonoScript* FindScript(ContentFile& file, const char* className);
// Adds a script component of the script to the game object. The builder
// runs no script: the component stores its script reference.
Vorlan::Component* AddScript(DataBuilder& builder, Vorlan::GameObject& go, MonoScript& script);

// An asset's own name: its source path's file name without folders and
// extension ("GameSkin/box.png" is "box").
std::string AssetName(const std::string& sourcePath);
// A new asset of the class, named after its source path; null when the class
// cannot be produced.
Object* CreateAsset(DataBuilder& builder, int classID, const std::string& sourcePath);
template<class T>
T* CreateAsset(DataBuilder& builder, const std::string& sourcePath)
{
	return static_cast<T*>(CreateAsset(builder, T::kClassID, sourcePath));
}

// Stores the asset in the file and lists it in the resource manager of the
// listing file (by default the file itself; the manager of its context slot,
// which that file must hold) under the path turned to lower case, where the
// script API's resource loading finds it.
void AddResource(ContentFile& file, Object& asset, const std::string& resourcePath, ContentFile* listing = nullptr);

// A prefab: the root of a hierarchy that content builds once and copies with
// Instantiate. It lies in no scene, and in no file unless content adds it to
// one.
Vorlan::GameObject& MakePrefab(DataBuilder& builder, const std::string& name);

// A copy of the prefab's whole hierarchy (its game objects and components,
// references inside it pointing at the copies), as the engine instantiates
// at run time, named name, under parent (null: a root) at the local pose.
// The builder owns every copy. The prefab itself when it cannot be copied.
Vorlan::GameObject& Instantiate(DataBuilder& builder, Vorlan::GameObject& prefab, const std::string& name, Transform* parent,
	const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity(), const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f));
}
