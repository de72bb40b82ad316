/*
 * Loads the engine, editor and script assemblies into the running Mono domain and maps native
 * class IDs to their managed classes and vtables. That map is published through two globals so
 * native objects can get managed wrappers. Frequently used managed classes and static methods are
 * cached in a CommonMonoClasses table filled from kCommonRows. ReloadAssembly is the central path:
 * it detaches existing wrappers, loads the selected assemblies, rebuilds the class-ID map and then
 * the common classes, and finally rebuilds scripts and script components. Free functions wrap
 * native objects, call managed methods with argument and exception checks, and set pending managed
 * exceptions.
 */
#include "Runtime/Mono/MonoManager.h"

#include <string.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StartupTimes.h"
#include "Runtime/Utilities/Word.h"

// Engine classes are looked up in the first namespace; CallStaticMonoMethod tries the second only
// after the first fails.
const char* const kEngineNameSpace = "VorlanEngine";
const char* const kEditorNameSpace = "VorlanEditor";
// These point into the storage of whichever manager last published its maps, so code without a
// manager can read them; they are null once that manager is destroyed.
MonoClass** gClassIDToClass = nullptr;
MonoVTable** gClassIDToVTable = nullptr;

namespace
{
// Assembly names are stored relative to the data folder.
std::string PathInDataFolder(const std::string& path)
{
	// A leading '/' marks an absolute path, which is returned unchanged; any other path, the empty
	// one included, is appended to the script data folder.
	if (!path.empty() && path[0] == '/')
		return path;
	return AppendPathName(GetScriptDataFolder(), path);
}

// The entry count of the maps gClassIDToClass and gClassIDToVTable point at.
int gClassIDMapCount = 0;


// How a member of CommonMonoClasses is looked up.
enum CommonRowKind
{
	kClassIDMapRow,     // the class-ID map's class of the named engine class
	kEngineClassRow,    // a class of namespace "VorlanEngine" in the engine image
	kEnumClassRow,      // the class library's enum base class
	kClassLibraryRow,   // a class of the class library
	kRequiredMethodRow, // a static method of a "VorlanEngine" class; logged when missing
	kOptionalMethodRow, // the same, null without a message when missing
};

// Each row sets exactly one of klass and method, chosen by its kind; RebuildCommonMonoClasses
// writes the lookup result through that pointer-to-member into m_CommonClasses.
struct CommonRow
{
	CommonRowKind kind;
	const char* scope; // the namespace of a class-library class, the class of a method
	const char* name;
	MonoClass* CommonMonoClasses::*klass;
	MonoMethod* CommonMonoClasses::*method;
};

// Each macro fills the fields its kind does not use with null, so a row names only the namespace
// or class, the name and the target member.
#define VORLAN_ENGINE_CLASS(NAME, MEMBER) {kEngineClassRow, nullptr, NAME, &CommonMonoClasses::MEMBER, nullptr}
#define VORLAN_LIBRARY_CLASS(NAMESPACE, NAME, MEMBER) {kClassLibraryRow, NAMESPACE, NAME, &CommonMonoClasses::MEMBER, nullptr}
#define VORLAN_REQUIRED_METHOD(CLASS, NAME, MEMBER) {kRequiredMethodRow, CLASS, NAME, nullptr, &CommonMonoClasses::MEMBER}
#define VORLAN_OPTIONAL_METHOD(CLASS, NAME, MEMBER) {kOptionalMethodRow, CLASS, NAME, nullptr, &CommonMonoClasses::MEMBER}

// Every member of CommonMonoClasses, in lookup order.
const CommonRow kCommonRows[] = {
	{kClassIDMapRow, nullptr, "MonoBehaviour", &CommonMonoClasses::monoBehaviour, nullptr},
	VORLAN_ENGINE_CLASS("Component", component),
	VORLAN_ENGINE_CLASS("ScriptableObject", scriptableObject),
	VORLAN_ENGINE_CLASS("Vector2", vector2),
	VORLAN_ENGINE_CLASS("Vector3", vector3),
	VORLAN_ENGINE_CLASS("Vector4", vector4),
	VORLAN_ENGINE_CLASS("Rect", rect),
	VORLAN_ENGINE_CLASS("Quaternion", quaternion),
	VORLAN_ENGINE_CLASS("Matrix4x4", matrix4x4),
	VORLAN_ENGINE_CLASS("Resolution", resolution),
	VORLAN_ENGINE_CLASS("Particle", particle),
	VORLAN_ENGINE_CLASS("Color", color),
	VORLAN_ENGINE_CLASS("RaycastHit", raycastHit),
	VORLAN_ENGINE_CLASS("AnimationState", animationState),
	VORLAN_ENGINE_CLASS("RefCounted", refCounted),
	VORLAN_ENGINE_CLASS("Collider", collider),
	VORLAN_ENGINE_CLASS("Camera", camera),
	VORLAN_ENGINE_CLASS("RenderTexture", renderTexture),
	VORLAN_ENGINE_CLASS("LayerMask", layerMask),
	{kEnumClassRow, nullptr, "Enum", &CommonMonoClasses::enumClass, nullptr},
	VORLAN_LIBRARY_CLASS("System.Collections", "IEnumerator", iEnumerator),
	VORLAN_LIBRARY_CLASS("System", "UInt16", systemUInt16),
	VORLAN_LIBRARY_CLASS("System", "UInt32", systemUInt32),
	VORLAN_LIBRARY_CLASS("System", "Int16", systemInt16),
	VORLAN_LIBRARY_CLASS("System", "Int32", systemInt32),
	VORLAN_LIBRARY_CLASS("System", "Byte", systemByte),
	VORLAN_LIBRARY_CLASS("System", "String", systemString),
	VORLAN_LIBRARY_CLASS("System", "Single", systemSingle),
	VORLAN_LIBRARY_CLASS("System", "Double", systemDouble),
	VORLAN_ENGINE_CLASS("WaitForSeconds", waitForSeconds),
	VORLAN_ENGINE_CLASS("WaitForFixedUpdate", waitForFixedUpdate),
	VORLAN_ENGINE_CLASS("WaitForEndOfFrame", waitForEndOfFrame),
	VORLAN_ENGINE_CLASS("WWW", www),
	VORLAN_ENGINE_CLASS("Mesh", mesh),
	VORLAN_ENGINE_CLASS("Coroutine", coroutine),
	VORLAN_ENGINE_CLASS("Collision", collision),
	VORLAN_ENGINE_CLASS("ContactPoint", contactPoint),
	VORLAN_ENGINE_CLASS("ControllerColliderHit", controllerColliderHit),
	VORLAN_ENGINE_CLASS("ControllerControllerHit", controllerControllerHit),
	VORLAN_ENGINE_CLASS("Event", event),
	VORLAN_ENGINE_CLASS("Object", object),
	VORLAN_ENGINE_CLASS("HideInInspector", hideInInspector),
	VORLAN_ENGINE_CLASS("SerializePrivateVariables", serializePrivateVariables),
	VORLAN_ENGINE_CLASS("RPC", rpc),
	VORLAN_ENGINE_CLASS("HostData", hostData),
	VORLAN_ENGINE_CLASS("BitStream", bitStream),
	VORLAN_ENGINE_CLASS("GUIStyle", guiStyle),
	VORLAN_ENGINE_CLASS("NetworkPlayer", networkPlayer),
	VORLAN_ENGINE_CLASS("NetworkViewID", networkViewID),
	VORLAN_ENGINE_CLASS("NetworkMessageInfo", networkMessageInfo),
	VORLAN_ENGINE_CLASS("AnimationCurve", animationCurve),
	VORLAN_ENGINE_CLASS("BoneWeight", boneWeight),
	VORLAN_REQUIRED_METHOD("SetupCoroutine", "InvokeMember", invokeMember),
	VORLAN_REQUIRED_METHOD("SetupCoroutine", "InvokeStatic", invokeStatic),
	VORLAN_REQUIRED_METHOD("AttributeHelperEngine", "GetRequiredComponents", getRequiredComponents),
	VORLAN_REQUIRED_METHOD("AttributeHelperEngine", "CheckIsEditorScript", checkIsEditorScript),
	VORLAN_REQUIRED_METHOD("StackTraceUtility", "ExtractStackTrace", extractStackTrace),
	VORLAN_REQUIRED_METHOD("StackTraceUtility", "ExtractStringFromException", extractStringFromException),
	VORLAN_OPTIONAL_METHOD("GUIUtility", "BeginGUI", beginGUI),
	VORLAN_OPTIONAL_METHOD("GUIUtility", "EndGUI", endGUI),
	VORLAN_OPTIONAL_METHOD("GUI", "BeginWindows", beginWindows),
	VORLAN_OPTIONAL_METHOD("GUI", "EndWindows", endWindows),
	VORLAN_OPTIONAL_METHOD("Terrain", "CullAllTerrains", cullAllTerrains),
	VORLAN_OPTIONAL_METHOD("Terrain", "CullAllTerrainsShadowCaster", cullAllTerrainsShadowCaster),
	VORLAN_ENGINE_CLASS("DetailPrototype", detailPrototype),
	VORLAN_ENGINE_CLASS("TreePrototype", treePrototype),
	VORLAN_ENGINE_CLASS("TreeInstance", treeInstance),
	VORLAN_ENGINE_CLASS("SplatPrototype", splatPrototype),
	VORLAN_ENGINE_CLASS("RenderBeforeQueues", renderBeforeQueues),
	VORLAN_ENGINE_CLASS("AnimationEvent", animationEvent),
	VORLAN_ENGINE_CLASS("Keyframe", keyframe),
};
// Together the two checks tie the table to the struct: a member without a row, or a row without a
// member, fails to build, since every member is a single pointer.
static_assert(sizeof(kCommonRows) / sizeof(kCommonRows[0]) == 71, "CommonMonoClasses has 71 rows");
static_assert(sizeof(CommonMonoClasses) == 71 * sizeof(void*), "every member of CommonMonoClasses has its row");

#undef VORLAN_ENGINE_CLASS
#undef VORLAN_LIBRARY_CLASS
#undef VORLAN_REQUIRED_METHOD
#undef VORLAN_OPTIONAL_METHOD

// Loads the script language's runtime assemblies, if present; failures are
// silent.
void LoadReferencedDLLs()
{
	// Search path 1 is the first folder tried and search path 0 the fallback; if either is unset,
	// nothing is opened.
	const char* runtimeFolder = GetAssemblySearchPath(0);
	const char* dataFolder = GetAssemblySearchPath(1);
	if (runtimeFolder == nullptr || dataFolder == nullptr)
		return;
	MonoDomain* domain = mono_domain_get();
	// Boo.Lang.dll is opened from the runtime folder only when opening it from the data folder
	// fails; VorlanScript.Lang.dll has no fallback.
	if (mono_domain_assembly_open(domain, AppendPathName(dataFolder, "Boo.Lang.dll").c_str()) == nullptr)
		mono_domain_assembly_open(domain, AppendPathName(runtimeFolder, "Boo.Lang.dll").c_str());
	mono_domain_assembly_open(domain, AppendPathName(dataFolder, "VorlanScript.Lang.dll").c_str());
}

// The first method of that name of the class or its bases, static or not
// as asked.
MonoMethod* FindMethodByName(MonoClass* klass, const char* name, bool instanceMethod)
{
	// The walk starts at the class itself, so a method declared there hides a same-named one in a
	// base; within one class the first match in the runtime's method order wins, so later
	// overloads are never reached.
	for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
	{
		void* iterator = nullptr;
		while (MonoMethod* method = mono_class_get_methods(current, &iterator))
		{
			// The instance flag must match too: asking for an instance method skips a static
			// method of that name, and the reverse.
			if (strcmp(mono_method_get_name(method), name) == 0 && (mono_signature_is_instance(mono_method_signature(method)) != 0) == instanceMethod)
				return method;
		}
	}
	return nullptr;
}

// What to pass for argument to a parameter of that type when it matches the
// parameter exactly; null when it does not.
void* ExactArgument(MonoType* parameter, MonoObject* argument)
{
	// Primitive kinds from boolean to double match only a boxed argument of the very same kind,
	// passed as a pointer to its unboxed data; a boxed Int32 for an int parameter passes, but a
	// boxed Int16 for it returns null and the caller falls back to InvokeByName.
	const int kind = mono_type_get_type(parameter);
	MonoClass* argumentClass = mono_object_get_class(argument);
	if (kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8)
		return mono_type_get_type(mono_class_get_type(argumentClass)) == kind ? mono_object_unbox(argument) : nullptr;
	switch (kind)
	{
		case MONO_TYPE_VALUETYPE:
			// A struct parameter needs the exact class, not a derived one, and receives a pointer
			// to the unboxed data.
			return argumentClass == mono_class_from_mono_type(parameter) ? mono_object_unbox(argument) : nullptr;
		case MONO_TYPE_CLASS:
			// A reference parameter accepts its class or any subclass and receives the object
			// itself.
			return mono_class_is_subclass_of(argumentClass, mono_class_from_mono_type(parameter), false) ? argument : nullptr;
		case MONO_TYPE_STRING:
			return argumentClass == mono_get_string_class() ? argument : nullptr;
		case MONO_TYPE_OBJECT:
			return argument;
		default:
			// Every other kind, arrays among them, never counts as an exact match.
			return nullptr;
	}
}

// Calls the method by name through the managed reflection helpers, which
// convert the argument the runtime's way.
MonoObject* InvokeByName(MonoClass* klass, MonoObject* instance, const char* methodName, MonoObject* argument, MonoObject** exception)
{
	// With no manager or no helper method, null is returned and no exception is set, so the caller
	// sees a null result and nothing is logged.
	MonoManager* manager = GetMonoManagerPtr();
	if (manager == nullptr)
		return nullptr;
	const CommonMonoClasses& common = manager->GetCommonClasses();
	MonoString* name = MonoStringNew(methodName);
	if (instance != nullptr)
	{
		if (common.invokeMember == nullptr)
			return nullptr;
		// The instance helper receives the target object, the method name as a managed string and
		// the single argument.
		void* arguments[] = {instance, name, argument};
		return mono_runtime_invoke(common.invokeMember, nullptr, arguments, exception);
	}
	if (common.invokeStatic == nullptr)
		return nullptr;
	// The static helper receives the System.Type object of klass in place of an instance.
	void* arguments[] = {mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)), name, argument};
	return mono_runtime_invoke(common.invokeStatic, nullptr, arguments, exception);
}

// An exception of a class of the image; null when the image has no such
// class.
MonoException* NewException(MonoImage* image, const char* nameSpace, const char* name, const std::string& message)
{
	// Checking for the class first keeps the runtime from being asked for an exception of a class
	// the image lacks; a null image, as when the engine assembly is not loaded, also yields null.
	if (image == nullptr || mono_class_from_name(image, nameSpace, name) == nullptr)
		return nullptr;
	return mono_exception_from_name_msg(image, nameSpace, name, message.c_str());
}

void RaisePending(MonoException* exception, const std::string& message)
{
	// A script can only reach a binding through the engine assembly, so the
	// fallback is for a damaged one.
	if (exception == nullptr)
		exception = mono_get_exception_invalid_operation(message.c_str());
	// The exception is set pending, not thrown, so it surfaces when control returns to managed
	// code; with false, an exception already pending is kept.
	mono_runtime_set_pending_exception(exception, false);
}

MonoDomain* GetCurrentDomain()
{
	// Null when Mono is not running, which callers take to mean no managed work can be done.
	return IsMonoRunning() ? mono_domain_get() : nullptr;
}
}

MonoManager::MonoManager(ObjectCreationMode mode)
	: GlobalGameManager(mode)
	, m_CommonClasses()
{
	// The empty maps are published only while no manager's maps are: a
	// second manager (one a script made) must not hide the classes of the
	// running one, whose maps loading assemblies publishes again.
	MonoClass** const publishedClasses = gClassIDToClass;
	MonoVTable** const publishedVTables = gClassIDToVTable;
	const int publishedCount = gClassIDMapCount;
	// This call sizes the maps for every known class ID, fills them with null and publishes them;
	// the saved values then replace the published ones when there were any.
	RebuildClassIDToMonoClass(nullptr, nullptr);
	if (publishedClasses != nullptr)
	{
		gClassIDToClass = publishedClasses;
		gClassIDToVTable = publishedVTables;
		gClassIDMapCount = publishedCount;
	}
}

MonoManager::~MonoManager()
{
	// Another manager's maps (the one loaded after this) stay reachable.
	if (gClassIDToClass == m_ClassIDToMonoClass.data())
	{
		// The count is cleared with the pointers, so ObjectToMonoObjectImpl's bounds check cannot
		// index storage this manager is about to free.
		gClassIDToClass = nullptr;
		gClassIDToVTable = nullptr;
		gClassIDMapCount = 0;
	}
}

void MonoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Entry 0 is the engine assembly; it must be named before LoadAllNecessaryAssemblies builds
	// its mask from m_AssemblyNames.
	SetAssemblyName(0, GetVorlanEngineDLLPath(), "Vorlan Engine Special");
	// Marks the rest of this method as the script startup phase.
	ScopedStartupPhase phase(kStartupScripts);
	LoadAllNecessaryAssemblies();
}

int MonoManager::LoadAllNecessaryAssemblies()
{
	// Entry 0 is always selected, entry 1 never is here, and entries from 2 on are selected only
	// when their file exists; names {engine, editor, game.dll} with game.dll present give the mask
	// {true, false, true}.
	AssemblyMask mask(m_AssemblyNames.size(), false);
	if (!mask.empty())
		mask[0] = true;
	for (size_t index = 2; index < m_AssemblyNames.size(); ++index)
		mask[index] = IsFileCreated(PathInDataFolder(GetAssemblyPath(static_cast<int>(index))));
	return ReloadAssembly(mask);
}

int MonoManager::ReloadAssembly(const AssemblyMask& mask)
{
	// Load errors logged under this manager's instance ID by an earlier attempt are cleared before
	// the new one logs its own.
	RemoveErrorWithIdentifierFromConsole(GetInstanceID());
	// This only logs; the reload still goes ahead.
	if (!m_ScriptImages.empty())
		ErrorString("Reload Assembly may not be called multiple times in the player");

	// Script components lose their instances (made from the old
	// assemblies); they get new ones once the scripts are rebuilt. Other
	// wrappers are detached: the next request for one makes a new wrapper of
	// the new classes.
	std::vector<Object*> found;
	Object::FindObjectsOfType(ClassID::kMonoBehaviour, &found);
	// Instance IDs are kept rather than pointers, and each is looked up again after the rebuild,
	// so an object gone by then is skipped.
	std::vector<int> behaviours;
	for (Object* object : found)
	{
		behaviours.push_back(object->GetInstanceID());
		static_cast<MonoBehaviour*>(object)->ReleaseMonoInstance();
	}
	// Every live object with a cached wrapper loses it, so no wrapper of an old class stays in
	// use.
	for (const Object::IDToPointerMap::value_type& entry : Object::ms_IDToPointer)
	{
		if (entry.second->HasCachedMonoObject())
			entry.second->SetCachedMonoObject(nullptr);
	}

	// The player only ever has the root domain: there is no other to unload.
	if (GetCurrentDomain() == nullptr)
		return kEngineAssemblyMissing;

	LoadAssemblies(mask);

	int result = kAssembliesLoaded;
	// Each selected entry that produced no image is logged under this manager's instance ID, which
	// the next reload clears; the result becomes kScriptAssemblyFailed but the remaining work
	// continues.
	for (size_t index = 0; index < m_AssemblyNames.size() && index < mask.size(); ++index)
	{
		if (!mask[index] || GetScriptImage(static_cast<int>(index)) != nullptr)
			continue;
		const std::string message = "Loading script assembly \"" + GetAssemblyPath(static_cast<int>(index)) + "\" failed!";
		DebugStringToFile(message, 0, __FILE__, __LINE__, kAssemblyLoadError, nullptr, GetInstanceID());
		result = kScriptAssemblyFailed;
	}

	// A collection runs after the old wrappers are released and before any class is rebuilt.
	CollectMonoGarbage();

	if (GetScriptImage(0) == nullptr)
	{
		// Without the engine assembly no script runs. Every engine class and
		// required method is still looked up, so each one missing is logged.
		std::fill(m_ScriptImages.begin(), m_ScriptImages.end(), nullptr);
		RebuildClassIDToMonoClass(nullptr, nullptr);
		RebuildCommonMonoClasses();
		// The lookups above serve only their log messages; every member is reset to null,
		// class-library ones included.
		m_CommonClasses = CommonMonoClasses();
		return kEngineAssemblyMissing;
	}

	// Image 0 is the engine image and image 1 the editor image.
	RebuildClassIDToMonoClass(GetScriptImage(0), GetScriptImage(1));
	// Must follow the class-ID rebuild, since the MonoBehaviour row reads the class-ID map.
	RebuildCommonMonoClasses();

	std::vector<Object*> scripts;
	Object::FindObjectsOfType(ClassID::kMonoScript, &scripts);
	for (Object* script : scripts)
		static_cast<MonoScript*>(script)->Rebuild(*this);
	for (int instanceID : behaviours)
	{
		MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::IDToPointer(instanceID));
		if (behaviour == nullptr)
			continue;
		behaviour->RebuildMonoInstance(nullptr);
		// The pointer is fetched again after the rebuild, and a null result skips the message
		// refresh.
		behaviour = static_cast<MonoBehaviour*>(Object::IDToPointer(instanceID));
		if (behaviour != nullptr && behaviour->GetGameObjectPtr() != nullptr)
			behaviour->GetGameObjectPtr()->SetSupportedMessagesDirty();
	}
	return result;
}

void MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
	// The language runtime assemblies are opened before any script assembly.
	LoadReferencedDLLs();

	const std::set<std::string> customDlls = m_CustomDlls;
	bool loadedCustomDlls = false;
	const int count = static_cast<int>(m_AssemblyNames.size());
	for (int index = 0; index < count; ++index)
	{
		const bool selected = static_cast<size_t>(index) < mask.size() && mask[static_cast<size_t>(index)];
		if (selected)
		{
			// m_ScriptImages grows only up to a selected index, so it can stay shorter than
			// m_AssemblyNames; GetScriptImage's bounds check treats missing slots as null.
			if (m_ScriptImages.size() < static_cast<size_t>(index) + 1)
				m_ScriptImages.resize(static_cast<size_t>(index) + 1, nullptr);
			m_ScriptImages[static_cast<size_t>(index)] = nullptr;
			MonoAssembly* assembly = LoadAssemblyWrapper(nullptr, 0, GetAssemblyPath(index).c_str());
			m_ScriptImages[static_cast<size_t>(index)] = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
		}
		else if (static_cast<size_t>(index) < m_ScriptImages.size())
		{
			// An entry that is not selected loses any image it had from an earlier load.
			m_ScriptImages[static_cast<size_t>(index)] = nullptr;
		}

		// Custom assemblies load right after entries 0 and 1 and before entries from 2 on; their
		// assemblies are not stored in m_ScriptImages.
		if (index == 1)
		{
			for (const std::string& name : customDlls)
				LoadAssemblyWrapper(nullptr, 0, name.c_str());
			loadedCustomDlls = true;
		}
	}
	// With fewer than two names there is no index 1 to follow; the custom
	// assemblies are loaded all the same.
	if (!loadedCustomDlls)
	{
		for (const std::string& name : customDlls)
			LoadAssemblyWrapper(nullptr, 0, name.c_str());
	}
}

void MonoManager::RebuildClassIDToMonoClass(MonoImage* engineImage, MonoImage* editorImage)
{
	(void)editorImage;
	std::vector<int> classIDs;
	// The maps are indexed by class ID and sized to the highest one plus one; with a highest ID of
	// 120 each gets 121 entries, and IDs not in the list stay null.
	Object::FindAllDerivedClasses(ClassID::kObject, &classIDs, false);
	int highest = 0;
	for (int classID : classIDs)
		highest = std::max(highest, classID);

	m_ClassIDToMonoClass.assign(static_cast<size_t>(highest) + 1, nullptr);
	m_ClassIDToVTable.assign(static_cast<size_t>(highest) + 1, nullptr);
	// The globals point into the vectors' storage, which assign may reallocate, so they are
	// published again on every call.
	gClassIDToClass = m_ClassIDToMonoClass.data();
	gClassIDToVTable = m_ClassIDToVTable.data();
	gClassIDMapCount = highest + 1;

	MonoDomain* domain = GetCurrentDomain();
	// Without an engine image or a domain the maps are left sized but all null, which the
	// constructor and the missing-engine path rely on.
	if (engineImage == nullptr || domain == nullptr)
		return;
	MonoClass* objectClass = mono_class_from_name(engineImage, kEngineNameSpace, "Object");
	if (objectClass == nullptr)
		return;

	for (int classID : classIDs)
	{
		// From the class up its bases; class 0 ("Object") ends the walk.
		for (int current = classID; current >= 0; current = Object::GetSuperClassID(current))
		{
			MonoClass* klass = mono_class_from_name(engineImage, kEngineNameSpace, Object::ClassIDToString(current).c_str());
			// The first class on the walk with a same-named engine class deriving from Object
			// wins, so a native class with no managed counterpart maps to its nearest base that
			// has one.
			if (klass != nullptr && mono_class_is_subclass_of(klass, objectClass, false))
			{
				m_ClassIDToMonoClass[static_cast<size_t>(classID)] = klass;
				// The vtable is what ObjectToMonoObjectImpl allocates new wrappers from.
				m_ClassIDToVTable[static_cast<size_t>(classID)] = mono_class_vtable(domain, klass);
				break;
			}
			if (current == ClassID::kObject)
				break;
		}
	}
}

void MonoManager::RebuildCommonMonoClasses()
{
	// The class library is consulted only while Mono is running; its rows stay null otherwise.
	MonoImage* corlib = GetCurrentDomain() != nullptr ? mono_get_corlib() : nullptr;
	for (const CommonRow& row : kCommonRows)
	{
		switch (row.kind)
		{
			case kClassIDMapRow:
				// Looks up the native class ID of the name and reads the class-ID map, giving null
				// when that entry is empty.
				m_CommonClasses.*row.klass = ClassIDToMonoClass(Object::StringToClassID(row.name));
				break;
			case kEngineClassRow:
				// Searches only the engine image and logs each class it cannot find.
				m_CommonClasses.*row.klass = GetBuiltinMonoClass(row.name);
				break;
			case kEnumClassRow:
				m_CommonClasses.*row.klass = corlib != nullptr ? mono_get_enum_class() : nullptr;
				break;
			case kClassLibraryRow:
				m_CommonClasses.*row.klass = corlib != nullptr ? mono_class_from_name(corlib, row.scope, row.name) : nullptr;
				break;
			case kRequiredMethodRow:
				// Searches every loaded image in the engine namespace and logs each miss.
				m_CommonClasses.*row.method = GetStaticMonoMethodRequire(row.scope, row.name);
				break;
			case kOptionalMethodRow:
			{
				// Optional methods search the same way but log nothing; note the argument order
				// here is name, then namespace.
				MonoClass* klass = GetMonoClass(row.scope, kEngineNameSpace);
				// A parameter count of -1 accepts the first method of that name with any number of
				// parameters.
				m_CommonClasses.*row.method = klass != nullptr ? mono_class_get_method_from_name(klass, row.name, -1) : nullptr;
				break;
			}
		}
	}

	// File names in managed stack traces become relative to the data folder.
	MonoMethod* setProjectFolder = GetStaticMonoMethodRequire("StackTraceUtility", "SetProjectFolder");
	if (setProjectFolder == nullptr)
		return;
	void* arguments[] = {MonoStringNew(GetScriptDataFolder())};
	MonoObject* exception = nullptr;
	mono_runtime_invoke(setProjectFolder, nullptr, arguments, &exception);
	if (exception != nullptr)
		LogException(reinterpret_cast<MonoException*>(exception), nullptr, std::string());
}

MonoClass* MonoManager::ClassIDToMonoClass(int classID) const
{
	// Negative IDs and IDs past the end of the map both give null.
	if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToMonoClass.size())
		return nullptr;
	return m_ClassIDToMonoClass[static_cast<size_t>(classID)];
}

MonoClass* MonoManager::GetMonoClass(const char* name, const char* nameSpace) const
{
	// Images are searched in index order, so the engine image wins over a same-named class in a
	// later assembly; slots without an image are skipped.
	for (MonoImage* image : m_ScriptImages)
	{
		if (image == nullptr)
			continue;
		if (MonoClass* klass = mono_class_from_name(image, nameSpace, name))
			return klass;
	}
	return nullptr;
}

MonoClass* MonoManager::GetBuiltinMonoClass(const char* name) const
{
	MonoImage* engineImage = GetScriptImage(0);
	MonoClass* klass = engineImage != nullptr ? mono_class_from_name(engineImage, kEngineNameSpace, name) : nullptr;
	if (klass == nullptr)
		ErrorString(Format("Mono Class %s couldn't be found! This might lead to random crashes later on!", name));
	return klass;
}

MonoMethod* MonoManager::GetStaticMonoMethodRequire(const char* className, const char* methodName) const
{
	MonoClass* klass = GetMonoClass(className, kEngineNameSpace);
	MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
	if (method == nullptr)
		ErrorString(Format("Mono Class %s and method %s couldn't be found! This might lead to random crashes later on!", className, methodName));
	return method;
}

MonoObject* MonoManager::CreateInstance(const char* name, const char* nameSpace) const
{
	MonoClass* klass = GetMonoClass(name, nameSpace);
	MonoDomain* domain = GetCurrentDomain();
	// mono_object_new allocates the object without running any constructor.
	return klass != nullptr && domain != nullptr ? mono_object_new(domain, klass) : nullptr;
}

int MonoManager::GetAssemblyIndexFromImage(MonoImage* image) const
{
	for (size_t index = 0; index < m_ScriptImages.size(); ++index)
	{
		// The first matching index is returned; a null image matches the first slot that has no
		// image.
		if (m_ScriptImages[index] == image)
			return static_cast<int>(index);
	}
	return -1;
}

int MonoManager::GetAssemblyIndexFromIdentifier(const std::string& identifier) const
{
	for (size_t index = 0; index < m_AssemblyIdentifiers.size(); ++index)
	{
		if (m_AssemblyIdentifiers[index] == identifier)
			return static_cast<int>(index);
	}
	return -1;
}

MonoClass* MonoManager::GetMonoClassWithAssemblyIdentifier(const std::string& className, const std::string& nameSpace, const std::string& assemblyIdentifier) const
{
	// An unknown identifier gives -1, which GetScriptImage turns into null.
	MonoImage* image = GetScriptImage(GetAssemblyIndexFromIdentifier(assemblyIdentifier));
	if (image == nullptr)
		return nullptr;
	return mono_class_from_name(image, nameSpace.c_str(), className.c_str());
}

std::string MonoManager::GetAssemblyPath(int index) const
{
	// Entries 0 and 1 always have a meaning, but they may not be named yet.
	if (index < 0 || static_cast<size_t>(index) >= m_AssemblyNames.size())
		return std::string();
	return m_AssemblyNames[static_cast<size_t>(index)];
}

void MonoManager::SetAssemblyName(int index, const std::string& name, const std::string& identifier)
{
	AssertOrReturn(index >= 0);
	// Both vectors grow to the index, filling gaps with empty strings, so names and identifiers
	// stay parallel.
	const size_t needed = static_cast<size_t>(index) + 1;
	if (m_AssemblyNames.size() < needed)
		m_AssemblyNames.resize(needed);
	if (m_AssemblyIdentifiers.size() < needed)
		m_AssemblyIdentifiers.resize(needed);
	m_AssemblyNames[static_cast<size_t>(index)] = name;
	m_AssemblyIdentifiers[static_cast<size_t>(index)] = identifier;
}

MonoImage* MonoManager::GetScriptImage(int index) const
{
	if (index < 0 || static_cast<size_t>(index) >= m_ScriptImages.size())
		return nullptr;
	return m_ScriptImages[static_cast<size_t>(index)];
}

MonoScript* MonoManager::FindRuntimeScript(const std::string& className)
{
	for (std::set<PPtr<MonoScript>>::iterator it = m_Scripts.begin(); it != m_Scripts.end();)
	{
		// Dereferencing gives null for a script that no longer exists; such entries are erased
		// while searching and the manager is marked dirty, so the pruned set is saved.
		MonoScript* script = *it;
		if (script == nullptr)
		{
			it = m_Scripts.erase(it);
			SetDirty();
			continue;
		}
		if (script->GetScriptClassName() == className)
			return script;
		++it;
	}
	return nullptr;
}

MonoScript* MonoManager::FindRuntimeScript(MonoClass* klass)
{
	for (std::set<PPtr<MonoScript>>::iterator it = m_Scripts.begin(); it != m_Scripts.end();)
	{
		MonoScript* script = *it;
		if (script == nullptr)
		{
			it = m_Scripts.erase(it);
			SetDirty();
			continue;
		}
		// A null class never matches, but the loop still prunes dead entries.
		if (klass != nullptr && script->GetClass() == klass)
			return script;
		++it;
	}
	return nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

MonoManager* GetMonoManagerPtr()
{
	return static_cast<MonoManager*>(GetManagerPtrFromContext(ManagerContext::kMonoManager));
}

MonoManager& GetMonoManager()
{
	return *static_cast<MonoManager*>(GetManagerFromContext(ManagerContext::kMonoManager));
}

const CommonMonoClasses* GetCommonMonoClassesPtr()
{
	const MonoManager* manager = GetMonoManagerPtr();
	return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoAssembly* LoadAssemblyWrapper(const void* data, unsigned long size, const char* path)
{
	AssertOrReturn(path != nullptr, nullptr);
	// Returns null without logging when Mono is not running.
	if (!IsMonoRunning())
		return nullptr;
	const std::string absolutePath = PathInDataFolder(path);
	std::string bytes;
	// When no bytes are given, the file is read here; the string must stay alive until the image
	// is opened.
	if (data == nullptr)
	{
		if (!ReadStringFromFile(&bytes, absolutePath))
			return nullptr;
		data = bytes.data();
		size = bytes.size();
	}

	// Opened under its path, so the runtime finds the debug symbols beside
	// it; the runtime keeps its own copy of the bytes.
	MonoImageOpenStatus status = MONO_IMAGE_OK;
	MonoImage* image = mono_image_open_from_data_with_name(static_cast<char*>(const_cast<void*>(data)), static_cast<uint32_t>(size), true, &status, false, absolutePath.c_str());
	if (image == nullptr || status != MONO_IMAGE_OK)
	{
		printf_console("Failed loading assembly %s\n", path);
		return nullptr;
	}
	// When the assembly cannot be loaded, the image opened above is closed before returning.
	MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
	if (assembly == nullptr || status != MONO_IMAGE_OK)
	{
		mono_image_close(image);
		printf_console("Failed loading assembly %s\n", path);
		return nullptr;
	}
	return assembly;
}

MonoObject* ObjectToMonoObjectImpl(Object* object)
{
	if (object == nullptr || !IsMonoRunning())
		return nullptr;
	// A cached wrapper is reused, so one native object always yields the same managed object while
	// the cache holds.
	if (MonoObject* cached = object->GetCachedMonoObject())
		return cached;
	// A script component's managed object is its script instance.
	const int classID = object->GetClassID();
	if (classID == ClassID::kMonoBehaviour)
		return nullptr;
	// The bounds come from the published count, not from any manager, so this works for whichever
	// maps are published.
	if (gClassIDToVTable == nullptr || classID < 0 || classID >= gClassIDMapCount)
		return nullptr;
	MonoVTable* vtable = gClassIDToVTable[classID];
	if (vtable == nullptr)
		return nullptr;
	// The wrapper is allocated from the class's vtable without running a constructor, then handed
	// to SetWrappedPtr with the native object.
	return SetWrappedPtr(mono_object_new_alloc_specific(vtable), object);
}

MonoObject* ObjectToMonoObjectImpl2(Object* object, int classID)
{
	(void)classID;
	return ObjectToMonoObjectImpl(object);
}

MonoObject* TransferPPtrToMonoObject(int instanceID, MonoClass* klass, int, MonoClassField* field, MonoObject* instance)
{
	(void)field;
	(void)instance;
	// Instance ID 0 gives null without any lookup.
	if (instanceID == 0)
		return nullptr;
	MonoObject* wrapper = ObjectToMonoObjectImpl(InstanceIDToObject(instanceID));
	// A field of one class never holds an object of an unrelated class.
	if (wrapper != nullptr && klass != nullptr && !mono_class_is_subclass_of(mono_object_get_class(wrapper), klass, false))
		return nullptr;
	return wrapper;
}

MonoObject* CallMethodChecked(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument, Object* context)
{
	if (method == nullptr)
	{
		ErrorStringObject("Failed to call function because it was null", context);
		return nullptr;
	}
	MonoMethodSignature* signature = mono_method_signature(method);
	const char* methodName = mono_method_get_name(method);
	// For an instance method the class is taken from the instance, so the by-name fallback targets
	// its actual runtime class.
	if (mono_signature_is_instance(signature))
	{
		if (instance == nullptr)
		{
			ErrorStringObject(Format("Failed to call function %s because the instance was null", methodName), context);
			return nullptr;
		}
		klass = mono_object_get_class(instance);
	}
	else
	{
		if (klass == nullptr)
		{
			ErrorStringObject(Format("Failed to call function %s because the class was null", methodName), context);
			return nullptr;
		}
		// A static call drops any instance the caller passed.
		instance = nullptr;
	}

	const int parameterCount = static_cast<int>(mono_signature_get_param_count(signature));
	MonoObject* exception = nullptr;
	MonoObject* result = nullptr;
	// With no parameters, any argument given is ignored.
	if (parameterCount == 0)
	{
		result = mono_runtime_invoke(method, instance, nullptr, &exception);
	}
	else if (parameterCount == 1 && argument != nullptr)
	{
		void* iterator = nullptr;
		MonoType* parameter = mono_signature_get_params(signature, &iterator);
		// An exact match is invoked directly; otherwise the managed helpers convert the argument,
		// e.g. a boxed Int16 for an int parameter.
		if (void* passed = ExactArgument(parameter, argument))
		{
			void* arguments[] = {passed};
			result = mono_runtime_invoke(method, instance, arguments, &exception);
		}
		else
		{
			result = InvokeByName(klass, instance, methodName, argument, &exception);
		}
	}
	else
	{
		// Every other case is rejected, e.g. a two-parameter method given one argument logs that
		// the function requires 2.
		const char* callText = argument == nullptr ? "Calling function %s with no parameters but the function requires %d." : "Calling function %s with 1 parameter but the function requires %d.";
		ErrorStringObject(Format("Failed to call function %s of class %s\n", methodName, mono_class_get_name(klass)) + Format(callText, methodName, parameterCount), context);
		return nullptr;
	}

	if (exception != nullptr)
	{
		// A thrown exception is logged and null returned, so callers cannot tell it apart from a
		// null result.
		LogException(reinterpret_cast<MonoException*>(exception), context, std::string());
		return nullptr;
	}
	return result;
}

MonoObject* CallMethodChecked(MonoObject* instance, const char* methodName, MonoObject* argument, Object* context)
{
	if (instance == nullptr)
	{
		ErrorStringObject(Format("Failed to call function %s because the instance was null", methodName), context);
		return nullptr;
	}
	// Only instance methods are searched; when none is found the null method reaches the checked
	// call, which logs it.
	MonoMethod* method = FindMethodByName(mono_object_get_class(instance), methodName, true);
	return CallMethodChecked(nullptr, instance, method, argument, context);
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
	if (method == nullptr)
	{
		DebugStringToFile("Couldn't call method  because it wasn't found.", 0, __FILE__, __LINE__, kLog);
		return nullptr;
	}
	MonoObject* exception = nullptr;
	// The arguments go to the runtime as given, so they must match the method's signature.
	MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
	if (exception != nullptr)
	{
		LogException(reinterpret_cast<MonoException*>(exception), nullptr, std::string());
		return nullptr;
	}
	return result;
}

MonoObject* CallStaticMonoMethod(const char* className, const char* methodName, void** arguments)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoClass* klass = nullptr;
	if (manager != nullptr)
	{
		// Searches every loaded image, the engine namespace first and then the editor namespace.
		klass = manager->GetMonoClass(className, kEngineNameSpace);
		if (klass == nullptr)
			klass = manager->GetMonoClass(className, kEditorNameSpace);
	}
	if (klass == nullptr)
	{
		DebugStringToFile(Format("Couldn't call method %s because the class %s couldn't be found.", methodName, className), 0, __FILE__, __LINE__, kLog);
		return nullptr;
	}
	MonoMethod* method = mono_class_get_method_from_name(klass, methodName, -1);
	if (method == nullptr)
	{
		DebugStringToFile(Format("Couldn't call method %s in class %s because it wasn't found.", methodName, className), 0, __FILE__, __LINE__, kLog);
		return nullptr;
	}
	return CallStaticMonoMethod(method, arguments);
}

void RaiseMonoException(const std::string& message)
{
	MonoManager* manager = GetMonoManagerPtr();
	MonoImage* engineImage = manager != nullptr ? manager->GetScriptImage(0) : nullptr;
	// With no manager or engine image the exception is null, and RaisePending substitutes an
	// invalid-operation exception.
	RaisePending(NewException(engineImage, kEngineNameSpace, "VorlanException", message), message);
}

void RaiseNullException(MonoObject* object)
{
	(void)object;
	// Raises a NullReferenceException with an empty message.
	RaiseNullException(std::string());
}

void RaiseNullException(const std::string& message)
{
	RaisePending(NewException(mono_get_corlib(), "System", "NullReferenceException", message), message);
}

void RaiseOutOfRangeException(const std::string& message)
{
	RaisePending(NewException(mono_get_corlib(), "System", "IndexOutOfRangeException", message), message);
}
