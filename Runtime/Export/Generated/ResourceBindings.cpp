// The native side of the internal calls of VorlanEngine.Resources,
// VorlanEngine.AssetBundle, VorlanEngine.AssetUtility and
// VorlanEngine.TextAsset: assets found by path in the resources and in asset
// bundles, loaded on demand, and the texts of text assets.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <iterator>
#include <set>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool IsSameOrSubclass(MonoClass* klass, MonoClass* parent)
{
	return klass != nullptr && parent != nullptr && (klass == parent || mono_class_is_subclass_of(klass, parent, true));
}

// The managed class of a System.Type argument. A null type raises
// System.NullReferenceException (empty message) and gives null; a type that
// is no class gives null too, which then matches nothing.
MonoClass* RequestedClass(MonoObject* type, bool* raised)
{
	*raised = type == nullptr;
	if (*raised)
	{
		RaiseNullException(std::string());
		return nullptr;
	}
	return mono_reflection_type_get_class(type);
}

// What an asset gives for a request of the type: its own wrapper when that
// is of the class or derives from it; else, for a game object (a prefab), its
// component of the type; else null.
MonoObject* AssetOfType(Object& asset, MonoObject* type, MonoClass* klass)
{
	MonoObject* wrapper = ObjectToMonoObjectImpl(&asset);
	if (wrapper != nullptr && IsSameOrSubclass(mono_object_get_class(wrapper), klass))
		return wrapper;
	if (asset.IsDerivedFrom(ClassID::kGameObject))
		return MonoGetComponentImplementation(static_cast<Vorlan::GameObject&>(asset), type, false);
	return nullptr;
}

// The first entry of the range that gives an asset of the type, in container
// order; entries that no longer resolve are skipped.
template<class Iterator, class GetReference>
MonoObject* FindAssetOfType(Iterator begin, Iterator end, GetReference reference, MonoObject* type, MonoClass* klass)
{
	for (Iterator it = begin; it != end; ++it)
	{
		Object* asset = reference(*it);
		if (asset == nullptr)
			continue;
		if (MonoObject* found = AssetOfType(*asset, type, klass))
			return found;
	}
	return nullptr;
}

// Adds what the asset gives for the type: the asset itself when its wrapper
// is of the type, and independently of that, for a game object, its
// component of the type.
void CollectAssetOfType(Object& asset, MonoObject* type, MonoClass* klass, std::vector<Object*>* collected)
{
	MonoObject* wrapper = ObjectToMonoObjectImpl(&asset);
	if (wrapper != nullptr && IsSameOrSubclass(mono_object_get_class(wrapper), klass))
		collected->push_back(&asset);
	if (asset.IsDerivedFrom(ClassID::kGameObject))
	{
		MonoObject* component = MonoGetComponentImplementation(static_cast<Vorlan::GameObject&>(asset), type, false);
		if (Object* found = ResolveWrapper(component))
			collected->push_back(found);
	}
}

Object* ResourceAsset(const ResourceManager::Container::value_type& entry)
{
	return entry.second;
}

Object* BundleAsset(const AssetBundle::AssetMap::value_type& entry)
{
	return entry.second.asset;
}

// The error the player gives for an asset operation that only an editor
// can do.
void ReportEditorOnly(const char* message)
{
	ErrorString(message);
}
}

// Resources

MonoObject* Resources_CUSTOM_Load(MonoString* path, MonoObject* type)
{
	bool raised;
	MonoClass* klass = RequestedClass(type, &raised);
	if (klass == nullptr)
		return nullptr;
	const ResourceManager::range found = GetResourceManager().GetPathRange(ToLower(MonoStringToCpp(path)));
	return FindAssetOfType(found.first, found.second, ResourceAsset, type, klass);
}

// Always an array of VorlanEngine.Object, whatever type was asked for.
MonoArray* Resources_CUSTOM_LoadAll(MonoString* path, MonoObject* type)
{
	bool raised;
	MonoClass* klass = RequestedClass(type, &raised);
	if (raised)
		return nullptr;
	std::vector<Object*> collected;
	if (klass != nullptr)
	{
		const std::string folder = ToLower(MonoStringToCpp(path));
		const ResourceManager::range all = GetResourceManager().GetAll();
		for (ResourceManager::Container::const_iterator it = all.first; it != all.second; ++it)
		{
			if (!StartsWithPath(it->first, folder))
				continue;
			if (Object* asset = it->second)
				CollectAssetOfType(*asset, type, klass, &collected);
		}
	}
	return ContainerToMonoObjectArray(collected, ClassID::kObject);
}

MonoObject* Resources_CUSTOM_GetBuiltinResource(MonoObject* type, MonoString* path, int hideFlags)
{
	return GetMonoBuiltinResource(type, path, hideFlags);
}

// Only an editor loads assets by their project path.
MonoObject* Resources_CUSTOM_LoadAssetAtPath(MonoString*, MonoObject*)
{
	return nullptr;
}

// AssetBundle

MonoObject* AssetBundle_Get_Custom_PropMainAsset(Reference<AssetBundle> self)
{
	AssetBundle* bundle = self.GetReference();
	return bundle != nullptr ? ObjectToMonoObjectImpl(bundle->m_MainAsset.asset) : nullptr;
}

MonoObject* AssetBundle_CUSTOM_Load(Reference<AssetBundle> self, MonoString* name, MonoObject* type)
{
	bool raised;
	MonoClass* klass = RequestedClass(type, &raised);
	if (raised)
		return nullptr;
	AssetBundle* bundle = self.GetReference();
	if (bundle == nullptr || klass == nullptr)
		return nullptr;
	const AssetBundle::range found = bundle->GetPathRange(ToLower(MonoStringToCpp(name)));
	return FindAssetOfType(found.first, found.second, BundleAsset, type, klass);
}

MonoArray* AssetBundle_CUSTOM_LoadAll(Reference<AssetBundle> self, MonoObject* type)
{
	bool raised;
	MonoClass* klass = RequestedClass(type, &raised);
	if (raised)
		return nullptr;
	AssetBundle* bundle = self.GetReference();
	if (bundle == nullptr)
		return nullptr;
	std::vector<Object*> collected;
	if (klass != nullptr)
	{
		const AssetBundle::range all = bundle->GetAll();
		for (AssetBundle::AssetMap::const_iterator it = all.first; it != all.second; ++it)
		{
			if (Object* asset = it->second.asset)
				CollectAssetOfType(*asset, type, klass, &collected);
		}
	}
	return ContainerToMonoObjectArray(collected, ClassID::kObject);
}

void AssetBundle_CUSTOM_Unload(Reference<AssetBundle> self, MonoBoolean unloadAllLoadedObjects)
{
	if (AssetBundle* bundle = self.GetReference())
		UnloadAssetBundle(*bundle, unloadAllLoadedObjects != 0);
}

// A bundle's assets load when asked for: nothing to do ahead.
void AssetBundle_CUSTOM_Preload(Reference<AssetBundle>, MonoString*)
{
}

// AssetUtility

// A new object of the named engine class, reset to its defaults; null for a
// name that is no engine class or a class that cannot be made.
MonoObject* AssetUtility_CUSTOM_CreateEngineObject(MonoString* className)
{
	const int classID = Object::StringToClassID(MonoStringToCpp(className));
	Object* object = classID != -1 ? Object::Produce(classID) : nullptr;
	if (object == nullptr)
		return nullptr;
	object->Reset();
	return ObjectToMonoObjectImpl(object);
}

int AssetUtility_CUSTOM_GetObjectCountAtPath(MonoString* path)
{
	return GetPersistentManager().CountObjectIDsAtPath(MonoStringToCpp(path));
}

// The index-th object of the file in instance-ID order, loaded when needed;
// null for an index outside the file's objects.
MonoObject* AssetUtility_CUSTOM_LoadWithPathAndFileID(MonoString* path, int fileID)
{
	std::set<long> ids;
	GetPersistentManager().GetObjectIDsAtPath(MonoStringToCpp(path), &ids);
	const unsigned index = static_cast<unsigned>(fileID);
	if (index >= ids.size())
		return nullptr;
	std::set<long>::const_iterator it = ids.begin();
	std::advance(it, index);
	return ObjectToMonoObjectImpl(PPtr<Object>::FromInstanceID(static_cast<int>(*it)));
}

void AssetUtility_CUSTOM_CreateAsset(MonoObject*, MonoString*, MonoString*)
{
	ReportEditorOnly("SaveAsset is not supported in the player!");
}

void AssetUtility_CUSTOM_AddAssetToSameFile(MonoObject*, MonoObject*)
{
	ReportEditorOnly("AddAssetToSameFile is not supported in the player!");
}

void AssetUtility_CUSTOM_SaveAsset(MonoObject*)
{
	ReportEditorOnly("SaveAsset is not supported in the player!");
}

// TextAsset

// The text up to its first zero byte; text that is not UTF-8 reads "".
MonoString* TextAsset_Get_Custom_PropText(Reference<TextAsset> self)
{
	TextAsset* text = self.GetReference();
	return text != nullptr ? MonoStringNew(text->GetScript().c_str()) : nullptr;
}

// Every byte of the text, zero bytes included.
MonoArray* TextAsset_Get_Custom_PropBytes(Reference<TextAsset> self)
{
	TextAsset* text = self.GetReference();
	if (text == nullptr)
		return nullptr;
	const std::string& bytes = text->GetScript();
	return CreateStructArray(bytes.data(), static_cast<int>(bytes.size()), mono_get_byte_class());
}
